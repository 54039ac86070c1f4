// The dialog's pre-translation of keys and mouse buttons, the edit box and its focus rules.
#include "test_dialog.h"
#include "ui/edit_box.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// A control that counts left presses routed to it.
class PressProbe : public CControlBase {
public:
    PressProbe(CDlgBase* parent, unsigned id, const CRect& rect)
        : CControlBase(parent, id, rect, {}, true, true, false) {}
    void Draw(QPainter&, const CRect&) override {}
    // The comma counts the press and then returns 1, which reports it as handled.
    int OnLButtonDown(unsigned, int, int) override { return ++presses, 1; }
    int presses = 0;
};

// A dialog that is really on screen, with a probe control and an edit box. Input is sent to the
// native window, so it passes through the pre-translation and the hooks before it reaches a
// widget, unlike calls made straight to the dialog's handlers.
struct ShownDialog : ::testing::Test {
    PressProbe* probe = nullptr;
    CEditBox* edit = nullptr;
    // Declared after probe and edit, so their null initialisers have already run when the callback
    // stores the pointers.
    TestDialog dialog{[this](TestDialog& d) {
        probe = d.Create<PressProbe>(0, 100, CRect{10, 10, 110, 60});
        // The edit box is a real widget with the dialog as its parent, which also deletes it.
        edit = new CEditBox(&d, 2017, CRect{10, 100, 210, 124});
    }};
    std::vector<KeyMessage> keys;
    std::vector<MouseMessage> mice;

    void SetUp() override {
        // The order matters: the controls have to exist before a test uses their pointers, and the
        // window must be shown and active before a widget in it can take the keyboard focus.
        // Processing the events lets both take effect.
        dialog.OnInitDialog();
        dialog.Record({2010});
        dialog.show();
        dialog.activateWindow();
        QApplication::processEvents();
    }
    // Valid only after show(), since a widget has no window handle before its native window is
    // created.
    QWindow* Window() { return dialog.windowHandle(); }

    // Events as the platform delivers them: to the dialog's window.
    void SendKey(int key, const QString& text = {}) {
        // A keystroke is a press and a release, so a key hook is called twice for each one sent
        // here.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(Window(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(Window(), &release);
    }
    void SendMouse(QEvent::Type type, QPoint point, Qt::MouseButton button) {
        // Qt lists the buttons still held after the event: a release no longer includes its own
        // button, and a move sent with no button lists none.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(point), QPointF(dialog.mapToGlobal(point)), button, held,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(Window(), &event);
    }
};

TEST_F(ShownDialog, KeysReachThePreTranslationBeforeTheEditBox) {
    edit->TakeFocus();
    ASSERT_EQ(QApplication::focusWidget(), edit);
    bool swallowEnter = true;
    // The flag is captured by reference, so the test can later let Enter through without
    // installing another hook. Returning true ends the handling of the key.
    dialog.InputHooks().AddKeyHook([&](const KeyMessage& key) {
        keys.push_back(key);
        return swallowEnter && (key.key == Qt::Key_Return || key.key == Qt::Key_Escape);
    });
    SendKey(Qt::Key_5, QStringLiteral("5"));
    SendKey(Qt::Key_Return, QStringLiteral("\r"));
    ASSERT_EQ(keys.size(), 4u); // press and release of each
    EXPECT_TRUE(keys[0].down);
    EXPECT_FALSE(keys[1].down);
    EXPECT_EQ(keys[0].target, edit);
    EXPECT_EQ(keys[2].key, Qt::Key_Return);
    // The digit arrived because the hook returned false for it; seeing a key does not consume it.
    EXPECT_EQ(edit->text(), QStringLiteral("5"));
    // The hook swallowed Enter: the edit box did not send OK.
    EXPECT_TRUE(dialog.EventsOf(2010).empty());
    swallowEnter = false;
    SendKey(Qt::Key_Return, QStringLiteral("\r"));
    // Let through, Enter in the edit box becomes a click of 2010 with the box's id, 2017, as
    // parameter. There is one such message, so the release adds none.
    EXPECT_EQ(dialog.received, (std::vector<Received>{{2010, 2017, CtrlEvent_Clicked}}));
}

TEST_F(ShownDialog, AllThreeButtonsReachTheMouseHookBeforeRouting) {
    bool swallow = false;
    // Moves are passed over, since counting them would shift the indices checked below.
    dialog.InputHooks().AddMouseHook([&](const MouseMessage& mouse) {
        if (mouse.kind == MouseMessage::Press || mouse.kind == MouseMessage::Release)
            mice.push_back(mouse);
        return swallow;
    });
    const QPoint onProbe(20, 20);
    // The move comes first so that the dialog has the probe under the mouse when the presses
    // arrive.
    SendMouse(QEvent::MouseMove, onProbe, Qt::NoButton);
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        SendMouse(QEvent::MouseButtonPress, onProbe, button);
        SendMouse(QEvent::MouseButtonRelease, onProbe, button);
    }
    // Three buttons with a press and a release each: even indices are presses, odd ones releases.
    ASSERT_EQ(mice.size(), 6u);
    EXPECT_EQ(mice[0].button, Qt::LeftButton);
    EXPECT_EQ(mice[2].button, Qt::RightButton);
    EXPECT_EQ(mice[4].button, Qt::MiddleButton);
    EXPECT_EQ(mice[4].kind, MouseMessage::Press);
    EXPECT_EQ(mice[5].kind, MouseMessage::Release);
    EXPECT_EQ(mice[0].point, onProbe);
    // Three buttons were pressed over the probe, but just the left one is routed to OnLButtonDown.
    EXPECT_EQ(probe->presses, 1); // routing went on after the hook
    // A press on the edit box reaches the hook too, in dialog coordinates.
    mice.clear();
    SendMouse(QEvent::MouseButtonPress, QPoint(50, 110), Qt::LeftButton);
    SendMouse(QEvent::MouseButtonRelease, QPoint(50, 110), Qt::LeftButton);
    ASSERT_EQ(mice.size(), 2u);
    // The box starts at (10, 100), so in its own coordinates the point would be (40, 10); hooks
    // get it relative to the dialog, whichever widget was hit.
    EXPECT_EQ(mice[0].point, QPoint(50, 110));
    // A hook that swallows the press keeps it from the controls.
    swallow = true;
    SendMouse(QEvent::MouseButtonPress, onProbe, Qt::LeftButton);
    SendMouse(QEvent::MouseButtonRelease, onProbe, Qt::LeftButton);
    EXPECT_EQ(probe->presses, 1);
    // A swallowed press must not leave the dialog in a pressed state, as its release is swallowed
    // too.
    EXPECT_FALSE(dialog.IsPressed());
}

TEST_F(ShownDialog, RemovedHooksAreNotCalled) {
    int calls = 0;
    // The id returned here is the only handle for removing the hook; the comma makes the lambda
    // count and then let the key pass.
    const int id = dialog.InputHooks().AddKeyHook([&](const KeyMessage&) { return ++calls, false; });
    SendKey(Qt::Key_A, QStringLiteral("a"));
    dialog.InputHooks().RemoveHook(id);
    SendKey(Qt::Key_A, QStringLiteral("a"));
    // Two calls are the press and the release of the first A; the second A adds none.
    EXPECT_EQ(calls, 2);
}

TEST_F(ShownDialog, DigitsOnlyRefusesOtherCharactersAndReportsThem) {
    std::vector<QString> refused;
    edit->SetDigitsOnly(true);
    edit->SetRefusedHandler([&](const QString& text) { refused.push_back(text); });
    edit->TakeFocus();
    // The text goes 1, 12 (the a is refused), then Backspace makes it 1 and the 7 makes it 17. The
    // minus and the space are refused as well.
    SendKey(Qt::Key_1, QStringLiteral("1"));
    SendKey(Qt::Key_A, QStringLiteral("a"));
    SendKey(Qt::Key_2, QStringLiteral("2"));
    SendKey(Qt::Key_Minus, QStringLiteral("-"));
    SendKey(Qt::Key_Space, QStringLiteral(" "));
    // Backspace carries a character that is no digit, yet it has to work as an editing key and
    // must not be reported as refused.
    SendKey(Qt::Key_Backspace, QStringLiteral("\b"));
    SendKey(Qt::Key_7, QStringLiteral("7"));
    EXPECT_EQ(edit->text(), QStringLiteral("17"));
    EXPECT_EQ(refused, (std::vector<QString>{QStringLiteral("a"), QStringLiteral("-"), QStringLiteral(" ")}));
    EXPECT_EQ(edit->Number(), 17);
    // Pasted text is held to digits too.
    edit->insert(QStringLiteral("x9"));
    // One wrong character rejects the inserted text as a whole; the 9 in it is not kept.
    EXPECT_EQ(edit->text(), QStringLiteral("17"));
    edit->SetDigitsOnly(false);
    SendKey(Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(edit->text(), QStringLiteral("17a"));
}

TEST_F(ShownDialog, FocusStaysInTheEditBoxAndLeavesWhenItIsDisabled) {
    edit->SetTextAtEnd(QStringLiteral("1200"));
    edit->TakeFocus();
    // The cursor stands behind the four characters and taking the focus selects nothing, so the
    // next digit is appended instead of replacing the number.
    EXPECT_EQ(edit->cursorPosition(), 4);
    EXPECT_FALSE(edit->hasSelectedText());
    // Pressing the dialog's own controls leaves the focus where it is.
    SendMouse(QEvent::MouseMove, QPoint(20, 20), Qt::NoButton);
    SendMouse(QEvent::MouseButtonPress, QPoint(20, 20), Qt::LeftButton);
    SendMouse(QEvent::MouseButtonRelease, QPoint(20, 20), Qt::LeftButton);
    EXPECT_EQ(probe->presses, 1);
    // The probe did get its press, so keeping the focus does not cost the dialog's controls their
    // input.
    EXPECT_EQ(QApplication::focusWidget(), edit);
    // Disabled, it gives the keys back to the dialog.
    edit->setEnabled(false);
    EXPECT_NE(QApplication::focusWidget(), edit);
    KeyMessage seen;
    dialog.InputHooks().AddKeyHook([&](const KeyMessage& key) { return seen = key, false; });
    SendKey(Qt::Key_3, QStringLiteral("3"));
    // With no edit box holding the focus, the key is aimed at the dialog itself, and the text
    // stays as it was.
    EXPECT_EQ(seen.target, &dialog);
    EXPECT_EQ(edit->text(), QStringLiteral("1200"));
    edit->setEnabled(true);
    edit->TakeFocus();
    edit->hide();
    // Hiding has to give up the focus just as disabling does, or keys would go on into an
    // invisible box.
    EXPECT_NE(QApplication::focusWidget(), edit);
}

// The size is 10 points times the scale, divided by the screen factor, because points already grow
// with the screen's dpi. In the last row 10 * 1.5 / 1.25 = 12.
TEST(EditBoxLook, FontFollowsScaleAndScreenDpi) {
    const struct {
        const char* name;
        float scale;
        float dpi;
        double points;
    } table[] = {{"scale 1", 1.0f, 1.0f, 10.0},
                 {"scale 2", 2.0f, 1.0f, 20.0},
                 {"scale 1.5 at 120 dpi", 1.5f, 1.25f, 12.0}};
    for (const auto& row : table) {
        ScaleGuard scale(row.scale);
        g_dpiFactor = row.dpi;
        EXPECT_EQ(EditBoxFont().pointSizeF(), row.points) << row.name;
        EXPECT_EQ(EditBoxFont().family(), QStringLiteral("Tahoma")) << row.name;
    }
    // The screen factor is a plain global that the loop sets by hand, so it is put back to 1 for
    // the tests that follow.
    g_dpiFactor = 1.0f;
}

} // namespace
