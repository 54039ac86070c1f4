/*
 * Rewrites the function codes of a profile's macro buttons from the macro library, looking each
 * macro up by its macroKeyIndex. Slots go out in button order, and a map keyed by location lets
 * buttons that share a macro share a slot. The caller's macrosChanged flag decides whether macro
 * contents are copied as well, and the call uses it up.
 */
#include "macros/macro_slots.h"

#include "macros/function_codes.h"
#include "macros/macro_library.h"
#include "settings/profile_record.h"
#include "settings/text_table.h"

#include <map>

MacroSlotNumbering NumberMacroSlots(ProfileRecord& profile, const MacroLibrary& library,
                                    const TextTable& texts, bool& macrosChanged) {
    MacroSlotNumbering result;
    // Slot per library position, keyed by the position's location.
    std::map<std::tuple<int, int, int, int>, int> slotOfPosition;

    for (ButtonAssignment& button : profile.m_buttons) {
        if (button.functionCode[0] != FN_MACRO)
            continue;
        MacroLocation where;
        const MacroLibraryItem* item = library.FindMacroByKeyIndex(button.macroKeyIndex, &where);
        if (!item) {
            button.name = texts.Text(kTextDisabled);
            button.functionCode = {FN_DISABLED, 0x00, 0x00};
            result.buttonsChanged = true;
            continue;
        }
        const auto key =
            std::make_tuple(where.stage, where.stage0Index, where.stage1Index, where.stage2Index);
        auto it = slotOfPosition.find(key);
        // Only a location not met before takes a new number: three buttons holding a first macro,
        // a second and the first again get slots 1, 2 and 1, and nextFreeSlot ends at 3.
        if (it == slotOfPosition.end())
            it = slotOfPosition.emplace(key, result.nextFreeSlot++).first;
        const int slot = it->second;

        const MacroRecord& source = *item->macro;
        if (macrosChanged) {
            button.macro.CopyIntoButton(&source);
            result.buttonsChanged = true;
        }
        button.macro.deviceActionCount = source.deviceActionCount;
        // Loop type 2 in slot 3 gives 2 * 16 + 3 = 0x23 as the second byte.
        button.functionCode = {FN_MACRO, static_cast<uint8_t>(source.loopType * 16 + (slot & 0x0F)),
                               static_cast<uint8_t>(source.loopType == kLoopCount ? source.loopCount : 0)};
    }
    macrosChanged = false;
    return result;
}
