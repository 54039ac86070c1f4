#pragma once

#include "macros/gui/macro_manager_dlg.h"
#include "macros/gui/macro_manager_prompts.h"
#include "settings/text_table.h"
#include "ui/ui_globals.h"
#include "ui/ui_metrics.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <deque>
#include <memory>
#include <vector>

// Prompts answered from a script; every message shown is recorded.
struct ScriptedMacroPrompts final : MacroManagerPrompts {
    void Tell(int textNumber) override { told.push_back(textNumber); }
    bool Confirm(int textNumber) override {
        told.push_back(textNumber);
        return confirm;
    }
    std::optional<QString> AskName(int, const QString& initial, bool) override {
        askedWith.push_back(initial);
        if (names.empty())
            return std::nullopt;
        const QString name = names.front();
        names.pop_front();
        return name;
    }
    bool EditDelay(MacroAction& action) override {
        if (!delayText)
            return false;
        action = DelayFromText(*delayText);
        return true;
    }
    bool EditAmount(int kind, MacroAction& action) override {
        if (!amountText)
            return false;
        action = MoveFromText(kind, *amountText);
        return true;
    }
    std::optional<uint8_t> AskKey(uint8_t) override { return key; }
    QString AskOpenPath(bool) override { return openPath; }
    QString AskSavePath(bool, const QString& defaultName) override {
        suggested = defaultName;
        return savePath;
    }

    std::vector<int> told;
    bool confirm = true;
    // The names typed, in order; cancelled once they run out.
    std::deque<QString> names;
    std::vector<QString> askedWith;
    std::optional<QString> delayText;
    std::optional<QString> amountText;
    std::optional<uint8_t> key;
    QString openPath;
    QString savePath;
    QString suggested;
};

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
