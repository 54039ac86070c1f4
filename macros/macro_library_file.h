#pragma once

#include "macros/macro_library.h"

#include <QString>

#include <vector>

class DataFolder;
class TextFileReader;

// The macro library file (config/MacroLibraryFile.mlf, and the .mkf/.mbf export files): a header, the
// next macro index, a selected location, then one block per item, level by level (level-0 items, then
// level-1 items with one tab before each line, then level-2 items with two tabs).

QString MacroLibraryPath(const DataFolder& folder);

// The file's lines; "Select Locaton" (spelled so) carries the given location.
QStringList MacroLibraryLines(const MacroLibrary& library, const MacroLocation& selected);
// The size in bytes of the library's file as SaveMacroLibrary writes it (with the longest selection line).
qsizetype MacroLibraryFileBytes(const MacroLibrary& library);
// Whether that file can still be read back whole: the reader refuses a file above
// TextFileReader::kMaxFileBytes, about 3,600 macros. A new or imported macro that would pass it is
// refused where it is added (the macro manager, korvexctl macro import).
bool MacroLibraryFits(const MacroLibrary& library);
// Removes the children of parent that are not in before (what an add or import put there) and sets the
// next macro index back: the undo of an add that made the library too large.
void RemoveAddedChildren(MacroLibrary& library, const MacroLocation& parent,
                         const std::vector<MacroLocation>& before, int32_t nextMacroIndex);
// The children of parent, for RemoveAddedChildren.
std::vector<MacroLocation> ChildLocations(const MacroLibrary& library, const MacroLocation& parent);

// why (when given) receives the reason of a false.
[[nodiscard]] bool SaveMacroLibrary(const QString& path, const MacroLibrary& library,
                                    const MacroLocation& selected, QString* why = nullptr);

// Clears the library and reads the file into it. An entry that breaks the format is skipped: reading
// goes on at the next entry's name line, and the skipped entry is named in the library's unreadParts
// (so is an entry at a location outside 0..59, one whose place another entry takes, and text after an
// empty line). selected receives the file's selected location when that line could be read. True when
// the whole file was read.
bool ReadMacroLibrary(TextFileReader& reader, MacroLibrary& library, MacroLocation* selected = nullptr);
// The same for a file; when it cannot be opened the library is left unchanged (and, when the file
// exists, unreadParts names it).
bool ReadMacroLibraryFile(const QString& path, MacroLibrary& library, MacroLocation* selected = nullptr);

// The library at start-up and after the macro manager closes. A missing file leaves an empty library
// with the next macro index 1. A file read with errors is logged with what was skipped.
[[nodiscard]] bool LoadMacroLibrary(const DataFolder& folder, MacroLibrary& library);
// The same for the library file at path (safe on any thread: it touches only library and the log).
[[nodiscard]] bool LoadMacroLibraryFile(const QString& path, MacroLibrary& library);

// Saves the library into its own file (config/MacroLibraryFile.mlf). When the library was read with
// errors, the file as it was is first kept as a numbered backup, so what could not be read is not lost
// (logged); when it cannot be kept nothing is written and false is returned. A save clears unreadParts.
// why (when given) receives the reason of a false.
[[nodiscard]] bool SaveMacroLibraryFile(const QString& path, MacroLibrary& library,
                                        const MacroLocation& selected, QString* why = nullptr);
