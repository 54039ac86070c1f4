/*
 * Builds the three sliders, the scroll-mode radios, the acceleration check box and the mouse
 * settings link, and keeps them in step with the current profile. The kSliders table drives
 * creation, messages, collection and refresh, so a row index means the same slider in every loop.
 * User changes go from a control event through Collect into the profile, and a finished change
 * also schedules a pass; Refresh carries values the other way. The scroll mode is held in the
 * shared g_radioWord, not read from the radio objects. CreateControls has to run before Collect or
 * a slider handler, which use the control pointers without a null check.
 */
#include "settings/gui/pointer_section.h"

#include "device/roles/write_scheduler.h"
#include "settings/settings_store.h"
#include "settings/text_table.h"
#include "ui/check_button.h"
#include "ui/dlg_base.h"
#include "ui/link_button.h"
#include "ui/radio_buttons.h"
#include "ui/slider_controls.h"
#include "ui/static_controls.h"
#include "ui/ui_globals.h"

namespace {

// One slider row: the ids of its three controls, the profile option that holds its position, its
// number of stops and its caption's text number. The option stores the index from zero while the
// value label shows one more, so a stored 4 reads 5.
struct SliderSpec {
    unsigned id;
    unsigned valueLabel;
    unsigned captionLabel;
    int option;
    int stops;
    int captionText;
};
// Top to bottom: pointer speed, double-click speed, wheel speed (lines per scroll).
constexpr std::array<SliderSpec, 3> kSliders{{
    {PointerSection::kPointerSliderId, 3130, 3133, kOptPointerSpeed, 11, 485},
    {PointerSection::kDoubleClickSliderId, 3132, 3134, kOptDoubleClickSpeed, 11, 486},
    {PointerSection::kWheelSliderId, 3131, 3135, kOptScrollWheelSpeed, 10, 487},
}};
// Must match the wheel entry's place in kSliders. The tilt speed, the disabling in page mode and
// the position of the radios all depend on it.
constexpr size_t kWheelRow = 2;

constexpr int kTextPrecision = 488;
constexpr int kTextPageScroll = 134;
constexpr int kTextMouseSettings = 489;
// Covers both scroll bits (0x80 + 0x100), so that one mask clears the old mode before the new one
// is set.
constexpr uint32_t kScrollRadioBits = 0x180;
constexpr uint32_t kLinesBit = 0x80, kPageBit = 0x100;

// Rows in the panel under the header (which is 25 design pixels high).
constexpr int kFirstRow = 29, kRowStep = 18;
constexpr int kCaptionLeft = 30, kSliderLeft = 176, kSliderRight = 232, kValueLeft = 234, kRight = 258;

} // namespace

PointerSection::PointerSection(SettingsModel& settings, const TextTable& texts, WriteScheduler& scheduler,
                               std::function<void()> openMouseSettings)
    : m_settings(settings), m_texts(texts), m_scheduler(scheduler),
      m_openMouseSettings(std::move(openMouseSettings)) {}

ProfileRecord& PointerSection::Profile() const {
    return m_settings.Current();
}

// Returns null for an id outside the table, and also for a known id until CreateControls has
// filled the array.
CSliderControl* PointerSection::Slider(unsigned id) const {
    for (size_t i = 0; i < kSliders.size(); ++i)
        if (kSliders[i].id == id)
            return m_sliders[i];
    return nullptr;
}

// Takes the slider's id, not the label's own: 2041 finds the label created as 3131.
CStaticText* PointerSection::ValueLabel(unsigned sliderId) const {
    for (size_t i = 0; i < kSliders.size(); ++i)
        if (kSliders[i].id == sliderId)
            return m_values[i];
    return nullptr;
}

// Controls are created with empty rectangles and their design coordinates are handed to
// m_placement, which Place uses to position the section. Storing the dialog here is what enables
// Refresh.
void PointerSection::CreateControls(CDlgBase& dialog) {
    m_dialog = &dialog;
    // A label spans top - 2 to top + 16, exactly one row step of 18. The first two rows therefore
    // cover 27 to 45 and 45 to 63, touching without overlap.
    const auto text = [&](unsigned id, int left, int top, int right, uint32_t format,
                          const QString& caption) {
        auto* label = m_placement.Add(dialog.Create<CStaticText>(kLayer, id, CRect{}, QString(), kTextGrey,
                                                                 format | DT_SINGLELINE | DT_VCENTER),
                                      left, top - 2, right, top + 16);
        label->SetDisplayText(caption);
        return label;
    };
    // Builds the three state pictures from one stem: "radio" gives radio_nr.png, radio_ov.png and
    // radio_dn.png in the skins folder.
    const auto picture = [](CSkinnedButton* button, const char* stem) {
        button->LoadImageFile(kSlotNormal, QStringLiteral("skins\\%1_nr.png").arg(QLatin1String(stem)));
        button->LoadImageFile(kSlotHover, QStringLiteral("skins\\%1_ov.png").arg(QLatin1String(stem)));
        button->LoadImageFile(kSlotPressed, QStringLiteral("skins\\%1_dn.png").arg(QLatin1String(stem)));
    };

    for (size_t i = 0; i < kSliders.size(); ++i) {
        const SliderSpec& spec = kSliders[i];
        // The three rows start at 29, 47 and 65.
        const int top = kFirstRow + kRowStep * int(i);
        text(spec.captionLabel, kCaptionLeft, top, kSliderLeft - 4, DT_LEFT, m_texts.Text(spec.captionText));
        // The bar picture gets the same rectangle as the slider created next. Its ids run from
        // 3136 to 3138 with the row, so a fourth row would collide with label 3139 below.
        m_placement
            .Add(dialog.Create<CStaticImage>(kLayer, 3136 + unsigned(i), CRect{}), kSliderLeft, top + 1,
                 kSliderRight, top + 13)
            ->LoadImageFile(kSlotNormal, QStringLiteral("skins\\Slider_bar.png"));
        m_sliders[i] = m_placement.Add(dialog.Create<CSliderControl>(kLayer, spec.id, CRect{}, QString(),
                                                                     spec.stops, Scaled(6), Scaled(6)),
                                       kSliderLeft, top + 1, kSliderRight, top + 13);
        m_sliders[i]->LoadThumb();
        m_sliders[i]->LoadFill();
        // Starts empty; Refresh fills in the number once the profile's value is known.
        m_values[i] = text(spec.valueLabel, kValueLeft, top, kRight, DT_CENTER, QString());
        m_values[i]->SetTextColor(kTextWhite);
    }

    // The wheel row's radio scrolls by lines; the next row's by pages.
    const int wheelTop = kFirstRow + kRowStep * int(kWheelRow);
    picture(m_placement.Add(dialog.Create<CRadioButton>(kLayer, kLinesRadioId, CRect{}), 10, wheelTop, 25,
                            wheelTop + 15),
            "radio");
    // The rows below continue with the same step: paging at 83, acceleration at 101 and the link
    // at 119.
    const int pageTop = wheelTop + kRowStep;
    picture(m_placement.Add(dialog.Create<CRadioButton>(kLayer, kPageRadioId, CRect{}), 10, pageTop, 25,
                            pageTop + 15),
            "radio");
    text(3139, kCaptionLeft, pageTop, kRight, DT_LEFT, m_texts.Text(kTextPageScroll));

    const int lastTop = pageTop + kRowStep;
    m_acceleration = m_placement.Add(dialog.Create<CCheckButton>(kLayer, kAccelerationId, CRect{}, QString()),
                                     10, lastTop, 25, lastTop + 15);
    picture(m_acceleration, "check");
    text(3140, kCaptionLeft, lastTop, kRight, DT_LEFT, m_texts.Text(kTextPrecision));

    const int linkTop = lastTop + kRowStep;
    m_placement.Add(dialog.Create<CLinkButton>(kLayer, kMouseSettingsId, CRect{},
                                               m_texts.Text(kTextMouseSettings), DT_RIGHT),
                    kCaptionLeft, linkTop - 2, kRight, linkTop + 16);
}

// The handlers keep this, so the section has to live as long as the dialog can deliver messages.
// The row index is captured by value because each handler outlives the loop.
void PointerSection::MapMessages(CDlgBase& dialog) {
    for (size_t i = 0; i < kSliders.size(); ++i) {
        dialog.MapMessage(kSliders[i].id, [this, i](uintptr_t stop, intptr_t event) -> intptr_t {
            if (event == CtrlEvent_ValueChanged) {
                // While dragging the stop comes with the event.
                m_values[i]->SetDisplayText(QString::number(int(stop) + 1));
                // The profile follows the drag, but no pass is requested for these intermediate
                // values; that waits for the click event below.
                Collect();
            } else if (event == CtrlEvent_Clicked) {
                // Here the position is read from the slider itself and the event's stop argument
                // is not used.
                m_values[i]->SetDisplayText(QString::number(m_sliders[i]->Index() + 1));
                Collect();
                m_scheduler.SchedulePass();
            }
            return 0;
        });
    }
    dialog.MapClick(kAccelerationId, [this] {
        Collect();
        m_scheduler.SchedulePass();
    });
    // Both radios share one handler, which never looks at which was clicked. It relies on
    // g_radioWord already holding the new choice when the click arrives.
    for (unsigned id : {kLinesRadioId, kPageRadioId}) {
        dialog.MapMessage(id, [this, &dialog](uintptr_t, intptr_t event) -> intptr_t {
            if (event != CtrlEvent_Clicked)
                return 0;
            dialog.InvalidateReaders(kWordRadio);
            Collect();
            ApplyWheelEnable();
            m_scheduler.SchedulePass();
            return 0;
        });
    }
    // The callback may be empty, in which case the link does nothing; calling an empty
    // std::function would throw.
    dialog.MapClick(kMouseSettingsId, [this] {
        if (m_openMouseSettings)
            m_openMouseSettings();
    });
}

// Writes the whole section, not just the control that changed. After a switch of profile, Refresh
// must therefore run before the next edit, or the former profile's positions would be stored in
// the new one.
void PointerSection::Collect() {
    ProfileRecord& profile = Profile();
    for (size_t i = 0; i < kSliders.size(); ++i)
        profile.SetOptionInt(kSliders[i].option, m_sliders[i]->Index());
    // There is no tilt slider: the tilt speed takes the wheel speed.
    profile.SetOptionInt(kOptTiltSpeed, m_sliders[kWheelRow]->Index());
    profile.SetOptionInt(kOptAccelerationEnable, m_acceleration->IsChecked() ? 1 : 0);
    // Only the page bit decides: with it clear the option becomes 0, whatever the lines bit says.
    profile.SetOptionInt(kOptScrollWheelPageEnable, (g_radioWord & kPageBit) ? 1 : 0);
}

void PointerSection::ApplyWheelEnable() {
    // Scrolling by pages has no line count to set.
    m_sliders[kWheelRow]->SetDisabled((g_radioWord & kPageBit) != 0);
}

// Does nothing until CreateControls has run, so a refresh of all sections may come early.
void PointerSection::Refresh() {
    if (!m_dialog)
        return;
    const ProfileRecord& profile = Profile();
    for (size_t i = 0; i < kSliders.size(); ++i) {
        m_sliders[i]->SetIndex(profile.OptionInt(kSliders[i].option));
        // Reads the index back from the slider instead of reusing the option, so the label agrees
        // with the position the slider holds.
        m_values[i]->SetDisplayText(QString::number(m_sliders[i]->Index() + 1));
    }
    m_acceleration->SetChecked(profile.OptionInt(kOptAccelerationEnable) == 1);
    const bool page = profile.OptionInt(kOptScrollWheelPageEnable) == 1;
    // Replaces only the two scroll bits and keeps the rest of the shared word. For page mode, 0x85
    // becomes 0x05 after the mask and then 0x105. This must precede ApplyWheelEnable, which reads
    // the word.
    g_radioWord = (g_radioWord & ~kScrollRadioBits) | (page ? kPageBit : kLinesBit);
    ApplyWheelEnable();
    m_dialog->InvalidateAll();
}
