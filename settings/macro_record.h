#pragma once

#include <QString>

#include <array>
#include <cstdint>

// One stored macro action: four bytes b0..b3 (files write b0 first).
//   b0 = 0x03: delay, b1..b3 = milliseconds, big-endian 24 bits
//   b0 = key or mouse code (virtual-key code or 0xE0..0xE7), b1 bit 7 = release, b3 = move/wheel amount
struct MacroAction {
    std::array<uint8_t, 4> b{};

    static constexpr uint8_t kDelay = 0x03;

    bool IsDelay() const { return b[0] == kDelay; }
    bool IsRelease() const { return (b[1] & 0x80) != 0; }
    uint32_t DelayMs() const { return (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3]; }

    static MacroAction Delay(uint32_t ms);
    static MacroAction Key(uint8_t code, bool release, uint8_t amount = 0);

    // The stored 32-bit little-endian value, b0 in the low byte.
    uint32_t Value() const;
    static MacroAction FromValue(uint32_t value);

    bool operator==(const MacroAction&) const = default;
};

enum MacroLoopType : uint8_t {
    kLoopType1 = 1,
    kLoopCount = 2, // repeat loopCount times
    kLoopType4 = 4,
};

// A named list of up to 250 actions with its loop mode. Owned by exactly one holder (a library item or a
// button); copying a macro into a button copies contents, never a pointer.
class MacroRecord {
public:
    static constexpr int kMaxActions = 250;
    static constexpr int kMaxDeviceActions = 125;

    QString name;
    int32_t macroKeyIndex = 0;
    uint32_t actionCount = 0;
    std::array<MacroAction, kMaxActions> actions{};
    uint8_t loopType = kLoopCount;
    uint8_t loopCount = 1;
    uint8_t deviceActionCount = 0;

    // Inserts at index (an index above actionCount appends); slot 249's content is dropped.
    // Fails when the macro already holds 250 actions.
    bool Insert(uint32_t index, MacroAction action);
    // Removes the action at index; later slots move down and slot 249 becomes zero.
    bool Remove(uint32_t index);
    // An index of 250 or more reads slot 0.
    MacroAction Get(uint32_t index) const;
    // Overwrites a slot without changing actionCount; fails above slot 249.
    bool Set(uint32_t index, MacroAction action);

    // The number of valid actions, limited to the 250 slots a hand-edited file may claim more than.
    uint32_t ValidCount() const { return actionCount > kMaxActions ? kMaxActions : actionCount; }

    // The copy of a macro into a button: actionCount becomes 0, then with a source the name, index,
    // device action count and loop settings are taken and the source's actions inserted one by one.
    // Slots beyond the new count keep their earlier contents.
    void CopyIntoButton(const MacroRecord* source);
};
