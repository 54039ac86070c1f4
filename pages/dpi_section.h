#pragma once

#include "ui/section.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class CCheckButton;
class CColorSelectButton;
class CDlgBase;
class CDPIRadioButton;
class CDPIValueShowControl;
class ColorEditor;
class CVerticalSliderControl;
class WriteScheduler;
struct SensorDpiTable;
struct SettingsModel;
class TextTable;

// The steps a value dialog ended with.
struct DpiValueChoice {
    uint32_t x = 0;
    uint32_t y = 0;
};

// Opens the DPI value dialog for a level: the X and Y dialog on sensors with separate axes, the one
// value dialog otherwise. Empty when the dialog was cancelled or closed.
class DpiValueEditor {
public:
    virtual ~DpiValueEditor() = default;
    virtual std::optional<DpiValueChoice> EditValue(const SensorDpiTable& table, uint32_t x, uint32_t y) = 0;
};

// The value dialogs shown modally over a window.
class ModalDpiValueEditor final : public DpiValueEditor {
public:
    ModalDpiValueEditor(const TextTable& texts, CDlgBase& owner) : m_texts(texts), m_owner(owner) {}
    std::optional<DpiValueChoice> EditValue(const SensorDpiTable& table, uint32_t x, uint32_t y) override;

private:
    const TextTable& m_texts;
    CDlgBase& m_owner;
};

// The DPI section of the main window: for each of the eight levels a bar showing its DPI (a click
// opens the value dialog), a label with the DPI (a click makes the level current), an on/off box and
// the level's indicator colour (a click opens the palette). Every change goes into the current profile
// and asks for the performance group to be written; a refused click sends nothing.
class DpiSection final : public Section {
public:
    static constexpr int kLevels = 8;
    static constexpr unsigned kOnOffId = 3260;
    static constexpr unsigned kColorId = 3270;
    static constexpr unsigned kSliderId = 3280;
    static constexpr unsigned kLabelId = 3290;
    static constexpr unsigned kBarId = 3300;
    static constexpr uint32_t kLabelColor = 0xB4B4B4;
    static constexpr uint32_t kCurrentLabelColor = 0x0000FF; // red

    DpiSection(SettingsModel& settings, const SensorDpiTable& dpiTable, const TextTable& texts,
               WriteScheduler& scheduler, std::unique_ptr<DpiValueEditor> values,
               std::unique_ptr<ColorEditor> colors);
    ~DpiSection() override;

    int Layer() const override { return 1; }
    void CreateControls(CDlgBase& dialog) override;
    void MapMessages(CDlgBase& dialog) override;
    void Refresh() override;
    void Place(int x, int y) override;

    // The sensor of the opened mouse changed: the bars take its step count.
    void SensorTableChanged(const SensorDpiTable& table);

    // The notifications, as the controls send them (the on/off box has toggled already).
    void OnOffClicked(int level);
    void LabelClicked(int level);
    void BarClicked(int level);
    void ColorClicked(int level);

    int CurrentLevel() const { return m_currentDpiLevel; }
    CCheckButton* OnOffBox(int level) const { return m_levels[size_t(level)].onOff; }
    CDPIRadioButton* Label(int level) const { return m_levels[size_t(level)].label; }
    CDPIValueShowControl* Bar(int level) const { return m_levels[size_t(level)].bar; }
    CColorSelectButton* Swatch(int level) const { return m_levels[size_t(level)].swatch; }

private:
    struct Level {
        CVerticalSliderControl* slider = nullptr;
        CDPIValueShowControl* bar = nullptr;
        CDPIRadioButton* label = nullptr;
        CCheckButton* onOff = nullptr;
        CColorSelectButton* swatch = nullptr;
    };

    // The boxes and the current level into the profile.
    void StoreControlsToProfile();
    // After a change: refresh, repaint and ask for the write.
    void Commit();
    // A click the section does not take: the controls (the box, the lit labels) show the profile again.
    void Refuse();
    void SetStepCount(int steps);

    SettingsModel& m_settings;
    const SensorDpiTable& m_dpiTable;
    const TextTable& m_texts;
    WriteScheduler& m_scheduler;
    std::unique_ptr<DpiValueEditor> m_values;
    std::unique_ptr<ColorEditor> m_colors;
    CDlgBase* m_dialog = nullptr;
    std::array<Level, kLevels> m_levels{};
    int m_currentDpiLevel = 2;
};
