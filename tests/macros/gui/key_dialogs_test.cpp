/*
 * Checks three dialogs that turn user input into a FunctionResult, a label with a three-byte code,
 * and send it to the main window on OK. Target plays that window and copies what arrives, so an
 * empty result means that nothing was sent. The keyboard dialog builds its code from the last
 * captured key and the modifier boxes, the fire dialog from two numbers, and the launch dialog
 * sends a program path next to its code. Refusals of the fire and launch dialogs go to a callback
 * that records them, and the numbered texts show which message it was.
 */
#include "macros/gui/key_dialogs.h"

#include "settings/text_table.h"
#include "test_dialog.h"
#include "tests/support/case_name.h"
#include "ui/check_button.h"
#include "ui/edit_box.h"
#include "ui/static_controls.h"
#include "ui/ui_globals.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Every text reads "t<number>".
TextTable NumberedTexts() {
    // Expected strings can then name a text by its number: t174 proves that text 174 was shown,
    // whatever its real wording is.
    TextTable texts;
    for (int n = 0; n < TextTable::kSize; ++n)
        texts.SetText(n, QStringLiteral("t%1").arg(n));
    return texts;
}

// The main window's side: what the dialogs send it.
struct Target {
    // The handlers capture this, so a Target must stay where it was built.
    Target() {
        for (unsigned message :
             {ButtonMessages::kKeyboardResult, ButtonMessages::kFireResult, ButtonMessages::kLaunchResult}) {
            window.MapMessage(message, [this, message](uintptr_t wParam, intptr_t lParam) -> intptr_t {
                this->message = message;
                // lParam is the address of a FunctionResult and, for the launch message, wParam
                // that of a QString. Both are copied during the call, so the checks do not rely on
                // the sender's objects still existing.
                result = *reinterpret_cast<const FunctionResult*>(lParam);
                if (message == ButtonMessages::kLaunchResult)
                    path = *reinterpret_cast<const QString*>(wParam);
                return 0;
            });
        }
    }
    TestDialog window;
    unsigned message = 0;
    std::optional<FunctionResult> result;
    QString path;
};

// keys are virtual-key codes fed in order, after the boxes with the given control ids are ticked.
// code is 0x70, the modifier bits, then the key's USB HID usage: 0x41 (A) becomes 0x04 and Ctrl
// sets bit 0, so Ctrl alone gives 70 01 00.
struct KeyboardCase {
    const char* name;
    std::vector<std::uint8_t> keys;
    std::vector<unsigned> boxes;
    const char* label; // null: nothing is sent
    FunctionCode code;
};

class KeyboardDialog : public ::testing::TestWithParam<KeyboardCase> {};

TEST_P(KeyboardDialog, SendsTheLabelAndCodeOfItsKeyAndBoxes) {
    const KeyboardCase& c = GetParam();
    const TextTable texts = NumberedTexts();
    Target target;
    CShortcutDlg dialog(&target.window, texts);
    dialog.EnsureControlsCreated();
    // A click toggles a box, then the dialog hears of it.
    for (unsigned box : c.boxes) {
        dialog.FindControlAs<CCheckButton>(box)->SetChecked(true);
        dialog.SendMessage(box, box, CtrlEvent_Clicked);
    }
    for (std::uint8_t key : c.keys)
        dialog.KeyCaptured(key);
    dialog.ClickOk();
    if (!c.label) {
        EXPECT_FALSE(target.result.has_value());
        return;
    }
    ASSERT_TRUE(target.result.has_value());
    EXPECT_EQ(target.message, ButtonMessages::kKeyboardResult);
    EXPECT_EQ(target.result->label, QString::fromUtf8(c.label));
    EXPECT_EQ(target.result->code, c.code);
}

// Captured modifiers neither set a bit nor replace the key: after 0x41, 0x42, 0xA1 the key is
// still B and the modifier byte 0. The boxes set the bits, and all four give 0x0F. They are ticked
// as Win, Alt, Shift, Ctrl, yet the label runs Ctrl+Shift+Alt+Win, so its order does not depend on
// the clicks. With the ignore box ticked Ctrl no longer counts, which leaves nothing to send when
// there is no key either.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyboardDialog,
    ::testing::Values(
        KeyboardCase{"only left Shift sends nothing", {0xA0}, {}, nullptr, {}},
        KeyboardCase{"nothing at all sends nothing", {}, {}, nullptr, {}},
        KeyboardCase{"Ctrl alone", {}, {CShortcutDlg::kCtrlBox}, "Ctrl", {0x70, 0x01, 0x00}},
        KeyboardCase{
            "Ctrl and a captured right Ctrl", {0xA3}, {CShortcutDlg::kCtrlBox}, "Ctrl", {0x70, 0x01, 0x00}},
        KeyboardCase{"a key alone", {0x41}, {}, "A", {0x70, 0x00, 0x04}},
        KeyboardCase{"last key wins", {0x41, 0x42, 0xA1}, {}, "B", {0x70, 0x00, 0x05}},
        KeyboardCase{"Escape is a key", {0x1B}, {}, "Esc", {0x70, 0x00, 0x29}},
        KeyboardCase{
            "every modifier in order",
            {0x70},
            {CShortcutDlg::kWinBox, CShortcutDlg::kAltBox, CShortcutDlg::kShiftBox, CShortcutDlg::kCtrlBox},
            "Ctrl+Shift+Alt+Win+F1",
            {0x70, 0x0F, 0x3A}},
        KeyboardCase{"ignore modifiers",
                     {0x41},
                     {CShortcutDlg::kCtrlBox, CShortcutDlg::kIgnoreBox},
                     "A",
                     {0x70, 0x00, 0x04}},
        KeyboardCase{"ignore modifiers without a key sends nothing",
                     {},
                     {CShortcutDlg::kCtrlBox, CShortcutDlg::kIgnoreBox},
                     nullptr,
                     {}}),
    CaseName{});

TEST(KeyboardDialogBoxes, IgnoringModifiersDisablesTheirBoxesUntilUnchecked) {
    const TextTable texts = NumberedTexts();
    Target target;
    CShortcutDlg dialog(&target.window, texts);
    dialog.EnsureControlsCreated();
    auto* ignore = dialog.FindControlAs<CCheckButton>(CShortcutDlg::kIgnoreBox);
    ignore->SetChecked(true);
    dialog.SendMessage(CShortcutDlg::kIgnoreBox, CShortcutDlg::kIgnoreBox, CtrlEvent_Clicked);
    for (unsigned box :
         {CShortcutDlg::kCtrlBox, CShortcutDlg::kShiftBox, CShortcutDlg::kAltBox, CShortcutDlg::kWinBox})
        EXPECT_TRUE(dialog.FindControl(box)->IsDisabled()) << box;
    ignore->SetChecked(false);
    dialog.SendMessage(CShortcutDlg::kIgnoreBox, CShortcutDlg::kIgnoreBox, CtrlEvent_Clicked);
    EXPECT_FALSE(dialog.FindControl(CShortcutDlg::kCtrlBox)->IsDisabled());
}

TEST(KeyboardDialogCapture, KeysThatWouldWorkTheDialogAreCapturedWhileItIsShown) {
    const TextTable texts = NumberedTexts();
    Target target;
    CShortcutDlg dialog(&target.window, texts);
    dialog.OnInitDialog();
    dialog.show();
    ASSERT_TRUE(dialog.IsCapturing());
    // Escape comes last, so the key that remains shows that a capture replaces the one before it
    // and that the release does not clear it.
    for (int key : {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Escape}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &release);
    }
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.VirtualKey(), 0x1B);
    EXPECT_EQ(dialog.FindControlAs<CStaticText>(CShortcutDlg::kKeyName)->DisplayText(),
              QStringLiteral("Esc"));
    // Return was captured as a key, so it must not have worked as OK.
    EXPECT_FALSE(target.result.has_value());
    dialog.ClickOk();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.IsCapturing());
    ASSERT_TRUE(target.result.has_value());
    EXPECT_EQ(target.result->code, (FunctionCode{0x70, 0x00, 0x29}));
}

// The fire dialog with its notices recorded.
struct FireDialog {
    FireDialog() : dialog(&target.window, texts) {
        // Set before OnInitDialog, so a notice raised during setup would be recorded too.
        dialog.SetNotice([this](const QString& message) { notices.push_back(message); });
        dialog.OnInitDialog();
    }
    // texts and target stand above dialog because its constructor takes both; members are built in
    // this order.
    const TextTable texts = NumberedTexts();
    Target target;
    CFireKeyDlg dialog;
    std::vector<QString> notices;
};

TEST(FireDialog, StartsAt50And0AndSendsItsValues) {
    FireDialog f;
    EXPECT_EQ(f.dialog.First()->text(), QStringLiteral("50"));
    EXPECT_EQ(f.dialog.Second()->text(), QStringLiteral("0"));
    EXPECT_TRUE(f.dialog.IsTimerActive(CFireKeyDlg::kCheckTimer));
    f.dialog.Second()->setText(QStringLiteral("3"));
    f.dialog.ClickOk();
    ASSERT_TRUE(f.target.result.has_value());
    EXPECT_EQ(f.target.message, ButtonMessages::kFireResult);
    EXPECT_EQ(f.target.result->label, QStringLiteral("t26"));
    // 0x32 is the starting 50 and 0x03 the 3 set above: both numbers go into the code as plain
    // bytes.
    EXPECT_EQ(f.target.result->code, (FunctionCode{0x30, 0x32, 0x03}));
    EXPECT_TRUE(f.notices.empty());
}

TEST(FireDialog, FirstValuesOf4OrLessAreRefusedAndTheDialogStays) {
    // An empty field is refused like 0. A new dialog for each value keeps its single expected
    // notice apart from earlier ones.
    for (const char* first : {"4", "0", ""}) {
        FireDialog f;
        f.dialog.show();
        f.dialog.First()->setText(QString::fromLatin1(first));
        f.dialog.ClickOk();
        EXPECT_FALSE(f.target.result.has_value()) << first;
        EXPECT_EQ(f.notices, std::vector<QString>{QStringLiteral("t174")}) << first;
        EXPECT_TRUE(f.dialog.isVisible()) << first;
    }
    FireDialog f;
    // 5 is the smallest first value that goes through; a second value of 0 is allowed.
    f.dialog.First()->setText(QStringLiteral("5"));
    f.dialog.ClickOk();
    ASSERT_TRUE(f.target.result.has_value());
    EXPECT_EQ(f.target.result->code, (FunctionCode{0x30, 5, 0}));
}

TEST(FireDialog, TheCheckCapsValuesAbove255WithAMessage) {
    FireDialog f;
    f.dialog.First()->setText(QStringLiteral("300"));
    f.dialog.Second()->setText(QStringLiteral("256"));
    // Called directly, so the test need not wait for kCheckTimer. Each number has one byte in the
    // code, so 300 and 256 both become 255, with a separate message for each field.
    f.dialog.CheckValues();
    EXPECT_EQ(f.dialog.First()->text(), QStringLiteral("255"));
    EXPECT_EQ(f.dialog.Second()->text(), QStringLiteral("255"));
    EXPECT_EQ(f.notices, (std::vector<QString>{QStringLiteral("t174"), QStringLiteral("t176")}));
    // 255 itself stays without a message.
    f.dialog.CheckValues();
    EXPECT_EQ(f.notices.size(), 2u);
    f.dialog.ClickOk();
    ASSERT_TRUE(f.target.result.has_value());
    EXPECT_EQ(f.target.result->code, (FunctionCode{0x30, 255, 255}));
}

TEST(FireDialog, OnlyDigitsCanBeTypedAndEnterAndEscapeDoNothing) {
    FireDialog f;
    f.dialog.show();
    // Without this the 50 set at the start would stay and the typed digits would join it.
    f.dialog.First()->setText(QString());
    QTest::keyClicks(f.dialog.First(), QStringLiteral("1x2"));
    EXPECT_EQ(f.dialog.First()->text(), QStringLiteral("12"));
    EXPECT_EQ(f.notices, std::vector<QString>{QStringLiteral("t175")});
    QTest::keyClick(f.dialog.First(), Qt::Key_Return);
    QTest::keyClick(f.dialog.First(), Qt::Key_Escape);
    EXPECT_TRUE(f.dialog.isVisible());
    EXPECT_FALSE(f.target.result.has_value());
}

struct LaunchDialog {
    LaunchDialog() : dialog(&target.window, texts) {
        dialog.SetNotice([this](const QString& message) { notices.push_back(message); });
        dialog.OnInitDialog();
    }
    // The refusals name the file in their text.
    const TextTable texts = [] {
        // Calling the lambda at once lets the member be const although two texts are changed after
        // the numbering.
        TextTable t = NumberedTexts();
        t.SetText(358, QStringLiteral("t358 %1"));
        t.SetText(359, QStringLiteral("t359 %1"));
        return t;
    }();
    Target target;
    CQuickLaunchDlg dialog;
    std::vector<QString> notices;
};

TEST(LaunchDialog, OkWithoutBrowsingSendsAnEmptyProgram) {
    LaunchDialog l;
    l.dialog.ClickOk();
    // An empty path alone would prove nothing, since Target starts with one; the result shows that
    // the message was sent.
    ASSERT_TRUE(l.target.result.has_value());
    EXPECT_EQ(l.target.message, ButtonMessages::kLaunchResult);
    EXPECT_TRUE(l.target.result->label.isEmpty());
    EXPECT_TRUE(l.target.path.isEmpty());
    EXPECT_EQ(l.target.result->code, (FunctionCode{0x60, 0x05, 0x00}));
}

TEST(LaunchDialog, ThePathIsKeptAsChosenAndTheLabelIsTheFileName) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A name a shell would split and expand.
    const QString path = dir.filePath(QStringLiteral("my tool; $(x).sh"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    // The next test shows that Browse refuses a file that is no program, so this one gets the
    // owner's execute bit.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    LaunchDialog l;
    l.dialog.SetFileChooser([&](QWidget*) { return path; });
    l.dialog.Browse();
    EXPECT_EQ(l.dialog.FindControlAs<CStaticText>(CQuickLaunchDlg::kFileName)->DisplayText(),
              QStringLiteral("my tool; $(x).sh"));
    l.dialog.ClickOk();
    ASSERT_TRUE(l.target.result.has_value());
    EXPECT_EQ(l.target.result->label, QStringLiteral("my tool; $(x).sh"));
    // The path arrives whole and unquoted, while the label carries only its last part.
    EXPECT_EQ(l.target.path, path);
    EXPECT_TRUE(l.notices.empty());
}

TEST(LaunchDialog, AFileThatIsNotAProgramIsRefusedWithAMessage) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is left without an execute bit, which is what makes it no program.
    file.close();
    LaunchDialog l;
    l.dialog.SetFileChooser([&](QWidget*) { return path; });
    l.dialog.Browse();
    ASSERT_EQ(l.notices.size(), 1u);
    EXPECT_EQ(l.notices[0], QStringLiteral("t359 ") + path);
    // Nothing chosen: cancelling the file dialog changes nothing either.
    l.dialog.SetFileChooser([](QWidget*) { return QString(); });
    l.dialog.Browse();
    // A refused file must not stay behind as the path that OK would send.
    EXPECT_TRUE(l.dialog.Path().isEmpty());
    EXPECT_EQ(l.notices.size(), 1u);
}

} // namespace
