#include "platform/single_instance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A process that exists, whether or not this user may signal it.
bool ProcessAlive(qint64 pid) {
    if (pid <= 0)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// The file name of the program a process runs; empty when it cannot be learnt (another user's process).
// A program file replaced while it runs (an update) still counts as that program.
QString ProgramNameOf(qint64 pid) {
    QString name = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid))).fileName();
    const QLatin1String deleted(" (deleted)");
    if (name.endsWith(deleted))
        name.chop(deleted.size());
    return name;
}

// A real folder (not a link) of this user that nobody else may enter.
bool IsPrivateFolder(const QString& folder) {
    struct stat info {};
    return ::lstat(QFile::encodeName(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

// The folder itself when it is (or, with create, now is) a real folder of this user that only the user
// may enter; empty otherwise. A folder of the user's with wider permissions is narrowed to 0700.
QString PrivateFolder(const QString& folder, bool create) {
    const QByteArray native = QFile::encodeName(folder);
    if (create) {
        QDir().mkpath(QFileInfo(folder).absolutePath());
        ::mkdir(native.constData(), 0700);
    }
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0)
        return create ? QString() : folder; // nothing there yet: nobody holds a lock in it
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return {};
    if ((info.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return {};
    return folder;
}

} // namespace

QString SingleInstanceCacheFolder() {
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty() || !QDir::isAbsolutePath(cache))
        cache = QDir::homePath() + QStringLiteral("/.cache");
    return QDir::cleanPath(QDir(cache).filePath(QStringLiteral("korvex")));
}

QString SingleInstanceLockPath(bool create) {
    const QString name = QLatin1String(kSingleInstanceName) + QStringLiteral(".lock");
    // The runtime folder only when it is the user's own: for anything else Qt would fall back to a folder
    // in the shared temporary folder, which is not used.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && IsPrivateFolder(runtime))
        return QDir(runtime).filePath(name);
    const QString folder = PrivateFolder(SingleInstanceCacheFolder(), create);
    return folder.isEmpty() ? QString() : QDir(folder).filePath(name);
}

bool WindowProgramRunning(const QString& lockPath) {
    if (lockPath.isEmpty())
        return false;
    const QLockFile lock(lockPath);
    qint64 pid = 0;
    QString hostname;
    QString appname;
    if (!lock.getLockInfo(&pid, &hostname, &appname))
        return false;
    // A holder on another machine (a shared folder) cannot be checked; it counts as running.
    if (!hostname.isEmpty() && hostname != QSysInfo::machineHostName())
        return true;
    if (!ProcessAlive(pid))
        return false;
    // A process id reused by another program: the holder is gone. A name that cannot be learnt counts
    // as the window's.
    const QString program = ProgramNameOf(pid);
    return program.isEmpty() || appname.isEmpty() || program == QFileInfo(appname).fileName();
}

SingleInstanceLock::SingleInstanceLock(const QString& lockPath) : m_path(lockPath), m_lock(lockPath) {
    // No age limit: a lock older than the default 30 s would otherwise count as stale while its
    // window still runs.
    m_lock.setStaleLockTime(0);
}

bool SingleInstanceLock::TryAcquire() {
    if (m_lock.isLocked() || m_lock.tryLock(0))
        return true;
    // The same judgement as the command-line tool's: a lock whose holder is gone or is another program
    // is taken over.
    if (m_lock.error() != QLockFile::LockFailedError || WindowProgramRunning(m_path))
        return false;
    m_lock.removeStaleLockFile();
    return m_lock.tryLock(0);
}
