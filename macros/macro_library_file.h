#pragma once

#include "macros/macro_library.h"

#include <QString>

class DataFolder;
class TextFileReader;

// The macro library file (config/MacroLibraryFile.mlf, and the .mkf/.mbf export files): a header, the
// next macro index, a selected location, then one block per item, level by level (level-0 items, then
// level-1 items with one tab before each line, then level-2 items with two tabs).

QString MacroLibraryPath(const DataFolder& folder);

// The file's lines; "Select Locaton" (spelled so) carries the given location.
QStringList MacroLibraryLines(const MacroLibrary& library, const MacroLocation& selected);
bool SaveMacroLibrary(const QString& path, const MacroLibrary& library, const MacroLocation& selected);

// Clears the library and reads the file into it. Reading stops at the first line that breaks the
// format; the items read until then stay. selected receives the file's selected location when that
// line could be read. Items at a location outside 0..59 are dropped. True when the whole file was read.
bool ReadMacroLibrary(TextFileReader& reader, MacroLibrary& library, MacroLocation* selected = nullptr);
// The same for a file; when it cannot be opened the library is left unchanged.
bool ReadMacroLibraryFile(const QString& path, MacroLibrary& library, MacroLocation* selected = nullptr);

// The library at start-up and after the macro manager closes. A missing file leaves an empty library
// with the next macro index 1.
bool LoadMacroLibrary(const DataFolder& folder, MacroLibrary& library);
