/*
 * Walks a process tree and reports the processes of one user that the matcher names. Each folder
 * passes a chain of checks: numeric name, owner, program path or command name, match, start time;
 * failing one drops that process and the walk goes on. The files are opened relative to the
 * descriptor of the open folder, so it has to stay open for the whole walk. The two parsers work
 * on bytes in memory and need no process tree.
 */
#include "app/process_scan.h"

#include "app/program_match.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

// Field 22 of a stat line is the 20th after the closing parenthesis of the command name.
constexpr int kStartTimeAfterName = 20;
constexpr const char kDeletedMark[] = " (deleted)";
// A process folder's name and one of its file names.
constexpr size_t kPathSize = sizeof(dirent::d_name) + 16;

// The process folder names hold only digits.
int PidOf(const char* name) {
    if (!*name)
        return -1;
    long pid = 0;
    for (const char* c = name; *c; ++c) {
        if (*c < '0' || *c > '9' || pid > 0x3fffffff)
            return -1;
        pid = pid * 10 + (*c - '0');
    }
    return int(pid);
}

// The whole of a small file below the tree's folder; empty when it cannot be read.
QByteArray ReadSmallFile(int rootFd, const char* path) {
    const int fd = ::openat(rootFd, path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray contents;
    char buffer[4096];
    // Reads until read gives nothing more, because files under /proc commonly report a size of 0
    // and may exceed one buffer. A read error ends the loop too, keeping the bytes already read.
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        contents.append(buffer, got);
    }
    ::close(fd);
    return contents;
}

QByteArray ReadLinkAt(int rootFd, const char* path) {
    char buffer[4096];
    const ssize_t length = ::readlinkat(rootFd, path, buffer, sizeof buffer);
    if (length <= 0)
        return {};
    // readlinkat writes no ending NUL, so the length it returns sets the size.
    QByteArray target(buffer, length);
    if (target.endsWith(kDeletedMark))
        target.chop(qsizetype(sizeof kDeletedMark - 1));
    return target;
}

// Reads "stat" of the process into comm and startTicks; false when it cannot be read (it ended).
bool ReadStat(int rootFd, const char* folder, ProcessInfo& process) {
    char path[kPathSize];
    std::snprintf(path, sizeof path, "%s/stat", folder);
    return ParseStatLine(ReadSmallFile(rootFd, path), process.comm, process.startTicks);
}

} // namespace

// An empty argument between two NULs is kept, while the NUL after the last argument adds none:
// "a\0\0b\0" gives "a", "" and "b".
QList<QByteArray> SplitCommandLine(const QByteArray& cmdline) {
    QList<QByteArray> args;
    qsizetype start = 0;
    while (start < cmdline.size()) {
        qsizetype end = cmdline.indexOf('\0', start);
        if (end < 0)
            end = cmdline.size();
        args.append(cmdline.mid(start, end - start));
        start = end + 1;
    }
    return args;
}

bool ParseStatLine(const QByteArray& stat, QByteArray& comm, uint64_t& startTicks) {
    // The command name may hold spaces and parentheses: it runs to the last ")".
    const qsizetype open = stat.indexOf('(');
    const qsizetype close = stat.lastIndexOf(')');
    // With open at least 0, the second test also covers a missing ")", where close is -1.
    if (open < 0 || close < open)
        return false;
    qsizetype position = close + 1;
    // The first field after the name is field 3, so index 19 is field 22; the loop stops at its
    // first character.
    for (int field = 0; field < kStartTimeAfterName; ++field) {
        while (position < stat.size() && stat[position] == ' ')
            ++position;
        if (position >= stat.size())
            return false;
        if (field == kStartTimeAfterName - 1)
            break;
        while (position < stat.size() && stat[position] != ' ')
            ++position;
    }
    uint64_t ticks = 0;
    bool digits = false;
    for (; position < stat.size() && stat[position] >= '0' && stat[position] <= '9'; ++position) {
        ticks = ticks * 10 + uint64_t(stat[position] - '0');
        digits = true;
    }
    if (!digits)
        return false;
    // Both outputs are written only here, so a failed parse leaves them untouched.
    comm = stat.mid(open + 1, close - open - 1);
    startTicks = ticks;
    return true;
}

std::vector<ProgramSighting> ScanPrograms(const QString& root, uint32_t uid, const ProgramMatcher& matcher) {
    std::vector<ProgramSighting> sightings;
    if (matcher.Empty())
        return sightings;
    DIR* dir = ::opendir(QFile::encodeName(root).constData());
    if (!dir)
        return sightings;
    // The descriptor belongs to dir and closedir closes it; it must not be closed separately.
    const int rootFd = ::dirfd(dir);
    char path[kPathSize];
    while (const dirent* item = ::readdir(dir)) {
        const int pid = PidOf(item->d_name);
        if (pid < 0)
            continue;
        struct stat folder {};
        if (::fstatat(rootFd, item->d_name, &folder, 0) != 0 || folder.st_uid != uid)
            continue;
        ProcessInfo process;
        process.pid = pid;
        process.uid = folder.st_uid;
        std::snprintf(path, sizeof path, "%s/exe", item->d_name);
        process.exe = ReadLinkAt(rootFd, path);
        std::snprintf(path, sizeof path, "%s/cmdline", item->d_name);
        process.args = SplitCommandLine(ReadSmallFile(rootFd, path));
        bool statRead = false;
        // Without a readable exe the matcher needs comm, so stat is read before matching.
        // Otherwise it is read only after a match, which spares a read for processes that no entry
        // names.
        if (process.exe.isEmpty()) {
            statRead = ReadStat(rootFd, item->d_name, process);
            if (!statRead)
                continue;
        }
        const ProgramEntry* entry = matcher.Match(process);
        if (!entry || (!statRead && !ReadStat(rootFd, item->d_name, process)))
            continue;
        sightings.push_back({entry->profile, pid, process.startTicks, entry->text});
    }
    ::closedir(dir);
    return sightings;
}
