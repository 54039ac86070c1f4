/*
 * Draws the main window into an image with one named dialog painted over it, without running the
 * dialog. A table pairs each name with a render function that returns the dialog's picture and
 * sets its position through a reference. RenderWithDialog finds the entry and composes the two
 * images, and ScreenshotDialogList prints the same table as help text, so a new entry shows up in
 * both.
 */
#include "app/gui/screenshot_dialogs.h"

#include "app/app_state.h"
#include "app/gui/korvex_app.h"
#include "app/osd_texts.h"
#include "pages/color_palette_dlg.h"
#include "pages/dpi_dialogs.h"
#include "pages/main_window.h"
#include "pages/on_screen_display.h"
#include "ui/attention_dlg.h"

#include <QPainter>

#include <memory>

namespace {

constexpr int kTextNotice = 150;
constexpr int kTextNoMouse = 155;

// A dialog centred over the window, as it opens.
QPoint Centred(const QImage& window, const QImage& dialog) {
    // A 400 pixel wide dialog over a 1000 pixel wide window starts at x 300. One larger than the
    // window gets a negative offset and is cut off at the edges.
    return {(window.width() - dialog.width()) / 2, (window.height() - dialog.height()) / 2};
}

QImage RenderMessage(KorvexApp& app, QPoint& position) {
    const AppState& state = app.State();
    CAttentionDlg notice(state.texts.Text(kTextNotice), state.texts.Text(kTextNoMouse), &app.Window(),
                         state.texts);
    // Called by hand because the dialog is only drawn here; it has to come before Render so that
    // the picture shows the initialised dialog.
    notice.OnInitDialog();
    const QImage picture = notice.Render();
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
    // Subtracting the picture's size puts its lower right corner exactly on the window's.
    position = QPoint(window.width() - picture.width(), window.height() - picture.height());
    return picture;
}

// A dialog's own picture with its edit boxes drawn in.
QImage WithEditBoxes(CDlgBase& dialog) {
    QImage picture = dialog.Render();
    QPainter painter(&picture);
    // The edit boxes are child widgets and are grabbed one by one. Direct children are enough,
    // since grabbing a widget includes its own children, and their geometry is already relative to
    // the dialog.
    for (QWidget* child : dialog.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        painter.drawImage(child->geometry().topLeft(), child->grab().toImage());
    return picture;
}

// The value dialog of the current profile's current DPI level.
QImage RenderDpiValue(KorvexApp& app, QPoint& position, bool xy) {
    AppState& state = app.State();
    const ProfileRecord& profile = CurrentProfileOf(state);
    const int level = profile.CurrentDpiLevel();
    // Held through the common base so that set-up and drawing below are the same for both kinds.
    // The single-value dialog gets the X step only.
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

QImage RenderPalette(KorvexApp& app, QPoint& position) {
    AppState& state = app.State();
    ProfileRecord& profile = CurrentProfileOf(state);
    // The palette takes the live profile, not a copy, so it shows the colours as they are now.
    CColorPaletteDlg palette(profile, PaletteMode::Dpi, profile.CurrentDpiLevel(), 0, state.texts,
                             &app.Window());
    palette.OnInitDialog();
    const QImage picture = palette.Render();
    position = Centred(app.Window().Render(), picture);
    return picture;
}

} // namespace

const std::vector<ScreenshotDialog>& ScreenshotDialogs() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // The two DPI entries share one renderer; their lambdas only fix its xy argument. Only the
    // on-screen display sets an opacity, 128/255 or about half.
    static const std::vector<ScreenshotDialog> dialogs{
        {"message", "the attention notice (no mouse found)", RenderMessage},
        {"osd", "the on-screen display of the DPI level, DPI and report rate", RenderOsd, 128.0 / 255.0},
        {"dpi-value", "the DPI value of the current level",
         [](KorvexApp& app, QPoint& position) { return RenderDpiValue(app, position, false); }},
        {"dpi-xy", "the X and Y DPI values of the current level",
         [](KorvexApp& app, QPoint& position) { return RenderDpiValue(app, position, true); }},
        {"palette", "the colour palette of the current DPI level", RenderPalette},
    };
    return dialogs;
}

QString RenderWithDialog(KorvexApp& app, const QString& name, QImage& picture) {
    for (const ScreenshotDialog& dialog : ScreenshotDialogs()) {
        if (name != QLatin1String(dialog.name))
            continue;
        // The window is rendered only after the name has matched, so an unknown name leaves the
        // caller's picture untouched.
        picture = app.Window().Render();
        QPoint position;
        const QImage over = dialog.render(app, position);
        QPainter painter(&picture);
        // Set on the painter, so it fades only the dialog and not the window already in the
        // picture.
        painter.setOpacity(dialog.opacity);
        painter.drawImage(position, over);
        // An empty string means success; otherwise the result is the message for the user.
        return {};
    }
    return QStringLiteral("'%1' is not a dialog; --dialog help lists them").arg(name);
}

QString ScreenshotDialogList() {
    QString list;
    for (const ScreenshotDialog& dialog : ScreenshotDialogs())
        list += QStringLiteral("  %1  %2\n")
                    .arg(QLatin1String(dialog.name), -10)
                    .arg(QLatin1String(dialog.description));
    return list;
}
