#pragma once

#include "macros/macro_library.h"

#include <QString>

// Export and import of macros between the library and .mkf (one macro) / .mbf (a folder or the whole
// library) files, as operations on the model; the file dialogs and messages belong to the macro manager.

enum class TransferResult {
    Done,
    NotAMacro,   // export of a macro: the selected item is not a macro
    WriteFailed, // the export file could not be written
    Unreadable,  // the import file cannot be read or holds nothing to import at its selected location
    NameExists,  // an imported name is already used in the target folder; nothing was imported
    LineBreak,   // an imported name holds a carriage return or line feed; nothing was imported
    BadTarget,   // the imported folders cannot stand in the target folder; nothing was imported
    Full,        // the target folder has no free position; the item was not added
    TooLarge,    // the library file would grow past what can be read back; nothing was imported
};

// Where new items go for the current location: the selected folder when it stands at level 0 or 1,
// else the top level.
MacroLocation ImportTarget(const MacroLibrary& library, const MacroLocation& current);

// The file name the export dialogs offer: "<macro name>.mkf"; "<item name>.mbf", or "AllMacroKey.mbf"
// without a selection.
QString MacroExportFileName(const MacroLibrary& library, const MacroLocation& selected);
QString LibraryExportFileName(const MacroLibrary& library, const MacroLocation& current);

// Writes the whole library with the selected macro's location as the file's selection.
// why (when given) receives the reason of WriteFailed.
[[nodiscard]] TransferResult ExportMacro(const MacroLibrary& library, const MacroLocation& selected,
                                         const QString& path, QString* why = nullptr);
// Writes the whole library with the current location (a folder, or none for the whole library).
[[nodiscard]] TransferResult ExportFolderOrLibrary(const MacroLibrary& library, const MacroLocation& current,
                                                   const QString& path, QString* why = nullptr);

// Adds the macro at the file's selected location as a new macro of the target (first free position,
// new macroKeyIndex) with the imported actions, loop settings and device action count. added receives
// its location.
[[nodiscard]] TransferResult ImportMacro(MacroLibrary& library, const MacroLocation& current,
                                         const QString& path, MacroLocation* added = nullptr);

// Adds the items of the file's selected folder (or all its top-level items when nothing is selected, or
// the selected macro) to the target, folders with their contents. Every imported name must be new in the
// target, else nothing is imported.
// the target, else nothing is imported. skipped (when given) receives what of the file could not be
// read and so was not imported (a file cut short, a damaged entry); empty when the file was read whole.
[[nodiscard]] TransferResult ImportFolderOrLibrary(MacroLibrary& library, const MacroLocation& current,
                                                   const QString& path, QStringList* skipped = nullptr);
