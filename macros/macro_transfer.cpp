/*
 * Moves macros between the library and export files that have the same format as the library's own
 * file. An export writes the whole library and marks the wanted item through the file's selected
 * location. An import reads the file into a scratch library, finds the items through that location
 * and adds copies of them under the target folder, so the live library is never read into
 * directly. Each import notes the target's children and the next macro index before adding,
 * because the size can be checked only afterwards and a library that grew too large is set back
 * with RemoveAddedChildren.
 */
#include "macros/macro_transfer.h"

#include "macros/macro_library_file.h"
#include "settings/stored_text.h"

#include <QSet>

#include <vector>

namespace {

std::vector<MacroLocation> Children(const MacroLibrary& library, const MacroLocation& parent) {
    std::vector<MacroLocation> children;
    library.ForEachChild(
        parent, [&](const MacroLocation& where, const MacroLibraryItem&) { children.push_back(where); });
    return children;
}

// Direct children are enough: a folder placed in a level 0 folder stands at level 1, and a
// subfolder of it would need level 2, where folders cannot stand.
bool HasSubfolder(const MacroLibrary& library, const MacroLocation& folder) {
    for (const MacroLocation& child : Children(library, folder)) {
        const MacroLibraryItem* item = library.Locate(child);
        if (item && item->isFolder == 1)
            return true;
    }
    return false;
}

// Whether the item at source or any item below it has a name the library file cannot store.
bool NameHoldsLineBreak(const MacroLibrary& library, const MacroLocation& source) {
    const MacroLibraryItem* item = library.Locate(source);
    if (!item)
        return false;
    if (HoldsLineBreak(item->name))
        return true;
    // Goes down through the folders, so a bad name two levels below source refuses the import
    // before anything has been added.
    for (const MacroLocation& child : Children(library, source))
        if (NameHoldsLineBreak(library, child))
            return true;
    return false;
}

// Leaves out the name and macroKeyIndex on purpose of the call order: AddMacro has already set
// both for the new place, and the index from the file could belong to another macro here.
void CopyMacroContents(const MacroRecord& from, MacroRecord& to) {
    to.actions = from.actions;
    to.actionCount = from.ValidCount();
    to.loopType = from.loopType;
    to.loopCount = from.loopCount;
    to.deviceActionCount = from.deviceActionCount;
}

// For the top level Locate finds nothing, as None() addresses no item, and the call does nothing.
void MarkOpen(MacroLibrary& library, const MacroLocation& parent) {
    if (MacroLibraryItem* folder = library.Locate(parent))
        folder->isOpen = 1;
}

// An empty name has no result of its own here and is reported as BadTarget.
TransferResult FromLibraryResult(LibraryResult result) {
    switch (result) {
    case LibraryResult::Added:
        return TransferResult::Done;
    case LibraryResult::NameExists:
        return TransferResult::NameExists;
    case LibraryResult::LineBreak:
        return TransferResult::LineBreak;
    case LibraryResult::Full:
        return TransferResult::Full;
    case LibraryResult::EmptyName:
    case LibraryResult::BadTarget:
        break;
    }
    return TransferResult::BadTarget;
}

// Adds a scratch item under parent, a folder with everything below it. Items that do not fit (a full
// folder, a duplicate name inside an imported folder) are left out.
TransferResult AddCopy(MacroLibrary& library, const MacroLocation& parent, const MacroLibrary& scratch,
                       const MacroLocation& source) {
    const MacroLibraryItem* item = scratch.Locate(source);
    if (!item)
        return TransferResult::Unreadable;
    MacroLocation added;
    if (item->isFolder == 1) {
        const LibraryResult result = library.AddFolder(parent, item->name, &added);
        if (result != LibraryResult::Added)
            return FromLibraryResult(result);
        // Locate needs no null check here or after AddMacro below, since added was filled by a
        // successful add.
        library.Locate(added)->isOpen = item->isOpen;
        // The results for the children are not passed up. If a folder in the file holds two macros
        // of the same name, the first is added, the second is left out, and the folder still
        // counts as Done.
        for (const MacroLocation& child : Children(scratch, source))
            AddCopy(library, added, scratch, child);
        return TransferResult::Done;
    }
    if (!item->macro)
        return TransferResult::Unreadable;
    const LibraryResult result = library.AddMacro(parent, item->name, &added);
    if (result != LibraryResult::Added)
        return FromLibraryResult(result);
    // AddMacro has created the record with default settings and a new key index; the contents
    // replace the defaults.
    CopyMacroContents(*item->macro, *library.Locate(added)->macro);
    return TransferResult::Done;
}

} // namespace

// With a folder at At(3), that location is returned. With a macro at At(3, 5) the result is the
// top level, not the folder around the macro.
MacroLocation ImportTarget(const MacroLibrary& library, const MacroLocation& current) {
    const MacroLibraryItem* item = library.Locate(current);
    if (item && item->isFolder == 1 && (current.stage == 0 || current.stage == 1))
        return current;
    return MacroLocation::None();
}

QString MacroExportFileName(const MacroLibrary& library, const MacroLocation& selected) {
    const MacroLibraryItem* item = library.Locate(selected);
    return (item ? item->name : QString()) + QStringLiteral(".mkf");
}

QString LibraryExportFileName(const MacroLibrary& library, const MacroLocation& current) {
    const MacroLibraryItem* item = library.Locate(current);
    return item ? item->name + QStringLiteral(".mbf") : QStringLiteral("AllMacroKey.mbf");
}

TransferResult ExportMacro(const MacroLibrary& library, const MacroLocation& selected, const QString& path,
                           QString* why) {
    const MacroLibraryItem* item = library.Locate(selected);
    if (!item || item->isFolder == 1 || !item->macro)
        return TransferResult::NotAMacro;
    return SaveMacroLibrary(path, library, selected, why) ? TransferResult::Done
                                                          : TransferResult::WriteFailed;
}

// The location is not checked. None() is written as stage -1, which ImportFolderOrLibrary takes as
// a request for all top-level items.
TransferResult ExportFolderOrLibrary(const MacroLibrary& library, const MacroLocation& current,
                                     const QString& path, QString* why) {
    return SaveMacroLibrary(path, library, current, why) ? TransferResult::Done : TransferResult::WriteFailed;
}

TransferResult ImportMacro(MacroLibrary& library, const MacroLocation& current, const QString& path,
                           MacroLocation* added) {
    MacroLibrary scratch;
    MacroLocation selected;
    // The result is not used, because a file with damaged entries may still hold the selected
    // macro. If the file cannot be opened, selected stays at None() and the lookup below ends in
    // Unreadable.
    ReadMacroLibraryFile(path, scratch, &selected);
    const MacroLibraryItem* item = scratch.Locate(selected);
    if (!item || item->isFolder == 1 || !item->macro)
        return TransferResult::Unreadable;
    const MacroLocation target = ImportTarget(library, current);
    const std::vector<MacroLocation> before = ChildLocations(library, target);
    const int32_t nextIndex = library.nextMacroIndex;
    MacroLocation where;
    const LibraryResult result = library.AddMacro(target, item->name, &where);
    if (result != LibraryResult::Added)
        return FromLibraryResult(result);
    CopyMacroContents(*item->macro, *library.Locate(where)->macro);
    // The size is measured on the library with the new macro in it, so the check can only follow
    // the add.
    if (!MacroLibraryFits(library)) {
        RemoveAddedChildren(library, target, before, nextIndex);
        return TransferResult::TooLarge;
    }
    // Comes after the size check because RemoveAddedChildren does not restore a folder's open
    // state.
    MarkOpen(library, target);
    if (added)
        *added = where;
    return TransferResult::Done;
}

TransferResult ImportFolderOrLibrary(MacroLibrary& library, const MacroLocation& current, const QString& path,
                                     QStringList* skipped) {
    MacroLibrary scratch;
    MacroLocation selected;
    ReadMacroLibraryFile(path, scratch, &selected);
    // Handed over before the first return, so the caller learns what was skipped even when the
    // import is refused.
    if (skipped)
        *skipped = scratch.unreadParts;

    std::vector<MacroLocation> sources;
    if (selected.stage == -1) {
        sources = Children(scratch, MacroLocation::None());
    } else if (const MacroLibraryItem* item = scratch.Locate(selected)) {
        // A selected folder is not created again: only its children are taken, so exporting folder
        // A with x and y puts x and y straight into the target. An empty folder gives no sources
        // and ends in Unreadable.
        sources = item->isFolder == 1 ? Children(scratch, selected) : std::vector<MacroLocation>{selected};
    }
    if (sources.empty())
        return TransferResult::Unreadable;

    // Everything is checked before the first item is added, so a refused import changes nothing.
    const MacroLocation target = ImportTarget(library, current);
    // Catches two sources with the same name, which the test against the target would miss because
    // neither has been added yet. Names deeper inside the imported folders are left to AddCopy.
    QSet<QString> names;
    // What may go where depends on the target: the top level takes folders with subfolders, a
    // level 0 folder takes only folders without subfolders, and a level 1 folder takes macros
    // only.
    for (const MacroLocation& source : sources) {
        const MacroLibraryItem& item = *scratch.Locate(source);
        if (NameHoldsLineBreak(scratch, source))
            return TransferResult::LineBreak;
        if (library.NameExists(target, item.name) || names.contains(item.name))
            return TransferResult::NameExists;
        names.insert(item.name);
        // Folders stand at levels 0 and 1 only.
        if (item.isFolder == 1 && target.stage != -1 && (target.stage != 0 || HasSubfolder(scratch, source)))
            return TransferResult::BadTarget;
    }
    TransferResult result = TransferResult::Done;
    const std::vector<MacroLocation> before = ChildLocations(library, target);
    const int32_t nextIndex = library.nextMacroIndex;
    for (const MacroLocation& source : sources) {
        const TransferResult one = AddCopy(library, target, scratch, source);
        // One failure does not stop the rest, and the last one is returned. With two free
        // positions and five macros, two are added and stay, and the result is Full.
        if (one != TransferResult::Done)
            result = one;
    }
    if (!MacroLibraryFits(library)) {
        RemoveAddedChildren(library, target, before, nextIndex);
        return TransferResult::TooLarge;
    }
    MarkOpen(library, target);
    return result;
}
