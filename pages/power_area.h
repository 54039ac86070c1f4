#pragma once

#include "ui/section.h"

#include <QString>

struct SettingsModel;
class TextTable;
class CCheckButton;
class CDlgBase;
class SectionHost;
class CPowerManageButton;
class CStaticText;
class WriteScheduler;

// The left column's power area: the power-down gauge with its caption and the two power options
// (created hidden). Each change stores its option in the current profile and schedules the power
// group.
class PowerArea final : public Section {
public:
    static constexpr unsigned kGaugeId = 3500;
    static constexpr unsigned kCaptionId = 3407;
    static constexpr unsigned kMoveLightingId = 3501;
    static constexpr unsigned kMotionWakeupId = 3504;

    PowerArea(SettingsModel& settings, const TextTable& texts, WriteScheduler& scheduler, SectionHost& host);

    int Layer() const override { return 0; }
    void CreateControls(CDlgBase& dialog) override;
    void MapMessages(CDlgBase& dialog) override;
    void Refresh() override;

    // Shows or hides the two power options with their labels (hidden unless every section is shown).
    void SetOptionsShown(bool shown);

    // The caption under the gauge for a stored power-down value 1..8 (3..10 minutes).
    static QString Caption(const TextTable& texts, int value);

private:
    SettingsModel& m_settings;
    const TextTable& m_texts;
    WriteScheduler& m_scheduler;
    SectionHost& m_host;
    CDlgBase* m_dialog = nullptr;
    CPowerManageButton* m_gauge = nullptr;
    CStaticText* m_caption = nullptr;
    CCheckButton* m_moveLighting = nullptr;
    CCheckButton* m_motionWakeup = nullptr;
    CStaticText* m_moveLightingLabel = nullptr;
    CStaticText* m_motionWakeupLabel = nullptr;
};
