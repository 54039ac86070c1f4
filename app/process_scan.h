#pragma once

#include <QString>

#include <cstdint>
#include <string_view>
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
    // The contents of "cmdline": the arguments, each ended by a NUL byte.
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

// Walks a /proc-like tree at root (a folder per process, named by its pid, holding "exe", "cmdline"
// and "stat") and returns the processes of user uid that matcher names. The owner of a process is the
// owner of its folder, as in /proc. Processes that end while they are read are passed over.
std::vector<ProgramSighting> ScanPrograms(const QString& root, uint32_t uid, const ProgramMatcher& matcher);

// Reads the command name and field 22 (start time) out of the contents of a "stat" file; false when
// the text is not a stat line.
bool ParseStatLine(std::string_view stat, std::string_view& comm, uint64_t& startTicks);
