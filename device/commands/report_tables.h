#pragma once

#include "device/discovery/connection_kind.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// Lookup tables that turn the raw fields of the mouse's reports into model values.

// Byte 9 of input report 4 -> sensor id. Code 0 means "no sensor information" and is not listed.
struct SensorCodeEntry {
    uint8_t code;
    uint16_t sensorId;
};
inline constexpr std::array<SensorCodeEntry, 19> kSensorCodeTable{{
    {0x03, 0x0203}, {0x04, 0x3104}, {0x06, 0x0205}, {0x09, 0x3809}, {0x11, 0x3311},
    {0x12, 0x3212}, {0x13, 0x0312}, {0x20, 0x3220}, {0x25, 0x3325}, {0x27, 0x3327},
    {0x35, 0x3335}, {0x50, 0x3950}, {0x60, 0x3360}, {0x70, 0x0070}, {0x80, 0x8980},
    {0x89, 0x3389}, {0x93, 0x8993}, {0x95, 0x3395}, {0x99, 0x3399},
}};

// The sensor id of a reported code; none for 0 and for codes the table does not list.
std::optional<uint16_t> SensorIdOfCode(uint8_t code);

// Report-rate codes in index order: 125, 250, 500, 1000, 2000, 4000 Hz; any other code is the
// class's top index.
inline constexpr std::array<uint8_t, 6> kRateCodes{0x08, 0x04, 0x02, 0x01, 0x11, 0x12};

// How many of kRateCodes a wired mouse of a rate class knows; a code past them gives that count as
// index. Classes not listed know the first three.
struct RateClassEntry {
    uint8_t rateClass;
    int knownCodes;
};
inline constexpr std::array<RateClassEntry, 3> kRateClassTable{{{8, 6}, {4, 5}, {2, 4}}};
inline constexpr int kDefaultKnownCodes = 3;
inline constexpr uint8_t kFullRateClass = 8; // the receiver and BLE always map as this class

// The profile's report-rate index (0 = 125 Hz .. 6 = 8000 Hz) of a reported code. Only the cable's
// mapping depends on the rate class.
uint8_t RateIndexOfCode(uint8_t code, ConnectionKind kind, uint8_t rateClass);

// The rate names stored with the index, index 0..6.
inline constexpr std::array<const char*, 7> kRateNames{"125Hz",  "250Hz",  "500Hz", "1000Hz",
                                                       "2000Hz", "4000Hz", "8000Hz"};
QString RateName(uint8_t rateIndex);

// Classes byte 8 may carry. Cable and receiver take 8, 4, 2 or 1 and keep their class otherwise;
// over BLE the class is 0x31 (125 and 250 Hz only) when byte 8 says so, else 0x30 (rate fixed).
inline constexpr std::array<uint8_t, 4> kWiredRateClasses{8, 4, 2, 1};
inline constexpr uint8_t kBleRateClassLimited = 0x31;
inline constexpr uint8_t kBleRateClassFixed = 0x30;
uint8_t RateClassFromReport(uint8_t reported, ConnectionKind kind, uint8_t current);

// Lighting effect -> language text of its name; effects not listed take kOtherEffectText.
struct EffectNameEntry {
    uint8_t effect;
    int textNumber;
};
inline constexpr std::array<EffectNameEntry, 3> kEffectNameTable{{{2, 101}, {3, 102}, {4, 103}}};
inline constexpr int kOtherEffectText = 109;
int EffectNameText(uint8_t effect);

// On the receiver, the report-rate buttons enabled for the mouse's rate class (the first n).
struct RateButtonEntry {
    uint8_t rateClass;
    int enabledButtons;
};
inline constexpr std::array<RateButtonEntry, 3> kReceiverRateButtons{{{8, 7}, {4, 6}, {2, 5}}};
// none when the class enables no particular count
std::optional<int> ReceiverRateButtons(uint8_t rateClass);

// The status icon of each kind (skin file).
struct StatusIconEntry {
    ConnectionKind kind;
    const char* skinFile;
};
inline constexpr std::array<StatusIconEntry, kConnectionKinds> kStatusIconTable{{
    {ConnectionKind::Wired, "skins/Status_Wired.png"},
    {ConnectionKind::Ble, "skins/Status_BLE.png"},
    {ConnectionKind::Receiver, "skins/Status_Wireless.png"},
}};
const char* StatusIconFile(ConnectionKind kind);
