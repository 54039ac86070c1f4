#include "tool_model.h"

#include "app/startup_sequence.h"

namespace {

// The tool has no window: start-up runs only its model steps, so these are never called.
class NoWindowSteps final : public StartupSteps {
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
    void StartTimer(int, int) override {}
};

} // namespace

ToolModel::ToolModel(DataFolder folder)
    : m_state(std::move(folder)), m_store(m_state.folder, m_state.settings, m_state.texts) {}

bool ToolModel::Load() {
    NoWindowSteps steps;
    StartupSequence startup(m_state, steps);
    const bool prepared = startup.PrepareDataFolder();
    startup.LoadModel();
    return prepared;
}

ProfileRecord& ToolModel::CurrentProfile() {
    const int index = m_state.settings.currentProfile;
    return Profile(index >= 0 && index < kProfiles ? index : 0);
}
