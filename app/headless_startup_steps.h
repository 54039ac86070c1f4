#pragma once

#include "app/startup_sequence.h"

// Start-up steps for a run without a window (the command-line tool, benchmarks): only the model is
// loaded, so the window's and the device layer's steps do nothing.
class HeadlessStartupSteps final : public StartupSteps {
public:
    double ComputeUiScale() override { return 1.0; }
    void CreateControls() override {}
    void PlaceAndShowWindow() override {}
    void ResetRunState() override {}
    void AddTrayIcon() override {}
    void ApplyStartVisibility(bool) override {}
    void RefreshPages() override {}
    void RegisterDeviceNotifications() override {}
    void PrimeShadows() override {}
    void ScanDevices() override {}
    void SetBackground() override {}
    void StartTimer(WindowTimerId, std::chrono::milliseconds) override {}
};
