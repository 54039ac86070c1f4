#pragma once

#include "ui/section.h"

#include <QString>

struct AppState;
class CCheckButton;
class CPowerManageButton;
class CStaticText;

// The left column's power area: the power-down gauge with its caption and the two power options
// (created hidden). The refresh shows the current profile's values; changing them belongs to the
// performance settings.
class PowerArea final : public Section {
public:
    static constexpr unsigned kGaugeId = 3500;
    static constexpr unsigned kCaptionId = 3407;
    static constexpr unsigned kMoveLightingId = 3501;
    static constexpr unsigned kMotionWakeupId = 3504;

    explicit PowerArea(const AppState& state);

    int Layer() const override { return 0; }
    void CreateControls(CDlgBase& dialog) override;
    void MapMessages(CDlgBase&) override {}
    void Refresh() override;

    // The caption under the gauge for a stored power-down value 1..8 (3..10 minutes).
    static QString Caption(const AppState& state, int value);

private:
    const AppState& m_state;
    CPowerManageButton* m_gauge = nullptr;
    CStaticText* m_caption = nullptr;
    CCheckButton* m_moveLighting = nullptr;
    CCheckButton* m_motionWakeup = nullptr;
};
