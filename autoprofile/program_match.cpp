#include "autoprofile/program_match.h"

#include "autoprofile/process_scan.h"
#include "settings/profile_record.h"
#include "settings/settings_store.h"

#include <algorithm>

namespace {

// The kernel keeps 15 bytes of a command name.
constexpr qsizetype kCommLength = 15;
constexpr int kGameFileOptions[] = {kOptGameFile0, kOptGameFile1, kOptGameFile2};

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

// Compares path bytes with pattern bytes (already folded when caseless).
bool SameBytes(const char* path, const char* pattern, size_t length, bool caseless, bool windows) {
    for (size_t i = 0; i < length; ++i) {
        char c = path[i];
        if (windows && c == '\\')
            c = '/';
        if (caseless)
            c = AsciiLower(c);
        if (c != pattern[i])
            return false;
    }
    return true;
}

// The executables of Wine and Proton that run a Windows program named among their arguments.
constexpr std::string_view kWineLoaders[] = {"wine", "wine64", "wine-preloader", "wine64-preloader"};

std::string_view LastComponent(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

bool IsWineLoader(const ProcessView& process) {
    // Without an executable the command name, cut to 15 bytes, stands in for its name.
    if (process.exe.empty())
        return std::any_of(std::begin(kWineLoaders), std::end(kWineLoaders), [&](std::string_view loader) {
            return !process.comm.empty() && process.comm == loader.substr(0, size_t(kCommLength));
        });
    const std::string_view name = LastComponent(process.exe);
    return std::find(std::begin(kWineLoaders), std::end(kWineLoaders), name) != std::end(kWineLoaders);
}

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

bool IsWindowsPath(std::string_view argument) {
    if (argument.find('\\') != std::string_view::npos)
        return true;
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
        pattern.commName = pattern.tail.mid(pattern.tail.lastIndexOf('/') + 1).left(kCommLength);
        m_patterns.push_back(std::move(pattern));
    }
}

bool ProgramMatcher::EndsWith(std::string_view path, const Pattern& pattern, bool windows) {
    const QByteArray& tail = pattern.tail;
    if (path.size() < size_t(tail.size()))
        return false;
    const size_t start = path.size() - size_t(tail.size());
    if (!SameBytes(path.data() + start, tail.constData(), size_t(tail.size()), pattern.caseless, windows))
        return false;
    // "game.exe" names C:\Games\game.exe but not C:\Games\mygame.exe.
    return start == 0 || tail.startsWith('/') || path[start - 1] == '/' ||
           (windows && path[start - 1] == '\\');
}

const ProgramEntry* ProgramMatcher::Match(const ProcessView& process) const {
    for (const Pattern& pattern : m_patterns) {
        if (!process.exe.empty() && EndsWith(process.exe, pattern, false))
            return &pattern.entry;
        if (process.exe.empty() && !process.comm.empty() &&
            process.comm.size() == size_t(pattern.commName.size()) &&
            SameBytes(process.comm.data(), pattern.commName.constData(), process.comm.size(),
                      pattern.caseless, false))
            return &pattern.entry;
    }
    // Only a Wine loader runs the Windows program an argument names; in any other process such an
    // argument is data (a file a script is given, an editor's document).
    if (!IsWineLoader(process))
        return nullptr;
    // The arguments, each ended by a NUL byte (the last one perhaps not, when the line was cut).
    std::string_view rest = process.cmdline;
    while (!rest.empty()) {
        const size_t end = std::min(rest.find('\0'), rest.size());
        const std::string_view argument = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (!IsWindowsPath(argument))
            continue;
        for (const Pattern& pattern : m_patterns)
            if (EndsWith(argument, pattern, true))
                return &pattern.entry;
    }
    return nullptr;
}
