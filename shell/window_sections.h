#pragma once

#include "app/section_layout.h"

#include <functional>
#include <memory>
#include <vector>

struct AppState;
class CKorvexDlg;
class Section;
class WriteScheduler;
struct SensorDpiTable;

// News from the device that sections follow (the status area hands them on).
struct DeviceEvents {
    // The opened mouse's sensor table was built (step count, lift-off capability).
    std::vector<std::function<void(const SensorDpiTable&)>> sensorTableChanged;
    // The report-rate capability the connection allows.
    std::vector<std::function<void(int)>> rateCapability;
};

// What a section of the main window may use.
struct SectionContext {
    AppState& state;
    WriteScheduler& scheduler;
    CKorvexDlg& window;
    DeviceEvents& events;
    // The firmware button's dialog; empty: the button is disabled.
    std::function<void()> openFirmware;
};

// The right column's section object for header id.
std::unique_ptr<Section> MakeSection(SectionId id, SectionContext& context);
