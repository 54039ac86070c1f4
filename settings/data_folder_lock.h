#pragma once

#include "settings/data_folder.h"

#include <QLockFile>
#include <QString>

#include <chrono>
#include <functional>

// One writer at a time in a data folder: every program that changes its files or writes to the mouse
// holds this exclusive lock (the lock file "writer.lock" in the data folder) from loading the files to
// the last packet and the save, so each writer works on the files as the previous one left them and
// packets of two writers never interleave. Readers do not take it.
//
// Lock order, the same in every program, so the two locks cannot deadlock: the window's single-instance
// lock (platform/single_instance) comes first, this lock second. The window takes its single-instance
// lock at start and only then this one. The command-line tool never takes the single-instance lock: it
// only looks whether a live window holds it, before and again after taking this lock, and refuses when
// so. Nobody waits for the single-instance lock while holding this one.
class DataFolderLock {
public:
    static constexpr const char* kFileName = "writer.lock";

    explicit DataFolderLock(const DataFolder& folder);

    enum class Result {
        Locked,   // this object holds the lock
        TimedOut, // another live holder kept it for the whole wait (a lock left by a program that is no
                  // longer alive is taken over; when it cannot be replaced, the result is Failed)
        Failed,   // the lock file cannot be created (see ErrorText)
    };

    // Takes the lock, creating the data folder when missing. When another process holds it, calls
    // waiting() once and waits up to timeout for it.
    Result Acquire(std::chrono::milliseconds timeout, const std::function<void()>& waiting);
    bool Held() const { return m_lock.isLocked(); }
    void Release() { m_lock.unlock(); }

    QString Path() const { return m_path; }
    // Why the last Acquire failed, with the system's reason ("No space left on device") and the lock
    // file's path.
    QString ErrorText() const;

    // Why no file can be written in the data folder (read-only, full, not this user's to write), found
    // by writing a small probe file there; empty when one can be.
    static QString WriteProblem(const DataFolder& folder);

private:
    QString m_path;
    QString m_root;
    QLockFile m_lock;
    // The write probe's reason when the lock could not be taken because the folder takes no file.
    QString m_problem;
};
