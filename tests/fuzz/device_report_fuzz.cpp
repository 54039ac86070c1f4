// Input and status reports from the mouse: any bytes it sends must change the model only within its
// ranges, and the model must still build every command without reading outside an array.

#include "device/commands/commands.h"
#include "device/commands/device_state_report.h"
#include "device/commands/status_report.h"
#include "device/discovery/device_report_applier.h"
#include "settings/profile_record.h"
#include "settings/sensor_dpi_table.h"
#include "settings/settings_store.h"
#include "settings/text_table.h"
#include "tests/doubles/recording_window.h"

#include <cstring>

namespace {

// Records the launch instead of starting a program.
class NoLauncher final : public ProgramLauncher {
public:
    bool Launch(const QString& path) override { return !path.isEmpty(); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const TextTable texts;
    SettingsModel settings;
    for (int i = 0; i < 5; ++i)
        SetDefaults(settings.profiles[static_cast<size_t>(i)], i, texts, 0x3311);
    settings.sensorId = 0x3311;
    SensorDpiTable table;
    BuildSensorDpiTable(0x3311, table);
    DeviceCapabilities capabilities;
    DeviceStatus status;
    RecordingWindow window;
    RecordingSaving saving;
    NoLauncher launcher;
    DeviceReportApplier applier({settings, table, texts, capabilities, status}, window.hub, saving, launcher,
                                [] {});

    // Each 33-byte chunk: a kind selector, then one 32-byte report.
    for (size_t at = 0; at + 1 + kInputReportLength <= size; at += 1 + kInputReportLength) {
        const auto kind = static_cast<ConnectionKind>(data[at] % kConnectionKinds);
        std::array<uint8_t, kInputReportLength> bytes;
        std::memcpy(bytes.data(), data + at + 1, bytes.size());
        (void)ParseStatusReport(bytes);
        const DeviceStateReport report = DeviceStateReport::FromBytes(bytes);
        applier.Apply(report, kind, report.maxRateClass, (data[at] & 0x80) != 0);
    }
    (void)ParseStatusReport(std::span<const uint8_t>(data, size));

    const ProfileRecord& profile = settings.profiles[0];
    volatile uint8_t sink = BuildSetDpi(profile, table)[1].At(22) + BuildSetLighting(profile).At(7) +
                            BuildSetPollingRate(profile).At(5) + BuildSetButtons(profile).At(22) +
                            static_cast<uint8_t>(table.Dpi(profile.DpiStepX(profile.CurrentDpiLevel())));
    (void)sink;
    return 0;
}
