#include "device/discovery/device_report_applier.h"

#include "device/commands/report_tables.h"
#include "settings/profile_record.h"
#include "settings/sensor_dpi_table.h"
#include "settings/settings_store.h"
#include "settings/text_table.h"

DeviceReportApplier::DeviceReportApplier(ReportModel model, ChangeHub& changes, Saving& saving,
                                         ProgramLauncher& launcher, std::function<void()> primeShadows)
    : m_model(model), m_changes(changes), m_saving(saving), m_launcher(launcher),
      m_primeShadows(std::move(primeShadows)) {}

bool DeviceReportApplier::Apply(const DeviceStateReport& report, ConnectionKind kind, uint8_t rateClass,
                                bool rateClassChanged) {
    ModelGroups changed;
    if (ApplyDpiLevel(report.dpiLevel))
        changed |= ModelGroup::Dpi;
    if (ApplyRate(report.rateCode, kind, rateClass))
        changed |= ModelGroup::Performance;
    if (ApplyEffect(report.effect))
        changed |= ModelGroup::Lighting;
    ApplyLaunchKey(report.launchKey, kind);
    if (rateClassChanged) {
        // The rate classes are the capability values themselves.
        m_model.capabilities.rateCapability = rateClass;
        m_changes.Announce(ModelGroup::Capabilities, ChangeSource::Mouse);
    }
    ApplyBodyColour(report.bodyColour);
    ApplySensor(report.sensorCode);
    if (changed.Empty())
        return false;
    // The mouse's own change reaches the files as a change made in the window does.
    m_saving.Restart();
    // The on-screen display hears it as a setting the mouse changed itself.
    m_changes.Announce(changed, ChangeSource::Mouse);
    if (m_primeShadows)
        m_primeShadows();
    return true;
}

// A level equal to the last reported one changes nothing, even when the user has picked another level
// in the program since.
bool DeviceReportApplier::ApplyDpiLevel(uint8_t level) {
    // If the mouse reports 2, the user picks 4 and the mouse repeats 2, then 4 stays; a report of
    // 3 replaces it.
    if (level == m_lastReportedDpiLevel)
        return false;
    m_lastReportedDpiLevel = level;
    m_model.settings.Current().currentDPILevel = level;
    return true;
}

bool DeviceReportApplier::ApplyRate(uint8_t code, ConnectionKind kind, uint8_t rateClass) {
    PollingRateSetting& rate = m_model.settings.Current().m_pollingRate;
    // The same code can stand for different rates depending on connection and rate class, so the
    // index is compared and not the code. Unlike the DPI level, it is compared with the current
    // setting, so a differing report replaces the user's choice.
    const uint8_t index = RateIndexOfCode(code, kind, rateClass);
    if (index == rate.value[0])
        return false;
    rate.value = {index, 0, 0};
    rate.name = RateName(index);
    return true;
}

bool DeviceReportApplier::ApplyEffect(uint8_t effect) {
    LightingSetting& lighting = m_model.settings.Current().m_lighting;
    if (effect == lighting.lighting1ModeValue[0])
        return false;
    lighting.lighting1ModeValue = {effect, 0, 0};
    lighting.lighting1Name = m_model.texts.Text(EffectNameText(effect));
    return true;
}

// The same non-zero key reported again launches nothing; a report with 0 in between re-arms it.
void DeviceReportApplier::ApplyLaunchKey(uint8_t key, ConnectionKind kind) {
    // Remembered per connection, so a key held on one is not re-armed by a 0 from another.
    uint8_t& last = m_lastLaunchKey[static_cast<size_t>(kind)];
    if (key == 0) {
        last = 0;
        return;
    }
    if (key == last)
        return;
    // Stored before the lookup, so a key without a button is also dealt with once. Keys count from
    // 1 and buttons from 0: key 1 means Button(0). The sequence 3, 3, 0, 3 launches twice.
    last = key;
    if (const ButtonAssignment* button = m_model.settings.Current().Button(key - 1))
        m_launcher.Launch(button->url);
}

void DeviceReportApplier::ApplyBodyColour(uint8_t colour) {
    SettingsModel& settings = m_model.settings;
    if (colour == settings.mouseColor)
        return;
    settings.mouseColor = colour;
    settings.config.SetMouseColor(colour);
    m_saving.SaveNow(SaveScope::SettingsFile);
    m_changes.Announce(ModelGroup::Status, ChangeSource::Mouse);
}

// A known sensor other than the current one converts all five profiles to its DPI defaults, once.
// Codes the table does not list are left alone: no conversion is defined for them.
void DeviceReportApplier::ApplySensor(uint8_t code) {
    const auto sensorId = SensorIdOfCode(code);
    SettingsModel& settings = m_model.settings;
    if (!sensorId || *sensorId == settings.sensorId)
        return;
    settings.sensorId = *sensorId;
    settings.preSensorId = *sensorId;
    settings.config.SetSensor(*sensorId);
    settings.config.SetPreSensor(*sensorId);
    m_saving.SaveNow(SaveScope::SettingsFile);

    for (ProfileRecord& profile : settings.profiles)
        ApplySensorDpiDefaults(profile, *sensorId);
    m_saving.SaveNow(SaveScope::AllProfiles);

    BuildSensorDpiTable(*sensorId, m_model.dpiTable);
    ++m_model.capabilities.sensorTable;
    m_changes.Announce(ModelGroups(ModelGroup::Dpi) | ModelGroup::Performance | ModelGroup::Capabilities,
                       ChangeSource::Mouse);
}
