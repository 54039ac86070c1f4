// Keyboard-only use of the window with the simulated mouse: each walk presses keys as a user does
// (Tab until a control has the focus, then the keys that act) and checks what reached the mouse or
// the model.
#include "app/app_state.h"
#include "macros/gui/macro_manager_dlg.h"
#include "pages/button_list_area.h"
#include "pages/dpi_section.h"
#include "pages/lighting_section.h"
#include "pages/main_window.h"
#include "pages/performance_sections.h"
#include "settings/gui/pointer_section.h"
#include "shell/korvex_app.h"
#include "sim/sim_hid_backend.h"
#include "tests/support/case_name.h"
#include "tests/support/program_fixture.h"
#include "tests/support/run_events.h"
#include "ui/accessible_dialog.h"
#include "ui/attention_dlg.h"
#include "ui/check_button.h"
#include "ui/combo_popup_opening.h"
#include "ui/edit_box.h"
#include "ui/ui_globals.h"
#include "ui/ui_metrics.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

constexpr int kMaxTabs = 300;
// How often a step that is not ready is tried again, 10 ms apart.
constexpr int kMaxWaits = 500;

// Where keys go: the open popup, else the modal dialog, else the window.
QWidget* KeyTarget(CKorvexDlg& window) {
    // Asked before the modal dialog, because a popup can be open on top of one and then takes the
    // keys.
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return &window;
}

// A key press and release through the window system's path (the dialog's window first).
void PressKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              const QString& text = {}) {
    // Creates the native window if there is none yet. The program is started with its window
    // hidden, and without this call windowHandle could be null and the keys would skip the
    // window's path.
    widget->winId();
    QObject* receiver = widget;
    if (QWindow* window = widget->windowHandle())
        receiver = window;
    // sendEvent delivers at once. If the handler of a key runs a modal dialog, this function does
    // not return until that dialog has closed, which is why Walk queues its next step beforehand.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(receiver, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(receiver, &release);
}

struct WalkCase {
    const char* name;
    // Steps, space separated: "Tab>ID" presses Tab until control ID of the dialog in front has the
    // focus; "Act>ID" runs its default action as a screen reader does; a key name presses that key;
    // "Type:X" types the letter X; "Popup?" and "Modal?" check that a popup or a modal dialog is open;
    // "NoTab>ID" checks that Tab goes once round without reaching control ID; "TabEdit" presses Tab
    // until an edit box has the keyboard; "Notice?" checks that the dialog in front is a notice;
    // "Pause" lets 150 ms pass before the next step, as between a user's key presses;
    // "Notice:KEY" waits for a notice and presses KEY in it through the window system (which drops
    // keys for a window a modal dialog blocks); "Pointer>ID" moves the pointer through the window
    // system onto control ID of the main window; "Click" clicks there without moving the pointer;
    // "NoNotice?" checks that no notice is shown; "Sensor:HH" makes the mouse report sensor code HH
    // (hexadecimal); "LiftOff?" waits for the lift-off header and checks that it is shown.
    const char* keys;
    // Polled after the walk until it holds or the wait ends, because packets reach the simulated
    // mouse later than the keys reach the window. "now" is the mouse at that moment and "before"
    // is the copy SetUp made; rows about the model look at the AppState.
    std::function<bool(const SimMouseState& now, const SimMouseState& before, AppState&)> expected;
};

// The pointer acceleration option when the walk began.
int g_accelerationBefore = 0;
// The simulated mouse of the walk, for what its state does not show (its flash).
SimHidBackend* g_walkSim = nullptr;

const std::map<QString, int> kKeyNames = {
    {QStringLiteral("Space"), Qt::Key_Space},      {QStringLiteral("Enter"), Qt::Key_Return},
    {QStringLiteral("Escape"), Qt::Key_Escape},    {QStringLiteral("Left"), Qt::Key_Left},
    {QStringLiteral("Right"), Qt::Key_Right},      {QStringLiteral("Up"), Qt::Key_Up},
    {QStringLiteral("Down"), Qt::Key_Down},        {QStringLiteral("Tab"), Qt::Key_Tab},
    {QStringLiteral("ShiftTab"), Qt::Key_Backtab}, {QStringLiteral("Home"), Qt::Key_Home},
    {QStringLiteral("End"), Qt::Key_End},          {QStringLiteral("Backspace"), Qt::Key_Backspace},
    {QStringLiteral("Menu"), Qt::Key_Menu},
};

// Returns null when no item of that name holds a macro. The search does not stop at a match, so of
// several the last one visited is returned. The pointer still belongs to the library item and must
// not outlive it.
const MacroRecord* MacroNamed(const AppState& state, const QString& name) {
    const MacroRecord* found = nullptr;
    state.macros.ForEach([&](const MacroLocation&, const MacroLibraryItem& item) {
        if (item.name == name && item.macro)
            found = item.macro.get();
    });
    return found;
}

using Sim = SimMouseState;

bool FolderNamed(const AppState& state, const QString& name) {
    bool found = false;
    state.macros.ForEach([&](const MacroLocation&, const MacroLibraryItem& item) {
        found = found || (item.isFolder && item.name == name);
    });
    return found;
}

// Level 2 (the current level of a new profile) holds step 15 of the simulated sensor (1600 DPI); the
// sensor's 240 steps are sent as their index.
std::function<bool(const SimMouseState&, const SimMouseState&, AppState&)> LevelTwoStep(int step) {
    return [step](const SimMouseState& now, const SimMouseState&, AppState&) { return now.dpiX[1] == step; };
}

// The function code of button 4 in the current profile.
FunctionCode Button4(AppState& a) {
    const ButtonAssignment* button = CurrentProfileOf(a).Button(3);
    return button ? button->functionCode : FunctionCode{0xFF, 0xFF, 0xFF};
}

// The notice on screen, if any.
CAttentionDlg* ShownNotice() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* notice = dynamic_cast<CAttentionDlg*>(widget); notice && notice->isVisible())
            return notice;
    }
    return nullptr;
}

const WalkCase kWalkCases[] = {
    {"dpi level made current", "Tab>3001 Tab>3292 Space",
     [](const Sim& now, const Sim&, AppState&) { return now.dpiLevel == 2; }},
    {"dpi level moved by arrows", "Tab>3001 Tab>3290 Space Right Right Right",
     [](const Sim& now, const Sim&, AppState&) { return now.dpiLevel == 3; }},
    {"dpi value dialog: Right on the slider is one step up",
     "Tab>3001 Tab>3301 Enter Modal? Tab>2021 Right Tab>2010 Space", LevelTwoStep(16)},
    {"dpi value dialog: Up on the slider is one step up",
     "Tab>3001 Tab>3301 Enter Modal? Tab>2021 Up Tab>2010 Space", LevelTwoStep(16)},
    {"dpi value dialog: Left on the slider is one step down",
     "Tab>3001 Tab>3301 Enter Modal? Tab>2021 Left Tab>2010 Space", LevelTwoStep(14)},
    {"dpi value dialog: Down on the slider is one step down",
     "Tab>3001 Tab>3301 Enter Modal? Tab>2021 Down Tab>2010 Space", LevelTwoStep(14)},
    {"dpi value dialog: Home on the slider is the first step",
     "Tab>3001 Tab>3301 Enter Modal? Tab>2021 Home Tab>2010 Space", LevelTwoStep(0)},
    {"dpi value dialog: End on the slider is the last step",
     "Tab>3001 Tab>3301 Enter Modal? Tab>2021 End Tab>2010 Space", LevelTwoStep(239)},
    {"dpi value dialog: Tab comes back to the edit box",
     "Tab>3001 Tab>3301 Enter Modal? Tab>2010 TabEdit End Backspace Backspace Backspace Backspace Type:3 "
     "Type:2 Type:0 "
     "Type:0 Enter Tab>2010 Space",
     LevelTwoStep(31)},
    {"dpi bars of levels 7 and 8 take no focus and open no dialog", "Tab>3001 NoTab>3306|3307",
     [](const Sim& now, const Sim& before, AppState&) {
         return QApplication::activeModalWidget() == nullptr && now.dpiX == before.dpiX;
     }},
    {"dpi level switched off", "Tab>3001 Tab>3265 Space",
     [](const Sim& now, const Sim& before, AppState&) {
         // 0x20 is bit 5 of the mask. It must have been set before and be clear now, so a level
         // that was off from the start does not pass.
         return (before.dpiEnabledMask & 0x20) && !(now.dpiEnabledMask & 0x20);
     }},
    {"lighting effect menu", "Tab>3002 Space Tab>3120 Space Popup? Down Down Enter",
     [](const Sim& now, const Sim& before, AppState&) { return now.lighting != before.lighting; }},
    {"polling rate dial", "Tab>3004 Space Tab>3041|3042|3043|3044|3045 Left",
     [](const Sim& now, const Sim& before, AppState&) { return now.rateCode != before.rateCode; }},
    // 0x3311, the simulated mouse's sensor, has no lift-off setting; 0x3335 has.
    {"lift-off radio", "Sensor:35 LiftOff? Tab>3011 Space Tab>3510 Space Right",
     [](const Sim&, const Sim&, AppState& a) {
         // The profile's option and the bit in the global radio word both have to show the choice.
         return CurrentProfileOf(a).OptionInt(kOptLiftDetectionHeight) == 2 && (g_radioWord & 0x200000);
     }},
    {"debounce slider", "Tab>3012 Space Tab>3530 Right Right",
     [](const Sim& now, const Sim& before, AppState&) { return now.debounce != before.debounce; }},
    {"pointer acceleration", "Tab>3003 Space Tab>2030 Space",
     [](const Sim&, const Sim&, AppState& a) {
         // This value is in the profile and not in the mouse state, so "before" cannot supply it;
         // SetUp stores it in the global.
         return CurrentProfileOf(a).OptionInt(kOptAccelerationEnable) != g_accelerationBefore;
     }},
    {"sensor option", "Tab>3014 Space Tab>3540 Space",
     [](const Sim& now, const Sim& before, AppState&) { return now.sensorOptions != before.sensorOptions; }},
    {"power saving dial", "Tab>3500 Right Right",
     [](const Sim& now, const Sim& before, AppState&) { return now.power[0] != before.power[0]; }},
    {"power saving option", "Tab>3501|3504 Space",
     [](const Sim& now, const Sim& before, AppState&) { return now.power != before.power; }},
    {"button menu", "Tab>2014 Space Down Down Down Enter",
     [](const Sim& now, const Sim& before, AppState&) { return now.buttons[1] != before.buttons[1]; }},
    {"function menu: the second Down moves on after a pause", "Tab>2016 Space Down Pause Down Pause Enter",
     [](const Sim&, const Sim&, AppState& a) {
         return Button4(a) == FunctionCode{0x10, 0x02, 0x00};
     }},
    {"function menu: Right on an entry without submenu does nothing",
     "Tab>2016 Space Popup? Down Pause Down Pause Right Pause Popup? Escape",
     [](const Sim& now, const Sim& before, AppState& a) {
         return now.buttons == before.buttons && Button4(a) == FunctionCode{0x10, 0x10, 0x00};
     }},
    {"function menu: Right enters the submenu, Enter chooses in it",
     "Tab>2016 Space Down Down Down Down Down Down Pause Right Pause Down Enter",
     [](const Sim&, const Sim&, AppState& a) {
         return Button4(a) == FunctionCode{0x40, 0x03, 0x00};
     }},
    {"function menu: Down passes a submenu entry and stays in the menu",
     "Tab>2016 Space Down Down Down Down Down Down Pause Down Down Enter",
     [](const Sim&, const Sim&, AppState& a) {
         return Button4(a) == FunctionCode{0x30, 0x32, 0x03};
     }},
    {"function menu: Left leaves the submenu for the menu",
     "Tab>2016 Space Down Down Down Down Down Down Right Left Down Down Enter",
     [](const Sim&, const Sim&, AppState& a) {
         return Button4(a) == FunctionCode{0x30, 0x32, 0x03};
     }},
    {"button menu closed by Escape", "Tab>2014 Space Popup? Escape",
     [](const Sim& now, const Sim& before, AppState&) {
         // Compares the buttons as a whole, so a change to one other than the button under test is
         // noticed too.
         return QApplication::activePopupWidget() == nullptr && now.buttons == before.buttons;
     }},
    {"pairing dialog opened and closed", "Tab>3013 Space Tab>2054 Space Modal? Escape",
     [](const Sim&, const Sim&, AppState&) { return QApplication::activeModalWidget() == nullptr; }},
    {"a notice over the pairing dialog answered by Enter",
     "Tab>3013 Space Tab>2054 Space Modal? Space Notice:Enter NoNotice? Escape",
     [](const Sim&, const Sim&, AppState&) { return ShownNotice() == nullptr; }},
    {"factory reset question cancelled by Escape", "Tab>2045 Space Modal? Escape",
     [](const Sim& now, const Sim& before, AppState&) { return now.factoryResets == before.factoryResets; }},
    {"factory reset question taken by Enter", "Tab>2045 Space Modal? Enter",
     [](const Sim& now, const Sim& before, AppState&) {
         return now.factoryResets == before.factoryResets + 1;
     }},
    {"a click at the unmoved pointer after a dialog closed by a key",
     "Tab>3013 Space Tab>2054 Space Modal? Pointer>2014 Escape Click Popup? Escape",
     [](const Sim& now, const Sim& before, AppState&) { return now.buttons == before.buttons; }},
    {"a click at the unmoved pointer after a popup closed by Escape",
     "Tab>2014 Space Popup? Pointer>2016 Escape Click Popup? Escape",
     [](const Sim& now, const Sim& before, AppState&) { return now.buttons == before.buttons; }},
    {"firmware update asks first; closing the question changes nothing",
     "Tab>3015 Space Tab>2055 Space Notice? Pause Tab>2004 Space",
     [](const Sim& now, const Sim& before, AppState&) {
         const SimFlash flash = g_walkSim->Flash();
         return QApplication::activeModalWidget() == nullptr && now.factoryResets == before.factoryResets &&
                now.buttons == before.buttons && flash.Writes() == 0 && flash.SectorErases() == 0;
     }},
    {"macro library menu by the menu key, its new folder",
     "Tab>2062 Space Tab>2015 Menu Popup? Down Down Enter Modal? Type:F Enter Tab>2004 Space",
     [](const Sim&, const Sim&, AppState& a) { return FolderNamed(a, QStringLiteral("F")); }},
    {"macro manager records until its record button is pressed",
     "Tab>2062 Space Tab>2012 Space Type:A Enter Tab>2018 Space Type:B Act>2018 Tab>2004 Space",
     [](const Sim&, const Sim&, AppState& a) {
         // "A" is the name typed earlier in the walk. "Type:B" sends a press and a release, hence
         // at least two valid entries.
         const MacroRecord* macro = MacroNamed(a, QStringLiteral("A"));
         return macro && macro->ValidCount() >= 2;
     }},
};

class KeyboardWalkTest : public ::testing::TestWithParam<WalkCase>, protected ProgramFixture {
protected:
    void SetUp() override {
        InstallAccessibleFactory();
        options.allSections = true;
        ASSERT_TRUE(StartLinked({ConnectionKind::Wired}));
        // The first pass after the link has reached the mouse: what follows is the walk's.
        ASSERT_TRUE(RunEventsUntil([&] { return app->Simulator()->State().dpiEnabledMask != 0; }));
        before = app->Simulator()->State();
        g_accelerationBefore = CurrentProfileOf(app->State()).OptionInt(kOptAccelerationEnable);
        g_walkSim = app->Simulator();
    }
    void TearDown() override {
        // A walk that left a dialog open fails above; its dialog goes, so the test ends.
        for (int i = 0; i < 10 && QApplication::activeModalWidget(); ++i) {
            QApplication::activeModalWidget()->close();
            RunEventsUntil([] { return false; }, 50);
        }
        if (app)
            app->Shutdown();
        app.reset();
    }

    // The dialog whose controls a step may look up by id. When the widget that gets the keys is
    // not a CDlgBase, the main window is used.
    CDlgBase* Front() {
        auto* dialog = dynamic_cast<CDlgBase*>(KeyTarget(app->Window()));
        return dialog ? dialog : &app->Window();
    }

    // One step; false (with a note) when it cannot be done.
    bool Step(const QString& step) {
        if (step.startsWith(QLatin1String("Tab>"))) {
            // One of several ids: the control the window shows (the polling dial of the mouse's rate).
            const QStringList ids = step.mid(4).split(QLatin1Char('|'));
            CDlgBase* dialog = Front();
            for (int i = 0; i < kMaxTabs; ++i) {
                if (dialog->FocusControl() && ids.contains(QString::number(dialog->FocusControl()->ID())))
                    return true;
                PressKey(dialog, Qt::Key_Tab);
            }
            failure = "Tab never reached control " + step.toStdString();
            return false;
        }
        if (step.startsWith(QLatin1String("Act>"))) {
            CDlgBase* dialog = Front();
            CControlBase* control = dialog->FindControl(step.mid(4).toUInt());
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(dialog);
            const QRect wanted =
                control ? QRect(dialog->mapToGlobal(QPoint(control->GetRect().left, control->GetRect().top)),
                                control->GetRect().ToQRect().size())
                        : QRect();
            for (int i = 0; control && iface && i < iface->childCount(); ++i) {
                QAccessibleInterface* child = iface->child(i);
                if (child && !child->object() && child->rect() == wanted && child->actionInterface()) {
                    const QStringList names = child->actionInterface()->actionNames();
                    child->actionInterface()->doAction(names.first());
                    return true;
                }
            }
            failure = "no accessible action for " + step.toStdString();
            return false;
        }
        if (step.startsWith(QLatin1String("Notice:"))) {
            const auto key = kKeyNames.find(step.mid(7));
            if (key == kKeyNames.end() || !ShownNotice()) {
                failure = "no notice for " + step.toStdString();
                return false;
            }
            QTest::keyClick(ShownNotice()->windowHandle(), Qt::Key(key->second));
            return true;
        }
        if (step.startsWith(QLatin1String("Pointer>"))) {
            CDlgBase& window = app->Window();
            const CControlBase* control = window.FindControl(step.mid(8).toUInt());
            if (!control) {
                failure = "no control for " + step.toStdString();
                return false;
            }
            const CRect rect = control->GetRect();
            pointer = QPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
            QTest::mouseMove(window.windowHandle(), pointer);
            return true;
        }
        if (step == QLatin1String("Click")) {
            QTest::mouseClick(app->Window().windowHandle(), Qt::LeftButton, {}, pointer);
            return true;
        }
        if (step == QLatin1String("NoNotice?")) {
            if (!ShownNotice())
                return true;
            failure = "a notice is still shown";
            return false;
        }
        if (step == QLatin1String("Pause"))
            return true;
        if (step.startsWith(QLatin1String("Sensor:"))) {
            app->Simulator()->SetSensorCode(uint8_t(step.mid(7).toUInt(nullptr, 16)));
            return true;
        }
        if (step == QLatin1String("LiftOff?")) {
            if (app->Window().HeaderRect(SectionId::LiftOff))
                return true;
            failure = "no lift-off header";
            return false;
        }
        if (step == QLatin1String("Popup?")) {
            if (QApplication::activePopupWidget())
                return true;
            failure = "no popup is open";
            return false;
        }
        if (step.startsWith(QLatin1String("NoTab>"))) {
            // Once round the whole reading order without meeting the control.
            const QStringList ids = step.mid(6).split(QLatin1Char('|'));
            CDlgBase* dialog = Front();
            const size_t stops = dialog->FocusOrder().size() + 1;
            for (size_t i = 0; i < stops; ++i) {
                PressKey(dialog, Qt::Key_Tab);
                if (dialog->FocusControl() && ids.contains(QString::number(dialog->FocusControl()->ID()))) {
                    failure = "Tab reached control " + step.toStdString();
                    return false;
                }
            }
            return true;
        }
        if (step == QLatin1String("TabEdit")) {
            CDlgBase* dialog = Front();
            for (int i = 0; i < kMaxTabs; ++i) {
                if (dynamic_cast<CEditBox*>(dialog->focusWidget()))
                    return true;
                PressKey(dialog, Qt::Key_Tab);
            }
            failure = "Tab never reached an edit box";
            return false;
        }
        if (step == QLatin1String("Notice?")) {
            if (dynamic_cast<CAttentionDlg*>(QApplication::activeModalWidget()))
                return true;
            failure = "no notice is in front";
            return false;
        }
        if (step == QLatin1String("Modal?")) {
            if (QApplication::activeModalWidget())
                return true;
            failure = "no modal dialog is open";
            return false;
        }
        if (step.startsWith(QLatin1String("Type:"))) {
            const QChar letter = step.at(5);
            const int key =
                letter.isDigit() ? Qt::Key_0 + letter.digitValue() : Qt::Key_A + (letter.unicode() - 'A');
            PressKey(KeyTarget(app->Window()), key, Qt::NoModifier, QString(letter));
            return true;
        }
        const auto key = kKeyNames.find(step);
        if (key == kKeyNames.end()) {
            failure = "unknown step " + step.toStdString();
            return false;
        }
        PressKey(KeyTarget(app->Window()), key->second);
        return true;
    }

    // Whether a step can run yet: a notice comes when the mouse has answered.
    bool Ready(const QString& step) const {
        if (step == QLatin1String("LiftOff?"))
            return app->Window().HeaderRect(SectionId::LiftOff).has_value();
        return !step.startsWith(QLatin1String("Notice:")) || ShownNotice() != nullptr;
    }

    // Runs the steps from the event loop: each next step is queued before the current one runs, so a
    // step that opens a modal dialog is followed inside that dialog's own loop. A step that is not
    // ready yet is tried again a little later, and nothing after it runs before it.
    void Walk(const QStringList& steps) {
        auto index = std::make_shared<int>(0);
        auto waits = std::make_shared<int>(0);
        auto next = std::make_shared<std::function<void()>>();
        std::weak_ptr<std::function<void()>> weakNext = next;
        *next = [this, steps, index, waits, weakNext] {
            if (*index >= steps.size() || !failure.empty()) {
                // A walk that left a dialog open failed; a failed walk closes what it left open, so
                // the test ends instead of waiting.
                if (failure.empty() && QApplication::activeModalWidget())
                    failure = "a modal dialog is left open";
                // A failed walk closes what it left open, so the test ends instead of waiting.
                if (!failure.empty()) {
                    if (QWidget* modal = QApplication::activeModalWidget()) {
                        modal->close();
                        QTimer::singleShot(0, [weakNext] {
                            if (auto again = weakNext.lock())
                                (*again)();
                        });
                        return;
                    }
                }
                walked = true;
                return;
            }
            if (!Ready(steps.at(*index)) && ++*waits < kMaxWaits) {
                QTimer::singleShot(10, [weakNext] {
                    if (auto again = weakNext.lock())
                        (*again)();
                });
                return;
            }
            *waits = 0;
            const QString step = steps.at((*index)++);
            QTimer::singleShot(step == QLatin1String("Pause") ? 150 : 0, [weakNext] {
                if (auto again = weakNext.lock())
                    (*again)();
            });
            Step(step);
        };
        QTimer::singleShot(0, [next] { (*next)(); });
        RunEventsUntil([this] { return walked; }, 20000);
    }

    SimMouseState before;
    bool walked = false;
    std::string failure;
    // Where "Pointer>" left the pointer, in the main window.
    QPoint pointer;
};

TEST_P(KeyboardWalkTest, KeysReachTheMouseOrTheModel) {
    const WalkCase& c = GetParam();
    Walk(QString::fromLatin1(c.keys).split(QLatin1Char(' ')));
    ASSERT_TRUE(walked);
    ASSERT_TRUE(failure.empty()) << failure;
    SimHidBackend& sim = *app->Simulator();
    // Read before the wait, so that a failure message names the control that had the focus when
    // the walk ended.
    const CControlBase* focus = app->Window().FocusControl();
    EXPECT_TRUE(RunEventsUntil([&] { return c.expected(sim.State(), before, app->State()); }))
        << "focus on " << (focus ? focus->ID() : 0u) << ", radio word " << std::hex << g_radioWord;
    EXPECT_EQ(sim.RejectedPackets(), 0);
    // Nothing modal is left open.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

using MainWindowReadingOrder = KeyboardWalkTest;

// Uses the fixture for its started program only. A TEST_F has no parameter, so GetParam must not
// be called here.
TEST_F(MainWindowReadingOrder, LeftColumnThenEachHeaderFollowedByItsOpenSection) {
    const std::vector<CControlBase*> order = app->Window().FocusOrder();
    // Gives a control's place in the focus order, or -1 when it is not in it.
    const auto at = [&order](unsigned id) {
        for (size_t i = 0; i < order.size(); ++i) {
            if (order[i]->ID() == id)
                return int(i);
        }
        return -1;
    };
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front()->ID(), ButtonListArea::kFirstComboId) << "the first button row";
    // The ids of the button rows are consecutive, so + 5 is the sixth row.
    EXPECT_LT(at(ButtonListArea::kFirstComboId + 5), at(ButtonListArea::kMacroManagerId));
    EXPECT_LT(at(ButtonListArea::kMacroManagerId), at(3500)) << "the power dial below";
    EXPECT_LT(at(3500), at(unsigned(SectionId::Dpi))) << "the left column before the right";
    // The open DPI section lies between its header and the next one; a closed section is left out.
    ASSERT_TRUE(app->Window().Sections().IsOpen(SectionId::Dpi));
    EXPECT_LT(at(unsigned(SectionId::Dpi)), at(DpiSection::kLabelId));
    EXPECT_LT(at(DpiSection::kLabelId), at(DpiSection::kOnOffId));
    EXPECT_LT(at(DpiSection::kOnOffId + 5), at(unsigned(SectionId::Lighting)));
    // The lighting section is closed at the start, so its slider must be missing from the order
    // while its header is present.
    EXPECT_EQ(at(LightingSection::kBrightnessSliderId), -1);
    EXPECT_LT(at(unsigned(SectionId::Lighting)), at(unsigned(SectionId::PollingRate)));
}

// The names are made from the rows, and GoogleTest needs them to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(EveryPart, KeyboardWalkTest, ::testing::ValuesIn(kWalkCases), CaseName{});

} // namespace
