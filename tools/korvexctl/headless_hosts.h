#pragma once

#include "device/monitor_host.h"
#include "device/program_launcher.h"
#include "device/settings_saver.h"
#include "device/write_pass_host.h"
#include "timing/timer.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The window's side of the device layer for a program without a window. The tool runs one command
// and ends, so timers never fire, nothing is shown, and what the window would show is recorded for
// the command to report.

// A timer of the event loop the tool does not run: started and stopped, never fired.
class IdleTimer final : public Timer {
public:
    void Start(std::chrono::milliseconds, Repeat, std::function<void()>) override {}
    void Stop() override {}
    bool IsActive() const override { return false; }
};

// Discovery, monitor and device-report hosts: records access problems and attention notices.
class HeadlessWindow final : public DiscoveryHost, public MonitorHost, public ReportHost {
public:
    // DiscoveryHost
    void SetStatusIcon(std::optional<ConnectionKind>) override {}
    void EnableReportRateButtons(int) override {}
    void Refresh() override {}
    void HideWindow() override {}
    void CloseSubDialogs() override {}
    void QuitProgram() override {}
    void ShowAccessProblem(const QString& message) override { accessProblems << message; }
    // MonitorHost
    void ShowWindowNormal() override {}
    void MinimiseWindow() override {}
    void ShowAttention(int textNumber) override { attentions.push_back(textNumber); }
    void SetLinkTextVisible(bool) override {}
    void ShowBattery(int, int, int, const QString&) override {}
    // ReportHost
    void ShowOnScreenDisplay() override {}
    void MarkSavePending() override {}
    void Repaint() override {}
    void ShowBodyPictures(bool, bool) override {}
    void SensorTableChanged(const SensorDpiTable&) override {}

    QStringList accessProblems;
    std::vector<int> attentions;
};

// The write pass's host: the window counts as active (the tool writes when asked), the link state
// comes from the monitor's flag, and the tool saves and reports by itself.
class HeadlessPassHost final : public WritePassHost {
public:
    explicit HeadlessPassHost(const bool& linked) : m_linked(linked) {}

    bool WindowActive() const override { return true; }
    bool Linked() const override { return m_linked; }
    void ShowAttention(int textNumber) override { attentions.push_back(textNumber); }
    void ShowProgress(int, uint64_t) override {}
    void RestartDeferredSave() override {}
    void Refresh() override {}

    std::vector<int> attentions;

private:
    const bool& m_linked;
};

// Device reports may change the model while the tool runs; the tool writes files only in the
// commands that own them, so these saves are left to the window's next start.
class NoSaver final : public SettingsSaver {
public:
    bool SaveSettingsFile() override { return false; }
    bool SaveAllProfiles() override { return false; }
};

// A launch key pressed on the mouse starts nothing from the tool.
class NoLauncher final : public ProgramLauncher {
public:
    bool Launch(const QString&) override { return false; }
};
