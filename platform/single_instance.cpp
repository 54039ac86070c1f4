#include "platform/single_instance.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>

#include <cerrno>
#include <csignal>

#include <unistd.h>

namespace {

// A process that exists, whether or not this user may signal it.
bool ProcessAlive(qint64 pid) {
    if (pid <= 0)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace

QString SingleInstanceLockPath() {
    QString folder;
    // Without XDG_RUNTIME_DIR Qt would invent a folder and warn about it; the temporary folder is the
    // documented fallback.
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return QDir(folder).filePath(QLatin1String(kSingleInstanceName) + QStringLiteral(".lock"));
    // The temporary folder is shared by every user: the user id in the name keeps one user's window
    // from blocking another user's.
    return QDir(QDir::tempPath())
        .filePath(QStringLiteral("%1 uid%2.lock").arg(QLatin1String(kSingleInstanceName)).arg(::getuid()));
}

bool WindowProgramRunning(const QString& lockPath) {
    const QLockFile lock(lockPath);
    qint64 pid = 0;
    QString hostname;
    QString appname;
    if (!lock.getLockInfo(&pid, &hostname, &appname))
        return false;
    // A holder on another machine (a shared folder) cannot be checked; it counts as running.
    if (!hostname.isEmpty() && hostname != QSysInfo::machineHostName())
        return true;
    return ProcessAlive(pid);
}

SingleInstanceLock::SingleInstanceLock(const QString& lockPath) : m_lock(lockPath) {
    // No age limit: a lock older than the default 30 s would otherwise count as stale while its
    // window still runs.
    m_lock.setStaleLockTime(0);
}

bool SingleInstanceLock::TryAcquire() {
    return m_lock.isLocked() || m_lock.tryLock(0);
}
