/*
 * Answers the questions a macro tree asks before it changes, such as where a new item goes or
 * whether a button uses a macro, and carries out renames and imports. Everything works on
 * libraries already in memory: for an import the caller supplies the filled scratch library, the
 * selection read from its file and the parent in the target. ImportFolder walks the scratch tree
 * recursively, and both imports share one helper for adding a macro. Locations with stage -1 stand
 * for the top level throughout.
 */
#include "macros/macro_tree_editing.h"

#include "macros/function_codes.h"
#include "settings/profile_record.h"

#include <algorithm>
#include <vector>

namespace {

bool IsFolderAt(const MacroLibrary& library, const MacroLocation& location) {
    const MacroLibraryItem* item = library.Locate(location);
    return item && item->isFolder != 0;
}

// Whether candidate is location or stands below it.
bool IsAtOrBelow(const MacroLocation& candidate, const MacroLocation& location) {
    // The indices are compared only down to the level of location. For a location at stage 1 with
    // indices 2 and 5, a candidate at stage 2 with 2, 5, 7 matches, one with 2, 6, 7 fails on
    // stage1Index, and the folder at stage 0 with index 2 fails on its stage.
    if (candidate.stage < location.stage || candidate.stage0Index != location.stage0Index)
        return false;
    if (location.stage >= 1 && candidate.stage1Index != location.stage1Index)
        return false;
    if (location.stage >= 2 && candidate.stage2Index != location.stage2Index)
        return false;
    return true;
}

// The imported macro's contents, with counts a hand-edited file may overstate kept in range.
void CopyContents(MacroRecord& into, const MacroRecord& from) {
    into.actions = from.actions;
    into.actionCount = from.ValidCount();
    into.loopType = from.loopType;
    into.loopCount = from.loopCount;
    into.deviceActionCount = std::min<uint8_t>(from.deviceActionCount, MacroRecord::kMaxDeviceActions);
}

// source.macro must not be null; both callers check it first. The macro is added under the
// source's name, then filled, and keeps the macroKeyIndex of the new entry.
ImportResult AddImportedMacro(MacroLibrary& target, const MacroLocation& parent,
                              const MacroLibraryItem& source, MacroLocation* added) {
    MacroLocation where;
    switch (target.AddMacro(parent, source.name, &where)) {
    case LibraryResult::Added:
        break;
    case LibraryResult::NameExists:
        return ImportResult::NameExists;
    case LibraryResult::Full:
        return ImportResult::Full;
    default:
        return ImportResult::NothingToImport;
    }
    CopyContents(*target.Locate(where)->macro, *source.macro);
    if (added)
        *added = where;
    return ImportResult::Imported;
}

// Copies one level and calls itself for each folder. A full parent only sets anyFull and the walk
// goes on, while any other failure that is returned ends the whole walk, with the items added so
// far left in target.
ImportResult ImportChildren(MacroLibrary& target, const MacroLocation& parent, const MacroLibrary& scratch,
                            const MacroLocation& sourceParent, bool& anyFull) {
    std::vector<MacroLocation> children;
    scratch.ForEachChild(sourceParent, [&](const MacroLocation& location, const MacroLibraryItem&) {
        children.push_back(location);
    });
    for (const MacroLocation& child : children) {
        const MacroLibraryItem& item = *scratch.Locate(child);
        if (item.isFolder == 0) {
            if (!item.macro)
                continue;
            const ImportResult result = AddImportedMacro(target, parent, item, nullptr);
            if (result == ImportResult::Full)
                anyFull = true;
            else if (result != ImportResult::Imported)
                return result;
            continue;
        }
        MacroLocation folder;
        switch (target.AddFolder(parent, item.name, &folder)) {
        case LibraryResult::Added:
            break;
        case LibraryResult::NameExists:
            return ImportResult::NameExists;
        case LibraryResult::BadTarget:
            return ImportResult::TooDeep;
        case LibraryResult::Full:
            // Without a place for the folder there is no parent for its contents, so the whole
            // branch is passed over.
            anyFull = true;
            continue;
        default:
            continue;
        }
        target.Locate(folder)->isOpen = item.isOpen;
        const ImportResult inner = ImportChildren(target, folder, scratch, child, anyFull);
        if (inner != ImportResult::Imported)
            return inner;
    }
    return ImportResult::Imported;
}

} // namespace

MacroLocation NewMacroParent(const MacroLibrary& library, const MacroLocation& selected) {
    if (selected.IsValid() && selected.stage <= 1 && IsFolderAt(library, selected))
        return selected;
    return MacroLocation::None();
}

// None and nullopt differ: None means the folder goes to the top level, nullopt that no folder can
// be made here. The latter is the answer for a folder at level 1 and for an existing item at level
// 2.
std::optional<MacroLocation> NewFolderParent(const MacroLibrary& library, const MacroLocation& selected) {
    if (!selected.IsValid() || !library.Locate(selected))
        return MacroLocation::None();
    if (selected.stage == 0)
        return IsFolderAt(library, selected) ? selected : MacroLocation::None();
    if (selected.stage == 1 && !IsFolderAt(library, selected))
        return MacroLocation::None();
    return std::nullopt;
}

// An item at stage 2 with indices 3, 5, 8 has its parent at stage 1 with indices 3, 5.
MacroLocation ParentOf(const MacroLocation& location) {
    switch (location.stage) {
    case 1:
        return MacroLocation::At(location.stage0Index);
    case 2:
        return MacroLocation::At(location.stage0Index, location.stage1Index);
    default:
        return MacroLocation::None();
    }
}

RenameResult RenameItem(MacroLibrary& library, const MacroLocation& location, const QString& name) {
    MacroLibraryItem* item = library.Locate(location);
    if (!item)
        return RenameResult::NoItem;
    // This comes before the NameExists check, which would otherwise find the item's own name and
    // report it as taken.
    if (name == item->name)
        return RenameResult::Unchanged;
    if (name.isEmpty())
        return RenameResult::EmptyName;
    if (name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')))
        return RenameResult::LineBreak;
    if (library.NameExists(ParentOf(location), name))
        return RenameResult::NameExists;
    item->name = name;
    // The record carries its own copy of the name, which has to stay equal to the item's.
    if (item->macro)
        item->macro->name = name;
    return RenameResult::Renamed;
}

// For a folder the answer covers every macro below it. Buttons are matched by macroKeyIndex, so
// neither the name nor the position of a macro matters.
bool UsedByButton(const MacroLibrary& library, const MacroLocation& location, const ProfileRecord& profile) {
    if (!location.IsValid())
        return false;
    bool used = false;
    library.ForEach([&](const MacroLocation& where, const MacroLibraryItem& item) {
        // ForEach is not stopped after a match, so used lets the remaining items pass quickly.
        if (used || !item.macro || !IsAtOrBelow(where, location))
            return;
        for (const ButtonAssignment& button : profile.m_buttons)
            if (button.functionCode[0] == FN_MACRO && button.macroKeyIndex == item.macro->macroKeyIndex)
                used = true;
    });
    return used;
}

ImportResult ImportMacro(MacroLibrary& target, const MacroLocation& parent, const MacroLibrary& scratch,
                         const MacroLocation& fileSelection, MacroLocation* added) {
    const MacroLibraryItem* source = scratch.Locate(fileSelection);
    if (!source || source->isFolder != 0 || !source->macro)
        return ImportResult::NothingToImport;
    return AddImportedMacro(target, parent, *source, added);
}

ImportResult ImportFolder(MacroLibrary& target, const MacroLocation& parent, const MacroLibrary& scratch,
                          const MacroLocation& fileSelection) {
    if (fileSelection.stage != -1 && !IsFolderAt(scratch, fileSelection))
        return ImportResult::NothingToImport;
    // With stage -1 the file may still carry other index values, so None replaces them before the
    // location is used as a parent.
    const MacroLocation source = fileSelection.stage == -1 ? MacroLocation::None() : fileSelection;
    bool any = false;
    // ImportChildren returns Imported for a parent without children, so an empty source has to be
    // caught here.
    scratch.ForEachChild(source, [&](const MacroLocation&, const MacroLibraryItem&) { any = true; });
    if (!any)
        return ImportResult::NothingToImport;
    bool anyFull = false;
    const ImportResult result = ImportChildren(target, parent, scratch, source, anyFull);
    // Full is reported only when nothing else failed, and then means that at least one item was
    // left out while others may have been added.
    if (result == ImportResult::Imported && anyFull)
        return ImportResult::Full;
    return result;
}
