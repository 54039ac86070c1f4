/*
 * Builds the lighting controls, turns their messages into edits of the current profile's lighting
 * record, and shows that record in the controls again. Speed, brightness, direction and colours
 * are stored per effect: EffectRow picks the row that the handlers write and Refresh reads. Effect
 * choices, slot toggles and palette edits end in Commit, which refreshes, repaints and schedules
 * the write; the sliders and direction radios update their own part and schedule it themselves.
 * The handlers use control pointers stored by CreateControls, so it has to run before any message
 * arrives. Colour slots put a timer between click and toggle, so that a double click can take its
 * place.
 */
#include "pages/lighting_section.h"

#include "app/lighting_rules.h"
#include "app/section_layout.h"
#include "device/roles/section_host.h"
#include "device/roles/write_scheduler.h"
#include "pages/color_palette_dlg.h"
#include "pages/lighting_effect_menu.h"
#include "settings/settings_store.h"
#include "settings/text_table.h"
#include "ui/color_select_buttons.h"
#include "ui/combo_button.h"
#include "ui/combo_popup_opening.h"
#include "ui/combo_popups.h"
#include "ui/dlg_base.h"
#include "ui/item_list_popup.h"
#include "ui/radio_buttons.h"
#include "ui/slider_controls.h"
#include "ui/static_controls.h"
#include "ui/ui_globals.h"

namespace {

// The screen reader's name of a colour slot.
constexpr int kTextColourSlot = 399;

// Offsets from the header's top-left corner, design pixels. Everything lies in the 110-pixel panel
// under the 25-pixel header: the effect combo first, then one slider row (speed and brightness are
// never shown together), then the direction row or the colour caption (never shown together), then
// the colour slots.
constexpr CRect kCombo{40, 31, 229, 56};
constexpr int kSliderRowTop = 64;
constexpr CRect kSliderLabel{10, kSliderRowTop, 106, kSliderRowTop + 18};
// Inset two pixels from the row at top and bottom: 66 to 80, centred on the caption's 64 to 82.
constexpr CRect kSliderTrack{110, kSliderRowTop + 2, 170, kSliderRowTop + 16};
constexpr CRect kValueText{174, kSliderRowTop, 258, kSliderRowTop + 18};
constexpr int kSecondRowTop = 88;
constexpr CRect kDirectionLabel{6, kSecondRowTop, 116, kSecondRowTop + 18};
// The 20-pixel radios start a pixel above the row, 87 to 107, to centre on the 18-pixel caption at
// 88 to 106.
constexpr CRect kUpRadio{120, kSecondRowTop - 1, 140, kSecondRowTop + 19};
constexpr CRect kDownRadio{150, kSecondRowTop - 1, 170, kSecondRowTop + 19};
constexpr CRect kColorLabel{42, kSecondRowTop, 252, kSecondRowTop + 18};
constexpr int kSlotTop = 112;
constexpr int kSlotLeft = 42, kSlotStep = 26, kSlotWidth = 21, kSlotHeight = 20;
// Both direction bits together (0x800 | 0x1000), used to clear the old direction before one of
// them is set.
constexpr uint32_t kDirectionBits = 0x1800;
constexpr uint32_t kUpBit = 0x800, kDownBit = 0x1000;

// Registers a control at its offset and hands it back with its own type, so that creation and
// placement fit in one expression.
template <class T> T* Put(SectionPlacement& placement, T* control, const CRect& offset) {
    return placement.Add(control, offset.left, offset.top, offset.right, offset.bottom);
}

void LoadRadioLook(CSkinnedButton* radio, const char* stem) {
    radio->LoadImageFile(kSlotNormal, QStringLiteral("skins\\%1_nr.png").arg(QLatin1String(stem)));
    radio->LoadImageFile(kSlotHover, QStringLiteral("skins\\%1_ov.png").arg(QLatin1String(stem)));
    radio->LoadImageFile(kSlotPressed, QStringLiteral("skins\\%1_check.png").arg(QLatin1String(stem)));
}

// Looked up on each use instead of being kept, so the handlers follow whichever profile is current
// at that moment.
LightingSetting& LightingOf(SettingsModel& settings) {
    return settings.Current().m_lighting;
}

} // namespace

LightingSection::LightingSection(SettingsModel& settings, const TextTable& texts, WriteScheduler& scheduler,
                                 std::unique_ptr<ColorEditor> colors, const TimerFactory& makeTimer,
                                 SectionHost& host)
    : m_settings(settings), m_texts(texts), m_scheduler(scheduler), m_colors(std::move(colors)),
      m_host(host) {
    // One timer per slot with consecutive ids, so a click waiting on one slot is not disturbed by
    // a click on another.
    for (int i = 0; i < kSlots; ++i)
        m_timers[size_t(i)] = makeTimer(WindowTimerId(int(WindowTimerId::kColourSlotFirst) + i));
}

LightingSection::~LightingSection() = default;

// Controls are created with empty rectangles and only registered in m_placement; the Place call at
// the end positions them all. The block lists gather the controls that ShowBlocks shows or hides
// together.
void LightingSection::CreateControls(CDlgBase& dialog) {
    m_dialog = &dialog;
    const TextTable& texts = m_texts;
    const auto label = [&](unsigned id, const CRect& offset, int textNumber, uint32_t format) {
        auto* text =
            Put(m_placement, dialog.Create<CStaticText>(kLayer, id, CRect{}, QString(), kTextGrey, format),
                offset);
        text->SetDisplayText(texts.Text(textNumber));
        return text;
    };
    const auto valueText = [&](unsigned id) {
        auto* text = Put(m_placement,
                         dialog.Create<CStaticText>(kLayer, id, CRect{}, QString(), kTextWhite,
                                                    DT_LEFT | DT_SINGLELINE | DT_VCENTER),
                         kValueText);
        return text;
    };
    // The bar image and the slider share one track. Both are returned because the block must hide
    // the bar along with its slider.
    const auto slider = [&](unsigned barId, unsigned sliderId, int stops) {
        auto* bar = Put(m_placement, dialog.Create<CStaticImage>(kLayer, barId, CRect{}), kSliderTrack);
        bar->LoadImageFile(kSlotNormal, QStringLiteral("skins\\Slider_bar.png"));
        auto* control = Put(
            m_placement,
            dialog.Create<CSliderControl>(kLayer, sliderId, CRect{}, QString(), stops, Scaled(7), Scaled(7)),
            kSliderTrack);
        control->LoadThumb();
        control->LoadFill();
        return std::pair<CControlBase*, CSliderControl*>{bar, control};
    };
    constexpr uint32_t kCaption = DT_LEFT | DT_SINGLELINE | DT_VCENTER;

    m_combo = Put(m_placement,
                  dialog.Create<CComboButton>(kLayer, kComboId, CRect{}, QString(), kComboMessage, DT_CENTER),
                  kCombo);
    m_combo->LoadImageFile(kSlotNormal, QStringLiteral("skins\\combo3_nr.png"));
    m_combo->LoadImageFile(kSlotHover, QStringLiteral("skins\\combo3_ov.png"));

    const auto [speedBar, speed] = slider(kSpeedBarId, kSpeedSliderId, kLightingSpeedStops);
    m_speed = speed;
    m_speedText = valueText(kSpeedTextId);
    // Whatever belongs to the speed row must be in this list: the brightness row uses the same
    // rectangles, so a control left out would stay visible among the brightness controls.
    m_speedBlock = {label(kSpeedLabelId, kSliderLabel, kTextSpeed, kCaption), speedBar, m_speed, m_speedText};

    const auto [brightnessBar, brightness] =
        slider(kBrightnessBarId, kBrightnessSliderId, kLightingBrightnessStops);
    m_brightness = brightness;
    m_brightnessText = valueText(kBrightnessTextId);
    m_brightnessBlock = {label(kBrightnessLabelId, kSliderLabel, kTextBrightness, kCaption), brightnessBar,
                         m_brightness, m_brightnessText};

    // No pointers to the radios are stored, as their state is read from and written to
    // g_radioWord.
    auto* up = Put(m_placement, dialog.Create<CRadioButton>(kLayer, kUpId, CRect{}), kUpRadio);
    LoadRadioLook(up, "up");
    auto* down = Put(m_placement, dialog.Create<CRadioButton>(kLayer, kDownId, CRect{}), kDownRadio);
    LoadRadioLook(down, "down");
    m_directionBlock = {label(kDirectionLabelId, kDirectionLabel, kTextDirection, kCaption), up, down};

    m_colorLabel = label(kColorLabelId, kColorLabel, kTextColors, kCaption);
    for (int i = 0; i < kSlots; ++i) {
        // Slots are 21 pixels wide at a step of 26, leaving gaps of 5: slot 2 spans 94 to 115.
        const int left = kSlotLeft + kSlotStep * i;
        auto* slot = m_placement.Add(dialog.Create<CColorSelectCheckButton>(
                                         kLayer, kFirstSlotId + unsigned(i), CRect{}, QString(), CRect{}),
                                     left, kSlotTop, left + kSlotWidth, kSlotTop + kSlotHeight);
        slot->LoadImageFile(kSlotNormal, QStringLiteral("skins\\color_select_nr.png"));
        slot->LoadImageFile(kSlotPressed, QStringLiteral("skins\\color_select_check.png"));
        slot->SetAccessibleName(m_texts.Text(kTextColourSlot), QString::number(i + 1));
        m_slots[size_t(i)] = slot;
    }
    m_placement.Place(kHeaderX, kHeaderTop);
}

void LightingSection::MapMessages(CDlgBase& dialog) {
    const TextTable& texts = m_texts;
    dialog.MapMessage(kComboMessage, [&dialog, &texts](uintptr_t comboId, intptr_t event) -> intptr_t {
        if (event == CtrlEvent_Clicked)
            OpenComboPopup(dialog, comboId, kChoiceMessage,
                           [&texts](CDlgBase* owner) { return NewLightingEffectPopup(owner, texts); });
        return 0;
    });
    dialog.MapMessage(kChoiceMessage, [this, &dialog](uintptr_t comboId, intptr_t lParam) -> intptr_t {
        const auto* selection = reinterpret_cast<const PopupSelection*>(lParam);
        if (!selection)
            return 0;
        // Copied before the combo is finished, so that text and code stay usable whatever closing
        // does to the popup's data.
        const PopupSelection chosen = *selection;
        FinishComboChoice(dialog, comboId, chosen.text);
        EffectChosen(chosen.code, chosen.text);
        return 0;
    });
    // The list lost activation: it is cancelled and the profile stays as it was.
    dialog.MapMessage(kDeactivatedMessage, [&dialog](uintptr_t comboId, intptr_t) -> intptr_t {
        CancelComboPopup(dialog, comboId);
        return 0;
    });
    // While dragging the stop comes with the event; the release reports the stop the slider shows.
    dialog.MapMessage(kSpeedSliderId, [this](uintptr_t stop, intptr_t event) -> intptr_t {
        if (event == CtrlEvent_ValueChanged)
            SpeedChanged(int(stop), false);
        else if (event == CtrlEvent_Clicked)
            SpeedChanged(m_speed->Index(), true);
        return 0;
    });
    dialog.MapMessage(kBrightnessSliderId, [this](uintptr_t stop, intptr_t event) -> intptr_t {
        if (event == CtrlEvent_ValueChanged)
            BrightnessChanged(int(stop), false);
        else if (event == CtrlEvent_Clicked)
            BrightnessChanged(m_brightness->Index(), true);
        return 0;
    });
    // Both radios share a handler, since DirectionClicked takes the direction from g_radioWord and
    // not from the sender.
    for (unsigned id : {kUpId, kDownId}) {
        dialog.MapClick(id, [this] { DirectionClicked(); });
    }
    for (int i = 0; i < kSlots; ++i) {
        dialog.MapMessage(kFirstSlotId + unsigned(i), [this, i](uintptr_t, intptr_t event) -> intptr_t {
            if (event == CtrlEvent_Clicked)
                SlotClicked(i);
            else if (event == CtrlEvent_DoubleClicked)
                SlotDoubleClicked(i);
            return 0;
        });
    }
}

// The remainder keeps a stop beyond the last level within the level texts: a stop equal to the
// count gives the first text again.
QString LightingSection::BrightnessText(int stop) const {
    return m_texts.Text(kTextFirstBrightnessLevel + stop % kLightingBrightnessStops);
}

// Copies the profile into the controls; does nothing before CreateControls. It neither repaints
// nor schedules a write, which is left to the caller.
void LightingSection::Refresh() {
    if (!m_combo)
        return;
    const LightingSetting& lighting = LightingOf(m_settings);
    const int e = lighting.EffectRow();
    m_combo->SetSelectedText(lighting.lighting1Name);
    for (int i = 0; i < kSlots; ++i) {
        m_slots[size_t(i)]->SetColor(lighting.lighting1FixedColor[size_t(e)][size_t(i)]);
        m_slots[size_t(i)]->SetSelected(lighting.lighting1ColorSelected[size_t(e)][size_t(i)] != 0);
    }
    ShowBlocks(e);
    m_speed->SetIndex(lighting.lighting1Speed[size_t(e)]);
    // Read back from the slider, so the number names the stop it really holds. Stops count from 0
    // and the text from 1: stop 0 shows "1".
    m_speedText->SetDisplayText(QString::number(m_speed->Index() + 1));
    m_brightness->SetIndex(lighting.lighting1Brightness[size_t(e)]);
    m_brightnessText->SetDisplayText(BrightnessText(m_brightness->Index()));
    // Replaces the two direction bits and keeps the rest of the shared word. A nonzero direction
    // sets 0x800, zero sets 0x1000.
    g_radioWord =
        (g_radioWord & ~kDirectionBits) | (lighting.lighting1Direction[size_t(e)] ? kUpBit : kDownBit);
}

void LightingSection::ShowBlocks(int effect) {
    const LightingBlocks blocks = LightingBlocksOf(effect);
    for (CControlBase* control : m_speedBlock)
        control->SetVisible(blocks.speed);
    for (CControlBase* control : m_brightnessBlock)
        control->SetVisible(blocks.brightness);
    for (CControlBase* control : m_directionBlock)
        control->SetVisible(blocks.direction);
    // colorSlots counts from the first slot: 3 shows slots 0 to 2 and hides the others, 0 hides
    // the caption as well.
    m_colorLabel->SetVisible(blocks.colorSlots > 0);
    for (int i = 0; i < kSlots; ++i)
        m_slots[size_t(i)]->SetVisible(i < blocks.colorSlots);
}

// The profile must be changed before this call, because Refresh overwrites the controls from it.
void LightingSection::Commit() {
    Refresh();
    if (m_dialog)
        m_dialog->InvalidateAll();
    m_scheduler.ScheduleWrite(WriteGroup::Performance);
}

// The code is the device code, not the list value: the offered values 2, 3 and 10 arrive as 2, 3
// and 0. The record changes first, so that Commit shows the new effect's row and blocks.
void LightingSection::EffectChosen(uint8_t code, const QString& name) {
    ChooseLightingEffect(LightingOf(m_settings), code, name);
    Commit();
}

// Each stop passed while dragging goes into the profile and the text, but the write is scheduled
// only on release, so a drag does not ask for one per stop. Just the text is repainted.
void LightingSection::SpeedChanged(int stop, bool released) {
    LightingSetting& lighting = LightingOf(m_settings);
    lighting.lighting1Speed[size_t(lighting.EffectRow())] = uint8_t(stop);
    m_speedText->SetDisplayText(QString::number(stop + 1));
    if (m_dialog)
        m_dialog->InvalidateRect(m_speedText->GetRect());
    if (released)
        m_scheduler.ScheduleWrite(WriteGroup::Performance);
}

// Works like SpeedChanged, except that the stop is shown as a level name instead of a number.
void LightingSection::BrightnessChanged(int stop, bool released) {
    LightingSetting& lighting = LightingOf(m_settings);
    lighting.lighting1Brightness[size_t(lighting.EffectRow())] = uint8_t(stop);
    m_brightnessText->SetDisplayText(BrightnessText(stop));
    if (m_dialog)
        m_dialog->InvalidateRect(m_brightnessText->GetRect());
    if (released)
        m_scheduler.ScheduleWrite(WriteGroup::Performance);
}

void LightingSection::DirectionClicked() {
    LightingSetting& lighting = LightingOf(m_settings);
    // The reverse of the mapping in Refresh: up is stored as 1, down as 0. It relies on the radio
    // having updated the word before its click is reported.
    lighting.lighting1Direction[size_t(lighting.EffectRow())] = (g_radioWord & kUpBit) != 0 ? 1 : 0;
    if (m_dialog)
        m_dialog->InvalidateReaders(kWordRadio);
    m_scheduler.ScheduleWrite(WriteGroup::Performance);
}

// The toggle waits for kClickWait, leaving time for a second click to cancel it.
void LightingSection::SlotClicked(int slot) {
    m_timers[size_t(slot)]->StartOnce(kClickWait, [this, slot] { ToggleSlot(slot); });
}

void LightingSection::SlotDoubleClicked(int slot) {
    // Stopped before the palette opens; otherwise the first click's pending toggle could still
    // change the slot's selection.
    m_timers[size_t(slot)]->Stop();
    ProfileRecord& profile = m_settings.Current();
    if (!m_colors->EditColor(profile, PaletteMode::Lighting, profile.m_lighting.EffectRow(), slot))
        return;
    Commit();
}

void LightingSection::ToggleSlot(int slot) {
    LightingSetting& lighting = LightingOf(m_settings);
    // On a refusal the user is told why and no write is scheduled.
    if (ToggleLightingSlot(lighting, lighting.EffectRow(), slot) == SlotToggle::Refused) {
        m_host.Tell(m_texts.Text(kTextSlotKept));
        return;
    }
    Commit();
}

// Drops pending slot clicks, which would otherwise toggle a slot in whatever profile is current
// when they fire, and closes an open effect list without a choice.
void LightingSection::ClearTransientState() {
    for (auto& timer : m_timers)
        timer->Stop();
    if (m_dialog && m_combo && m_combo->IsOpen())
        CancelComboPopup(*m_dialog, kComboId);
}
