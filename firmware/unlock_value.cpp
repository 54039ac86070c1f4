/*
 * Turns the unlock text from the settings into a number, refusing zero as well as malformed text.
 */
#include "firmware/unlock_value.h"

std::optional<uint32_t> ParseUnlockValue(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.size() != 8)
        return std::nullopt;
    bool ok = false;
    const uint32_t value = trimmed.toUInt(&ok, 16);
    if (!ok || value == 0)
        return std::nullopt;
    return value;
}
