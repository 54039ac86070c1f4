#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <vector>

class ProgramMatcher;

// What the process tree tells about one process. Texts are the kernel's bytes (file names are not
// necessarily UTF-8).
struct ProcessInfo {
    int pid = 0;
    uint32_t uid = 0;
    // Target of the "exe" link without the " (deleted)" mark; empty when it cannot be read (kernel
    // threads, zombies).
    QByteArray exe;
    // The command name of "stat" (at most 15 bytes); read only when exe is empty or the process matched.
    QByteArray comm;
    QList<QByteArray> args;
    // Field 22 of "stat": clock ticks after boot at which the process started; read only for matches.
    uint64_t startTicks = 0;
};

// A running process that one of the profiles names.
struct ProgramSighting {
    int profile = -1;
    int pid = 0;
    uint64_t startTicks = 0;
    // The profile's entry that matched, as the user wrote it.
    QString program;
};

// Walks a /proc-like tree at root (a folder per process, named by its pid, holding "exe", "cmdline"
// and "stat") and returns the processes of user uid that matcher names. The owner of a process is the
// owner of its folder, as in /proc. Processes that end while they are read are passed over.
std::vector<ProgramSighting> ScanPrograms(const QString& root, uint32_t uid, const ProgramMatcher& matcher);

// Splits the contents of a "cmdline" file into its arguments.
QList<QByteArray> SplitCommandLine(const QByteArray& cmdline);
// Reads the command name and field 22 (start time) out of the contents of a "stat" file; false when
// the text is not a stat line.
bool ParseStatLine(const QByteArray& stat, QByteArray& comm, uint64_t& startTicks);
