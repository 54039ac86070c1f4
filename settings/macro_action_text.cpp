/*
 * Turns the action slots into one run of hex digits and back, unused slots included, so the text
 * has one fixed length.
 */
#include "settings/macro_action_text.h"

#include "settings/hex_text.h"

void AppendAllActions(QString& out, const MacroActionSlots& actions) {
    out.reserve(out.size() + kAllActionLength);
    for (const MacroAction& action : actions)
        for (uint8_t byte : action.b)
            AppendHex(out, byte, 2);
}

bool ReadAllActions(QStringView text, MacroActionSlots& actions) {
    if (text.size() != kAllActionLength)
        return false;
    // Byte 1 of slot 2 starts at character 8 * 2 + 2 * 1 = 18.
    for (size_t slot = 0; slot < actions.size(); ++slot)
        for (size_t i = 0; i < 4; ++i)
            actions[slot].b[i] = HexByte(text, static_cast<qsizetype>(8 * slot + 2 * i));
    return true;
}
