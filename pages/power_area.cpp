/*
 * Connects the power-down gauge and two option boxes to the current profile. A click passes
 * through the store lambda in MapMessages, which sets the option and schedules the power group;
 * Refresh copies the stored options back into the controls and rewrites the caption.
 * CreateControls must come before both, because they dereference the controls without a test.
 */
#include "pages/power_area.h"

#include "device/roles/section_host.h"
#include "device/roles/write_scheduler.h"
#include "settings/settings_store.h"
#include "settings/text_table.h"
#include "ui/check_button.h"
#include "ui/dlg_base.h"
#include "ui/sector_controls.h"
#include "ui/static_controls.h"
#include "ui/ui_metrics.h"

namespace {

constexpr int kTextPowerSaving = 11;
constexpr int kTextSleepAfter = 266;
constexpr int kTextMinutes = 267;
constexpr int kTextMotionWakeup = 497;
constexpr int kTextMoveLighting = 272;
// Gauge value 1 is the 3-minute sector, 8 the 10-minute one.
constexpr int kMinutesOfFirstSector = 3;

} // namespace

PowerArea::PowerArea(SettingsModel& settings, const TextTable& texts, WriteScheduler& scheduler,
                     SectionHost& host)
    : m_settings(settings), m_texts(texts), m_scheduler(scheduler), m_host(host) {}

// Value 1 gives 1 + 3 - 1 = 3 minutes and value 8 gives 10. The range is not checked here; Refresh
// leaves the caption empty for values below 1.
QString PowerArea::Caption(const TextTable& texts, int value) {
    // The caption names the minutes the selected sector shows, not the stored sector number.
    return QStringLiteral("%1 %2 %3")
        .arg(texts.Text(kTextSleepAfter))
        .arg(value + kMinutesOfFirstSector - 1)
        .arg(texts.Text(kTextMinutes));
}

void PowerArea::CreateControls(CDlgBase& dialog) {
    m_dialog = &dialog;
    auto* title =
        dialog.Create<CCheckButton>(0, 3010, ScaledRect(36, 525, 266, 550), m_texts.Text(kTextPowerSaving));
    title->LoadImageFile(kSlotNormal, QStringLiteral("skins\\header2_nr.png"));
    title->LoadImageFile(kSlotHover, QStringLiteral("skins\\header2_nr.png"));
    title->SetTextMargins(Scaled(12));
    // The title is a check button used as a heading, so it is taken out of hit testing.
    title->SetHitTest(false);

    m_gauge = dialog.Create<CPowerManageButton>(0, ScaledRect(81, 550, 221, 634));
    m_gauge->LoadDefaultImages();
    m_caption = dialog.Create<CStaticText>(0, kCaptionId, ScaledRect(36, 640, 266, 658), QString(), kTextGrey,
                                           DT_CENTER | DT_SINGLELINE | DT_VCENTER);

    // Builds one row, returning the box and handing the label back through the reference. Both
    // labels get id 3402, so they have to be reached through their members, not by id.
    const auto option = [&](unsigned id, int top, int text, CStaticText*& label) {
        auto* box = dialog.Create<CCheckButton>(0, id, ScaledRect(50, top, 65, top + 15), QString(), DT_LEFT,
                                                true, false);
        box->LoadImageFile(kSlotNormal, QStringLiteral("skins\\check_nr.png"));
        box->LoadImageFile(kSlotHover, QStringLiteral("skins\\check_ov.png"));
        box->LoadImageFile(kSlotPressed, QStringLiteral("skins\\check_dn.png"));
        label = dialog.Create<CStaticText>(0, 3402, ScaledRect(70, top, 270, top + 18), QString(), kTextGrey,
                                           DT_LEFT | DT_SINGLELINE | DT_VCENTER, true, false);
        label->SetDisplayText(m_texts.Text(text));
        return box;
    };
    m_moveLighting = option(kMoveLightingId, 658, kTextMoveLighting, m_moveLightingLabel);
    m_motionWakeup = option(kMotionWakeupId, 678, kTextMotionWakeup, m_motionWakeupLabel);
}

// The null tests allow a call before CreateControls, which then changes nothing.
void PowerArea::SetOptionsShown(bool shown) {
    CControlBase* const controls[] = {m_moveLighting, m_moveLightingLabel, m_motionWakeup,
                                      m_motionWakeupLabel};
    for (CControlBase* control : controls)
        if (control)
            control->SetVisible(shown);
    if (m_dialog)
        m_dialog->InvalidateAll();
}

void PowerArea::MapMessages(CDlgBase& dialog) {
    // The handlers keep copies of this lambda, since the local one ends with MapMessages. The
    // copies hold this, so the area must live as long as the dialog can call them.
    const auto store = [this](int option, int value) {
        m_settings.Current().SetOptionInt(option, value);
        m_scheduler.ScheduleWrite(WriteGroup::Power);
    };
    dialog.MapMessage(kGaugeId, [this, store](uintptr_t, intptr_t event) -> intptr_t {
        // A release outside every sector keeps the value; it is stored and sent all the same.
        if (event == CtrlEvent_Clicked)
            store(kOptPowerDownTime, m_gauge->Value());
        return 0;
    });
    // Pairs each box with its option, so both share one handler body.
    const std::pair<CCheckButton* const*, int> options[] = {{&m_moveLighting, kOptMoveLightingOnOffMode},
                                                            {&m_motionWakeup, kOptMotionWakeup}};
    for (const auto& [box, option] : options) {
        // The init captures copy the pointer and the option number, because the options array is
        // gone by the time a click arrives. The box is read then, giving its state at the click.
        dialog.MapClick((*box)->ID(),
                        [store, box = box, option = option] { store(option, (*box)->IsChecked() ? 1 : 0); });
    }
}

void PowerArea::Refresh() {
    const ProfileRecord& profile = m_settings.Current();
    const int value = profile.OptionInt(kOptPowerDownTime);
    // The gauge may not take the value, so the caption is built from what it reports afterwards.
    // If it shows 4 and the profile holds 12, it stays at 4 and the caption says 6 minutes.
    m_gauge->SetValue(value);
    // A stored value outside 1..8 keeps the sector shown before (none at first).
    m_caption->SetDisplayText(m_gauge->Value() >= 1 ? Caption(m_texts, m_gauge->Value()) : QString());
    // Only a stored 1 ticks the box; any other number shows as off.
    m_moveLighting->SetChecked(profile.OptionInt(kOptMoveLightingOnOffMode) == 1);
    m_motionWakeup->SetChecked(profile.OptionInt(kOptMotionWakeup) == 1);
}
