/*
 * Looks up codes from the device's reports in fixed tables and turns them into ids, indexes, texts
 * and file names. The functions keep no state, and they differ in how they treat a value no table
 * lists: an empty result, a fallback, or the value the caller already had.
 */
#include "device/commands/report_tables.h"

#include <algorithm>

std::optional<uint16_t> SensorIdOfCode(uint8_t code) {
    const auto it = std::find_if(kSensorCodeTable.begin(), kSensorCodeTable.end(),
                                 [code](const SensorCodeEntry& e) { return e.code == code; });
    return it == kSensorCodeTable.end() ? std::nullopt : std::optional(it->sensorId);
}

uint8_t RateIndexOfCode(uint8_t code, ConnectionKind kind, uint8_t rateClass) {
    // Only a cable connection uses the given class; other connections are mapped as full rate.
    const uint8_t mappingClass = kind == ConnectionKind::Wired ? rateClass : kFullRateClass;
    int known = kDefaultKnownCodes;
    for (const RateClassEntry& e : kRateClassTable)
        if (e.rateClass == mappingClass)
            known = e.knownCodes;
    for (int i = 0; i < known; ++i)
        if (kRateCodes[static_cast<size_t>(i)] == code)
            return static_cast<uint8_t>(i);
    // An unlisted code yields the index just past the known ones: with four known codes, 0..3 are
    // matches and anything else gives 4.
    return static_cast<uint8_t>(known);
}

QString RateName(uint8_t rateIndex) {
    return rateIndex < kRateNames.size() ? QString::fromLatin1(kRateNames[rateIndex]) : QString();
}

uint8_t RateClassFromReport(uint8_t reported, ConnectionKind kind, uint8_t current) {
    // Over BLE the current class plays no part: every value but the limited one counts as fixed.
    if (kind == ConnectionKind::Ble)
        return reported == kBleRateClassLimited ? kBleRateClassLimited : kBleRateClassFixed;
    const bool valid =
        std::find(kWiredRateClasses.begin(), kWiredRateClasses.end(), reported) != kWiredRateClasses.end();
    // An unlisted class leaves the current one in force.
    return valid ? reported : current;
}

int EffectNameText(uint8_t effect) {
    for (const EffectNameEntry& e : kEffectNameTable)
        if (e.effect == effect)
            return e.textNumber;
    return kOtherEffectText;
}

std::optional<int> ReceiverRateButtons(uint8_t rateClass) {
    for (const RateButtonEntry& e : kReceiverRateButtons)
        if (e.rateClass == rateClass)
            return e.enabledButtons;
    return std::nullopt;
}

const char* StatusIconFile(ConnectionKind kind) {
    // The kind is the row number, so the table must follow the order of ConnectionKind and have a
    // row for each value passed.
    return kStatusIconTable[static_cast<size_t>(kind)].skinFile;
}
