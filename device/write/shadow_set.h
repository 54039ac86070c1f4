#pragma once

#include "macros/device_macro_image.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <span>

// The shadows, one per command (both DPI packets share one; every macro slot is in Macros).
enum class ShadowId {
    Buttons,
    Dpi,
    DpiColors,
    PollingRate,
    LiftDistance,
    Debounce,
    Lighting,
    Power,
    SensorOptions,
    Macros,
    Count
};

// The bytes last sent to the mouse (or last known to be on it) per command group, exactly as they go
// into the payloads. A group is sent only when its freshly built bytes differ from its shadow.
struct ShadowSet {
    static constexpr int kMacroShadowSlots = 20;

    std::array<uint8_t, 18> buttons{};   // the six button codes in device order
    std::array<uint8_t, 34> dpi{};       // current level, on/off mask, 8 X codes, 8 Y codes
    std::array<uint8_t, 24> dpiColors{}; // 8 x red, green, blue
    std::array<uint8_t, 1> pollingRate{};
    std::array<uint8_t, 1> liftDistance{};
    std::array<uint8_t, 1> debounce{};
    std::array<uint8_t, 4> lighting{};      // 0, effect index, brightness/speed byte, direction byte
    std::array<uint8_t, 3> power{};         // PowerDownTime, MotionWakeup, MoveLightingOnOffMode
    std::array<uint8_t, 3> sensorOptions{}; // AngleSnap, MotionSync, RippleControl
    // One image area per device macro slot number; the first 512 bytes are compared.
    std::array<MacroImage, kMacroShadowSlots> m_macroShadow{};

    // Zeroes the whole image areas of slots first..last.
    void ZeroMacroShadows(int first, int last);

    // A shadow whose packet the mouse never took holds bytes the mouse may not have: the next send of
    // its group counts it changed whatever its bytes. Priming leaves the mark; only a send takes it.
    void MarkUnconfirmed(ShadowId id) { m_unconfirmed.set(static_cast<size_t>(id)); }
    bool Unconfirmed(ShadowId id) const { return m_unconfirmed.test(static_cast<size_t>(id)); }
    // Returns the mark and clears it.
    bool TakeUnconfirmed(ShadowId id);
    bool AnyUnconfirmed() const { return m_unconfirmed.any(); }

private:
    std::bitset<static_cast<size_t>(ShadowId::Count)> m_unconfirmed;
};

// Compares fresh with shadow, copies fresh into shadow, and tells whether any byte differed.
bool RefreshShadow(std::span<uint8_t> shadow, std::span<const uint8_t> fresh);
