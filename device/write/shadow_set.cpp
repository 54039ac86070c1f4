/*
 * Compares and updates the byte copies that decide whether a command has to be sent.
 */
#include "device/write/shadow_set.h"

#include <algorithm>

void ShadowSet::ZeroMacroShadows(int first, int last) {
    // Out-of-range ends are clamped: -2 to 25 clears slots 0 to 19.
    for (int slot = std::max(first, 0); slot <= last && slot < kMacroShadowSlots; ++slot)
        m_macroShadow[static_cast<size_t>(slot)].fill(0);
}

bool RefreshShadow(std::span<uint8_t> shadow, std::span<const uint8_t> fresh) {
    const size_t n = std::min(shadow.size(), fresh.size());
    // The comparison must come before the copy, which makes both sides equal.
    const bool changed =
        !std::equal(fresh.begin(), fresh.begin() + static_cast<std::ptrdiff_t>(n), shadow.begin());
    std::copy(fresh.begin(), fresh.begin() + static_cast<std::ptrdiff_t>(n), shadow.begin());
    return changed;
}

bool ShadowSet::TakeUnconfirmed(ShadowId id) {
    const bool marked = Unconfirmed(id);
    m_unconfirmed.reset(static_cast<size_t>(id));
    return marked;
}
