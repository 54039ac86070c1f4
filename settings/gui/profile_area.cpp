/*
 * Creates the controls of the profile column and keeps their texts in step with the settings
 * model. CreateControls stores the pointers that Refresh later uses unchecked, so it must run
 * first. Refresh works out which profiles the show list names, then writes profile names into the
 * slots, the combo and the list button. Messages are not handled here but passed to the panel, if
 * there is one.
 */
#include "settings/gui/profile_area.h"

#include "settings/gui/profile_caption.h"
#include "settings/gui/profile_panel.h"
#include "settings/settings_store.h"
#include "settings/text_table.h"
#include "ui/check_button.h"
#include "ui/combo_button.h"
#include "ui/dlg_base.h"
#include "ui/image_button.h"
#include "ui/tab_control.h"
#include "ui/ui_metrics.h"

#include <algorithm>

namespace {

constexpr int kTextProfiles = 10;
// The list button's caption keeps this many design pixels free at each end for the picture's rim.
constexpr int kCaptionMargin = 4;

// Loads the normal and hover pictures: "header2" gives skins\header2_nr.png and
// skins\header2_ov.png. Pressed pictures are not covered, so the slots load theirs separately.
void LoadPair(CSkinnedButton* button, const QString& stem) {
    button->LoadImageFile(kSlotNormal, QStringLiteral("skins\\%1_nr.png").arg(stem));
    button->LoadImageFile(kSlotHover, QStringLiteral("skins\\%1_ov.png").arg(stem));
}

} // namespace

ProfileArea::ProfileArea(const SettingsModel& settings, const TextTable& texts,
                         std::unique_ptr<ProfilePanel> panel)
    : m_settings(settings), m_texts(texts), m_panel(std::move(panel)) {}

// Defined here because the header only declares ProfilePanel, and destroying the unique_ptr needs
// the complete type.
ProfileArea::~ProfileArea() = default;

void ProfileArea::MapMessages(CDlgBase& dialog) {
    if (m_panel)
        m_panel->MapMessages(dialog);
}

void ProfileArea::CreateControls(CDlgBase& dialog) {
    auto* title = dialog.Create<CCheckButton>(0, 3009, ScaledRect(36, 448, 266, 473),
                                              m_texts.Text(kTextProfiles), DT_LEFT, true, false);
    LoadPair(title, QStringLiteral("header2"));
    // This check button serves as a heading, so it is taken out of hit testing.
    title->SetHitTest(false);

    auto* combo = m_combo = dialog.Create<CComboButton>(0, 3100, ScaledRect(42, 450, 204, 471), QString(),
                                                        1124, DT_LEFT, true, false);
    LoadPair(combo, QStringLiteral("combo2"));

    // Slots are 21 design pixels high and start 25 apart: slot 0 spans 480 to 501, slot 4 spans
    // 580 to 601.
    for (int k = 0; k < kSlots; ++k) {
        auto* slot = dialog.Create<CTabControl>(0, kFirstSlotId + unsigned(k),
                                                ScaledRect(50, 480 + 25 * k, 212, 501 + 25 * k), QString(),
                                                DT_LEFT, true, false);
        LoadPair(slot, QStringLiteral("profile_slot"));
        slot->LoadImageFile(kSlotPressed, QStringLiteral("skins\\profile_slot_nr2.png"));
        slot->LoadImageFile(kSlotPressedHover, QStringLiteral("skins\\profile_slot_ov2.png"));
        m_slots[size_t(k)] = slot;
    }
    LoadPair(
        dialog.Create<CImageButton>(0, 2071, ScaledRect(50, 600, 96, 620), QString(), DT_CENTER, true, false),
        QStringLiteral("add"));
    const int lefts[] = {42, 112, 182};
    const unsigned ids[] = {2070, 2069, 2068};
    for (int i = 0; i < 3; ++i)
        LoadPair(dialog.Create<CImageButton>(0, ids[i], ScaledRect(lefts[i], 634, lefts[i] + 46, 654),
                                             QString(), DT_CENTER, true, false),
                 QStringLiteral("add"));

    // Captioned with the current profile's name by the refresh.
    m_listButton = dialog.Create<CImageButton>(0, kPopupButtonId, ScaledRect(36, 700, 144, 720), QString());
    // Refresh subtracts these same two margins when it measures the caption, so both places must
    // use kCaptionMargin or the shortened name would no longer fit.
    m_listButton->SetTextMargins(Scaled(kCaptionMargin), Scaled(kCaptionMargin));
    LoadPair(m_listButton, QStringLiteral("button2"));
}

void ProfileArea::Refresh() {
    // The slots follow the profiles (name, listed or not) but are not shown: at their places they
    // would cover the battery legend and the power title. The profile list opens from button 3502.
    const AppConfig& config = m_settings.config;
    // Limits a stored count to the number of slots: 9 is taken as 5, and -2 as 0, which skips the
    // loop.
    const int count = std::clamp(config.ProfileShowCount(), 0, kSlots);
    std::array<bool, kSlots>& listed = m_listed;
    // Cleared on each refresh, so a profile that has left the show list does not stay marked.
    listed.fill(false);
    for (int position = 0; position < count; ++position) {
        const int profile = config.ProfileShowList(position);
        // An entry outside 0 to 4 is skipped, and a repeated one just sets the same flag again.
        if (profile >= 0 && profile < kSlots)
            listed[size_t(profile)] = true;
    }
    for (int k = 0; k < kSlots; ++k) {
        // Slot k takes the name of profile k, whatever the order of the show list, so the model
        // must hold at least kSlots profiles.
        m_slots[size_t(k)]->SetText(QStringLiteral("  ") + m_settings.profiles[size_t(k)].ProfileName());
    }
    const QString name = m_settings.Current().ProfileName();
    m_combo->SetSelectedText(name);
    // The button is 144 - 36 = 108 design pixels wide; less 4 at each end, about 100 remain for
    // the name and the arrow.
    const QString caption =
        ProfileButtonCaption(name, QFontMetrics(m_listButton->Font()),
                             m_listButton->GetRect().Width() - 2 * Scaled(kCaptionMargin));
    // An unchanged caption leaves the button untouched.
    if (caption != m_listButton->GetText())
        m_listButton->SetText(caption);
}
