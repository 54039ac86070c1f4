#pragma once

#include "settings/macro_record.h"

#include <array>
#include <cstdint>

// The encoded form of one macro as the device stores it:
//   0: 0x09, 1: 0x90, 2: device slot, 3: device action count, 4..: three bytes per non-delay action.
// Built in a 1024-byte area; the first 512 bytes are what shadows keep and compare.
inline constexpr size_t kMacroImageSize = 1024;
inline constexpr size_t kMacroImageComparedBytes = 512;
using MacroImage = std::array<uint8_t, kMacroImageSize>;

// Longest delay a device action can carry (12 bits).
inline constexpr uint32_t kMaxDeviceDelayMs = 4095;

// Clears image and encodes macro into it for the given slot (low four bits are used). Each non-delay
// action becomes one device action; a delay right after it is folded into it (capped at 4095 ms);
// leading and doubled delays are dropped. At most 125 device actions are encoded. Returns the
// number of device actions written.
int EncodeDeviceMacroImage(const MacroRecord& macro, uint8_t slot, MacroImage& image);

// The three device bytes of one stored action with the given folded delay.
std::array<uint8_t, 3> EncodeDeviceAction(const MacroAction& action, uint32_t delayMs);
