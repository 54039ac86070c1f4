#include "korvexctl.h"

#include "settings/settings_log.h"

#include <QCoreApplication>
#include <QTextStream>

#include <csignal>
#include <cstdio>

namespace {

// The tool reports every problem itself, in one line; the library's own diagnostics (device
// discovery's multi-line advice, Qt's path notes) are shown only when KORVEXCTL_DEBUG is set. Notices
// about the settings files (a file kept as .bak, a file refused) are always shown.
void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (context.category && qstrcmp(context.category, lcSettingsFiles().categoryName()) == 0) {
        std::fputs(qPrintable(QStringLiteral("korvexctl: ") + message), stderr);
        std::fputc('\n', stderr);
        return;
    }
    if (type == QtCriticalMsg || type == QtFatalMsg || qEnvironmentVariableIsSet("KORVEXCTL_DEBUG")) {
        std::fputs(qPrintable(message), stderr);
        std::fputc('\n', stderr);
    }
}

} // namespace

int main(int argc, char** argv) {
    // A write past the file-size limit fails (EFBIG) and is reported as any failed save, instead of
    // ending the tool half way.
    std::signal(SIGXFSZ, SIG_IGN);
    qInstallMessageHandler(QuietMessages);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("korvexctl"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int code = RunKorvexctl(QCoreApplication::arguments().mid(1), out, err);
    out.flush();
    err.flush();
    return code;
}
