#pragma once

#include <QLockFile>
#include <QString>

// The window program runs once per user. It holds a lock file named after its single-instance text
// for its whole run; other programs (the command-line tool) look at that lock to learn whether the
// window is running before they write its files.

inline constexpr const char* kSingleInstanceName = "20241115 Mouse Q4ZZ";

// "$XDG_RUNTIME_DIR/20241115 Mouse Q4ZZ.lock" when that folder is set and is the user's own (0700), else
// the same name
// in "${XDG_CACHE_HOME:-$HOME/.cache}/korvex/", a folder of the user's own that only the user may
// enter (0700). Never a folder shared with other users, where another user could create the lock
// first. create: make the private folder when missing (the window); a program that only looks at the
// lock passes false. Empty when no such folder can be had (it belongs to someone else or is no folder).
QString SingleInstanceLockPath(bool create = true);

// The private folder SingleInstanceLockPath uses when the runtime folder cannot be used:
// "${XDG_CACHE_HOME:-$HOME/.cache}/korvex" (a relative XDG_CACHE_HOME is ignored, as the XDG rules say).
// Messages name it as the folder actually tried.
QString SingleInstanceCacheFolder();

// Whether a live window program holds the lock at lockPath. A lock is stale when its holder is gone or
// is another program (its process id was reused): the recorded program name differs from the running
// process's. A holder on another machine (a shared folder) cannot be checked and counts as live. Only
// reads the lock file: it never takes, breaks or removes the lock. The window (SingleInstanceLock) judges
// a lock it finds by this same rule.
bool WindowProgramRunning(const QString& lockPath = SingleInstanceLockPath(false));

// The window's side: the lock held for the program's whole run. Only a holder that is no longer
// alive frees the lock, however long the window has been running.
class SingleInstanceLock {
public:
    explicit SingleInstanceLock(const QString& lockPath = SingleInstanceLockPath());
    // True when this process now holds the lock; false when a live window program does (see
    // WindowProgramRunning). A stale lock is removed and taken.
    bool TryAcquire();
    bool Held() const { return m_lock.isLocked(); }
    // Why the last TryAcquire failed: LockFailedError when another live process holds the lock.
    QLockFile::LockError Error() const { return m_lock.error(); }
    void Release() { m_lock.unlock(); }

private:
    QString m_path;
    QLockFile m_lock;
};
