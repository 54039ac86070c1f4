#pragma once

#include "ui/section.h"
#include "ui/section_placement.h"

#include <array>

class CComboButton;
class CControlBase;
class CPollingRateButton;
class SectionHost;
struct SettingsModel;
class WriteScheduler;

// The polling-rate section (layer 4): one rate dial for the connection's capability, the rate radios
// and the rate combo that are kept hidden, and the capability rules. Every change stores the rate in
// the current profile and schedules the performance group.
class PollingSection final : public Section {
public:
    static constexpr int kLayer = 4;
    static constexpr unsigned kComboId = 3110;
    static constexpr unsigned kComboMessage = 1134;
    static constexpr unsigned kChoiceMessage = 1135;
    static constexpr unsigned kDeactivatedMessage = 1136;
    static constexpr unsigned kFirstPictureRadio = 3030; // 3030..3033, 125..1000 Hz
    static constexpr unsigned kFirstTextRadio = 3034;    // 3034..3040, 125..8000 Hz

    PollingSection(SettingsModel& settings, WriteScheduler& scheduler, SectionHost& host);

    int Layer() const override { return kLayer; }
    void CreateControls(CDlgBase& dialog) override;
    void MapMessages(CDlgBase& dialog) override;
    void Refresh() override;
    void ClearTransientState() override;
    void Place(int x, int y) override { m_placement.Place(x, y); }

    // The connection's report-rate capability (1, 2, 4, 8, 48 or 49); refreshes the section.
    void SetRateCapability(int capability);
    int RateCapability() const { return m_rateCapability; }

private:
    // Stores index with its name in the current profile, schedules the performance group, refreshes.
    void StoreRate(int index);
    void ApplyCapability();

    SettingsModel& m_settings;
    WriteScheduler& m_scheduler;
    SectionHost& m_host;
    CDlgBase* m_dialog = nullptr;
    int m_rateCapability = 1;
    std::array<CPollingRateButton*, 5> m_dials{};
    std::vector<CControlBase*> m_radios; // the picture and text radios with their labels
    CComboButton* m_combo = nullptr;
    SectionPlacement m_placement;
};
