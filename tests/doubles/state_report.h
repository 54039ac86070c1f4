#pragma once

#include "device/commands/device_state_report.h"

#include <functional>

// The mouse's state reports as the device layer tests make them up, in a namespace of their own so
// that their names never meet other tests' helpers.
namespace devlayer_test {

// Input report 4 with the fields a test sets.
inline InputReport StateReport(std::function<void(DeviceStateReport&)> edit) {
    DeviceStateReport r;
    r.reportId = REPORT_DEVICE_STATE;
    r.link = 1;
    r.dpiLevel = 2; // the level the program assumes at start: no change
    r.rateCode = 0x01;
    r.battery = 80;
    r.maxRateClass = 8;
    edit(r);
    return r.Bytes();
}

} // namespace devlayer_test
