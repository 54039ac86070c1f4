/*
 * Turns the program names stored in the profiles into patterns and tests processes against them.
 * ProgramEntriesOf collects the entries, the ProgramMatcher constructor normalises them once, and
 * Match runs through the prepared patterns. Slashes and letter case are settled in the pattern, so
 * the process's side has to be brought into the same form when it is compared. Order matters: the
 * first matching pattern wins, which favours the lower profile number when the entries come from
 * ProgramEntriesOf.
 */
#include "app/program_match.h"

#include "app/process_scan.h"
#include "settings/profile_record.h"
#include "settings/settings_store.h"

namespace {

// The kernel keeps 15 bytes of a command name.
constexpr qsizetype kCommLength = 15;
constexpr int kGameFileOptions[] = {kOptGameFile0, kOptGameFile1, kOptGameFile2};

// Bytes outside A to Z stay as they are, so UTF-8 sequences come through whole.
char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

QByteArray AsciiLower(QByteArray text) {
    for (char& c : text)
        c = AsciiLower(c);
    return text;
}

QByteArray WithSlashes(QByteArray text) {
    text.replace('\\', '/');
    return text;
}

// Only a is lowered, so with caseless set b must already be in lower case.
bool SameBytes(const char* a, const char* b, qsizetype length, bool caseless) {
    for (qsizetype i = 0; i < length; ++i)
        if (a[i] != b[i] && !(caseless && AsciiLower(a[i]) == b[i]))
            return false;
    return true;
}

} // namespace

std::vector<ProgramEntry> ProgramEntriesOf(const SettingsModel& settings) {
    std::vector<ProgramEntry> entries;
    for (size_t profile = 0; profile < settings.profiles.size(); ++profile)
        for (int option : kGameFileOptions) {
            const QString text = settings.profiles[profile].OptionValue(option).trimmed();
            if (!text.isEmpty())
                entries.push_back({int(profile), text});
        }
    return entries;
}

bool IsWindowsPath(const QByteArray& argument) {
    if (argument.contains('\\'))
        return true;
    // The size test comes first, so the three indexes used here and below are in range.
    const bool drive = argument.size() >= 3 && ((argument[0] >= 'A' && argument[0] <= 'Z') ||
                                                (argument[0] >= 'a' && argument[0] <= 'z'));
    return drive && argument[1] == ':' && argument[2] == '/';
}

ProgramMatcher::ProgramMatcher(const std::vector<ProgramEntry>& entries) {
    for (const ProgramEntry& entry : entries) {
        QByteArray tail = WithSlashes(entry.text.trimmed().toUtf8());
        while (tail.size() > 1 && tail.endsWith('/'))
            tail.chop(1);
        if (tail.isEmpty() || tail == "/")
            continue;
        Pattern pattern;
        pattern.entry = entry;
        pattern.caseless = AsciiLower(tail).endsWith(".exe");
        pattern.tail = pattern.caseless ? AsciiLower(tail) : tail;
        // "/opt/averylongprogram" gives "averylongprogra"; without a slash lastIndexOf is -1 and
        // the cut applies to the whole tail.
        pattern.commName = pattern.tail.mid(pattern.tail.lastIndexOf('/') + 1).left(kCommLength);
        m_patterns.push_back(std::move(pattern));
    }
}

bool ProgramMatcher::EndsWith(const QByteArray& path, const Pattern& pattern) {
    const QByteArray& tail = pattern.tail;
    const qsizetype start = path.size() - tail.size();
    if (start < 0 || !SameBytes(path.constData() + start, tail.constData(), tail.size(), pattern.caseless))
        return false;
    // "game.exe" names C:\Games\game.exe but not C:\Games\mygame.exe.
    return start == 0 || tail.startsWith('/') || path[start - 1] == '/';
}

// The result points into m_patterns, so it is valid only while the matcher lives unchanged.
const ProgramEntry* ProgramMatcher::Match(const ProcessInfo& process) const {
    QList<QByteArray> windowsArgs;
    for (const QByteArray& argument : process.args)
        if (IsWindowsPath(argument))
            windowsArgs.append(WithSlashes(argument));
    for (const Pattern& pattern : m_patterns) {
        if (!process.exe.isEmpty() && EndsWith(process.exe, pattern))
            return &pattern.entry;
        // comm may be cut at 15 bytes, so it is compared with the equally cut commName and not
        // with the tail.
        if (process.exe.isEmpty() && !process.comm.isEmpty() &&
            process.comm.size() == pattern.commName.size() &&
            SameBytes(process.comm.constData(), pattern.commName.constData(), process.comm.size(),
                      pattern.caseless))
            return &pattern.entry;
        for (const QByteArray& argument : windowsArgs)
            if (EndsWith(argument, pattern))
                return &pattern.entry;
    }
    return nullptr;
}
