#pragma once

#include "ui/section.h"
#include "ui/section_placement.h"

#include <array>

class CCheckButton;
class CDlgBase;
class CRadioButton;
class CSliderControl;
class CStaticText;
struct SettingsModel;
class TextTable;
class WriteScheduler;

// The lift-off section (layer 5): three distance radios. The mouse takes 1, 2 or 7, so every other
// stored value shows (and is sent) as the third choice, whose radio is offered only by sensors with
// that distance.
class LiftOffSection final : public Section {
public:
    static constexpr int kLayer = 5;
    static constexpr unsigned kThirdId = 3509, kLowId = 3510, kHighId = 3511;

    LiftOffSection(SettingsModel& settings, const TextTable& texts, WriteScheduler& scheduler);

    int Layer() const override { return kLayer; }
    void CreateControls(CDlgBase& dialog) override;
    void MapMessages(CDlgBase& dialog) override;
    void Refresh() override;
    void Place(int x, int y) override;

    // Whether the sensor offers the third distance (radio 3509 and its label).
    void SetThirdChoice(bool offered);
    bool ThirdChoice() const { return m_thirdChoice; }

    // The stored value of the radio word's lift-off bits: 1, 2, else 7.
    static int ValueOfRadios(uint32_t radioWord);
    // The radio word bit of a stored value.
    static uint32_t RadioBitOfValue(int value);

private:
    SettingsModel& m_settings;
    const TextTable& m_texts;
    WriteScheduler& m_scheduler;
    CDlgBase* m_dialog = nullptr;
    bool m_thirdChoice = false;
    int m_x = 0, m_y = 0;
    // Radios 3510, 3511, 3509 and their labels 3520, 3521, 3519, left to right.
    std::array<CRadioButton*, 3> m_radios{};
    std::array<CStaticText*, 3> m_labels{};
};

// The key debounce section (layer 6): a slider of 31 stops, the debounce time in milliseconds.
class DebounceSection final : public Section {
public:
    static constexpr int kLayer = 6;
    static constexpr unsigned kSliderId = 3530, kBarId = 3531, kTextId = 3532;
    static constexpr int kStops = 31;

    DebounceSection(SettingsModel& settings, WriteScheduler& scheduler);

    int Layer() const override { return kLayer; }
    void CreateControls(CDlgBase& dialog) override;
    void MapMessages(CDlgBase& dialog) override;
    void Refresh() override;
    void Place(int x, int y) override { m_placement.Place(x, y); }

    // "%dms" of a stop.
    static QString Caption(int stop);

private:
    void Store(int stop);

    SettingsModel& m_settings;
    WriteScheduler& m_scheduler;
    CSliderControl* m_slider = nullptr;
    CStaticText* m_text = nullptr;
    SectionPlacement m_placement;
};

// The sensor options section (layer 8): angle snapping, motion sync and ripple control.
class SensorOptionsSection final : public Section {
public:
    static constexpr int kLayer = 8;
    static constexpr unsigned kFirstBoxId = 3540, kFirstLabelId = 3543;

    SensorOptionsSection(SettingsModel& settings, const TextTable& texts, WriteScheduler& scheduler);

    int Layer() const override { return kLayer; }
    void CreateControls(CDlgBase& dialog) override;
    void MapMessages(CDlgBase& dialog) override;
    void Refresh() override;
    void Place(int x, int y) override { m_placement.Place(x, y); }

private:
    SettingsModel& m_settings;
    const TextTable& m_texts;
    WriteScheduler& m_scheduler;
    CDlgBase* m_dialog = nullptr;
    std::array<CCheckButton*, 3> m_boxes{};
    SectionPlacement m_placement;
};
