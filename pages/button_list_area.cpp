/*
 * Builds the left column of the button page and copies each mouse button's function label from the
 * current profile into its combo. CreateControls stores the combo pointers that Refresh writes
 * through, so the controls must exist before the first refresh. The profile is only read here, and
 * the section maps no messages of its own for clicks on its controls.
 */
#include "pages/button_list_area.h"

#include "settings/settings_store.h"
#include "settings/text_table.h"
#include "ui/check_button.h"
#include "ui/combo_button.h"
#include "ui/dlg_base.h"
#include "ui/image_button.h"
#include "ui/static_controls.h"
#include "ui/ui_metrics.h"

namespace {

constexpr int kTextButtonSettings = 3;
constexpr int kTextMacroManager = 8;
// The screen reader's name of a row: "Button 1".
constexpr int kTextButtonName = 398;
// Buttons 7 to 9 exist but are not offered.
constexpr int kOfferedButtons = 6;

} // namespace

ButtonListArea::ButtonListArea(const SettingsModel& settings, const TextTable& texts)
    : m_settings(settings), m_texts(texts) {}

void ButtonListArea::CreateControls(CDlgBase& dialog) {
    auto* title =
        dialog.Create<CCheckButton>(0, 3008, ScaledRect(36, 37, 266, 62), m_texts.Text(kTextButtonSettings));
    title->LoadImageFile(kSlotNormal, QStringLiteral("skins\\header2_nr.png"));
    title->LoadImageFile(kSlotHover, QStringLiteral("skins\\header2_nr.png"));
    title->SetTextMargins(Scaled(12));
    // The header is a check button used as a picture with text; with hit testing off it does not
    // react to the mouse.
    title->SetHitTest(false);

    // Rows lie 29 design pixels apart: the combo of k = 5 spans 226 to 247. That of k = 8 spans
    // 313 to 334 and would cover the macro manager button at 320, so offering more rows needs a
    // new layout.
    for (int k = 0; k < kCombos; ++k) {
        const bool offered = k < kOfferedButtons;
        dialog
            .Create<CStaticImage>(0, 3400, ScaledRect(52, 82 + 29 * k, 73, 101 + 29 * k), QString(), true,
                                  offered)
            ->LoadImageFile(kSlotNormal, QStringLiteral("skins\\mouse\\serial_number%1.png").arg(k + 1));
        auto* combo = dialog.Create<CComboButton>(0, kFirstComboId + unsigned(k),
                                                  ScaledRect(82, 81 + 29 * k, 244, 102 + 29 * k), QString(),
                                                  kComboMessage, DT_LEFT, true, offered);
        combo->LoadImageFile(kSlotNormal, QStringLiteral("skins\\combo2_nr.png"));
        combo->LoadImageFile(kSlotHover, QStringLiteral("skins\\combo2_ov.png"));
        combo->SetAccessibleName(m_texts.Text(kTextButtonName), QString::number(k + 1));
        m_combos[size_t(k)] = combo;
    }

    auto* macroManager = dialog.Create<CImageButton>(0, kMacroManagerId, ScaledRect(36, 320, 266, 345),
                                                     m_texts.Text(kTextMacroManager));
    macroManager->LoadImageFile(kSlotNormal, QStringLiteral("skins\\button1_nr.png"));
    macroManager->LoadImageFile(kSlotHover, QStringLiteral("skins\\button1_ov.png"));
}

// Writes all nine combos, the hidden ones included. A button without an assignment gets an empty
// text, which also clears a label left by the previous profile.
void ButtonListArea::Refresh() {
    const ProfileRecord& profile = m_settings.Current();
    for (int k = 0; k < kCombos; ++k) {
        const ButtonAssignment* button = profile.Button(k);
        m_combos[size_t(k)]->SetSelectedText(button ? button->name : QString());
    }
}
