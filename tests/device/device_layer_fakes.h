/*
 * Stands in for the window, the settings saver and the program launcher, and builds input reports,
 * so that device layer tests run without a user interface, files or processes. The doubles only
 * append to vectors or raise counters, which tests read directly afterwards. Nothing is reset
 * between steps, so a test compares totals or takes a copy first. Calls of different kinds go to
 * separate members, so their order relative to each other is not kept.
 */
#pragma once

#include "device/device_state_report.h"
#include "device/monitor_host.h"
#include "device/program_launcher.h"
#include "device/settings_saver.h"
#include "settings/sensor_dpi_table.h"

#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Test doubles of the device layer tests, in a namespace of their own so that their names never
// meet other tests' helpers.
namespace devlayer_test {

// The main window as the device layer sees it: records every request.
class RecordingWindow final : public DiscoveryHost, public MonitorHost, public ReportHost {
public:
    // DiscoveryHost
    void SetStatusIcon(std::optional<ConnectionKind> kind) override { icons.push_back(kind); }
    void EnableReportRateButtons(int count) override { rateButtons.push_back(count); }
    void Refresh() override { ++refreshes; }
    void HideWindow() override { ++hides; }
    void CloseSubDialogs() override { ++subDialogCloses; }
    void QuitProgram() override { ++quits; }
    void ShowAccessProblem(const QString& message) override { accessProblems.push_back(message); }
    // MonitorHost
    void ShowWindowNormal() override { ++shows; }
    void MinimiseWindow() override { ++minimises; }
    void ShowAttention(int textNumber) override { attentions.push_back(textNumber); }
    void SetLinkTextVisible(bool visible) override { linkText.push_back(visible); }
    void ShowBattery(int level, int chargeState, int phase, const QString& text) override {
        battery.push_back({level, chargeState, phase, text});
    }
    // ReportHost
    void ShowOnScreenDisplay() override { ++onScreenDisplays; }
    void MarkSavePending() override { ++savesPending; }
    void Repaint() override { ++repaints; }
    void ShowBodyPictures(bool white, bool black) override { bodyPictures.push_back({white, black}); }
    // Only the step count is copied, so the record does not depend on the table living on.
    void SensorTableChanged(const SensorDpiTable& table) override {
        sensorTableSteps.push_back(table.stepCount);
    }

    // The four arguments of one ShowBattery call, kept together so that a test can check them as a
    // set.
    struct Battery {
        int level, chargeState, phase;
        QString text;
    };

    // An empty optional is recorded like any other value.
    std::vector<std::optional<ConnectionKind>> icons;
    std::vector<int> rateButtons;
    int refreshes = 0, hides = 0, subDialogCloses = 0, quits = 0;
    std::vector<QString> accessProblems;
    int shows = 0, minimises = 0;
    std::vector<int> attentions;
    std::vector<bool> linkText;
    std::vector<Battery> battery;
    int onScreenDisplays = 0, savesPending = 0, repaints = 0;
    std::vector<std::pair<bool, bool>> bodyPictures;
    std::vector<uint32_t> sensorTableSteps;
};

// Reports success for each save, so code under test takes its success path and nothing is written.
class CountingSaver final : public SettingsSaver {
public:
    bool SaveSettingsFile() override {
        ++settingsSaves;
        return true;
    }
    bool SaveAllProfiles() override {
        ++profileSaves;
        return true;
    }
    int settingsSaves = 0;
    int profileSaves = 0;
};

// Keeps the program string and answers true without starting anything.
class RecordingLauncher final : public ProgramLauncher {
public:
    bool Launch(const QString& program) override {
        launched.push_back(program);
        return true;
    }
    std::vector<QString> launched;
};

// Input report 4 with the fields a test sets.
inline InputReport StateReport(std::function<void(DeviceStateReport&)> edit) {
    DeviceStateReport r;
    r.reportId = REPORT_DEVICE_STATE;
    r.link = 1;
    r.dpiLevel = 2; // the level the program assumes at start: no change
    r.rateCode = 0x01;
    r.battery = 80;
    r.maxRateClass = 8;
    // The edit runs last, so it can override any default, the link flag and report id included.
    // Setting only battery to 12 gives a linked report with DPI level 2 and battery 12. An empty
    // function would throw here.
    edit(r);
    return r.Bytes();
}

} // namespace devlayer_test
