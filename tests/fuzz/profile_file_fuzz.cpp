// Profile files (.psf) from anywhere: reading must never crash or address outside the record.

#include "settings/profile_file.h"
#include "settings/text_file.h"

#include <QByteArray>
#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TextFileReader reader(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    ProfileRecord profile;
    static_cast<void>(ReadProfileFile(reader, profile)); // a part read is still used below
    // What was read is used the way the pages use it.
    const QStringList lines = ProfileFileLines(profile);
    // Unsigned: the values may be anything the file held, and their sum must not overflow.
    volatile unsigned sink = unsigned(profile.CurrentDpiLevel()) + unsigned(profile.m_lighting.EffectRow()) +
                             unsigned(profile.OptionInt(kOptKeyDebounce));
    for (const ButtonAssignment& button : profile.m_buttons)
        sink = sink + button.macro.Get(button.macro.ValidCount() ? button.macro.ValidCount() - 1 : 0).b[0];
    (void)sink;
    (void)lines;
    return 0;
}
