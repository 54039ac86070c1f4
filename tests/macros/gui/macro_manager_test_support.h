#pragma once

#include "macros/gui/macro_manager_dlg.h"
#include "settings/text_table.h"
#include "tests/doubles/scripted_macro_prompts.h"
#include "ui/ui_globals.h"
#include "ui/ui_metrics.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// A key press or release of the physical key as the dialog's window receives it, at time ms.
inline void SendKey(QWidget& window, Qt::Key key, const QString& text, bool release, ulong ms,
                    bool autoRepeat = false) {
    QKeyEvent event(release ? QEvent::KeyRelease : QEvent::KeyPress, key, Qt::NoModifier, text, autoRepeat);
    event.setTimestamp(ms);
    QCoreApplication::sendEvent(&window, &event);
}

inline MacroRecord* AddSampleMacro(MacroLibrary& library, const QString& name, MacroLocation parent = {}) {
    MacroLocation at;
    if (library.AddMacro(parent, name, &at) != LibraryResult::Added)
        return nullptr;
    return library.Locate(at)->macro.get();
}

// A macro holding n key presses (n device actions).
inline void FillDeviceActions(MacroRecord& macro, int n) {
    for (int i = 0; i < n; ++i)
        macro.Insert(macro.ValidCount(), MacroAction::Key(uint8_t(0x41 + i % 26), false));
    macro.deviceActionCount = uint8_t(n);
}
