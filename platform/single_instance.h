#pragma once

#include <QLockFile>
#include <QString>

// The window program runs once per user. It holds a lock file named after its single-instance text
// for its whole run; other programs (the command-line tool) look at that lock to learn whether the
// window is running before they write its files.

inline constexpr const char* kSingleInstanceName = "20241115 Mouse Q4ZZ";

// "$XDG_RUNTIME_DIR/20241115 Mouse Q4ZZ.lock" when that folder is set and usable, else
// "<temporary folder>/20241115 Mouse Q4ZZ uid<user id>.lock" (the temporary folder is shared by all
// users).
QString SingleInstanceLockPath();

// Whether a live process holds the lock at lockPath. Only reads the lock file: it never takes,
// breaks or removes the lock, so a window starting at the same moment is not disturbed.
bool WindowProgramRunning(const QString& lockPath = SingleInstanceLockPath());

// The window's side: the lock held for the program's whole run. Only a holder that is no longer
// alive frees the lock, however long the window has been running.
class SingleInstanceLock {
public:
    explicit SingleInstanceLock(const QString& lockPath = SingleInstanceLockPath());
    // True when this process now holds the lock; false when another live process does.
    bool TryAcquire();
    bool Held() const { return m_lock.isLocked(); }
    // Why the last TryAcquire failed: LockFailedError when another live process holds the lock.
    QLockFile::LockError Error() const { return m_lock.error(); }
    void Release() { m_lock.unlock(); }

private:
    QLockFile m_lock;
};
