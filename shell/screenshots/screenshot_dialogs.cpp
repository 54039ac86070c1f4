/*
 * Keeps a table of named pictures and draws a chosen one over the window's picture.
 * RenderWithDialog finds the entry, renders the window, calls the entry's function for the overlay
 * and its top-left corner, and blends the overlay in at the entry's opacity. The dialog functions
 * here share one order: construct the dialog, call OnInitDialog, set any values, render it, and
 * centre the result. No dialog is run modally, and their contents come mostly from the
 * application's state, such as its texts and current profile.
 */
#include "shell/screenshots/screenshot_dialogs.h"

#include "app/app_state.h"
#include "app/osd_texts.h"
#include "firmware/gui/download_dlg.h"
#include "firmware/gui/paring_dlg.h"
#include "macros/gui/macro_manager_ids.h"
#include "pages/color_palette_dlg.h"
#include "pages/dpi_dialogs.h"
#include "pages/main_window.h"
#include "pages/on_screen_display.h"
#include "pages/tray_icon.h"
#include "pages/write_progress_dlg.h"
#include "settings/gui/profile_name_dlg.h"
#include "settings/gui/profile_popups.h"
#include "settings/gui/profile_programs_dlg.h"
#include "settings/profile_show_list.h"
#include "settings/save_result_text.h"
#include "settings/text_numbers.h"
#include "shell/korvex_app.h"
#include "shell/screenshots/button_screenshots.h"
#include "shell/screenshots/firmware_dialog_picture.h"
#include "shell/screenshots/macro_manager_screenshot.h"
#include "timing/qt_timer.h"
#include "ui/attention_dlg.h"
#include "ui/ui_metrics.h"

#include <QMenu>
#include <QNetworkAccessManager>
#include <QPainter>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace {

// Entries of the text table: the first two are messages for RenderNotice, the third is the caption
// of the progress display.
constexpr int kTextNoMouse = 155;
constexpr int kTextResetQuestion = 140;
constexpr int kTextWriting = 146;

// A dialog centred over the window, as it opens.
QPoint Centred(const QImage& window, const QImage& dialog) {
    // A window 1000 wide and a dialog 401 wide give 299, as the integer division drops the half. A
    // dialog larger than the window gets a negative corner and is cut off at the edges of the
    // picture.
    return {(window.width() - dialog.width()) / 2, (window.height() - dialog.height()) / 2};
}

// A menu drawn as it shows, at the window's UI scale.
QImage RenderMenu(QMenu& menu) {
    // A menu that has not been shown yet may lack its final style and size; both have to be
    // settled before size() is read.
    menu.ensurePolished();
    menu.adjustSize();
    const double ratio = g_uiScale;
    // The menu's size is in logical units and the image's in pixels: at a scale of 1.5 a menu of
    // 200 x 100 gets 300 x 150 pixels. The device pixel ratio makes the menu's drawing fill them.
    QImage picture(menu.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    // A new QImage has uninitialised pixels, so whatever the menu leaves unpainted must be cleared
    // first.
    picture.fill(Qt::transparent);
    menu.render(&picture);
    // With the ratio back at 1, drawing this picture into another image copies it pixel for pixel
    // instead of shrinking it to its logical size.
    picture.setDevicePixelRatio(1);
    return picture;
}

// The tray icon's menu at the window's top right corner, with the language submenu open beside it.
QImage RenderTrayMenu(KorvexApp& app, QPoint& position) {
    TrayIcon* tray = app.Tray();
    // Without a tray icon the result is a null image, which draws nothing, so the window's picture
    // comes out without an overlay.
    if (!tray)
        return {};
    QMenu& menu = tray->Menu();
    const QImage main = RenderMenu(menu);
    QMenu* languages = nullptr;
    QRect languageRow;
    // The row's geometry is asked for after the menu was rendered, because that laid the menu out.
    // If several actions had a submenu, the last one would be taken.
    for (QAction* action : menu.actions()) {
        if (action->menu()) {
            languages = action->menu();
            languageRow = menu.actionGeometry(action);
        }
    }
    const QImage sub = languages ? RenderMenu(*languages) : QImage();
    const double ratio = g_uiScale;
    const int gap = int(4 * ratio);
    // The submenu stands on the left, level with its row, then comes the gap and the main menu.
    // The height covers whichever reaches lower: at a scale of 1.5 a row at 60 starts at pixel 90,
    // so a submenu 120 high needs 210 even if the main menu is only 180 high. A null submenu
    // counts as 0 x 0.
    QImage picture(sub.width() + main.width() + gap,
                   std::max(main.height(), int(languageRow.top() * ratio) + sub.height()),
                   QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.drawImage(sub.width() + gap, 0, main);
    if (!sub.isNull())
        painter.drawImage(0, int(languageRow.top() * ratio), sub);
    painter.end();
    const QImage window = app.Window().Render();
    position = {window.width() - picture.width() - Scaled(40), Scaled(40)};
    return picture;
}

// The attention notice with one message; with a Cancel caption it asks.
QImage RenderNotice(KorvexApp& app, QPoint& position, int messageText, const QString& cancel) {
    const AppState& state = app.State();
    CAttentionDlg notice(state.texts.Text(kTextNotice), state.texts.Text(messageText), &app.Window(),
                         state.texts.Text(kTextOk), cancel);
    notice.OnInitDialog();
    const QImage picture = notice.Render();
    position = Centred(app.Window().Render(), picture);
    return picture;
}

// The notice of a save that failed on a full disk: the first file's reason, the files left as they
// were (a list long enough to wrap).
QImage RenderSaveFailed(KorvexApp& app, QPoint& position) {
    const AppState& state = app.State();
    const QString folder = state.folder.ConfigFolder();
    // The result is filled in by hand, so the notice can be shown without attempting a save.
    SaveResult result;
    // The system's error text comes in the locale's encoding, hence the conversion from local
    // 8-bit.
    result.NotWritten(folder + QStringLiteral("/config.ini"), QString::fromLocal8Bit(std::strerror(ENOSPC)));
    result.NotWritten(folder + QStringLiteral("/default2.psf"), QStringLiteral("read-only"),
                      SaveResult::Why::ReadOnly);
    // Slot 2 is left out because its file is already reported above as read-only; a file should
    // stand in one group only.
    for (int slot : {0, 1, 3, 4})
        result.HeldBack(folder + QStringLiteral("/default%1.psf").arg(slot));
    CAttentionDlg notice(state.texts.Text(kTextNotice), SaveFailedNotice(result, folder, state.texts),
                         &app.Window(), state.texts.Text(kTextOk), {});
    notice.OnInitDialog();
    const QImage picture = notice.Render();
    position = Centred(app.Window().Render(), picture);
    return picture;
}

// The macro manager's notice after a library file cut short was imported: what came in, what did not.
QImage RenderImportedInPart(KorvexApp& app, QPoint& position) {
    const AppState& state = app.State();
    // Passing both strings to one arg call fills the two places in a single pass, so a percent
    // sign in the first string could not be taken for the place of the second.
    const QString message =
        state.texts.Text(kTextImportedInPart)
            .arg(QStringLiteral("\"Whole\", \"Combo 2\", \"Burst fire\", \"Reload\""),
                 QStringLiteral("\"Halved\", the lines from \"[Macro 7]\" to the next entry"));
    CAttentionDlg notice(state.texts.Text(kTextNotice), message, &app.Window(), state.texts.Text(kTextOk),
                         {});
    notice.OnInitDialog();
    const QImage picture = notice.Render();
    position = Centred(app.Window().Render(), picture);
    return picture;
}

// The progress display of a long write, part of the way through.
QImage RenderWriteProgress(KorvexApp& app, QPoint& position) {
    CProgressBarDlg dialog(app.State().texts.Text(kTextWriting), &app.Window());
    dialog.OnInitDialog();
    // No write is running; the position is set by hand once the dialog is initialised.
    dialog.SetPercent(60);
    const QImage picture = dialog.Render();
    position = Centred(app.Window().Render(), picture);
    return picture;
}

// The on-screen display with the current profile's level, DPI and rate, at the window's lower right
// corner (on the desktop it sits at the screen's).
QImage RenderOsd(KorvexApp& app, QPoint& position) {
    const AppState& state = app.State();
    const QImage picture = RenderOsdImage(BuildOsdTexts(CurrentProfileOf(state), state.dpiTable),
                                          state.uiScale, state.font.face);
    const QSize window = app.Window().WindowSize();
    // The right and bottom edges lie flush with the window's: a display of 200 x 80 in a window of
    // 1000 x 700 goes to 800, 620. The translucency is not applied here but by RenderWithDialog,
    // from the entry's opacity.
    position = QPoint(window.width() - picture.width(), window.height() - picture.height());
    return picture;
}

// A dialog's own picture with its edit boxes drawn in.
QImage WithEditBoxes(CDlgBase& dialog) {
    QImage picture = dialog.Render();
    QPainter painter(&picture);
    // A child's geometry is relative to the dialog, so its top-left corner is also its place in
    // the dialog's picture. Only direct children are visited, since the position of a deeper one
    // would be relative to its own parent and grab() includes it anyway.
    for (QWidget* child : dialog.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        painter.drawImage(child->geometry().topLeft(), child->grab().toImage());
    return picture;
}

// The value dialog of the current profile's current DPI level.
QImage RenderDpiValue(KorvexApp& app, QPoint& position, bool xy) {
    AppState& state = app.State();
    const ProfileRecord& profile = CurrentProfileOf(state);
    const int level = profile.CurrentDpiLevel();
    // Both dialogs are held through their common base, so everything after the choice is shared.
    // The two-axis dialog gets the X and Y steps of the level, the other one only the X step.
    std::unique_ptr<CDPIValueDlgBase> dialog;
    if (xy)
        dialog = std::make_unique<CDPIValueSyncSettingDlg>(
            state.dpiTable, profile.DpiStepX(level), profile.DpiStepY(level), state.texts, &app.Window());
    else
        dialog = std::make_unique<CDPIValueSettingDlg>(state.dpiTable, profile.DpiStepX(level), state.texts,
                                                       &app.Window());
    dialog->OnInitDialog();
    const QImage picture = WithEditBoxes(*dialog);
    position = Centred(app.Window().Render(), picture);
    return picture;
}

// The colour palette in its DPI mode, for the current level of the current profile. It is given
// the profile of the running program rather than a copy made here, but is only initialised and
// rendered; no colour is chosen.
QImage RenderPalette(KorvexApp& app, QPoint& position) {
    AppState& state = app.State();
    ProfileRecord& profile = CurrentProfileOf(state);
    CColorPaletteDlg palette(profile, PaletteMode::Dpi, profile.CurrentDpiLevel(), 0, state.texts,
                             &app.Window());
    palette.OnInitDialog();
    const QImage picture = palette.Render();
    position = Centred(app.Window().Render(), picture);
    return picture;
}

// The profile list as button 3502 opens it; with menu, also the profile menu of its first profile row
// beside it. The popups are shown for their picture and closed again.
QImage RenderProfileList(KorvexApp& app, QPoint& position, bool menu) {
    AppState& state = app.State();
    CKorvexDlg& window = app.Window();
    std::array<ProfileRow, 5> rows;
    const std::vector<int> shown = ShownProfiles(state.settings.config);
    // Rows are filled from the top and the loop stops at five. Each keeps the profile's own index
    // next to its name: shown profiles 0, 2 and 4 go to rows 0, 1 and 2, while rows 3 and 4 stay
    // as constructed.
    for (size_t k = 0; k < shown.size() && k < rows.size(); ++k)
        rows[k] = {state.settings.profiles[size_t(shown[k])].ProfileName(), shown[k]};
    auto* list = new CComboProfilePopup(&window, state.texts, rows, state.settings.currentProfile);
    list->LoadBackground();
    const CRect button = window.FindControl(3502)->GetRect();
    // The list's left edge lines up with the button's, and its top lies Scaled(201) above the top
    // of the button. The same point places both the popup and its picture.
    position = QPoint(button.left, button.top - Scaled(201));
    list->Create(&window, position.x(), position.y(), position.x() + Scaled(300), position.y() + Scaled(300),
                 0, 3502);
    QImage picture = list->Rendered();
    if (menu) {
        auto* rowMenu = new CProfileRKeyPopup(&window, state.texts);
        rowMenu->LoadBackground();
        // The row's rectangle is measured within the list, so its top can be used directly as the
        // menu's height in the joined picture.
        const CRect row = list->Items().at(size_t(list->IndexOfCode(2))).rect;
        rowMenu->Create(&window, 0, 0, Scaled(300), Scaled(300), 0, 2049);
        const QImage part = rowMenu->Rendered();
        // The menu goes to the right of the list with its top at the row's. A list of 150 x 200
        // and a menu of 120 x 180 at row top 40 make a picture of 270 x 220. The list stays in the
        // top-left corner, so the position worked out above still holds.
        QImage both(std::max(picture.width() + part.width(), 1),
                    std::max(picture.height(), row.top + part.height()), QImage::Format_ARGB32_Premultiplied);
        both.fill(Qt::transparent);
        QPainter painter(&both);
        painter.drawImage(0, 0, picture);
        painter.drawImage(picture.width(), row.top, part);
        painter.end();
        picture = both;
        rowMenu->RequestClose();
    }
    // Closed last, after its picture and the row's rectangle have been taken and the menu beside
    // it was asked to close.
    list->RequestClose();
    return picture;
}

// The rename dialog of the current profile.
QImage RenderProfileName(KorvexApp& app, QPoint& position) {
    AppState& state = app.State();
    CEditProfileDlg dialog(CurrentProfileOf(state).ProfileName(), state.texts, &app.Window());
    dialog.OnInitDialog();
    const QImage picture = WithEditBoxes(dialog);
    position = Centred(app.Window().Render(), picture);
    return picture;
}

// The programs of the current profile, as its profile menu opens them.
QImage RenderProfilePrograms(KorvexApp& app, QPoint& position) {
    AppState& state = app.State();
    const ProfileRecord& profile = CurrentProfileOf(state);
    CProfileProgramsDlg dialog(profile.ProfileName(),
                               {profile.OptionValue(kOptGameFile0), profile.OptionValue(kOptGameFile1),
                                profile.OptionValue(kOptGameFile2)},
                               state.texts, &app.Window());
    dialog.OnInitDialog();
    const QImage picture = WithEditBoxes(dialog);
    position = Centred(app.Window().Render(), picture);
    return picture;
}

// The pairing dialog as it opens (nothing is sent).
QImage RenderPairing(KorvexApp& app, QPoint& position) {
    AppState& state = app.State();
    // The two callbacks have no connection to a mouse: the first answers false and the second does
    // nothing.
    CParingDlg dialog(state.texts, {std::make_unique<QtTimer>(), [] { return false; }, [] {}}, &app.Window());
    dialog.OnInitDialog();
    const QImage picture = dialog.Render();
    position = Centred(app.Window().Render(), picture);
    return picture;
}

// The download dialog of an offered update, before the download starts (nothing is fetched).
QImage RenderUpdate(KorvexApp& app, QPoint& position) {
    AppState& state = app.State();
    // Declared before the download that is built on it, and the download before the dialog: locals
    // end in reverse order, so each is still there while its user is destroyed.
    QNetworkAccessManager network;
    VerifiedDownload download(network, state.texts);
    CDownloadDlg dialog(state.texts, InstallerOffer{}, download, std::make_unique<QtTimer>(), &app.Window());
    dialog.OnInitDialog();
    const QImage picture = dialog.Render();
    position = Centred(app.Window().Render(), picture);
    return picture;
}

} // namespace

// The table is built on the first call and shared by later ones. Its order is the order of the
// help list, and names must be unique because the lookup stops at the first match. Functions with
// the right signature are entered directly, those that need another argument through a lambda. An
// entry without a fourth value is drawn fully opaque.
const std::vector<ScreenshotDialog>& ScreenshotDialogs() {
    static const std::vector<ScreenshotDialog> dialogs{
        {"message", "the attention notice (no mouse found)",
         [](KorvexApp& app, QPoint& position) { return RenderNotice(app, position, kTextNoMouse, {}); }},
        {"question", "the factory reset question with OK and Cancel",
         [](KorvexApp& app, QPoint& position) {
             return RenderNotice(app, position, kTextResetQuestion, app.State().texts.Text(kTextCancel));
         }},
        {"save-failed", "the notice of a save that could not write every file", RenderSaveFailed},
        {"import-in-part", "the macro manager's notice after a library file was imported in part",
         RenderImportedInPart},
        {"tray-menu", "the tray icon's menu with its language submenu", RenderTrayMenu},
        {"write-progress", "the progress display of a long write to the mouse", RenderWriteProgress},
        {"osd", "the on-screen display of the DPI level, DPI and report rate", RenderOsd, 128.0 / 255.0},
        {"dpi-value", "the DPI value of the current level",
         [](KorvexApp& app, QPoint& position) { return RenderDpiValue(app, position, false); }},
        {"dpi-xy", "the X and Y DPI values of the current level",
         [](KorvexApp& app, QPoint& position) { return RenderDpiValue(app, position, true); }},
        {"palette", "the colour palette of the current DPI level", RenderPalette},
        {"profile-list", "the profile list of button 3502",
         [](KorvexApp& app, QPoint& position) { return RenderProfileList(app, position, false); }},
        {"profile-menu", "the profile list with the profile menu of its first row",
         [](KorvexApp& app, QPoint& position) { return RenderProfileList(app, position, true); }},
        {"profile-name", "the rename dialog of the current profile", RenderProfileName},
        {"function-menu", "the function menu of button 2 with its multimedia submenu", RenderFunctionMenu},
        {"keyboard", "the keyboard key dialog with a captured key", RenderKeyboardDialog},
        {"fire", "the fire key dialog", RenderFireDialog},
        {"launch", "the launch dialog with a program chosen", RenderLaunchDialog},
        {"macro-select", "the macro dialog over a sample library", RenderMacroSelectDialog},
        {"profile-programs", "the programs that select the current profile", RenderProfilePrograms},
        {"macro-manager", "the macro manager with a sample library and a selected macro",
         RenderMacroManagerScreenshot},
        {"pairing", "the pairing dialog as it opens", RenderPairing},
        {"update", "the download dialog of an offered update", RenderUpdate},
        {"firmware", "the firmware dialog halfway through writing the application",
         [](KorvexApp& app, QPoint& position) {
             const QImage picture = RenderFirmwareDialogMidUpdate(app.State().texts, &app.Window());
             // The firmware picture comes without a position, so it is centred here.
             position = Centred(app.Window().Render(), picture);
             return picture;
         }},
    };
    return dialogs;
}

// An empty result means success. For an unknown name the caller's picture is left untouched.
QString RenderWithDialog(KorvexApp& app, const QString& name, QImage& picture) {
    for (const ScreenshotDialog& dialog : ScreenshotDialogs()) {
        if (name != QLatin1String(dialog.name))
            continue;
        // The window is rendered before the dialog, so a change the dialog's function makes to the
        // state, such as adding sample macros, does not show in it.
        picture = app.Window().Render();
        QPoint position;
        const QImage over = dialog.render(app, position);
        QPainter painter(&picture);
        // The opacity multiplies the overlay's own alpha: 128/255 lets about half of the window
        // show through, and transparent parts stay transparent.
        painter.setOpacity(dialog.opacity);
        painter.drawImage(position, over);
        return {};
    }
    return QStringLiteral("'%1' is not a dialog; --dialog help lists them").arg(name);
}

QString ScreenshotDialogList() {
    QString list;
    // The width of -10 pads names on the right to ten characters: "osd" gets seven spaces. A
    // longer name such as "import-in-part" is not cut and moves its description to the right.
    for (const ScreenshotDialog& dialog : ScreenshotDialogs())
        list += QStringLiteral("  %1  %2\n")
                    .arg(QLatin1String(dialog.name), -10)
                    .arg(QLatin1String(dialog.description));
    return list;
}
