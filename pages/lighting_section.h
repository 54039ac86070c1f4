#pragma once

#include "timing/timer.h"
#include "timing/window_timer_ids.h"
#include "ui/section.h"
#include "ui/section_placement.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>

class CColorSelectCheckButton;
class CComboButton;
class CControlBase;
class CRadioButton;
class CSliderControl;
class CStaticText;
class ColorEditor;
class SectionHost;
struct SettingsModel;
class TextTable;
class WriteScheduler;

// The lighting section (layer 2): the effect of zone 1 with its speed, brightness, direction and
// colour slots. Each effect keeps its own values in the profile, so switching effects brings back
// what was last chosen for it. Every change goes into the current profile and schedules the
// performance group, which carries the lighting command.
class LightingSection final : public Section {
public:
    static constexpr int kLayer = 2;
    static constexpr unsigned kComboId = 3120;
    static constexpr unsigned kComboMessage = 1144;
    static constexpr unsigned kChoiceMessage = 1145;
    static constexpr unsigned kDeactivatedMessage = 1146;
    static constexpr unsigned kColorLabelId = 3161;
    static constexpr unsigned kBrightnessLabelId = 3162;
    static constexpr unsigned kSpeedLabelId = 3163;
    static constexpr unsigned kDirectionLabelId = 3164;
    static constexpr unsigned kFirstSlotId = 3180; // 3180..3187
    static constexpr unsigned kSpeedBarId = 3190;
    static constexpr unsigned kBrightnessBarId = 3191;
    static constexpr unsigned kSpeedSliderId = 3200;
    static constexpr unsigned kSpeedTextId = 3210;
    static constexpr unsigned kBrightnessSliderId = 3220;
    static constexpr unsigned kBrightnessTextId = 3230;
    static constexpr unsigned kUpId = 3240;
    static constexpr unsigned kDownId = 3250;
    static constexpr int kSlots = 8;
    // A single click on a colour slot waits this long for a second click before it toggles the slot.
    static constexpr std::chrono::milliseconds kClickWait{150};

    // Language texts of the captions, the four brightness levels and the refusal notice.
    static constexpr int kTextSpeed = 112;
    static constexpr int kTextBrightness = 113;
    static constexpr int kTextColors = 114;
    static constexpr int kTextDirection = 115;
    static constexpr int kTextFirstBrightnessLevel = 480; // 480..483
    static constexpr int kTextSlotKept = 124;

    // Makes the one-shot timer of a colour slot; id is its window timer id.
    using TimerFactory = std::function<std::unique_ptr<Timer>(WindowTimerId id)>;

    LightingSection(SettingsModel& settings, const TextTable& texts, WriteScheduler& scheduler,
                    std::unique_ptr<ColorEditor> colors, const TimerFactory& makeTimer, SectionHost& host);
    ~LightingSection() override;

    int Layer() const override { return kLayer; }
    void CreateControls(CDlgBase& dialog) override;
    void MapMessages(CDlgBase& dialog) override;
    void Refresh() override;
    void ClearTransientState() override;
    void Place(int x, int y) override { m_placement.Place(x, y); }

    // The brightness text of a slider stop.
    QString BrightnessText(int stop) const;

    // The notifications, as the controls send them.
    void EffectChosen(uint8_t code, const QString& name);
    void SpeedChanged(int stop, bool released);
    void BrightnessChanged(int stop, bool released);
    void DirectionClicked();
    void SlotClicked(int slot);
    void SlotDoubleClicked(int slot);

    CColorSelectCheckButton* Slot(int slot) const { return m_slots[size_t(slot)]; }
    Timer& SlotTimer(int slot) const { return *m_timers[size_t(slot)]; }

private:
    // The slot's click was not followed by a second one: toggle it under the effect's rule.
    void ToggleSlot(int slot);
    void Commit();
    void ShowBlocks(int effect);

    SettingsModel& m_settings;
    const TextTable& m_texts;
    WriteScheduler& m_scheduler;
    std::unique_ptr<ColorEditor> m_colors;
    SectionHost& m_host;
    CDlgBase* m_dialog = nullptr;
    CComboButton* m_combo = nullptr;
    CSliderControl* m_speed = nullptr;
    CSliderControl* m_brightness = nullptr;
    CStaticText* m_speedText = nullptr;
    CStaticText* m_brightnessText = nullptr;
    std::array<CControlBase*, 4> m_speedBlock{};
    std::array<CControlBase*, 4> m_brightnessBlock{};
    std::array<CControlBase*, 3> m_directionBlock{};
    CControlBase* m_colorLabel = nullptr;
    std::array<CColorSelectCheckButton*, kSlots> m_slots{};
    std::array<std::unique_ptr<Timer>, kSlots> m_timers;
    SectionPlacement m_placement;
};
