/*
 * Starts a launch button's program detached; an empty path is refused silently, while a failed
 * start is also logged.
 */
#include "platform/detached_program_launcher.h"

#include <QDebug>
#include <QProcess>

bool DetachedProgramLauncher::Launch(const QString& program) {
    if (program.isEmpty())
        return false;
    const bool started = QProcess::startDetached(program, {});
    if (!started)
        qWarning().noquote() << "Could not start the program of a launch button:" << program;
    return started;
}
