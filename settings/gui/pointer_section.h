#pragma once

#include "ui/section.h"
#include "ui/section_placement.h"

#include <array>
#include <functional>

class CCheckButton;
class CSliderControl;
class CStaticText;
class TextTable;
class WriteScheduler;
struct ProfileRecord;
struct SettingsModel;

// The pointer section (layer 3): pointer speed, double-click speed and wheel speed sliders, pointer
// precision, lines or page scrolling, and the button that opens the desktop's own mouse settings.
// The values belong to the current profile and travel with it; they are never written into the
// desktop's settings. A change asks for a write pass, which selects no command but is followed by
// the deferred save.
class PointerSection final : public Section {
public:
    static constexpr int kLayer = 3;
    static constexpr unsigned kLinesRadioId = 2009, kPageRadioId = 2010, kAccelerationId = 2030;
    static constexpr unsigned kWheelSliderId = 2041, kPointerSliderId = 2043, kDoubleClickSliderId = 2044;
    static constexpr unsigned kMouseSettingsId = 3330;

    // openMouseSettings starts the desktop's mouse settings program.
    PointerSection(SettingsModel& settings, const TextTable& texts, WriteScheduler& scheduler,
                   std::function<void()> openMouseSettings);

    int Layer() const override { return kLayer; }
    void CreateControls(CDlgBase& dialog) override;
    void MapMessages(CDlgBase& dialog) override;
    void Refresh() override;
    void Place(int x, int y) override { m_placement.Place(x, y); }

    CSliderControl* Slider(unsigned id) const;
    // The value label (stop + 1) of a slider.
    CStaticText* ValueLabel(unsigned sliderId) const;

private:
    struct SliderRow;
    ProfileRecord& Profile() const;
    // Writes every control's state into the current profile; the tilt speed follows the wheel speed.
    void Collect();
    void ApplyWheelEnable();

    SettingsModel& m_settings;
    const TextTable& m_texts;
    WriteScheduler& m_scheduler;
    std::function<void()> m_openMouseSettings;
    CDlgBase* m_dialog = nullptr;
    std::array<CSliderControl*, 3> m_sliders{};
    std::array<CStaticText*, 3> m_values{};
    CCheckButton* m_acceleration = nullptr;
    SectionPlacement m_placement;
};
