/*
 * Finds an installed mouse settings program in a fixed table and starts it. The desktops named by
 * the session are tried first, in their listed order, and then the whole table, so an unknown
 * desktop name does not rule out an installed program. Open turns a failed search or start into a
 * message for the user.
 */
#include "platform/desktop_services.h"

#include <QProcess>
#include <QStandardPaths>

#include <array>

namespace {

struct Candidate {
    const char* desktop; // lower case, without "x-"
    const char* program;
    std::array<const char*, 1> argument; // nullptr: none
};

// In fallback order. KDE's own settings program first, then its module shells.
constexpr Candidate kCandidates[] = {
    {"gnome", "gnome-control-center", {"mouse"}}, {"kde", "systemsettings", {"kcm_mouse"}},
    {"kde", "kcmshell6", {"kcm_mouse"}},          {"kde", "kcmshell5", {"kcm_mouse"}},
    {"xfce", "xfce4-mouse-settings", {nullptr}},  {"cinnamon", "cinnamon-settings", {"mouse"}},
    {"mate", "mate-mouse-properties", {nullptr}}, {"lxqt", "lxqt-config-input", {nullptr}},
};

QString DesktopKey(QString name) {
    name = name.trimmed().toLower();
    // The name is already in lower case, so this one test covers both spellings: "X-Cinnamon"
    // becomes "cinnamon".
    if (name.startsWith(QLatin1String("x-")))
        name.remove(0, 2);
    return name;
}

std::optional<MouseSettingsCommand> Found(const Candidate& candidate, const QStringList& paths) {
    // Given an empty list, findExecutable would search the system's default paths instead, so the
    // search has to end here.
    if (paths.isEmpty())
        return std::nullopt;
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(candidate.program), paths);
    if (path.isEmpty())
        return std::nullopt;
    MouseSettingsCommand command{path, {}};
    // A null entry stands for no argument; it must not reach the program as an empty one.
    for (const char* argument : candidate.argument)
        if (argument)
            command.arguments << QString::fromLatin1(argument);
    return command;
}

} // namespace

std::optional<MouseSettingsCommand> ChooseMouseSettingsCommand(const QString& currentDesktop,
                                                               const QString& pathVariable) {
    const QStringList paths = pathVariable.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // For "ubuntu:GNOME" the first name matches no candidate and the second leads to
    // gnome-control-center. A desktop with several entries, such as kde, goes on to its next one
    // when a program is not found.
    for (const QString& desktop : currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString key = DesktopKey(desktop);
        for (const Candidate& candidate : kCandidates)
            if (key == QLatin1String(candidate.desktop))
                if (auto command = Found(candidate, paths))
                    return command;
    }
    // Reached also when the desktop variable is empty; the order of the table alone decides here.
    for (const Candidate& candidate : kCandidates)
        if (auto command = Found(candidate, paths))
            return command;
    return std::nullopt;
}

QStringList MouseSettingsProgramNames() {
    QStringList names;
    for (const Candidate& candidate : kCandidates)
        names << QString::fromLatin1(candidate.program);
    return names;
}

QString DesktopMouseSettingsLauncher::Open() {
    const auto command =
        ChooseMouseSettingsCommand(qEnvironmentVariable("XDG_CURRENT_DESKTOP"), qEnvironmentVariable("PATH"));
    if (!command)
        return QStringLiteral("No mouse settings program of the desktop was found. Looked on PATH for: %1.")
            .arg(MouseSettingsProgramNames().join(QLatin1String(", ")));
    // This tells only whether the process could be started, not how it fares afterwards.
    if (!QProcess::startDetached(command->program, command->arguments))
        return QStringLiteral("The mouse settings program %1 could not be started.").arg(command->program);
    return {};
}
