#pragma once

class MacroLibrary;
class TextTable;
struct ProfileRecord;

struct MacroSlotNumbering {
    int nextFreeSlot = 1;        // the slot counter after the six buttons
    bool buttonsChanged = false; // a library macro was copied into a button, or a button was disabled
};

// Gives each distinct library macro among the profile's macro buttons (code byte 0 = 0x90) a device
// slot from 1 upward, in the library's search order, and rewrites the buttons' codes to
// 90, (loopType x 16) + slot, loopCount (loop type 2) or 0. A button whose macro is no longer in the
// library becomes disabled (label text #34, code 00 00 00). When macrosChanged is set, the library
// macros are copied into the buttons first; the flag is cleared at the end.
MacroSlotNumbering NumberMacroSlots(ProfileRecord& profile, const MacroLibrary& library,
                                    const TextTable& texts, bool& macrosChanged);
