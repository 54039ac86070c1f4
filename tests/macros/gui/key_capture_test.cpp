/*
 * Checks how a key event becomes a virtual key and a record time stamp, and how KeyCapture takes a
 * dialog's keys away from it. VirtualKeyOf is tried with evdev scan codes, where the physical key
 * decides, and without them, where the Qt key does. The capture tests send synthetic events to a
 * small real dialog: after Start its keys must reach the callback and leave the dialog open, after
 * Stop Escape closes it again, and keys sent to a second window are not captured.
 */
#include "macros/gui/key_capture.h"

#include "tests/support/case_name.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <vector>

namespace {

// X11 and Wayland key codes are evdev codes + 8.
constexpr quint32 ScanCode(int evdev) {
    // Key A is evdev 30, so its event carries scan code 38.
    return static_cast<quint32>(evdev + 8);
}

// One physical key together with the Qt key some layout gives it. In the layout rows the two
// disagree on purpose, so a lookup by qtKey would fail there.
struct ScanCodeCase {
    const char* name;
    int qtKey; // what the layout made of the key
    Qt::KeyboardModifiers modifiers;
    int evdev;
    // Expected Windows virtual-key code; modifiers want the sided codes, such as 0xA0 for left and
    // 0xA1 for right Shift.
    std::uint8_t vk;
};

class VirtualKeyFromScanCode : public ::testing::TestWithParam<ScanCodeCase> {};

TEST_P(VirtualKeyFromScanCode, GivesThePhysicalKey) {
    const ScanCodeCase& c = GetParam();
    const QKeyEvent press(QEvent::KeyPress, c.qtKey, c.modifiers, ScanCode(c.evdev), 0, 0);
    EXPECT_EQ(int(VirtualKeyOf(press, true)), int(c.vk));
    // The release must give the same key as the press, or a recorded press would have no matching
    // release.
    const QKeyEvent release(QEvent::KeyRelease, c.qtKey, c.modifiers, ScanCode(c.evdev), 0, 0);
    EXPECT_EQ(int(VirtualKeyOf(release, true)), int(c.vk));
}

// Evdev 21 is the US Y key, so it must give 0x59 although the German layout reports Z. Evdev 71
// gives 0x67 both as 7 and as Home, so Num Lock makes no difference, and keypad Enter stays apart
// from Enter, 0x0E against 0x0D.
const ScanCodeCase kScanCodeCases[] = {
    {"A on a US keyboard", Qt::Key_A, Qt::NoModifier, 30, 0x41},
    // German layout: the key labelled Z sits where the US keyboard has Y, and the reverse.
    {"German Z is the physical Y key", Qt::Key_Z, Qt::NoModifier, 21, 0x59},
    {"German Y is the physical Z key", Qt::Key_Y, Qt::NoModifier, 44, 0x5A},
    // French layout: the key labelled A sits where the US keyboard has Q.
    {"French A is the physical Q key", Qt::Key_A, Qt::NoModifier, 16, 0x51},
    {"German umlaut O is the semicolon key", Qt::Key_Odiaeresis, Qt::NoModifier, 39, 0xBA},
    {"German angle bracket key", Qt::Key_Less, Qt::NoModifier, 86, 0xF3},
    {"left Shift", Qt::Key_Shift, Qt::ShiftModifier, 42, 0xA0},
    {"right Shift", Qt::Key_Shift, Qt::ShiftModifier, 54, 0xA1},
    {"left Ctrl", Qt::Key_Control, Qt::ControlModifier, 29, 0xA2},
    {"right Ctrl", Qt::Key_Control, Qt::ControlModifier, 97, 0xA3},
    {"left Alt", Qt::Key_Alt, Qt::AltModifier, 56, 0xA4},
    {"right Alt as AltGr", Qt::Key_AltGr, Qt::GroupSwitchModifier, 100, 0xA5},
    {"left Windows key", Qt::Key_Meta, Qt::MetaModifier, 125, 0x5B},
    {"right Windows key", Qt::Key_Meta, Qt::MetaModifier, 126, 0x5C},
    {"Escape", Qt::Key_Escape, Qt::NoModifier, 1, 0x1B},
    {"Enter", Qt::Key_Return, Qt::NoModifier, 28, 0x0D},
    {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, 96, 0x0E},
    {"keypad 7 with Num Lock", Qt::Key_7, Qt::KeypadModifier, 71, 0x67},
    {"keypad 7 without Num Lock is still keypad 7", Qt::Key_Home, Qt::KeypadModifier, 71, 0x67},
    {"keypad minus", Qt::Key_Minus, Qt::KeypadModifier, 74, 0x6D},
    {"digit 1 of the main block", Qt::Key_Exclam, Qt::ShiftModifier, 2, 0x31},
    {"Tab", Qt::Key_Tab, Qt::NoModifier, 15, 0x09},
    {"Space", Qt::Key_Space, Qt::NoModifier, 57, 0x20},
    {"Up arrow", Qt::Key_Up, Qt::NoModifier, 103, 0x26},
    {"F1", Qt::Key_F1, Qt::NoModifier, 59, 0x70},
    {"F12", Qt::Key_F12, Qt::NoModifier, 88, 0x7B},
    {"Print Screen", Qt::Key_Print, Qt::NoModifier, 99, 0x2C},
};

// gtest allows only letters, digits and underscores in case names, so the phrases in the table go
// through CaseName.
INSTANTIATE_TEST_SUITE_P(Keys, VirtualKeyFromScanCode, ::testing::ValuesIn(kScanCodeCases), CaseName{});

// Without a scan code the side of a modifier cannot be told, and Shift falls back to the left one,
// 0xA0. Volume Up gives 0.
TEST(VirtualKeyOf, WithoutScanCodesTheQtKeyIsUsed) {
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::uint8_t vk;
    } cases[] = {
        {Qt::Key_Z, Qt::NoModifier, 0x5A},         {Qt::Key_5, Qt::NoModifier, 0x35},
        {Qt::Key_5, Qt::KeypadModifier, 0x65},     {Qt::Key_Escape, Qt::NoModifier, 0x1B},
        {Qt::Key_Enter, Qt::KeypadModifier, 0x0E}, {Qt::Key_F24, Qt::NoModifier, 0x87},
        {Qt::Key_Shift, Qt::ShiftModifier, 0xA0},  {Qt::Key_VolumeUp, Qt::NoModifier, 0},
    };
    for (const auto& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(int(VirtualKeyOf(event, false)), int(c.vk)) << std::hex << c.key;
        // Evdev scan codes are asked for, but the event carries none.
        EXPECT_EQ(int(VirtualKeyOf(event, true)), int(c.vk)) << std::hex << c.key;
    }
}

TEST(VirtualKeyOf, ScanCodesOfOtherPlatformsAreNotReadAsEvdev) {
    // Scan code 30 + 8 is "A" as evdev; without evdev scan codes the Qt key decides.
    const QKeyEvent event(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, ScanCode(30), 0, 0);
    // 0x42 is B, from the Qt key; reading 38 as evdev would have given 0x41.
    EXPECT_EQ(int(VirtualKeyOf(event, false)), 0x42);
}

// Time and direction share one 32-bit word: 1234 is 0x4D2, and a release adds bit 31 to give
// 0x800004D2. Higher time bits must be cut off, or a late press at 0x80000005 would read as a
// release.
TEST(RecordTimeStamp, MillisecondsInLow31BitsAndBit31ForARelease) {
    const struct {
        quint64 timestamp;
        bool release;
        std::uint32_t stamp;
    } cases[] = {
        {1234, false, 1234u},
        {1234, true, 0x800004D2u},
        {0x7FFFFFFF, false, 0x7FFFFFFFu},
        {0x80000005, false, 5u}, // only the low 31 bits
        {0x1FFFFFFFF, true, 0xFFFFFFFFu},
    };
    for (const auto& c : cases) {
        QKeyEvent event(c.release ? QEvent::KeyRelease : QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
        event.setTimestamp(c.timestamp);
        EXPECT_EQ(RecordTimeStamp(event, c.release), c.stamp) << c.timestamp;
    }
}

// A dialog whose keys would otherwise close it (Escape, Enter on the default button) or move the focus
// (Tab).
struct CaptureDialog {
    // Member order matters: dialog is built first because both widgets take it as parent, and it
    // deletes them with itself.
    CaptureDialog() : edit(new QLineEdit(&dialog)), ok(new QPushButton(QStringLiteral("OK"), &dialog)) {
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(edit);
        layout->addWidget(ok);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        dialog.show();
        edit->setFocus();
    }
    void Key(QEvent::Type type, int key, quint64 timestamp = 0) {
        QKeyEvent event(type, key, Qt::NoModifier);
        event.setTimestamp(timestamp);
        // Sent to the edit, a child of the dialog, so the capture has to see the keys of child
        // widgets too. sendEvent returns after the event is handled, so results can be checked at
        // once.
        QApplication::sendEvent(edit, &event);
    }
    void Press(int key) {
        Key(QEvent::KeyPress, key);
        Key(QEvent::KeyRelease, key);
    }

    QDialog dialog;
    QLineEdit* edit;
    QPushButton* ok;
};

TEST(KeyCapture, EveryKeyIsCapturedInsteadOfWorkingTheDialog) {
    CaptureDialog d;
    // Declared before capture, whose callback writes to it, so it outlives the capture.
    std::vector<KeyCapture::Key> keys;
    KeyCapture capture(d.dialog, [&](const KeyCapture::Key& key) { keys.push_back(key); });
    capture.Start();
    ASSERT_TRUE(capture.IsCapturing());
    for (const int key :
         {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Tab, Qt::Key_Space, Qt::Key_Left, Qt::Key_F1, Qt::Key_A})
        d.Press(key);
    EXPECT_TRUE(d.dialog.isVisible());
    EXPECT_EQ(d.dialog.result(), 0);
    EXPECT_TRUE(d.edit->text().isEmpty());
    const std::vector<std::uint8_t> expected = {0x1B, 0x0D, 0x09, 0x20, 0x25, 0x70, 0x41};
    // Seven keys with a press and a release each make 14 entries: the press of key i sits at 2 * i
    // and its release right after it.
    ASSERT_EQ(keys.size(), expected.size() * 2);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(keys[2 * i].virtualKey, expected[i]);
        EXPECT_FALSE(keys[2 * i].release);
        EXPECT_EQ(keys[2 * i + 1].virtualKey, expected[i]);
        EXPECT_TRUE(keys[2 * i + 1].release);
    }
}

TEST(KeyCapture, KeysCarryTheRecordTimeStamp) {
    CaptureDialog d;
    std::vector<KeyCapture::Key> keys;
    KeyCapture capture(d.dialog, [&](const KeyCapture::Key& key) { keys.push_back(key); });
    capture.Start();
    d.Key(QEvent::KeyPress, Qt::Key_A, 100);
    d.Key(QEvent::KeyRelease, Qt::Key_A, 130);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].timeStamp, 100u);
    // A release at 130 ms has bit 31 set on top of the time.
    EXPECT_EQ(keys[1].timeStamp, 0x80000000u | 130u);
}

TEST(KeyCapture, AfterStopKeysWorkTheDialogAgain) {
    CaptureDialog d;
    int captured = 0;
    KeyCapture capture(d.dialog, [&](const KeyCapture::Key&) { ++captured; });
    capture.Start();
    capture.Stop();
    d.Press(Qt::Key_A);
    EXPECT_EQ(captured, 0);
    EXPECT_EQ(d.edit->text(), QStringLiteral("a"));
    d.Press(Qt::Key_Escape);
    EXPECT_FALSE(d.dialog.isVisible());
}

TEST(KeyCapture, KeysOfOtherWindowsAreLeftAlone) {
    CaptureDialog d;
    CaptureDialog other;
    int captured = 0;
    KeyCapture capture(d.dialog, [&](const KeyCapture::Key&) { ++captured; });
    capture.Start();
    other.Press(Qt::Key_B);
    EXPECT_EQ(captured, 0);
    EXPECT_EQ(other.edit->text(), QStringLiteral("b"));
}

} // namespace
