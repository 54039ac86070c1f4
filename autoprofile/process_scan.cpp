#include "autoprofile/process_scan.h"

#include "autoprofile/program_match.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Field 22 of a stat line is the 20th after the closing parenthesis of the command name.
constexpr int kStartTimeAfterName = 20;
constexpr std::string_view kDeletedMark = " (deleted)";
// Enough for a path and for the arguments a match needs to see; longer command lines are cut.
constexpr size_t kBufferSize = 4096;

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

// Closes a descriptor when it goes.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

// A process folder's file as a path below the tree's folder ("1234/cmdline"): the file is reached
// in one call, without opening the process folder first.
class ProcessPath {
public:
    explicit ProcessPath(const char* folder) : m_length(std::min(std::strlen(folder), sizeof m_path - 16)) {
        std::memcpy(m_path, folder, m_length);
        m_path[m_length] = '/';
    }
    const char* Of(const char* name) {
        const size_t length = std::min(std::strlen(name), sizeof m_path - m_length - 2);
        std::memcpy(m_path + m_length + 1, name, length);
        m_path[m_length + 1 + length] = '\0';
        return m_path;
    }

private:
    char m_path[sizeof(dirent::d_name) + 16];
    size_t m_length;
};

// A small file below the tree's folder into buffer; what was read (empty when it cannot be read).
std::string_view ReadSmallFile(int rootFd, const char* path, std::array<char, kBufferSize>& buffer) {
    const Descriptor file{::openat(rootFd, path, O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0)
        return {};
    size_t length = 0;
    while (length < buffer.size()) {
        const size_t wanted = buffer.size() - length;
        const ssize_t got = ::read(file.fd, buffer.data() + length, wanted);
        if (got <= 0)
            break;
        length += size_t(got);
        // The process files give what they have in one read; a short read is the end.
        if (size_t(got) < wanted)
            break;
    }
    return {buffer.data(), length};
}

std::string_view ReadExe(int rootFd, const char* path, std::array<char, kBufferSize>& buffer) {
    const ssize_t length = ::readlinkat(rootFd, path, buffer.data(), buffer.size());
    if (length <= 0)
        return {};
    std::string_view target(buffer.data(), size_t(length));
    if (target.ends_with(kDeletedMark))
        target.remove_suffix(kDeletedMark.size());
    return target;
}

// Reads again all a match needs of the process in folder name, its executable exe already read;
// false when the process is gone.
bool ReadInFull(int rootFd, const char* name, ProcessPath& path, std::string_view exe, uint32_t uid,
                ProcessScanner::Process& process, std::array<char, kBufferSize>& buffer) {
    process.exe = exe;
    process.comm.clear();
    process.windowsArguments.clear();
    process.startKnown = false;
    struct stat info {};
    if (::fstatat(rootFd, name, &info, 0) != 0)
        return false;
    process.ours = info.st_uid == uid;
    if (!process.ours)
        return true;
    // Only the Windows-style arguments take part in a match; the rest is not kept.
    std::string_view rest = ReadSmallFile(rootFd, path.Of("cmdline"), buffer);
    while (!rest.empty()) {
        const size_t end = std::min(rest.find('\0'), rest.size());
        const std::string_view argument = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (IsWindowsPath(argument))
            process.windowsArguments.append(argument).push_back('\0');
    }
    if (exe.empty()) {
        std::string_view comm;
        if (!ParseStatLine(ReadSmallFile(rootFd, path.Of("stat"), buffer), comm, process.startTicks))
            return false;
        process.comm = comm;
        process.startKnown = true;
    }
    return true;
}

} // namespace

bool ParseStatLine(std::string_view stat, std::string_view& comm, uint64_t& startTicks) {
    // The command name may hold spaces and parentheses: it runs to the last ")".
    const size_t open = stat.find('(');
    const size_t close = stat.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return false;
    size_t position = close + 1;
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
    comm = stat.substr(open + 1, close - open - 1);
    startTicks = ticks;
    return true;
}

ProcessScanner::ProcessScanner(const QString& root, uint32_t uid)
    : m_root(QFile::encodeName(root)), m_uid(uid) {}

std::vector<ProgramSighting> ProcessScanner::Scan(const ProgramMatcher& matcher) {
    std::vector<ProgramSighting> sightings;
    if (matcher.Empty()) {
        // Nothing to look for: what was read would only grow stale.
        m_processes.clear();
        return sightings;
    }
    DIR* dir = ::opendir(m_root.constData());
    if (!dir) {
        m_processes.clear();
        return sightings;
    }
    const int rootFd = ::dirfd(dir);
    const unsigned scan = ++m_scans;
    std::array<char, kBufferSize> exeBuffer;
    std::array<char, kBufferSize> fileBuffer;
    while (const dirent* item = ::readdir(dir)) {
        const int pid = PidOf(item->d_name);
        if (pid < 0)
            continue;
        auto [known, added] = m_processes.try_emplace(pid);
        Process& process = known->second;
        process.lastSeen = scan;
        const bool fullRead = added || (unsigned(pid) + scan) % kFullReadEvery == 0;
        // Another user's process (or a kernel thread) waits for its full read: pids are handed out in
        // turn, so the same pid does not come back for one of ours between two looks.
        if (!fullRead && !process.ours)
            continue;
        ProcessPath path(item->d_name);
        const bool young = scan - process.firstSeen < kYoungLooks;
        if (fullRead || young) {
            const std::string_view exe = ReadExe(rootFd, path.Of("exe"), exeBuffer);
            if (fullRead || exe != process.exe) {
                // A new process, or one that runs another program now, is young (again).
                if (added || exe != process.exe)
                    process.firstSeen = scan;
                if (!ReadInFull(rootFd, item->d_name, path, exe, m_uid, process, fileBuffer)) {
                    m_processes.erase(known);
                    continue;
                }
            }
        }
        if (!process.ours)
            continue;
        const ProgramEntry* entry =
            matcher.Match(ProcessView{process.exe, process.comm, process.windowsArguments});
        if (!entry)
            continue;
        if (!process.startKnown) {
            std::string_view comm;
            if (!ParseStatLine(ReadSmallFile(rootFd, path.Of("stat"), fileBuffer), comm, process.startTicks))
                continue;
            process.startKnown = true;
        }
        sightings.push_back({entry->profile, pid, process.startTicks, entry->text});
    }
    ::closedir(dir);
    // The processes that ended.
    std::erase_if(m_processes, [scan](const auto& known) { return known.second.lastSeen != scan; });
    return sightings;
}

std::vector<ProgramSighting> ScanPrograms(const QString& root, uint32_t uid, const ProgramMatcher& matcher) {
    return ProcessScanner(root, uid).Scan(matcher);
}
