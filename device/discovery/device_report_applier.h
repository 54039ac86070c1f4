#pragma once

#include "device/commands/device_state_report.h"
#include "device/discovery/connection_kind.h"
#include "device/roles/change_hub.h"
#include "device/roles/program_launcher.h"
#include "device/roles/saving.h"

#include <array>
#include <cstdint>
#include <functional>

class TextTable;
struct SensorDpiTable;
struct SettingsModel;

// The parts of the owner's model that device reports change.
struct ReportModel {
    SettingsModel& settings;
    SensorDpiTable& dpiTable;
    const TextTable& texts;
    DeviceCapabilities& capabilities;
    DeviceStatus& status;
};

// Takes the setting fields of input report 4 into the current profile and the application settings
// (ApplyDeviceReport). Owner thread only. When anything changed, the shadows are primed, so values
// that are already on the mouse are not sent back to it, and the changed groups are announced as the
// mouse's change (the on-screen display follows such changes).
class DeviceReportApplier {
public:
    static constexpr uint8_t kFirstReportedDpiLevel = 2;

    DeviceReportApplier(ReportModel model, ChangeHub& changes, Saving& saving, ProgramLauncher& launcher,
                        std::function<void()> primeShadows);

    // Applies one report from the input interface of kind. rateClass is the class after this report,
    // rateClassChanged whether this report changed it. Returns the "changed" mark.
    bool Apply(const DeviceStateReport& report, ConnectionKind kind, uint8_t rateClass,
               bool rateClassChanged);

    // m_lastReportedDpiLevel; the DPI page moves it when levels are switched off.
    uint8_t LastReportedDpiLevel() const { return m_lastReportedDpiLevel; }
    void SetLastReportedDpiLevel(uint8_t level) { m_lastReportedDpiLevel = level; }

private:
    bool ApplyDpiLevel(uint8_t level);
    bool ApplyRate(uint8_t code, ConnectionKind kind, uint8_t rateClass);
    bool ApplyEffect(uint8_t effect);
    void ApplyLaunchKey(uint8_t key, ConnectionKind kind);
    void ApplyBodyColour(uint8_t colour);
    void ApplySensor(uint8_t code);

    ReportModel m_model;
    ChangeHub& m_changes;
    Saving& m_saving;
    ProgramLauncher& m_launcher;
    std::function<void()> m_primeShadows;

    uint8_t m_lastReportedDpiLevel = kFirstReportedDpiLevel;
    std::array<uint8_t, kConnectionKinds> m_lastLaunchKey{}; // one per reader
};
