#include "pages/dpi_section.h"

#include "app/dpi_levels.h"
#include "app/section_layout.h"
#include "device/roles/write_scheduler.h"
#include "pages/color_palette_dlg.h"
#include "pages/dpi_dialogs.h"
#include "settings/sensor_dpi_table.h"
#include "settings/settings_store.h"
#include "settings/text_table.h"
#include "ui/check_button.h"
#include "ui/color_select_buttons.h"
#include "ui/dlg_base.h"
#include "ui/radio_buttons.h"
#include "ui/slider_controls.h"
#include "ui/ui_globals.h"
#include "ui/ui_metrics.h"

#include <algorithm>

namespace {

// The screen reader's names of a level's bar, box and swatch.
constexpr int kTextLevelName = 395;
constexpr int kTextLevelInUse = 396;
constexpr int kTextLevelColour = 397;

// Each level's controls, design pixels from the header's top-left corner; level k lies 29 pixels
// right of level k - 1, so the eight columns fit the 262-pixel panel (a step of 36 from the panel's
// 28th pixel would put the seventh column across the panel's edge and the eighth outside the window).
constexpr int kColumnStep = 29;
// The value labels take their column's width but one pixel and a readable size; they draw in a narrow
// cut of the face so that five digits fit.
constexpr int kLabelFontHeight = 12;
constexpr CRect kBarOffset{25, 38, 32, 170};
constexpr CRect kLabelOffset{15, 175, 43, 186};
constexpr CRect kOnOffOffset{23, 189, 34, 200};
constexpr CRect kSwatchOffset{16, 203, 42, 215};

// The level's shift is added in design pixels and the sum is scaled once, so rounding does not add
// up across columns. The last column, level 7, is shifted by 203: its swatch ends at 203 + 42 =
// 245, inside the 262-pixel panel.
CRect PlacedRect(const CRect& offset, int level, int x, int y) {
    const int dx = x + level * kColumnStep;
    return ScaledRect(dx + offset.left, y + offset.top, dx + offset.right, y + offset.bottom);
}

void MoveTo(CControlBase* control, const CRect& rect) {
    control->SetRect(rect.left, rect.top, rect.right, rect.bottom);
}

// Keeps the step count of bars and sliders at 1 or more when the table is empty.
int StepsOf(const SensorDpiTable& table) {
    return std::max<int>(1, int(table.stepCount));
}

} // namespace

std::optional<DpiValueChoice> ModalDpiValueEditor::EditValue(const SensorDpiTable& table, uint32_t x,
                                                             uint32_t y) {
    // The table decides which dialog opens. Where X and Y cannot differ, the dialog starts from X,
    // the y argument is ignored and X is returned for both, so OK also brings a differing Y in
    // line.
    if (table.xyFlag) {
        CDPIValueSyncSettingDlg dialog(table, x, y, m_texts, &m_owner);
        if (dialog.DoModal() != IDOK)
            return std::nullopt;
        return DpiValueChoice{dialog.IndexX(), dialog.IndexY()};
    }
    CDPIValueSettingDlg dialog(table, x, m_texts, &m_owner);
    if (dialog.DoModal() != IDOK)
        return std::nullopt;
    return DpiValueChoice{dialog.IndexX(), dialog.IndexX()};
}

DpiSection::DpiSection(SettingsModel& settings, const SensorDpiTable& dpiTable, const TextTable& texts,
                       WriteScheduler& scheduler, std::unique_ptr<DpiValueEditor> values,
                       std::unique_ptr<ColorEditor> colors)
    : m_settings(settings), m_dpiTable(dpiTable), m_texts(texts), m_scheduler(scheduler),
      m_values(std::move(values)), m_colors(std::move(colors)) {}

DpiSection::~DpiSection() = default;

// Creation puts the controls at the default header position; Place can move them later. The dialog
// pointer is kept for repainting, and code that may run earlier tests it or the first bar for
// null.
void DpiSection::CreateControls(CDlgBase& dialog) {
    m_dialog = &dialog;
    const int steps = StepsOf(m_dpiTable);
    for (int k = 0; k < kLevels; ++k) {
        Level& level = m_levels[size_t(k)];
        const unsigned id = unsigned(k);
        const CRect bar = PlacedRect(kBarOffset, k, kHeaderX, kHeaderTop);

        // The slider lies under the bar and never takes the mouse; the bar takes the clicks.
        level.slider = dialog.Create<CVerticalSliderControl>(Layer(), kSliderId + id, bar, QString(), steps);
        level.slider->LoadBarImages();
        level.slider->SetHitTest(false);
        level.bar = dialog.Create<CDPIValueShowControl>(Layer(), kBarId + id, bar, QString(), steps);
        level.bar->LoadBarImages();
        level.bar->SetAccessibleName(m_texts.Text(kTextLevelName), QString::number(k + 1));

        level.label = dialog.Create<CDPIRadioButton>(Layer(), kLabelId + id,
                                                     PlacedRect(kLabelOffset, k, kHeaderX, kHeaderTop));
        level.label->LoadImageFile(kSlotPressed, QStringLiteral("skins\\dpi_value.png"));
        level.label->SetFont(Scaled(kLabelFontHeight), QStringLiteral("Tahoma"));

        level.onOff = dialog.Create<CCheckButton>(
            Layer(), kOnOffId + id, PlacedRect(kOnOffOffset, k, kHeaderX, kHeaderTop), QString());
        level.onOff->LoadImageFile(kSlotNormal, QStringLiteral("skins\\check_button_dpi_nr.png"));
        level.onOff->LoadImageFile(kSlotHover, QStringLiteral("skins\\check_button_dpi_ov.png"));
        level.onOff->LoadImageFile(kSlotPressed, QStringLiteral("skins\\check_button_dpi_dn.png"));
        level.onOff->SetAccessibleName(m_texts.Text(kTextLevelInUse), QString::number(k + 1));

        const CRect swatch = PlacedRect(kSwatchOffset, k, kHeaderX, kHeaderTop);
        level.swatch = dialog.Create<CColorSelectButton>(Layer(), kColorId + id, swatch, QString(), swatch);
        level.swatch->SetAccessibleName(m_texts.Text(kTextLevelColour), QString::number(k + 1));
    }
}

void DpiSection::MapMessages(CDlgBase& dialog) {
    const auto map = [&dialog](unsigned first, auto handler) {
        for (int k = 0; k < kLevels; ++k) {
            dialog.MapClick(first + unsigned(k), [k, handler] { handler(k); });
        }
    };
    map(kOnOffId, [this](int k) { OnOffClicked(k); });
    map(kColorId, [this](int k) { ColorClicked(k); });
    map(kLabelId, [this](int k) { LabelClicked(k); });
    map(kBarId, [this](int k) { BarClicked(k); });
}

// The position is the header's top-left corner in design pixels, the same origin CreateControls
// uses. All controls are created together, so a missing bar means there is nothing to move yet.
void DpiSection::Place(int x, int y) {
    for (int k = 0; k < kLevels; ++k) {
        Level& level = m_levels[size_t(k)];
        if (!level.bar)
            return;
        MoveTo(level.slider, PlacedRect(kBarOffset, k, x, y));
        MoveTo(level.bar, PlacedRect(kBarOffset, k, x, y));
        MoveTo(level.label, PlacedRect(kLabelOffset, k, x, y));
        MoveTo(level.onOff, PlacedRect(kOnOffOffset, k, x, y));
        MoveTo(level.swatch, PlacedRect(kSwatchOffset, k, x, y));
    }
}

// Bar and slider of a level show the same step, so their counts must change together.
void DpiSection::SetStepCount(int steps) {
    for (Level& level : m_levels) {
        if (!level.bar)
            return;
        level.bar->SetStepCount(steps);
        level.slider->SetStepCount(steps);
    }
}

// The table passed in supplies only a first step count. Refresh reads everything from m_dpiTable,
// so that table must already hold the new contents when this is called.
void DpiSection::SensorTableChanged(const SensorDpiTable& table) {
    SetStepCount(StepsOf(table));
    Refresh();
    if (m_dialog)
        m_dialog->InvalidateAll();
}

void DpiSection::Refresh() {
    if (!m_levels[0].bar)
        return;
    const ProfileRecord& profile = m_settings.Current();
    const SensorDpiTable& table = m_dpiTable;
    m_currentDpiLevel = profile.CurrentDpiLevel();
    SetStepCount(StepsOf(table));
    for (int k = 0; k < kLevels; ++k) {
        Level& level = m_levels[size_t(k)];
        const bool on = profile.DpiLevelEnabled(k);
        const uint32_t x = table.ClampStep(profile.DpiStepX(k));
        level.onOff->SetChecked(on);
        // Levels 7 and 8 can be switched off but not on.
        level.onOff->SetDisabled(!on && !DpiLevelSwitchable(k));
        level.label->SetTextColor(k == m_currentDpiLevel ? kCurrentLabelColor : kLabelColor);
        level.label->SetValue(StepValueOf(table, x));
        level.label->SetDisabled(!on);
        level.swatch->SetColor(profile.DpiColor(k));
        // A column that cannot be switched on is disabled as a whole, its bar too.
        level.bar->SetDisabled(!on && !DpiLevelSwitchable(k));
        level.bar->SetValue(int(x));
        level.slider->SetValue(int(x));
    }
    // The labels light up as a bar from the first level to the current one.
    g_dpiLevelBarMask = (g_dpiLevelBarMask & ~0xFFu) | DpiLevelBarMask(m_currentDpiLevel);
}

// Builds the mask from the boxes, bit k for level k: with levels 0, 1 and 3 checked it is 1 + 2 +
// 8 = 0x0B. It must run before Refresh, which sets the boxes back from the profile, and it needs
// the controls to exist.
void DpiSection::StoreControlsToProfile() {
    ProfileRecord& profile = m_settings.Current();
    uint8_t mask = 0;
    for (int k = 0; k < kLevels; ++k) {
        if (m_levels[size_t(k)].onOff->IsChecked())
            mask |= uint8_t(1u << k);
    }
    profile.dpiOffOnFlag = mask;
    profile.currentDPILevel = uint8_t(m_currentDpiLevel);
}

// Call this only after the profile holds the change: Refresh overwrites the boxes and
// m_currentDpiLevel from it, and the write is scheduled last.
void DpiSection::Commit() {
    Refresh();
    if (m_dialog)
        m_dialog->InvalidateAll();
    m_scheduler.ScheduleWrite(WriteGroup::Performance);
}

void DpiSection::OnOffClicked(int level) {
    // The box has toggled already; the rule works on the profile's mask from before the click.
    const DpiLevelSwitch result = SwitchDpiLevel(m_settings.Current().dpiOffOnFlag, m_currentDpiLevel, level);
    if (!result.accepted) {
        Refuse();
        return;
    }
    m_currentDpiLevel = result.current;
    StoreControlsToProfile();
    Commit();
}

void DpiSection::LabelClicked(int level) {
    // The label has lit the levels up to itself on its release; a refusal puts the section back.
    if (level == m_currentDpiLevel || !DpiLevelSwitchable(level)) {
        Refuse();
        return;
    }
    m_currentDpiLevel = level;
    StoreControlsToProfile();
    Commit();
}

void DpiSection::Refuse() {
    Refresh();
    if (m_dialog)
        m_dialog->InvalidateAll();
}

void DpiSection::BarClicked(int level) {
    if (m_levels[size_t(level)].bar->IsDisabled())
        return;
    ProfileRecord& profile = m_settings.Current();
    const SensorDpiTable& table = m_dpiTable;
    const std::optional<DpiValueChoice> choice = m_values->EditValue(
        table, table.ClampStep(profile.DpiStepX(level)), table.ClampStep(profile.DpiStepY(level)));
    if (!choice)
        return;
    profile.SetDpiStepX(level, uint16_t(table.ClampStep(choice->x)));
    profile.SetDpiStepY(level, uint16_t(table.ClampStep(choice->y)));
    Commit();
}

void DpiSection::ColorClicked(int level) {
    // The editor writes the colour into the profile itself, so only Commit remains to be done. The
    // slot of 0 has no meaning in DPI mode.
    if (!m_colors->EditColor(m_settings.Current(), PaletteMode::Dpi, level, 0))
        return;
    Commit();
}
