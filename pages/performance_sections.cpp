/*
 * Fills three settings panels: lift-off distance as radio buttons, debounce time as a slider and
 * three sensor options as check boxes. CreateControls builds and places a panel's controls, and
 * MapMessages ties their events to handlers. A handler stores the new value in the current
 * settings and schedules a write of its group, while Refresh carries stored values back to the
 * controls. Lift-off keeps its selection in the shared g_radioWord rather than in the buttons, so
 * it must touch its own bits alone. Controls have to exist before their handlers run, since these
 * use the pointers kept at creation.
 */
#include "pages/performance_sections.h"

#include "app/section_layout.h"
#include "device/roles/write_scheduler.h"
#include "settings/settings_store.h"
#include "settings/text_table.h"
#include "ui/check_button.h"
#include "ui/dlg_base.h"
#include "ui/radio_buttons.h"
#include "ui/slider_controls.h"
#include "ui/static_controls.h"
#include "ui/ui_globals.h"

namespace {

// Controls sit in the panel that opens under the header (25 design pixels high).
constexpr int kPanelTop = 25;

// Builds the three file names from the stem: "radio" gives skins\radio_nr.png, _ov.png and
// _dn.png. The check boxes use it too, with the stem "check".
void LoadRadioLook(CSkinnedButton* button, const char* stem) {
    button->LoadImageFile(kSlotNormal, QStringLiteral("skins\\%1_nr.png").arg(QLatin1String(stem)));
    button->LoadImageFile(kSlotHover, QStringLiteral("skins\\%1_ov.png").arg(QLatin1String(stem)));
    button->LoadImageFile(kSlotPressed, QStringLiteral("skins\\%1_dn.png").arg(QLatin1String(stem)));
}

// --- lift-off ---------------------------------------------------------------------------------------

struct LiftChoice {
    unsigned radio;
    unsigned label;
    int value; // what the profile stores and the mouse is sent
    int textNumber;
};
// Left to right: low, medium, and the third distance some sensors offer.
constexpr std::array<LiftChoice, 3> kLiftChoices{{
    {LiftOffSection::kLowId, 3520, 1, 260},
    {LiftOffSection::kHighId, 3521, 2, 261},
    {LiftOffSection::kThirdId, 3519, 7, 262},
}};
// Bits 20 to 22 of g_radioWord. The mask must cover the bits FindRadioBit gives for the three
// lift-off radios, or Refresh would leave an old choice set beside the new one.
constexpr uint32_t kLiftBits = 0x700000;

// --- sensor options --------------------------------------------------------------------------------

struct SensorOption {
    int option;
    int textNumber;
};
// The position in this table picks the row and the control ids: entry 1 belongs to kFirstBoxId + 1
// and kFirstLabelId + 1. Reordering entries moves the options to other ids.
constexpr std::array<SensorOption, 3> kSensorOptions{{
    {kOptAngleSnap, 269},
    {kOptMotionSync, 268},
    {kOptRippleControl, 270},
}};

} // namespace

// --- lift-off ---------------------------------------------------------------------------------------

LiftOffSection::LiftOffSection(SettingsModel& settings, const TextTable& texts, WriteScheduler& scheduler)
    : m_settings(settings), m_texts(texts), m_scheduler(scheduler) {}

// The first choice in table order whose bit is set wins; a word with none of the bits gives 7, the
// third choice's value.
int LiftOffSection::ValueOfRadios(uint32_t radioWord) {
    for (const LiftChoice& choice : kLiftChoices)
        if (const auto bit = FindRadioBit(choice.radio); bit && (radioWord & bit->bit))
            return choice.value;
    return 7;
}

// The inverse of ValueOfRadios. A value other than 1, 2 or 7 falls to the third radio's bit. Each
// id in kLiftChoices needs a radio bit, because the result is dereferenced without a test.
uint32_t LiftOffSection::RadioBitOfValue(int value) {
    for (const LiftChoice& choice : kLiftChoices)
        if (choice.value == value)
            return FindRadioBit(choice.radio)->bit;
    return FindRadioBit(kThirdId)->bit;
}

void LiftOffSection::CreateControls(CDlgBase& dialog) {
    m_dialog = &dialog;
    for (size_t i = 0; i < kLiftChoices.size(); ++i) {
        // The third pair is created hidden; SetThirdChoice shows it.
        const bool shown = kLiftChoices[i].radio != kThirdId;
        m_radios[i] =
            dialog.Create<CRadioButton>(kLayer, kLiftChoices[i].radio, CRect{}, QString(), true, shown);
        LoadRadioLook(m_radios[i], "radio");
        m_labels[i] = dialog.Create<CStaticText>(kLayer, kLiftChoices[i].label, CRect{}, QString(), kTextGrey,
                                                 DT_LEFT | DT_SINGLELINE | DT_VCENTER, true, shown);
        m_labels[i]->SetDisplayText(m_texts.Text(kLiftChoices[i].textNumber));
    }
    Place(kHeaderX, kHeaderTop);
}

// Keeps the origin so that SetThirdChoice can lay the row out again at the same spot. With two
// columns the third pair keeps its old rectangle.
void LiftOffSection::Place(int x, int y) {
    m_x = x;
    m_y = y;
    // The offered choices share the panel's width evenly.
    const int columns = m_thirdChoice ? 3 : 2;
    const int width = kHeaderWidth / columns;
    const int top = kPanelTop + 33;
    for (int i = 0; i < columns; ++i) {
        const int left = x + width * i + 16;
        const CRect radio = ScaledRect(left, y + top, left + 15, y + top + 15);
        m_radios[size_t(i)]->SetRect(radio.left, radio.top, radio.right, radio.bottom);
        // The label is centred on its radio: with top at 58 the radio spans 58 to 73 and the label
        // 56 to 75, both around 65.5.
        const CRect label = ScaledRect(left + 20, y + top - 2, x + width * (i + 1), y + top + 17);
        m_labels[size_t(i)]->SetRect(label.left, label.top, label.right, label.bottom);
    }
}

void LiftOffSection::SetThirdChoice(bool offered) {
    m_thirdChoice = offered;
    if (!m_dialog)
        return;
    m_radios[2]->SetVisible(offered);
    m_labels[2]->SetVisible(offered);
    Place(m_x, m_y);
    m_dialog->InvalidateAll();
}

void LiftOffSection::MapMessages(CDlgBase& dialog) {
    for (const LiftChoice& choice : kLiftChoices) {
        dialog.MapMessage(choice.radio, [this, &dialog](uintptr_t, intptr_t event) -> intptr_t {
            if (event != CtrlEvent_Clicked)
                return 0;
            // Reads the choice from the shared word, not from the button, so the clicked radio's
            // bit must already be set when this event arrives.
            m_settings.Current().SetOptionInt(kOptLiftDetectionHeight, ValueOfRadios(g_radioWord));
            m_scheduler.ScheduleWrite(WriteGroup::Performance);
            dialog.InvalidateReaders(kWordRadio);
            return 0;
        });
    }
}

void LiftOffSection::Refresh() {
    const int value = m_settings.Current().OptionInt(kOptLiftDetectionHeight);
    // Other radio groups live in the same word, so their bits are kept. For a stored 2 the three
    // lift-off bits are cleared and kHighId's bit is set.
    g_radioWord = (g_radioWord & ~kLiftBits) | RadioBitOfValue(value);
}

// --- debounce --------------------------------------------------------------------------------------

DebounceSection::DebounceSection(SettingsModel& settings, WriteScheduler& scheduler)
    : m_settings(settings), m_scheduler(scheduler) {}

QString DebounceSection::Caption(int stop) {
    return QStringLiteral("%1ms").arg(stop);
}

void DebounceSection::CreateControls(CDlgBase& dialog) {
    const int top = kPanelTop + 35;
    auto* bar = m_placement.Add(dialog.Create<CStaticImage>(kLayer, kBarId, CRect{}), 20, top, 200, top + 14);
    bar->LoadImageFile(kSlotNormal, QStringLiteral("skins\\Slider_bar.png"));
    // The slider takes the same rectangle as the bar image. Its index is used directly as the
    // number of milliseconds, so index 8 is shown as "8ms" and stored as 8.
    m_slider = m_placement.Add(
        dialog.Create<CSliderControl>(kLayer, kSliderId, CRect{}, QString(), kStops, Scaled(7), Scaled(7)),
        20, top, 200, top + 14);
    m_slider->LoadThumb();
    m_slider->LoadFill();
    m_text = m_placement.Add(dialog.Create<CStaticText>(kLayer, kTextId, CRect{}, QString(), kTextWhite,
                                                        DT_LEFT | DT_SINGLELINE | DT_VCENTER),
                             210, top - 3, 260, top + 17);
    // A starting caption that stands until Refresh or a slider event replaces it.
    m_text->SetDisplayText(Caption(12));
    m_placement.Place(kHeaderX, kHeaderTop);
}

// Changes the caption and the settings but schedules no write, so a drag can call it for every
// stop it passes.
void DebounceSection::Store(int stop) {
    m_text->SetDisplayText(Caption(stop));
    m_settings.Current().SetOptionInt(kOptKeyDebounce, stop);
}

void DebounceSection::MapMessages(CDlgBase& dialog) {
    dialog.MapMessage(kSliderId, [this](uintptr_t stop, intptr_t event) -> intptr_t {
        // While dragging the stop comes with the event; the release sends the value then shown.
        if (event == CtrlEvent_ValueChanged) {
            Store(int(stop));
        } else if (event == CtrlEvent_Clicked) {
            // The release takes the stop from the slider itself, and this is where the single
            // write for the whole drag is scheduled.
            Store(m_slider->Index());
            m_scheduler.ScheduleWrite(WriteGroup::Performance);
        }
        return 0;
    });
}

void DebounceSection::Refresh() {
    if (!m_slider)
        return;
    const int value = m_settings.Current().OptionInt(kOptKeyDebounce);
    m_slider->SetIndex(value);
    // The caption is read back from the slider, so text and thumb agree even if the slider holds
    // another index than the stored value.
    m_text->SetDisplayText(Caption(m_slider->Index()));
}

// --- sensor options --------------------------------------------------------------------------------

SensorOptionsSection::SensorOptionsSection(SettingsModel& settings, const TextTable& texts,
                                           WriteScheduler& scheduler)
    : m_settings(settings), m_texts(texts), m_scheduler(scheduler) {}

void SensorOptionsSection::CreateControls(CDlgBase& dialog) {
    m_dialog = &dialog;
    for (size_t i = 0; i < kSensorOptions.size(); ++i) {
        // Rows are 24 design pixels apart, with tops at 35, 59 and 83.
        const int top = kPanelTop + 10 + 24 * int(i);
        m_boxes[i] = m_placement.Add(
            dialog.Create<CCheckButton>(kLayer, kFirstBoxId + unsigned(i), CRect{}, QString()), 20, top, 35,
            top + 15);
        LoadRadioLook(m_boxes[i], "check");
        m_placement
            .Add(dialog.Create<CStaticText>(kLayer, kFirstLabelId + unsigned(i), CRect{}, QString(),
                                            kTextGrey, DT_LEFT | DT_SINGLELINE | DT_VCENTER),
                 42, top - 2, 255, top + 17)
            ->SetDisplayText(m_texts.Text(kSensorOptions[i].textNumber));
    }
    m_placement.Place(kHeaderX, kHeaderTop);
}

void SensorOptionsSection::MapMessages(CDlgBase& dialog) {
    for (size_t i = 0; i < kSensorOptions.size(); ++i) {
        dialog.MapMessage(kFirstBoxId + unsigned(i), [this, i](uintptr_t, intptr_t event) -> intptr_t {
            if (event != CtrlEvent_Clicked)
                return 0;
            // Takes the box's state as the new value, so the box must have toggled before the
            // event arrives.
            m_settings.Current().SetOptionInt(kSensorOptions[i].option, m_boxes[i]->IsChecked() ? 1 : 0);
            m_scheduler.ScheduleWrite(WriteGroup::SensorOptions);
            Refresh();
            return 0;
        });
    }
}

// Ticks a box for a stored 1 exactly; any other number shows it clear. The click handler calls
// this too, so all three boxes then show what is stored.
void SensorOptionsSection::Refresh() {
    if (!m_dialog)
        return;
    for (size_t i = 0; i < kSensorOptions.size(); ++i)
        m_boxes[i]->SetChecked(m_settings.Current().OptionInt(kSensorOptions[i].option) == 1);
    m_dialog->InvalidateAll();
}
