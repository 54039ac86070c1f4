#include "settings/data_folder_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

DataFolderLock::DataFolderLock(const DataFolder& folder)
    : m_path(folder.Root() + QLatin1String(kFileName)), m_root(folder.Root()), m_lock(m_path) {
    // Only a holder that is no longer alive frees the lock: a long write (macros to a slow mouse) must
    // not count as stale after QLockFile's default 30 s.
    m_lock.setStaleLockTime(0);
}

DataFolderLock::Result DataFolderLock::Acquire(std::chrono::milliseconds timeout,
                                               const std::function<void()>& waiting) {
    if (m_lock.isLocked())
        return Result::Locked;
    m_problem.clear();
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    if (m_lock.tryLock(0))
        return Result::Locked;
    const DataFolder folder = DataFolder::At(m_root);
    if (m_lock.error() != QLockFile::LockFailedError) {
        m_problem = WriteProblem(folder);
        return Result::Failed;
    }
    // A lock left behind on a folder that takes no new file (full, read-only) can never be replaced:
    // that is the cause to report, not another writer.
    m_problem = WriteProblem(folder);
    if (!m_problem.isEmpty())
        return Result::Failed;
    if (waiting)
        waiting();
    if (m_lock.tryLock(static_cast<int>(timeout.count())))
        return Result::Locked;
    if (m_lock.error() != QLockFile::LockFailedError) {
        m_problem = WriteProblem(folder);
        return Result::Failed;
    }
    return Result::TimedOut;
}

QString DataFolderLock::WriteProblem(const DataFolder& folder) {
    const QString root = QDir::cleanPath(folder.Root());
    const QFileInfo info(root);
    if (!info.exists())
        return QStringLiteral("%1 does not exist").arg(root);
    if (!info.isDir())
        return QStringLiteral("%1 is not a folder").arg(root);
    QTemporaryFile probe(root + QStringLiteral("/.write-probe-XXXXXX"));
    if (!probe.open())
        return QStringLiteral("no file can be created in %1: %2").arg(root, probe.errorString());
    // One byte takes a block: a full disk refuses it even when the empty file could be created.
    if (probe.write("x", 1) != 1 || !probe.flush())
        return QStringLiteral("nothing can be written in %1: %2").arg(root, probe.errorString());
    return {};
}

QString DataFolderLock::ErrorText() const {
    if (!m_problem.isEmpty())
        return QStringLiteral("cannot create %1: %2").arg(m_path, m_problem);
    switch (m_lock.error()) {
    case QLockFile::NoError:
        return {};
    case QLockFile::LockFailedError:
        return QStringLiteral("another program holds %1").arg(m_path);
    case QLockFile::PermissionError:
        return QStringLiteral("no permission to create %1").arg(m_path);
    case QLockFile::UnknownError:
        break;
    }
    return QStringLiteral("cannot create %1").arg(m_path);
}
