// Macro library files (.mlf) and macro exports (.mkf, .mbf) from anywhere.

#include "macros/macro_library_file.h"
#include "settings/text_file.h"

#include <QByteArray>
#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TextFileReader reader(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    MacroLibrary library;
    MacroLocation selected;
    ReadMacroLibrary(reader, library, &selected);
    // Everything read is reachable the way the macro manager and the slot numbering reach it.
    library.Locate(selected);
    library.FindMacroByKeyIndex(1);
    library.ForEach([](const MacroLocation&, const MacroLibraryItem& item) {
        if (item.macro && item.macro->actionCount > MacroRecord::kMaxActions)
            __builtin_trap();
    });
    const QStringList lines = MacroLibraryLines(library, selected);
    (void)lines;
    return 0;
}
