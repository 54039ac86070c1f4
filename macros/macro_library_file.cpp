/*
 * Turns the macro library into lines of text and back. Saving runs from SaveMacroLibraryFile
 * through SaveMacroLibrary and MacroLibraryLines to one AddItemBlock per named item; loading runs
 * from LoadMacroLibraryFile through ReadMacroLibraryFile and ReadMacroLibrary to one ReadItem per
 * block. Fields are read by position, not by key, so the writing order in AddItemBlock and the
 * reading order in ReadItem must change together. Both directions share the library's unreadParts:
 * reading fills it with what was skipped, and saving uses it to decide whether the old file must
 * first be kept as a backup.
 */
#include "macros/macro_library_file.h"

#include "settings/data_folder.h"
#include "settings/file_backup.h"
#include "settings/hex_text.h"
#include "settings/macro_action_text.h"
#include "settings/number_text.h"
#include "settings/settings_log.h"
#include "settings/text_file.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace {

// All four numbers are written whatever the stage: At(4, 7) gives
// "stage=1;stage0Index=4;stage1Index=7;stage2Index=0;". The closing semicolon is needed, since
// ParseLocation ends each value at one.
QString LocationText(const MacroLocation& l) {
    return QStringLiteral("stage=%1;stage0Index=%2;stage1Index=%3;stage2Index=%4;")
        .arg(l.stage)
        .arg(l.stage0Index)
        .arg(l.stage1Index)
        .arg(l.stage2Index);
}

// Writes four lines for an item without a macro and ten for one with a macro. A line added,
// dropped or moved here needs the same change in ReadItem, in the key list of IsBlockLine and in
// the line count reserved by MacroLibraryLines.
void AddItemBlock(QStringList& lines, const MacroLocation& where, const MacroLibraryItem& item) {
    const QString tabs(where.stage, u'\t');
    lines << tabs + QStringLiteral("++++++++MacroItemName=") + item.name;
    lines << tabs + QStringLiteral("MacroItemLocation:") + LocationText(where);
    lines << tabs + QStringLiteral("MacroItemIsFolder=%1").arg(item.isFolder);
    lines << tabs + QStringLiteral("MacroItemFolderIsOpen=%1").arg(item.isOpen);
    if (!item.macro)
        return;
    const MacroRecord& m = *item.macro;
    // The cast writes the index unsigned, so -1 would appear as 4294967295.
    lines << tabs + QStringLiteral("MacroKeyIndex=%1").arg(static_cast<uint32_t>(m.macroKeyIndex));
    lines << tabs + QStringLiteral("MacroKeyLoopType=%1").arg(m.loopType);
    lines << tabs + QStringLiteral("MacroKeyLoopNum=%1").arg(m.loopCount);
    lines << tabs + QStringLiteral("MacroActionNum=%1").arg(m.actionCount);
    lines << tabs + QStringLiteral("MacroCommandActionNum=%1").arg(m.deviceActionCount);
    QString all = tabs + QStringLiteral("AllAction=");
    AppendAllActions(all, m.actions);
    lines << all;
}

// The text after the first "=", which must not be the last character.
bool ValueAfterEquals(const QString& line, QStringView& value) {
    // Only the first "=" separates, so a value may hold further ones. The result is a view into
    // line and is valid only until line is changed or read into again.
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0 || equals == line.size() - 1)
        return false;
    value = QStringView(line).mid(equals + 1);
    return true;
}

// "...=stage;...=i0;...=i1;...=i2;": each value runs from the next "=" to the next ";" after it.
bool ParseLocation(const QString& line, MacroLocation& location) {
    // The keys are not compared and the numbers are not range-checked; for an item's location,
    // Place has the last word on whether it lies inside the library.
    int32_t values[4];
    qsizetype pos = 0;
    for (int32_t& value : values) {
        const qsizetype equals = line.indexOf(u'=', pos);
        if (equals < 0)
            return false;
        const qsizetype semicolon = line.indexOf(u';', equals + 1);
        if (semicolon < 0)
            return false;
        value = DecimalPrefix(QStringView(line).mid(equals + 1, semicolon - equals - 1));
        pos = semicolon + 1;
    }
    location = {values[0], values[1], values[2], values[3]};
    return true;
}

// Whether a line after an item's name line is a line of the block's format rather than more of the
// name: a location (whatever its key is spelled) or a line that starts, after the tabs of its level,
// with one of the keys the file writes.
bool IsBlockLine(const QString& line) {
    static const char* const kKeys[] = {
        "++++++++MacroItemName=", "MacroItemLocation:", "MacroItemIsFolder=", "MacroItemFolderIsOpen=",
        "MacroKeyIndex=",         "MacroKeyLoopType=",  "MacroKeyLoopNum=",   "MacroActionNum=",
        "MacroCommandActionNum=", "AllAction=",
    };
    MacroLocation location;
    if (ParseLocation(line, location))
        return true;
    qsizetype tabs = 0;
    // The tabs are skipped, not counted, so a line indented for another level is still recognised.
    while (tabs < line.size() && line[tabs] == u'\t')
        ++tabs;
    const QStringView text = QStringView(line).mid(tabs);
    for (const char* key : kKeys)
        if (text.startsWith(QLatin1String(key)))
            return true;
    return false;
}

constexpr QLatin1String kNameKey("++++++++MacroItemName=");

// Whether a line starts an item block: its name line, after the tabs of its level.
bool IsNameLine(const QString& line) {
    qsizetype tabs = 0;
    while (tabs < line.size() && line[tabs] == u'\t')
        ++tabs;
    return QStringView(line).mid(tabs).startsWith(kNameKey);
}

// The next line of the current block; false at the end or at the next block's name line, which is
// left for the next block.
bool ReadBlockLine(TextFileReader& reader, QString& line) {
    // Peeking first leaves the name line unread. When a block is cut short, ReadItem fails here
    // and the loop in ReadMacroLibrary still finds the next item whole; reading the line first
    // would lose that item's name.
    if (reader.PeekLine(line) && IsNameLine(line))
        return false;
    return reader.ReadLine(line);
}

// After a block that breaks the format: skips to the next block's name line.
void SkipToNextItem(TextFileReader& reader) {
    QString line;
    // Skips nothing when the reader already stands at a name line, as it does after a block that
    // was cut short.
    while (reader.PeekLine(line) && !IsNameLine(line))
        reader.ReadLine(line);
}

// Takes whatever line comes next and uses the number after its "="; the key is not checked, so
// callers must ask for the fields in file order.
bool ReadDecimal(TextFileReader& reader, int32_t& value) {
    QString line;
    QStringView text;
    if (!ReadBlockLine(reader, line) || !ValueAfterEquals(line, text))
        return false;
    value = DecimalPrefix(text);
    return true;
}

// One item block after its name line; false when the block is incomplete.
bool ReadItem(TextFileReader& reader, MacroLibraryItem& item, MacroLocation& where) {
    QString line;
    int32_t isFolder = 0;
    int32_t isOpen = 0;
    if (!ReadBlockLine(reader, line) || !ParseLocation(line, where) || !ReadDecimal(reader, isFolder) ||
        !ReadDecimal(reader, isOpen))
        return false;
    // A folder's block ends after these three lines. Any value other than 1 is read as a macro,
    // which needs six more lines.
    if (isFolder == 1) {
        item.isFolder = 1;
        item.isOpen = isOpen;
        return true;
    }
    // The record is built apart and moved into item only after its last line was read, so a failed
    // block never leaves a half-filled macro in item.
    auto macro = std::make_unique<MacroRecord>();
    macro->name = item.name;
    int32_t fields[5];
    for (int32_t& field : fields)
        if (!ReadDecimal(reader, field))
            return false;
    macro->macroKeyIndex = fields[0];
    // The casts keep the low byte only: 258 in the file becomes 2.
    macro->loopType = static_cast<uint8_t>(fields[1]);
    macro->loopCount = static_cast<uint8_t>(fields[2]);
    // Counts of a hand-edited file are limited to what the macro and the device can hold.
    macro->actionCount = LimitCount(fields[3], MacroRecord::kMaxActions);
    // The limit is applied before the cast; the other way round, a count of 300 would first wrap
    // to 44 and then pass as a plausible number.
    macro->deviceActionCount = static_cast<uint8_t>(LimitCount(fields[4], MacroRecord::kMaxDeviceActions));
    QStringView all;
    if (!ReadBlockLine(reader, line) || !ValueAfterEquals(line, all) || !ReadAllActions(all, macro->actions))
        return false;
    item.isFolder = 0;
    item.isOpen = 0;
    item.macro = std::move(macro);
    return true;
}

} // namespace

QString MacroLibraryPath(const DataFolder& folder) {
    return folder.ConfigFile(QStringLiteral("MacroLibraryFile.mlf"));
}

QStringList MacroLibraryLines(const MacroLibrary& library, const MacroLocation& selected) {
    QStringList lines;
    // Room for the three header lines and the ten lines of a macro block per item, an upper bound
    // because folders take four.
    lines.reserve(3 + 10 * static_cast<qsizetype>(library.Count()));
    lines << QStringLiteral("[MacroLibrary]");
    lines << QStringLiteral("MacroKeyIndex=%1").arg(library.nextMacroIndex);
    lines << QStringLiteral("Select Locaton:") + LocationText(selected);
    // The library iterates level by level with positions ascending, which is the file's block order.
    library.ForEach([&](const MacroLocation& where, const MacroLibraryItem& item) {
        // An empty name marks a free position, so such an item gets no block.
        // MacroLibraryFileBytes skips the same items and must keep doing so for its size to match.
        if (!item.name.isEmpty())
            AddItemBlock(lines, where, item);
    });
    return lines;
}

// Counts two bytes per QString unit and one unit per line end. A top-level folder named "AB" has a
// name line of 24 units, 25 with its line end, which adds 50 bytes. The selection is counted as
// At(59, 59, 59), whose seven digits are the most a valid location can have, so the result holds
// for whichever item is selected.
qsizetype MacroLibraryFileBytes(const MacroLibrary& library) {
    // Each block is built on its own (a few kilobytes), never the whole file.
    qsizetype units = 1 +
                      QStringLiteral("[MacroLibrary]\nMacroKeyIndex=%1\nSelect Locaton:\n")
                          .arg(library.nextMacroIndex)
                          .size() +
                      LocationText(MacroLocation::At(59, 59, 59)).size();
    QStringList block;
    library.ForEach([&](const MacroLocation& where, const MacroLibraryItem& item) {
        if (item.name.isEmpty())
            return;
        block.clear();
        AddItemBlock(block, where, item);
        for (const QString& line : block)
            units += line.size() + 1;
    });
    return 2 * units;
}

bool MacroLibraryFits(const MacroLibrary& library) {
    return MacroLibraryFileBytes(library) <= TextFileReader::kMaxFileBytes;
}

std::vector<MacroLocation> ChildLocations(const MacroLibrary& library, const MacroLocation& parent) {
    std::vector<MacroLocation> children;
    library.ForEachChild(parent,
                         [&](const MacroLocation& at, const MacroLibraryItem&) { children.push_back(at); });
    return children;
}

void RemoveAddedChildren(MacroLibrary& library, const MacroLocation& parent,
                         const std::vector<MacroLocation>& before, int32_t nextMacroIndex) {
    // ChildLocations returns a finished list, so removing items does not disturb a walk over the
    // library. With positions 0 and 1 in before and 0, 1 and 2 present now, only 2 is removed,
    // together with everything below it.
    for (const MacroLocation& at : ChildLocations(library, parent))
        if (std::find(before.begin(), before.end(), at) == before.end())
            library.Remove(at);
    // Removing items does not give their key indexes back; this lets the next macro take the
    // number the undone one had.
    library.nextMacroIndex = nextMacroIndex;
}

bool SaveMacroLibrary(const QString& path, const MacroLibrary& library, const MacroLocation& selected,
                      QString* why) {
    TextFileWriter writer;
    writer.AddLines(MacroLibraryLines(library, selected));
    return writer.Commit(path, why);
}

bool ReadMacroLibrary(TextFileReader& reader, MacroLibrary& library, MacroLocation* selected) {
    // The old content goes before the header is checked, so a file with a bad header leaves no
    // items rather than the previous ones.
    library.Clear();
    library.unreadParts.clear();
    const auto unreadable = [&library] {
        library.unreadParts << QStringLiteral("the whole file (its first lines are not a macro library)");
        return false;
    };
    QString line;
    if (!reader.ReadLine(line) || line != QLatin1String("[MacroLibrary]"))
        return unreadable();
    QStringView value;
    if (!reader.ReadLine(line) || !ValueAfterEquals(line, value))
        return unreadable();
    library.nextMacroIndex = DecimalPrefix(value);
    MacroLocation location;
    if (!reader.ReadLine(line) || !ParseLocation(line, location))
        return unreadable();
    // Written only once the header is complete; until then the caller's own starting value stands,
    // which the imports rely on.
    if (selected)
        *selected = location;
    QStringList& skipped = library.unreadParts;
    while (reader.ReadLine(line)) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0) {
            skipped << QStringLiteral("the lines from \"%1\" to the next entry").arg(line.trimmed().left(60));
            SkipToNextItem(reader);
            continue;
        }
        MacroLibraryItem item;
        // Everything after the first "=" is the name, so a macro called "a=b" comes back whole.
        item.name = line.mid(equals + 1);
        // An older version wrote names with line breaks inside: the lines up to the next line of the
        // block belong to the name.
        QString following;
        while (reader.PeekLine(following) && !IsBlockLine(following)) {
            reader.ReadLine(following);
            item.name += QChar(u'\n') + following;
        }
        // Built before item is moved into the library, as the name cannot be relied on afterwards.
        // Only the first line of a name is shown, which keeps each report on one line.
        const QString shownName = QStringLiteral("\"%1\"").arg(item.name.section(u'\n', 0, 0));
        MacroLocation where;
        if (!ReadItem(reader, item, where)) {
            skipped << shownName;
            SkipToNextItem(reader);
            continue;
        }
        // Must run before Place, which replaces the earlier item and its name with it. The later
        // entry wins and the earlier one is reported.
        if (const MacroLibraryItem* earlier = library.Locate(where))
            skipped << QStringLiteral("\"%1\" (a later entry has the same place)")
                           .arg(earlier->name.section(u'\n', 0, 0));
        if (!library.Place(where, std::move(item)))
            skipped << shownName + QStringLiteral(" (its place is outside the library)");
    }
    if (reader.StoppedBeforeTheEnd())
        skipped << QStringLiteral("everything after an empty line");
    // False does not mean empty: the entries that could be read stay in the library.
    return skipped.isEmpty();
}

bool ReadMacroLibraryFile(const QString& path, MacroLibrary& library, MacroLocation* selected) {
    QString why;
    std::optional<TextFileReader> reader = TextFileReader::Open(path, &why);
    if (!reader) {
        // A missing file is no loss and adds no report. The link test catches a symbolic link
        // whose target is gone, for which exists() is false.
        const QFileInfo info(path);
        if (info.exists() || info.isSymLink())
            library.unreadParts = QStringList{QStringLiteral("the whole file (%1)").arg(why)};
        return false;
    }
    return ReadMacroLibrary(*reader, library, selected);
}

bool LoadMacroLibrary(const DataFolder& folder, MacroLibrary& library) {
    return LoadMacroLibraryFile(MacroLibraryPath(folder), library);
}

bool LoadMacroLibraryFile(const QString& path, MacroLibrary& library) {
    const bool read = ReadMacroLibraryFile(path, library);
    // A missing file also returns false but logs nothing here, because it adds nothing to
    // unreadParts. Passing both texts to one arg call keeps a "%2" inside the path from being
    // taken as a placeholder.
    if (!library.unreadParts.isEmpty())
        qCWarning(lcSettingsFiles).noquote()
            << QStringLiteral("%1 could not be read in full; not read: %2. The file is kept as a backup "
                              "before the library is saved again.")
                   .arg(path, library.unreadParts.join(QStringLiteral(", ")));
    return read;
}

bool SaveMacroLibraryFile(const QString& path, MacroLibrary& library, const MacroLocation& selected,
                          QString* why) {
    // The backup must come before the write, since the skipped entries exist only in the old file
    // and the lines written below do not contain them.
    if (!library.unreadParts.isEmpty() &&
        !KeepBeforeReplacing(path, QStringLiteral("the macro library was read without %1")
                                       .arg(library.unreadParts.join(QStringLiteral(", "))))) {
        if (why)
            *why = QStringLiteral("%1 could not be kept as a backup before it was written again").arg(path);
        return false;
    }
    if (!SaveMacroLibrary(path, library, selected, why))
        return false;
    // Cleared only after a successful save. If the write fails the list stays, and the next
    // attempt keeps a backup again.
    library.unreadParts.clear();
    return true;
}
