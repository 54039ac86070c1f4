// Language files and the language selector.

#include "settings/language.h"
#include "settings/text_file.h"
#include "settings/text_table.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TextFileReader selector(bytes);
    const QString file = SelectLanguageFile(&selector);
    // A second reader starts at the first byte again, whatever the selector has consumed, so one
    // input exercises both the selector and the language parser before a font is chosen.
    TextFileReader reader(bytes);
    TextTable texts;
    ReadLanguageFile(reader, texts);
    const UiFont font = FontForLanguage(texts, 1.5);
    (void)file;
    (void)font;
    return 0;
}
