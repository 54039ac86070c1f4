#pragma once

#include <QByteArray>
#include <QString>

#include <string_view>
#include <vector>

struct ProcessView;
struct SettingsModel;

// A program a profile names: a full path ("/usr/bin/foo", "C:\Games\game.exe") or a name ("game.exe").
struct ProgramEntry {
    int profile = -1;
    QString text;
};

// The programs the five profiles name in their options GameFile0..2, hidden profiles included, in
// profile order; empty entries are left out.
std::vector<ProgramEntry> ProgramEntriesOf(const SettingsModel& settings);

// Decides whether a process runs one of the named programs: its executable path, or, for a Wine loader
// only, a Windows-style path among its arguments (as Wine and Proton show a game), ends with the entry
// at a folder boundary.
// Entries ending in ".exe" compare without regard to ASCII case. When the executable cannot be read
// the command name stands in for the executable's name.
class ProgramMatcher {
public:
    explicit ProgramMatcher(const std::vector<ProgramEntry>& entries);

    bool Empty() const { return m_patterns.empty(); }
    // The entry the process runs, nullptr when none. Of several entries naming its executable the first
    // (in profile order) wins; then the first Windows path among its arguments that an entry names.
    const ProgramEntry* Match(const ProcessView& process) const;

private:
    struct Pattern {
        ProgramEntry entry;
        // The entry in UTF-8 with "/" between folders (lower case when caseless).
        QByteArray tail;
        // The last component cut to the kernel's 15-byte command names.
        QByteArray commName;
        bool caseless = false;
    };
    // Whether path ends with the pattern at a folder boundary; backslashes count as "/" when windows.
    static bool EndsWith(std::string_view path, const Pattern& pattern, bool windows);

    std::vector<Pattern> m_patterns;
};

// Whether the process is a Wine loader: its executable (the command name when that cannot be read) is
// named wine, wine64, wine-preloader or wine64-preloader, in whatever folder (Proton carries its own).
bool IsWineLoader(const ProcessView& process);

// Whether an argument looks like a Windows path: it holds a backslash or starts with a drive ("C:").
bool IsWindowsPath(std::string_view argument);
