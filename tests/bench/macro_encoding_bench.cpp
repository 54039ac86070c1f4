// Encoding cost of the macros of a full write pass, and slot numbering on a large library.
#include "macros/device_macro_image.h"
#include "macros/function_codes.h"
#include "macros/macro_library.h"
#include "macros/macro_slots.h"
#include "settings/profile_record.h"
#include "settings/text_table.h"

#include <benchmark/benchmark.h>

namespace {

// Builds 125 pairs of a key action and a delay, 250 actions in all, each added at the current
// actionCount and so at the end. For i = 2 the key is 0x42 with flag 1, and i = 3 follows with a
// delay of 21; the last delay is 249 * 7 = 1743.
MacroRecord LongMacro() {
    MacroRecord m;
    for (int i = 0; i < 250; ++i)
        m.Insert(m.actionCount, i % 2 == 0
                                    ? MacroAction::Key(static_cast<uint8_t>(0x41 + (i / 2) % 26), (i / 2) % 2)
                                    : MacroAction::Delay(static_cast<uint32_t>(i * 7)));
    // Counts key-and-delay pairs, not single actions: 250 / 2 = 125.
    m.deviceActionCount = 125;
    return m;
}

void BM_EncodeSixFullMacros(benchmark::State& state) {
    const MacroRecord macro = LongMacro();
    // One image serves all encodings, so constructing it stays out of the timed loop.
    MacroImage image;
    for (auto _ : state) {
        // One iteration is all six slots, so the reported time is for the whole set, not for one
        // macro.
        for (uint8_t slot = 1; slot <= 6; ++slot)
            benchmark::DoNotOptimize(EncodeDeviceMacroImage(macro, slot, image));
        // DoNotOptimize covers only the returned value; this barrier makes the compiler treat the
        // bytes written to memory as used too.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EncodeSixFullMacros);

// 1,000 macros: 40 at the top level, 460 in 20 top-level folders, 500 in 10 second-level folders.
MacroLibrary LargeLibrary() {
    MacroLibrary lib;
    for (int i = 0; i < 40; ++i)
        lib.AddMacro(MacroLocation::None(), QStringLiteral("top%1").arg(i));
    for (int f = 0; f < 20; ++f) {
        MacroLocation folder;
        lib.AddFolder(MacroLocation::None(), QStringLiteral("folder%1").arg(f), &folder);
        for (int i = 0; i < 23; ++i)
            lib.AddMacro(folder, QStringLiteral("m%1").arg(i));
        // Only folders 0 to 9 get a second level, which gives 10 * 50 = 500 macros there.
        if (f < 10) {
            MacroLocation sub;
            lib.AddFolder(folder, QStringLiteral("sub"), &sub);
            for (int i = 0; i < 50; ++i)
                lib.AddMacro(sub, QStringLiteral("d%1").arg(i));
        }
    }
    return lib;
}

void BM_NumberMacroSlotsLargeLibrary(benchmark::State& state) {
    const MacroLibrary lib = LargeLibrary();
    TextTable texts;
    ProfileRecord profile;
    SetDefaults(profile, 0, texts, 0x3311);
    // Six buttons bound to macros spread over the levels, the last ones deepest in the search order.
    const int32_t keys[6] = {5, 300, 480, 700, 950, lib.nextMacroIndex - 1};
    // The function code and the key are set together, so that each of the six buttons refers to a
    // macro by its key.
    for (int b = 0; b < 6; ++b) {
        profile.m_buttons[static_cast<size_t>(b)].functionCode = {FN_MACRO, 0, 0};
        profile.m_buttons[static_cast<size_t>(b)].macroKeyIndex = keys[b];
    }
    bool changed = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(NumberMacroSlots(profile, lib, texts, changed));
    }
    state.counters["macros"] = static_cast<double>(lib.Count());
}
BENCHMARK(BM_NumberMacroSlotsLargeLibrary);

} // namespace
