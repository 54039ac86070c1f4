#pragma once

#include "macros/macro_library.h"

#include <QString>

struct ProfileRecord;

// Rules of the macro manager's library tree: where new items go, renaming, the delete refusal and
// importing from a scratch library. They work on the library only; messages are the caller's.

// The parent of a new macro (and of imports): the selected folder when a folder at level 0 or 1 is
// selected, else the top level.
MacroLocation NewMacroParent(const MacroLibrary& library, const MacroLocation& selected);

// The parent of a new folder: a selected level-0 folder, or the top level; none when a level-1 folder
// or a level-2 item is selected (folders go no deeper).
std::optional<MacroLocation> NewFolderParent(const MacroLibrary& library, const MacroLocation& selected);

enum class RenameResult { Renamed, Unchanged, EmptyName, NameExists, LineBreak, NoItem };
// Renames the item (and its macro): unchanged names change nothing; a new name must be non-empty and
// unique among the item's siblings.
RenameResult RenameItem(MacroLibrary& library, const MacroLocation& location, const QString& name);

// The folder or top level that holds a location.
MacroLocation ParentOf(const MacroLocation& location);

// Whether a macro button (code byte 0 = 0x90) of the profile refers to a macro at location or below it.
bool UsedByButton(const MacroLibrary& library, const MacroLocation& location, const ProfileRecord& profile);

// --- import ------------------------------------------------------------------------------------

enum class ImportResult {
    Imported,
    NothingToImport, // the file's selected location holds no macro (macro import) or no folder
    NameExists,      // an item of the same name stands in the target: the import ended there
    TooDeep,         // a folder would have gone below level 1
    Full,            // the target had no room for some items
};

// Brings the macro at the scratch library's selected location into target under parent as a new macro
// (first free position, unique name, new macroKeyIndex) with its actions and loop settings.
ImportResult ImportMacro(MacroLibrary& target, const MacroLocation& parent, const MacroLibrary& scratch,
                         const MacroLocation& fileSelection, MacroLocation* added = nullptr);

// Brings in the children of the folder at the file's selected location, or every top-level item when
// that location is -1: macros as by ImportMacro, folders with their contents. A name clash ends it.
ImportResult ImportFolder(MacroLibrary& target, const MacroLocation& parent, const MacroLibrary& scratch,
                          const MacroLocation& fileSelection);
