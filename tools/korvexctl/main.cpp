#include "korvexctl.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace {

// The tool reports every problem itself, in one line; the library's own diagnostics (device
// discovery's multi-line advice, Qt's path notes) are shown only when KORVEXCTL_DEBUG is set.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg || qEnvironmentVariableIsSet("KORVEXCTL_DEBUG")) {
        std::fputs(qPrintable(message), stderr);
        std::fputc('\n', stderr);
    }
}

} // namespace

int main(int argc, char** argv) {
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
