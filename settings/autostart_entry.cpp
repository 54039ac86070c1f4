/*
 * Switches starting at login on or off by writing or removing one desktop entry, with that file as
 * the only record of the state. Set asks Read first and stops at a file without the mark line,
 * before anything is changed. EntryText puts the mark into what it composes, so the next Read
 * recognises the file. Switching on rewrites an existing entry of ours, which brings a changed
 * program path up to date.
 */
#include "settings/autostart_entry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace autostart {

namespace {

// An argument of an Exec line: quoted when it holds a character the desktop entry format reserves,
// with '"', '`', '$' and '\' escaped inside the quotes; then '\' doubled for the string value and '%'
// doubled for the field codes.
QString ExecArgument(const QString& argument) {
    static const QString kReserved = QStringLiteral(" \t\"'\\><~|&;$*?#()`");
    // An empty argument is quoted too, as it would otherwise vanish from the line.
    bool quote = argument.isEmpty();
    for (QChar c : argument)
        quote = quote || kReserved.contains(c);
    QString text = argument;
    if (quote) {
        QString escaped;
        for (QChar c : argument) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                escaped += u'\\';
            escaped += c;
        }
        text = u'"' + escaped + u'"';
    }
    // Has to follow the quoting, so that the backslashes added there are doubled as well: /opt/a$b
    // becomes "/opt/a\\$b", and a single backslash in the path ends up as four.
    return text.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("%%"));
}

bool HoldsMark(const QString& path) {
    QFile file(path);
    // A file that cannot be opened counts as unmarked, so Read reports it as Foreign and Set
    // leaves it alone.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.trimmed() == kMarkLine)
            return true;
    return false;
}

void Say(QString* message, const QString& text) {
    if (message)
        *message = text;
}

} // namespace

QString EntryPath() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/autostart/korvex.desktop");
}

QString EntryText(const QString& program) {
    // Both texts go into one arg call: a path holding "%2" still contains "%2" after its '%' is
    // doubled, and a second, chained arg would replace it.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Korvex\n"
                          "Comment=Mouse settings in the tray\n"
                          "Exec=%1 --hidden\n"
                          "Icon=korvex\n"
                          "Terminal=false\n"
                          "%2\n")
        .arg(ExecArgument(program), QLatin1String(kMarkLine));
}

State Read(const QString& path) {
    // exists follows links and is false for a dangling one; the isSymLink test makes such a link
    // Foreign instead of Off.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return State::Off;
    return HoldsMark(path) ? State::On : State::Foreign;
}

Result Set(const QString& path, const QString& program, bool on, QString* message) {
    const State state = Read(path);
    if (state == State::Foreign) {
        Say(message, QStringLiteral("%1 was not written by korvex; it is left as it is").arg(path));
        return Result::Foreign;
    }
    if (!on) {
        if (state == State::On && !QFile::remove(path)) {
            Say(message, QStringLiteral("cannot remove %1").arg(path));
            return Result::Failed;
        }
        return Result::Done;
    }
    // A line break would end the Exec line early and turn the rest of the path into lines of the
    // entry.
    if (program.contains(u'\n') || program.contains(u'\r')) {
        Say(message, QStringLiteral("the program's path holds a line break"));
        return Result::Failed;
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        Say(message, QStringLiteral("cannot create the folder of %1").arg(path));
        return Result::Failed;
    }
    // QSaveFile writes to a temporary file and replaces the entry only in commit, so a failed
    // write keeps the previous one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(EntryText(program).toUtf8()) < 0 || !file.commit()) {
        Say(message, QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
        return Result::Failed;
    }
    return Result::Done;
}

} // namespace autostart
