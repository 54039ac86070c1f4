#include "settings/data_folder_lock.h"

#include <QDir>
#include <QFileInfo>

DataFolderLock::DataFolderLock(const DataFolder& folder)
    : m_path(folder.Root() + QLatin1String(kFileName)), m_lock(m_path) {
    // Only a holder that is no longer alive frees the lock: a long write (macros to a slow mouse) must
    // not count as stale after QLockFile's default 30 s.
    m_lock.setStaleLockTime(0);
}

DataFolderLock::Result DataFolderLock::Acquire(std::chrono::milliseconds timeout,
                                               const std::function<void()>& waiting) {
    if (m_lock.isLocked())
        return Result::Locked;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    if (m_lock.tryLock(0))
        return Result::Locked;
    if (m_lock.error() != QLockFile::LockFailedError)
        return Result::Failed;
    if (waiting)
        waiting();
    if (m_lock.tryLock(static_cast<int>(timeout.count())))
        return Result::Locked;
    return m_lock.error() == QLockFile::LockFailedError ? Result::TimedOut : Result::Failed;
}

QString DataFolderLock::ErrorText() const {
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
