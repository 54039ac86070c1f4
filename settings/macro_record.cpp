/*
 * Packs single actions into four bytes and edits a macro's fixed array of slots. Insert and Remove
 * shift the slots and move actionCount with them, while Get and Set reach a slot whatever the
 * count says. CopyIntoButton zeroes the count and refills through Insert, so the count ends at the
 * number of actions copied.
 */
#include "settings/macro_record.h"

MacroAction MacroAction::Delay(uint32_t ms) {
    // Only three bytes hold the delay, so a longer one is cut to 16777215 ms; 1000 ms is 0x0003E8
    // and gives the bytes 03 00 03 E8.
    if (ms > 0xFFFFFF)
        ms = 0xFFFFFF;
    return MacroAction{
        {kDelay, static_cast<uint8_t>(ms >> 16), static_cast<uint8_t>(ms >> 8), static_cast<uint8_t>(ms)}};
}

MacroAction MacroAction::Key(uint8_t code, bool release, uint8_t amount) {
    return MacroAction{{code, static_cast<uint8_t>(release ? 0x80 : 0x00), 0, amount}};
}

uint32_t MacroAction::Value() const {
    return uint32_t{b[0]} | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16) | (uint32_t{b[3]} << 24);
}

MacroAction MacroAction::FromValue(uint32_t value) {
    return MacroAction{{static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                        static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)}};
}

bool MacroRecord::Insert(uint32_t index, MacroAction action) {
    if (actionCount >= kMaxActions)
        return false;
    if (index > actionCount)
        index = actionCount;
    // Runs from the top down so that each slot is read before it is overwritten.
    for (uint32_t i = kMaxActions - 1; i > index; --i)
        actions[i] = actions[i - 1];
    actions[index] = action;
    ++actionCount;
    return true;
}

bool MacroRecord::Remove(uint32_t index) {
    // actionCount is a public field that may exceed the array, so the index is tested against
    // both.
    if (index >= actionCount || index >= kMaxActions)
        return false;
    for (uint32_t i = index; i + 1 < kMaxActions; ++i)
        actions[i] = actions[i + 1];
    actions[kMaxActions - 1] = MacroAction{};
    --actionCount;
    return true;
}

MacroAction MacroRecord::Get(uint32_t index) const {
    return actions[index < kMaxActions ? index : 0];
}

bool MacroRecord::Set(uint32_t index, MacroAction action) {
    if (index >= kMaxActions)
        return false;
    actions[index] = action;
    return true;
}

void MacroRecord::CopyIntoButton(const MacroRecord* source) {
    if (source == this)
        return; // copying a macro onto itself would empty it first
    actionCount = 0;
    if (!source)
        return;
    name = source->name;
    macroKeyIndex = source->macroKeyIndex;
    deviceActionCount = source->deviceActionCount;
    loopCount = source->loopCount;
    loopType = source->loopType;
    const uint32_t count = source->ValidCount();
    // i equals actionCount at each step, so every Insert appends.
    for (uint32_t i = 0; i < count; ++i)
        Insert(i, source->actions[i]);
}
