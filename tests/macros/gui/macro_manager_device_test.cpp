/*
 * Follows a macro from recording in the manager through the next write pass into the simulated
 * mouse. It is compared at three points: the recorded action count, the packets sent, and the
 * actions decoded from the simulator's state. A wired mouse is plugged in before the test, and
 * scripted prompts and a temporary directory stand in for the user and the library's usual place.
 */
#include "macro_manager_test_support.h"
#include "sim/sim_macro_actions.h"
#include "tests/device/write_fixture.h"

#include <QMouseEvent>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

using Commands = std::vector<uint8_t>;

class MacroManagerDeviceTest : public WriteFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        SetUiScale(1);
        Plug(ConnectionKind::Wired);
    }
    QTemporaryDir dir;
    ScriptedMacroPrompts prompts;
};

// A macro recorded in the manager, given to button 5 as the macro dialog does, goes to the mouse with
// the next write pass, and the mouse reads back the recorded actions.
TEST_F(MacroManagerDeviceTest, ARecordedMacroOnButton5ReachesTheMouse) {
    ASSERT_NE(AddSampleMacro(model.library, QStringLiteral("recorded")), nullptr);
    CMacroManagerDlg manager(model.library, Profile(), model.texts, dir.filePath(QStringLiteral("lib.mlf")),
                             nullptr, &prompts);
    manager.EnsureControlsCreated();
    manager.show();
    manager.SelectLocation(MacroLocation::At(0));
    manager.SetRecording(true);
    SendKey(manager, Qt::Key_A, QStringLiteral("a"), false, 1000);
    SendKey(manager, Qt::Key_A, QStringLiteral("a"), true, 1030);
    const QPoint inside = ScaledRect(60, 300, 61, 301).ToQRect().topLeft();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(inside), QPointF(manager.mapToGlobal(inside)),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    // The delays come from the event times, not from the clock: 1100 - 1030 is the 70 ms seen
    // below.
    press.setTimestamp(1100);
    QCoreApplication::sendEvent(manager.windowHandle(), &press);
    manager.SetRecording(false);
    const MacroRecord& recorded = *model.library.Locate(MacroLocation::At(0))->macro;
    // The key press, the key release and the button press count; the delays between them do not.
    ASSERT_EQ(recorded.deviceActionCount, 3);

    model.AssignMacro(4, recorded.macroKeyIndex);
    model.macrosChanged = true;
    writer.ScheduleWrite(WriteGroup::Buttons);
    EXPECT_EQ(FireAndTrace(), (Commands{CMD_SET_BUTTONS, CMD_MACRO_ERASE, CMD_MACRO_DATA}));

    const auto packets = Packets();
    const TracedPacket& data = packets.back();
    EXPECT_EQ(data.bytes[6], 1) << "slot 1";
    // Three bytes per action: type, delay until the next action, code. The press of A is 30 1E 04
    // with 30 ms, its release adds 0x80 to the type and waits 0x46 = 70 ms, and the right button,
    // being last, has delay 0.
    EXPECT_EQ(std::vector<uint8_t>(data.bytes.begin() + 7, data.bytes.begin() + 16),
              (std::vector<uint8_t>{0x30, 0x1E, 0x04, 0xB0, 0x46, 0x04, 0x10, 0x00, 0x02}));

    const SimMouseState s = sim.State();
    EXPECT_EQ(s.buttons[3], (std::array<uint8_t, 3>{FN_MACRO, 0x21, 1}))
        << "button 5: loop type 2, slot 1, once";
    ASSERT_EQ(s.macros.count(1), 1u);
    EXPECT_EQ(DecodeMacroActions(s.macros.at(1)),
              (std::vector<SimMacroAction>{
                  {false, 0x30, 30, 0x04}, {true, 0x30, 70, 0x04}, {false, 0x10, 0, 0x02}}));
}

} // namespace
