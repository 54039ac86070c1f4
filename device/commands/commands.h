#pragma once

#include "device/commands/command_packet.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

struct ProfileRecord;
struct SensorDpiTable;

// One builder per command: the payload of each command from the profile, exactly as it goes on the
// wire. Which commands are sent when is the write pass's business.

// The six button codes in device order: buttons 1, 2, 3, 5, 4, 6 (the 4th and 5th swap places).
std::array<uint8_t, 18> ButtonBytes(const ProfileRecord& profile);
CommandForm BuildSetButtons(const ProfileRecord& profile);

// Two packets: X codes then Y codes; levels 1..6 filled, levels 7 and 8 sent as 0.
std::array<CommandForm, 2> BuildSetDpi(const ProfileRecord& profile, const SensorDpiTable& table);
CommandForm BuildSetDpiColors(const ProfileRecord& profile);

// Rate index 0..5 -> 0x08, 0x04, 0x02, 0x01, 0x11, 0x12; any other index (8000 Hz) -> 0x14.
uint8_t PollingRateCode(uint8_t rateIndex);
CommandForm BuildSetPollingRate(const ProfileRecord& profile);

// 1 and 2 stay; any other value is sent as 7.
uint8_t LiftDistanceCode(int option);
CommandForm BuildSetLiftDistance(const ProfileRecord& profile);

CommandForm BuildSetLighting(const ProfileRecord& profile);
CommandForm BuildSetPower(const ProfileRecord& profile);
CommandForm BuildSetSensorOptions(const ProfileRecord& profile);
CommandForm BuildSetDebounce(const ProfileRecord& profile);
CommandForm BuildFactoryReset();
CommandForm BuildMacroErase();

// The data packets of one macro slot from its image (bytes 0..511 of a DeviceMacroImage: the device
// actions start at offset 4). deviceActionCount above 125 is sent as 125: a 4-bit packet count can
// describe at most 15 packets of 25 bytes.
std::vector<CommandForm> BuildMacroData(uint8_t slot, uint8_t deviceActionCount,
                                        std::span<const uint8_t> image);

// Feature report 0xBC, 8 bytes, sent to the receiver to start pairing.
inline constexpr uint8_t REPORT_PAIR = 0xBC;
std::array<uint8_t, 8> BuildPairReport();
