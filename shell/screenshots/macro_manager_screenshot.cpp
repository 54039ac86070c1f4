/*
 * Draws the macro manager with one macro selected and centres it over the window. An empty library
 * is first filled with samples, and otherwise the first macro found is shown. The dialog is never
 * opened: it is initialised, given its selections, rendered, and then its child widgets are
 * painted on top.
 */
#include "shell/screenshots/macro_manager_screenshot.h"

#include "app/app_state.h"
#include "macros/gui/macro_manager_dlg.h"
#include "macros/macro_library_file.h"
#include "pages/main_window.h"
#include "shell/korvex_app.h"

#include <QPainter>

namespace {

// A folder of game macros (open) holding two macros, a closed folder and a top-level macro; returns
// where the macro to show stands.
MacroLocation BuildSampleLibrary(MacroLibrary& library) {
    MacroLocation games, office, burst;
    library.AddFolder(MacroLocation::None(), QStringLiteral("Games"), &games);
    library.AddFolder(MacroLocation::None(), QStringLiteral("Office"), &office);
    library.AddMacro(games, QStringLiteral("Reload"));
    library.AddMacro(games, QStringLiteral("Burst fire"), &burst);
    library.AddMacro(office, QStringLiteral("Paste twice"));
    library.AddMacro(MacroLocation::None(), QStringLiteral("Greeting"));
    library.Locate(games)->isOpen = 1;
    MacroRecord& macro = *library.Locate(burst)->macro;
    const MacroAction actions[] = {
        MacroAction::Key(0xA0, false),
        MacroAction::Delay(20),
        MacroAction::Key(0xE0, false),
        MacroAction::Delay(45),
        MacroAction::Key(0xE0, true),
        MacroAction::Delay(30),
        MacroAction::Key(0xE5, false, 0xFB),
        MacroAction::Key(0x52, false),
        MacroAction::Delay(60),
        MacroAction::Key(0x52, true),
        MacroAction::Key(0xA0, true),
    };
    // Inserting at the current valid count puts each action behind those already there, so the
    // macro keeps the order of the list.
    for (const MacroAction& action : actions)
        macro.Insert(macro.ValidCount(), action);
    // The list has eleven entries, four of them delays, which leaves seven key actions. The number
    // is a literal and does not follow the list.
    macro.deviceActionCount = 7;
    macro.loopCount = 3;
    return burst;
}

} // namespace

QImage RenderMacroManagerScreenshot(KorvexApp& app, QPoint& position) {
    AppState& state = app.State();
    MacroLocation shown;
    if (state.macros.Count() == 0) {
        shown = BuildSampleLibrary(state.macros);
        // The render shows the library in memory; its file only helps a later dialog read it back.
        static_cast<void>(
            SaveMacroLibrary(MacroLibraryPath(state.folder), state.macros, MacroLocation::None()));
    } else {
        // The walk goes on after a match; the IsValid test is what keeps the first macro. When no
        // item holds a macro, the location stays as it was constructed.
        state.macros.ForEach([&](const MacroLocation& location, const MacroLibraryItem& item) {
            if (!shown.IsValid() && item.macro)
                shown = location;
        });
    }
    CMacroManagerDlg manager(state.macros, CurrentProfileOf(state), state.texts,
                             MacroLibraryPath(state.folder), &app.Window());
    manager.OnInitDialog();
    manager.SelectLocation(shown);
    manager.SelectAction(2);
    QImage picture = manager.Render();
    QPainter painter(&picture);
    // Direct children are enough, because grabbing a widget draws its own children too.
    for (QWidget* child : manager.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        painter.drawImage(child->geometry().topLeft(), child->grab().toImage());
    painter.end();
    const QImage window = app.Window().Render();
    position = QPoint((window.width() - picture.width()) / 2, (window.height() - picture.height()) / 2);
    return picture;
}
