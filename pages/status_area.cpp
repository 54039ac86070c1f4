#include "pages/status_area.h"

#include "settings/settings_store.h"
#include "settings/text_table.h"
#include "ui/battery.h"
#include "ui/check_button.h"
#include "ui/dlg_base.h"
#include "ui/static_controls.h"
#include "ui/ui_metrics.h"

namespace {

constexpr int kTextBattery = 9;
constexpr int kTextNotLinked = 284;
// The legend's three lines: battery full, medium, low.
constexpr int kTextLegend[] = {120, 121, 122};
// Matched by index with kTextLegend, so both lists must keep the same order.
constexpr const char* kLegendPictures[] = {"battery_green", "battery_orange", "battery_red"};

// The connection icon sits centred under the mouse picture.
constexpr int kIconLeft = 553;
constexpr int kIconTop = 574;
constexpr int kIconSize = 24;
// The receiver's link text, centred under the mouse picture with the room of the whole middle of the
// window, so that it fits in every shipped language.
constexpr int kLinkTextLeft = 340;
constexpr int kLinkTextRight = 790;

} // namespace

StatusArea::StatusArea(const SettingsModel& settings, const DeviceStatus& status, const TextTable& texts)
    : m_settings(settings), m_status(status), m_texts(texts) {}

void StatusArea::CreateControls(CDlgBase& dialog) {
    m_dialog = &dialog;
    const TextTable& texts = m_texts;

    m_bodyBlack = dialog.Create<CStaticImage>(0, 3391, ScaledRect(457, 171, 672, 569));
    m_bodyBlack->LoadImageFile(kSlotNormal, QStringLiteral("skins\\mouse\\mouse_nr.png"));
    m_bodyWhite = dialog.Create<CStaticImage>(0, 3390, ScaledRect(457, 171, 672, 569));
    m_bodyWhite->LoadImageFile(kSlotNormal, QStringLiteral("skins\\mouse\\mouse_wt.png"));
    dialog.Create<CStaticImage>(0, 3400, ScaledRect(552, 570, 582, 590), QString(), true, false)
        ->LoadImageFile(kSlotNormal, QStringLiteral("skins\\device name.png"));

    const auto icon = [&](unsigned id, const char* picture) {
        auto* image = dialog.Create<CStaticImage>(
            0, id, ScaledRect(kIconLeft, kIconTop, kIconLeft + kIconSize, kIconTop + kIconSize), QString(),
            true, false);
        image->LoadImageFile(kSlotNormal, QStringLiteral("skins\\%1.png").arg(QLatin1String(picture)));
        return image;
    };
    m_wired = icon(3409, "Status_Wired");
    m_wireless = icon(3410, "Status_Wireless");
    m_ble = icon(3408, "Status_BLE");

    m_linkText =
        dialog.Create<CStaticText>(0, 3024, ScaledRect(kLinkTextLeft, 600, kLinkTextRight, 618), QString(),
                                   kTextYellow, DT_CENTER | DT_SINGLELINE | DT_VCENTER, true, false);
    m_linkText->SetDisplayText(texts.Text(kTextNotLinked));

    auto* title =
        dialog.Create<CCheckButton>(0, 3007, ScaledRect(36, 398, 266, 423), texts.Text(kTextBattery));
    title->LoadImageFile(kSlotNormal, QStringLiteral("skins\\header2_nr.png"));
    title->LoadImageFile(kSlotHover, QStringLiteral("skins\\header2_nr.png"));
    title->SetTextMargins(Scaled(12));
    title->SetHitTest(false);

    // Battery, percentage and legend stay inside the panel (36..266); the legend has the room left of it.
    m_battery = dialog.Create<CBattery>(0, ScaledRect(48, 433, 78, 494));
    m_battery->LoadDefaultImages();
    m_battery->SetAccessibleName(texts.Text(kTextBattery));
    m_percent = dialog.Create<CStaticText>(0, 3405, ScaledRect(83, 480, 123, 498), QString(), kTextWhite,
                                           DT_LEFT | DT_SINGLELINE | DT_VCENTER, true, false);
    m_percent->SetDisplayText(QStringLiteral("100%"));
    m_percent->SetFont(Scaled(14), QStringLiteral("Tahoma"));

    for (int line = 0; line < 3; ++line) {
        const int top = 441 + 21 * line;
        dialog.Create<CStaticImage>(0, 3401, ScaledRect(127, top, 135, top + 8))
            ->LoadImageFile(kSlotNormal,
                            QStringLiteral("skins\\%1.png").arg(QLatin1String(kLegendPictures[line])));
        dialog
            .Create<CStaticText>(0, 3402, ScaledRect(141, top - 2, 262, top + 16), QString(), kTextGrey,
                                 DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_WORD_ELLIPSIS)
            ->SetDisplayText(texts.Text(kTextLegend[line]));
    }
}

void StatusArea::Refresh() {
    // Colour 0 shows the white body, colour 1 the black one (as the mouse reports it).
    const uint8_t colour = m_settings.mouseColor;
    ShowBodyPictures(colour == 0, colour == 1);
    ShowStatusIcon(m_status.link);
    // The link text keeps its start state until the presence check first decided it.
    if (m_status.m_linkShownState != 0)
        ShowLinkText(m_status.LinkTextShown());
    ShowBattery(m_status.m_batteryLevel, m_status.m_chargeState, m_status.m_batteryPhase,
                QString::asprintf("%d%%", m_status.m_batteryLevel));
}

void StatusArea::ShowStatusIcon(std::optional<ConnectionKind> kind) {
    if (!m_wired || m_shownLink == kind)
        return;
    m_shownLink = kind;
    m_wired->SetVisible(kind == ConnectionKind::Wired);
    m_wireless->SetVisible(kind == ConnectionKind::Receiver);
    m_ble->SetVisible(kind == ConnectionKind::Ble);
    m_dialog->InvalidateRect(ScaledRect(kIconLeft, kIconTop, kIconLeft + kIconSize, kIconTop + kIconSize));
}

void StatusArea::ShowLinkText(bool visible) {
    if (!m_linkText || m_shownLinkText == visible)
        return;
    m_shownLinkText = visible;
    m_linkText->SetVisible(visible);
    m_dialog->InvalidateRect(m_linkText->GetRect());
}

void StatusArea::ShowBattery(int level, int chargeState, int phase, const QString& text) {
    if (!m_battery)
        return;
    // Charge state 1 is charging (the fill follows the animation phase), 2 is full.
    const int mode = chargeState == 1   ? CBattery::kCharging
                     : chargeState == 2 ? CBattery::kFull
                                        : CBattery::kNormal;
    // The display ticks every second; only a change the user can see is painted again (the phase
    // shows only while charging), so an idle window does not repaint.
    const bool changed = mode != m_battery->Mode() || level != m_shownLevel ||
                         text != m_percent->DisplayText() || !m_percent->IsVisible() ||
                         (mode == CBattery::kCharging && phase != m_shownPhase);
    m_battery->SetMode(mode);
    m_battery->SetLevel(level);
    m_battery->SetChargingLevel(phase);
    m_shownLevel = level;
    m_shownPhase = phase;
    if (!changed)
        return;
    m_percent->SetDisplayText(text);
    m_percent->SetVisible(true);
    m_dialog->InvalidateRect(m_battery->GetRect());
    m_dialog->InvalidateRect(m_percent->GetRect());
}

// Passing false for both is valid and leaves the place empty. The white body's rectangle covers
// the black one too.
void StatusArea::ShowBodyPictures(bool white, bool black) {
    if (!m_bodyWhite)
        return;
    m_bodyWhite->SetVisible(white);
    m_bodyBlack->SetVisible(black);
    m_dialog->InvalidateRect(m_bodyWhite->GetRect());
}
