#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class ProgramMatcher;

// What the process tree tells about one process, as the kernel's bytes (file names are not
// necessarily UTF-8), viewed in the scan's buffers.
struct ProcessView {
    // Target of the "exe" link without the " (deleted)" mark; empty when it cannot be read (kernel
    // threads, zombies).
    std::string_view exe;
    // The command name of "stat" (at most 15 bytes); read only when exe is empty.
    std::string_view comm;
    // The arguments of "cmdline" (or those of them that look like Windows paths), each ended by a NUL
    // byte.
    std::string_view cmdline;
};

// A running process that one of the profiles names.
struct ProgramSighting {
    int profile = -1;
    int pid = 0;
    // Field 22 of "stat": clock ticks after boot at which the process started.
    uint64_t startTicks = 0;
    // The profile's entry that matched, as the user wrote it.
    QString program;
};

// Looks at a /proc-like tree at root (a folder per process, named by its pid, holding "exe", "cmdline"
// and "stat") again and again and returns the processes of user uid that a matcher names. The owner of
// a process is the owner of its folder, as in /proc. Processes that end while they are read are passed
// over.
//
// What was read is kept, so a look reads little: a new process is read in full (owner, executable,
// command line, and the command name when the executable cannot be read). The executable of each of
// the user's young processes (those that started or changed program within kYoungLooks looks) is read
// at every look, so a launcher that ends in an exec of the game is seen at once; a changed executable
// means a full read. Every process is read in full once in kFullReadEvery looks, spread over the pids:
// that catches, within kFullReadEvery looks, an exec in an old process, an exec of the same
// executable (a Wine loader starting the next game) and a changed owner.
class ProcessScanner {
public:
    static constexpr unsigned kFullReadEvery = 8;
    static constexpr unsigned kYoungLooks = 30;

    // What was read of a process, kept between looks.
    struct Process {
        std::string exe;
        // The command name, read when the executable cannot be.
        std::string comm;
        // The arguments that look like Windows paths, each ended by a NUL byte: all a match needs.
        std::string windowsArguments;
        uint64_t startTicks = 0;
        bool startKnown = false;
        bool ours = false;
        // The look that first saw it run its program, and the last look that saw it.
        unsigned firstSeen = 0;
        unsigned lastSeen = 0;
    };

    ProcessScanner(const QString& root, uint32_t uid);

    std::vector<ProgramSighting> Scan(const ProgramMatcher& matcher);

private:
    QByteArray m_root;
    uint32_t m_uid;
    std::unordered_map<int, Process> m_processes;
    unsigned m_scans = 0;
};

// One look with a new scanner: every process is read in full.
std::vector<ProgramSighting> ScanPrograms(const QString& root, uint32_t uid, const ProgramMatcher& matcher);

// Reads the command name and field 22 (start time) out of the contents of a "stat" file; false when
// the text is not a stat line.
bool ParseStatLine(std::string_view stat, std::string_view& comm, uint64_t& startTicks);
