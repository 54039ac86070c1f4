/*
 * Maps input report 4 between raw bytes and named fields, one byte per field in both directions.
 * Nothing is checked here, so the report id and value ranges are for the caller to test.
 */
#include "device/commands/device_state_report.h"

DeviceStateReport DeviceStateReport::FromBytes(std::span<const uint8_t, kInputReportLength> bytes) {
    DeviceStateReport r;
    r.reportId = bytes[0];
    r.link = bytes[1];
    r.dpiLevel = bytes[2];
    r.rateCode = bytes[3];
    r.battery = bytes[4];
    r.chargeState = bytes[5];
    r.effect = bytes[6];
    r.launchKey = bytes[7];
    r.maxRateClass = bytes[8];
    r.sensorCode = bytes[9];
    r.bodyColour = bytes[10];
    return r;
}

InputReport DeviceStateReport::Bytes() const {
    // Bytes past 10 have no field and come out as 0, whatever the parsed report held there.
    InputReport bytes{};
    bytes[0] = reportId;
    bytes[1] = link;
    bytes[2] = dpiLevel;
    bytes[3] = rateCode;
    bytes[4] = battery;
    bytes[5] = chargeState;
    bytes[6] = effect;
    bytes[7] = launchKey;
    bytes[8] = maxRateClass;
    bytes[9] = sensorCode;
    bytes[10] = bodyColour;
    return bytes;
}
