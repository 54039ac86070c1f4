#pragma once

// The language texts and loop radios the macro manager's files share.

#include "macros/gui/macro_manager_dlg.h"

#include <array>
#include <cstdint>

constexpr int kTextTitle = 8;
constexpr int kTextMacroName = 220;
constexpr int kTextFolderName = 221;
constexpr int kTextNeedMacro = 234;
constexpr int kTextNoSelection = 233;
constexpr int kTextConfirmDelete = 232;
constexpr int kTextMacroFull = 235;
constexpr int kTextInsertNeedsMacro = 236;
constexpr int kTextNoRoom = 237;
constexpr int kTextNameExists = 241;
constexpr int kTextNameEmpty = 242;
constexpr int kTextTooDeep = 243;
constexpr int kTextNothingToImport = 253;
constexpr int kTextCannotImportHere = 254;
constexpr int kTextTargetFull = 255;
constexpr int kTextImported = 256;
constexpr int kTextInUse = 257;
constexpr int kTextLibraryTooLarge = 432;
constexpr int kTextCannotWriteBecause = 433;
// "Imported in part: %1. Not imported (they could not be read): %2".
constexpr int kTextImportedInPart = 439;
constexpr int kTextDigitsOnly = 175;

// All the bits of kLoopRadios together: 0x2000 | 0x4000 | 0x8000 = 0xE000. A bit changed in the
// table must be changed here too.
constexpr uint32_t kLoopBits = 0xE000;

// The loop radios and the loop type each stands for.
struct LoopRadio {
    unsigned id;
    uint8_t loopType;
    // No two rows share a bit.
    uint32_t bit;
};
constexpr std::array<LoopRadio, 3> kLoopRadios{{{CMacroManagerDlg::kLoopOnce, kLoopType1, 0x2000},
                                                {CMacroManagerDlg::kLoopHeld, kLoopType4, 0x4000},
                                                {CMacroManagerDlg::kLoopCountRadio, kLoopCount, 0x8000}}};
