/*
 * Puts the button menu and dialogs into a chosen state against the live window and returns each
 * picture with its top-left corner over the window's picture. The dialogs are local objects:
 * OnInitDialog runs first, the state is set next, and Placed draws the child widgets in and
 * centres the result. The function menu is opened and closed by messages to the window instead,
 * and its submenu is joined to it in one image. The macro dialog works on the library of the app
 * state, so samples added there stay after the picture.
 */
#include "shell/screenshots/button_screenshots.h"

#include "app/app_state.h"
#include "macros/gui/function_menus.h"
#include "macros/gui/key_dialogs.h"
#include "macros/gui/macro_select_dlg.h"
#include "macros/gui/show_lists.h"
#include "pages/main_window.h"
#include "shell/korvex_app.h"
#include "ui/check_button.h"
#include "ui/combo_popup_opening.h"

#include <QCoreApplication>
#include <QPainter>

namespace {

constexpr unsigned kButton2Combo = 2014;
constexpr int kMultimediaEntry = 11;
constexpr int kSubmenuSlot = 2;

// Halves are cut to whole pixels: a 1000x700 window and a 400x301 dialog give (300, 199).
QPoint Centred(const QImage& window, const QImage& dialog) {
    return {(window.width() - dialog.width()) / 2, (window.height() - dialog.height()) / 2};
}

// A dialog's own picture with its edit boxes drawn in.
QImage WithChildWidgets(CDlgBase& dialog) {
    QImage picture = dialog.Render();
    QPainter painter(&picture);
    // Direct children only, because grab() already draws a child together with its own children.
    for (QWidget* child : dialog.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        painter.drawImage(child->geometry().topLeft(), child->grab().toImage());
    return picture;
}

QImage Placed(KorvexApp& app, CDlgBase& dialog, QPoint& position) {
    const QImage picture = WithChildWidgets(dialog);
    position = Centred(app.Window().Render(), picture);
    return picture;
}

void AddSampleMacros(MacroLibrary& library) {
    // Only an empty library is filled, so existing macros are not mixed with samples and a second
    // call adds nothing.
    if (library.Count() > 0)
        return;
    MacroLocation games;
    library.AddFolder(MacroLocation::None(), QStringLiteral("Games"), &games);
    if (MacroLibraryItem* folder = library.Locate(games))
        folder->isOpen = 1;
    library.AddMacro(games, QStringLiteral("Reload"));
    MacroLocation combo;
    library.AddMacro(games, QStringLiteral("Combo"), &combo);
    if (MacroLibraryItem* item = library.Locate(combo); item && item->macro) {
        item->macro->loopType = kLoopType4;
        item->macro->Insert(0, MacroAction::Key(0x51, false));
        item->macro->Insert(1, MacroAction::Key(0x51, true));
    }
    library.AddFolder(MacroLocation::None(), QStringLiteral("Office"));
    library.AddMacro(MacroLocation::None(), QStringLiteral("Greeting"));
}

} // namespace

QImage RenderFunctionMenu(KorvexApp& app, QPoint& position) {
    CKorvexDlg& window = app.Window();
    window.SendMessage(ButtonMessages::kCombo, kButton2Combo, CtrlEvent_Clicked);
    auto* menu = dynamic_cast<ButtonMenu*>(window.Popup(kComboPopupSlot));
    if (!menu)
        return {};
    // The entry number counts from 1 and the vector from 0, so entry 11 is element 10; at() throws
    // if the menu is shorter.
    const CRect entry = menu->Items().at(size_t(kMultimediaEntry - 1)).rect;
    // Pointing at the middle of the row opens the submenu, so this has to come before the
    // submenu's slot is read.
    menu->HandleMouseMove(QPoint((entry.left + entry.right) / 2, (entry.top + entry.bottom) / 2));
    menu->Render();
    QImage picture = menu->Rendered();
    const CRect combo = window.FindControl(kButton2Combo)->GetRect();
    position = QPoint(combo.left, combo.bottom);
    if (auto* submenu = window.Popup(kSubmenuSlot)) {
        const QImage part = submenu->Rendered();
        const qreal ratio = picture.devicePixelRatio();
        // Rows are in logical units and image sizes in device pixels: a row at 100 with ratio 1.5
        // starts at pixel 150. The painter below works in logical units again, so there the width
        // is divided and the row's top is used as it is.
        const int top = int(entry.top * ratio);
        QImage both(picture.width() + part.width(), std::max(picture.height(), top + part.height()),
                    QImage::Format_ARGB32_Premultiplied);
        both.fill(Qt::transparent);
        both.setDevicePixelRatio(ratio);
        QPainter painter(&both);
        painter.drawImage(QPointF(0, 0), picture);
        painter.drawImage(QPointF(picture.width() / ratio, entry.top), part);
        painter.end();
        picture = both;
    }
    window.SendMessage(ButtonMessages::kMenuLost, kButton2Combo, 0);
    return picture;
}

QImage RenderKeyboardDialog(KorvexApp& app, QPoint& position) {
    CShortcutDlg dialog(&app.Window(), app.State().texts);
    dialog.OnInitDialog();
    dialog.FindControlAs<CCheckButton>(CShortcutDlg::kCtrlBox)->SetChecked(true);
    dialog.KeyCaptured(0x43);
    return Placed(app, dialog, position);
}

QImage RenderFireDialog(KorvexApp& app, QPoint& position) {
    CFireKeyDlg dialog(&app.Window(), app.State().texts);
    dialog.OnInitDialog();
    return Placed(app, dialog, position);
}

QImage RenderLaunchDialog(KorvexApp& app, QPoint& position) {
    CQuickLaunchDlg dialog(&app.Window(), app.State().texts);
    dialog.OnInitDialog();
    // The chooser answers at once with the program's own path, so Browse needs no file dialog and
    // no user.
    dialog.SetFileChooser([](QWidget*) { return QCoreApplication::applicationFilePath(); });
    dialog.Browse();
    return Placed(app, dialog, position);
}

QImage RenderMacroSelectDialog(KorvexApp& app, QPoint& position) {
    AppState& state = app.State();
    AddSampleMacros(state.macros);
    CMacroSelectDlg dialog(&app.Window(), state.macros, state.texts);
    dialog.OnInitDialog();
    const auto& rows = dialog.Tree()->Rows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].text == QLatin1String("Combo"))
            dialog.SelectRow(int(i));
    return Placed(app, dialog, position);
}
