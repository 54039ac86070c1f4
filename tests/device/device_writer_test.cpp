/*
 * Drives a DeviceWriter against the simulated mouse: a test edits the profile, marks or schedules
 * a write group, lets a pass run, and compares the commands on the wire and the state the mouse
 * decoded. The writer keeps shadows of what the mouse is taken to hold and sends what differs from
 * them, so an expected list depends on what was primed or sent before. FireAndTrace gives the
 * commands of the pass that the write timer starts, PassTrace those of a pass that needs no timer.
 * Macros take numbered slots in the mouse, and the button codes refer to these numbers.
 */
#include "device/write/device_writer.h"

#include "device/commands/commands.h"
#include "macros/device_macro_image.h"
#include "macros/function_codes.h"
#include "macros/macro_library_file.h"
#include "tests/doubles/recording_listener.h"
#include "write_fixture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>

namespace {

using namespace std::chrono_literals;
using Commands = std::vector<uint8_t>;

class DeviceWriterTest : public WriteFixture {
protected:
    // Priming after plugging in makes the writer take the present profile as what the mouse holds.
    // Without this baseline the first pass would also send settings that no test edited, and lists
    // of a single command would not match; DeviceWriterFullPass skips the step to get just that.
    void SetUp() override {
        Plug(ConnectionKind::Wired);
        writer.PrimeShadows();
    }
};

// One edit per case: only the command of the edited setting goes out.
struct EditCase {
    const char* name;
    // A whole group is marked, not a single setting: Performance covers rate, DPI, lift distance,
    // debounce and lighting, and the pass itself finds which of them changed.
    WriteGroup group;
    std::function<void(ProfileRecord&)> edit;
    // One entry for each packet, in the order they go out; empty when nothing may be sent.
    Commands expected;
};

TEST_F(DeviceWriterTest, AnEditSendsOnlyItsCommand) {
    // The edits pile up in one profile and one mouse, so the order of the cases matters. The last
    // one sets rate 5 again after the first has already sent it, and therefore expects nothing.
    const EditCase cases[] = {
        {"report rate",
         WriteGroup::Performance,
         [](ProfileRecord& p) { p.m_pollingRate.value[0] = 5; },
         {CMD_SET_POLLING_RATE}},
        {"dpi colour",
         WriteGroup::Performance,
         [](ProfileRecord& p) { p.SetDpiColor(2, RgbColor(1, 2, 3)); },
         {CMD_SET_DPI_COLORS}},
        {"dpi step",
         WriteGroup::Performance,
         [](ProfileRecord& p) { p.SetDpiStepY(0, 3); },
         {CMD_SET_DPI, CMD_SET_DPI}},
        {"dpi level",
         WriteGroup::Performance,
         [](ProfileRecord& p) { p.currentDPILevel = 3; },
         {CMD_SET_DPI, CMD_SET_DPI}},
        {"lift distance",
         WriteGroup::Performance,
         [](ProfileRecord& p) { p.SetOptionInt(kOptLiftDetectionHeight, 3); },
         {CMD_SET_LIFT_DISTANCE}},
        {"debounce",
         WriteGroup::Performance,
         [](ProfileRecord& p) { p.SetOptionInt(kOptKeyDebounce, 8); },
         {CMD_SET_DEBOUNCE}},
        {"lighting",
         WriteGroup::Performance,
         [](ProfileRecord& p) { p.m_lighting.lighting1ModeValue[0] = 4; },
         {CMD_SET_LIGHTING}},
        {"sleep time",
         WriteGroup::Power,
         [](ProfileRecord& p) { p.SetOptionInt(kOptPowerDownTime, 6); },
         {CMD_SET_POWER}},
        {"ripple",
         WriteGroup::SensorOptions,
         [](ProfileRecord& p) { p.SetOptionInt(kOptRippleControl, 1); },
         {CMD_SET_SENSOR_OPTIONS}},
        {"button",
         WriteGroup::Buttons,
         [](ProfileRecord& p) {
             // Index 4 in the profile is index 3 in the mouse, so this edit covers the reordering
             // as well.
             p.Button(4)->functionCode = {FN_KEY, 0, 0x04};
         },
         {CMD_SET_BUTTONS}},
        {"same value again",
         WriteGroup::Performance,
         [](ProfileRecord& p) { p.m_pollingRate.value[0] = 5; },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.edit(Profile());
        writer.ScheduleWrite(c.group);
        EXPECT_EQ(FireAndTrace(), c.expected);
    }
    // Some settings are translated on the way: rate index 5 travels as 0x12 and lift distance 3 as
    // 7, while sleep time 6 arrives as 6.
    const SimMouseState s = sim.State();
    EXPECT_EQ(s.rateCode, 0x12);
    EXPECT_EQ(s.dpiColors[2], (std::array<uint8_t, 3>{1, 2, 3}));
    EXPECT_EQ(s.liftDistance, 7);
    EXPECT_EQ(s.power[0], 6);
    EXPECT_EQ(s.sensorOptions[2], 1);
    EXPECT_EQ(s.buttons[3], (std::array<uint8_t, 3>{FN_KEY, 0, 0x04})) << "the 5th button travels 4th";
}

TEST_F(DeviceWriterTest, ChangesWithinTheTimerGiveOnePass) {
    Profile().m_pollingRate.value[0] = 0;
    writer.ScheduleWrite(WriteGroup::Performance);
    Profile().SetOptionInt(kOptMotionWakeup, 0);
    writer.ScheduleWrite(WriteGroup::Power);
    // Each ScheduleWrite starts the single-shot timer anew, so two calls give two starts but one
    // expiry. That pass handles both marked groups, the rate before the power settings.
    EXPECT_EQ(writeTimer.starts, 2);
    EXPECT_EQ(writeTimer.interval, 20ms);
    EXPECT_EQ(writeTimer.repeat, Timer::Repeat::Once);
    EXPECT_EQ(FireAndTrace(), (Commands{CMD_SET_POLLING_RATE, CMD_SET_POWER}));
    EXPECT_FALSE(writeTimer.Fire()) << "one pass for both changes";
    EXPECT_EQ(saving.saveRestarts, 1);
}

TEST_F(DeviceWriterTest, PassRequestsProgressSaveAndRefresh) {
    RecordingListener listener;
    io.SetListener(&listener);
    Profile().m_pollingRate.value[0] = 1;
    writer.ScheduleWrite(WriteGroup::Performance);
    writeTimer.Fire();
    ASSERT_EQ(window.progress.size(), 1u);
    EXPECT_EQ(window.progress[0].first, 146);
    ASSERT_EQ(listener.outcomes.size(), 1u);
    EXPECT_EQ(window.progress[0].second, listener.outcomes[0].batch) << "the display can follow the batch";
    EXPECT_EQ(saving.saveRestarts, 1);
    EXPECT_TRUE(window.changes.empty()) << "a pass that numbers no macro slot changes no view";
    // The listener is local while io belongs to the fixture and outlives the test body, so the
    // pointer has to be taken back before the function ends.
    io.SetListener(nullptr);
}

TEST_F(DeviceWriterTest, ApplyWithNothingChangedSendsNothingButSchedulesTheSave) {
    sim.ClearTrace();
    // Apply returns zero when it queued no batch, and then no progress is requested. The save is
    // asked for all the same.
    EXPECT_EQ(writer.Apply(), 0u);
    EXPECT_EQ(WireCommands(), Commands{});
    EXPECT_TRUE(window.progress.empty());
    EXPECT_EQ(saving.saveRestarts, 1);
    EXPECT_TRUE(window.changes.empty()) << "a pass that numbers no macro slot changes no view";
    EXPECT_FALSE(writer.Dirty().m_bButtonsDirty);
    EXPECT_FALSE(writer.Dirty().m_bPerformanceDirty);
}

TEST_F(DeviceWriterTest, ApplyWithMacroButtonsSendsEveryMacroAgain) {
    // Three actions are 9 bytes and fit one packet; together with the two packets of the longer
    // macro this makes the three data packets expected below.
    model.AssignMacro(2, model.AddMacro("a", 3));
    model.AssignMacro(3, model.AddMacro("b", 9));
    writer.ScheduleWrite(WriteGroup::Buttons);
    writeTimer.Fire();
    window.progress.clear();
    sim.ClearTrace();
    const auto start = clock.Now();
    // After the first pass nothing differs from the shadows, so a scheduled pass would send
    // nothing. Apply sends the macros regardless, but leaves out the unchanged button table.
    EXPECT_NE(writer.Apply(), 0u);
    // 9 actions are 27 bytes: two packets.
    EXPECT_EQ(WireCommands(), (Commands{CMD_MACRO_ERASE, CMD_MACRO_DATA, CMD_MACRO_DATA, CMD_MACRO_DATA}));
    // The sum is 430 ms and has to match exactly, so a changed pause in the macro transfer shows
    // up here.
    EXPECT_EQ(clock.Now() - start, 60ms + 10ms + 3 * 120ms) << "erase, settle, three data packets";
    EXPECT_EQ(window.progress.size(), 1u);
}

TEST_F(DeviceWriterTest, ButtonChangeSendsButtonsThenEraseThenEverySlot) {
    model.AssignMacro(0, model.AddMacro("a", 2));
    model.AssignMacro(5, model.AddMacro("b", 2));
    // Priming makes both macros known to the writer, which leaves the edit of button 1 as the sole
    // difference. The erase follows the button command even so, and after it both slots are sent
    // anew although neither macro changed.
    writer.PrimeShadows();
    Profile().Button(1)->functionCode = {FN_MOUSE_BUTTON, 0x04, 0};
    writer.ScheduleWrite(WriteGroup::Buttons);
    EXPECT_EQ(FireAndTrace(), (Commands{CMD_SET_BUTTONS, CMD_MACRO_ERASE, CMD_MACRO_DATA, CMD_MACRO_DATA}));
    const auto packets = Packets();
    // Packets 0 and 1 are the buttons and the erase. Byte 6 of a data packet holds the slot
    // number; slots count from 1 in button order, so button 0 has slot 1 and button 5 has slot 2.
    EXPECT_EQ(packets[2].bytes[6], 1);
    EXPECT_EQ(packets[3].bytes[6], 2);
    const SimMouseState s = sim.State();
    EXPECT_EQ(s.macroErases, 1);
    ASSERT_EQ(s.macros.size(), 2u);
    EXPECT_TRUE(s.macros.at(1).Complete());
    EXPECT_EQ(s.buttons[0], (std::array<uint8_t, 3>{FN_MACRO, 0x21, 1})) << "loop type 2, slot 1, once";
}

TEST_F(DeviceWriterTest, TwoButtonsWithOneMacroSendItOnce) {
    const int32_t macro = model.AddMacro("shared", 2);
    model.AssignMacro(2, macro);
    model.AssignMacro(4, macro);
    writer.ScheduleWrite(WriteGroup::Buttons);
    // Both buttons refer to the same slot, so one data packet is enough; their equal function
    // codes show that the number is shared.
    EXPECT_EQ(FireAndTrace(), (Commands{CMD_SET_BUTTONS, CMD_MACRO_ERASE, CMD_MACRO_DATA}));
    EXPECT_EQ(Profile().Button(2)->functionCode, Profile().Button(4)->functionCode);
}

TEST_F(DeviceWriterTest, AButtonWhoseMacroIsGoneIsSentDisabled) {
    model.AssignMacro(1, model.AddMacro("a", 4));
    writer.ScheduleWrite(WriteGroup::Buttons);
    FireAndTrace();
    // With the library empty the macro can no longer be found, and the button goes out as {0, 0,
    // 0}. The button command is sent although only Performance is scheduled, and no erase or macro
    // data follows, since no macro button is left.
    model.library.Clear();
    Profile().m_pollingRate.value[0] = 2;
    writer.ScheduleWrite(WriteGroup::Performance);
    EXPECT_EQ(FireAndTrace(), (Commands{CMD_SET_BUTTONS, CMD_SET_POLLING_RATE}));
    EXPECT_EQ(sim.State().buttons[1], (std::array<uint8_t, 3>{0, 0, 0}));
}

TEST_F(DeviceWriterTest, SecondWriteWithoutEditsSendsNoMacroPackets) {
    model.AssignMacro(1, model.AddMacro("a", 4));
    // Only Performance is scheduled, yet the macro goes along: macros that differ from the shadows
    // are sent whatever group was marked. The second pass finds both the rate and the macro as
    // they were sent.
    Profile().m_pollingRate.value[0] = 2;
    writer.ScheduleWrite(WriteGroup::Performance);
    EXPECT_EQ(FireAndTrace(), (Commands{CMD_SET_POLLING_RATE, CMD_MACRO_ERASE, CMD_MACRO_DATA}));
    writer.ScheduleWrite(WriteGroup::Performance);
    EXPECT_EQ(FireAndTrace(), Commands{});
}

TEST_F(DeviceWriterTest, WindowNotActiveKeepsTheFlags) {
    active = false;
    Profile().m_pollingRate.value[0] = 0;
    writer.ScheduleWrite(WriteGroup::Performance);
    // An inactive window holds the pass back without a notice and without a save. The group stays
    // marked, so the pass after reactivation sends the rate with no new ScheduleWrite.
    EXPECT_EQ(FireAndTrace(), Commands{});
    EXPECT_TRUE(writer.Dirty().m_bPerformanceDirty);
    EXPECT_TRUE(window.attentions.empty());
    EXPECT_EQ(saving.saveRestarts, 0);
    active = true;
    EXPECT_EQ(PassTrace(), Commands{CMD_SET_POLLING_RATE});
}

TEST_F(DeviceWriterTest, ReceiverOnlyAndUnlinkedShowsTheNoticeAndSendsLater) {
    link.CloseChannel(ConnectionKind::Wired);
    Plug(ConnectionKind::Receiver);
    // The link state is held twice, in the simulated mouse and in the test's own flag, so both
    // have to be switched together, here and when the link returns.
    sim.SetLinked(false);
    linked = false;
    Profile().m_pollingRate.value[0] = 0;
    writer.ScheduleWrite(WriteGroup::Performance);
    EXPECT_EQ(FireAndTrace(), Commands{});
    EXPECT_EQ(window.attentions, std::vector<int>{156});
    EXPECT_TRUE(writer.Dirty().m_bPerformanceDirty);
    EXPECT_EQ(saving.saveRestarts, 0);

    sim.SetLinked(true);
    linked = true;
    writer.ScheduleWrite(WriteGroup::Power); // a later trigger
    // Power itself has nothing to send. The rate goes out because Performance is still marked from
    // the pass that was held back; its index 0 travels as 0x08.
    EXPECT_EQ(FireAndTrace(), Commands{CMD_SET_POLLING_RATE});
    EXPECT_EQ(Packets()[0].connection, "receiver");
    EXPECT_EQ(sim.State().rateCode, 0x08);
}

TEST_F(DeviceWriterTest, LinkedWithoutAnyChannelBuildsNothing) {
    // Unlike the unlinked case above, this pass is not held back: it runs, finds no channel to
    // build packets for, clears the marks and asks for a save.
    link.CloseChannel(ConnectionKind::Wired);
    model.AssignMacro(1, model.AddMacro("a", 4));
    writer.PrimeShadows();
    Profile().m_pollingRate.value[0] = 0;
    writer.MarkDirty(WriteGroup::Buttons);
    writer.MarkDirty(WriteGroup::Performance);
    writer.WritePass();
    EXPECT_EQ(clock.Now(), 0ms) << "no transaction was queued";
    EXPECT_TRUE(window.progress.empty());
    EXPECT_EQ(saving.saveRestarts, 1);
    EXPECT_FALSE(writer.Dirty().m_bPerformanceDirty);
    // The change was never built: it goes out once a channel is open.
    Plug(ConnectionKind::Wired);
    // The first pass cleared the mark, so it has to be set again. The difference itself is still
    // there, because the shadows keep the old rate when no packet was built.
    writer.MarkDirty(WriteGroup::Performance);
    EXPECT_EQ(PassTrace(), Commands{CMD_SET_POLLING_RATE});
}

TEST_F(DeviceWriterTest, PrimedShadowsHoldTheEncodedMacroImages) {
    model.AssignMacro(3, model.AddMacro("a", 5));
    writer.PrimeShadows();
    const ButtonAssignment& button = *Profile().Button(3);
    // The low four bits of the second code byte hold the slot and the high four the loop type:
    // 0x21 & 0x0F is 1.
    const uint8_t slot = button.functionCode[1] & 0x0F;
    MacroImage image;
    EncodeDeviceMacroImage(button.macro, slot, image);
    // Priming has to encode a macro just as EncodeDeviceMacroImage does for the same slot. A
    // differing byte would make the next pass erase and resend macros that nobody edited.
    EXPECT_TRUE(std::equal(image.begin(), image.begin() + 512, writer.Shadows().m_macroShadow[slot].begin()));
    writer.MarkDirty(WriteGroup::Performance);
    writer.MarkDirty(WriteGroup::Power);
    writer.MarkDirty(WriteGroup::SensorOptions);
    // Three groups are marked but nothing in them differs from the primed shadows: a mark alone
    // sends nothing.
    EXPECT_EQ(PassTrace(), Commands{});
}

// The macro manager edited a library macro that a button uses; a device report primes the shadows
// before the next pass. The edited macro still goes to the mouse with that pass.
TEST_F(DeviceWriterTest, AnEditedLibraryMacroSurvivesAPriming) {
    const int32_t key = model.AddMacro("a", 2);
    model.AssignMacro(1, key);
    writer.ScheduleWrite(WriteGroup::Buttons);
    writeTimer.Fire();

    MacroRecord& macro = *model.library.FindMacroByKeyIndex(key)->macro;
    // Each turn appends a key and the delay after it, which together make one device action. Two
    // turns raise the count from 2 to 4, and deviceActionCount is set below to match.
    for (uint8_t vk : {uint8_t{0x43}, uint8_t{0x44}}) {
        macro.Insert(macro.actionCount, MacroAction::Key(vk, false));
        macro.Insert(macro.actionCount, MacroAction::Delay(10));
    }
    macro.deviceActionCount = 4;
    model.macrosChanged = true;
    // If this priming took the edited macro into the shadow as already sent, the next pass would
    // find no difference and the mouse would keep the old macro.
    writer.PrimeShadows(); // a device report changed the model

    Profile().m_pollingRate.value[0] = 1;
    writer.ScheduleWrite(WriteGroup::Performance);
    EXPECT_EQ(FireAndTrace(), (Commands{CMD_SET_POLLING_RATE, CMD_MACRO_ERASE, CMD_MACRO_DATA}));
    const SimMouseState s = sim.State();
    ASSERT_EQ(s.macros.size(), 1u);
    EXPECT_TRUE(s.macros.begin()->second.Complete());
    EXPECT_EQ(s.macros.begin()->second.bytes.size(), 4u * 3u) << "four device actions of three bytes";
}

// At start-up the library is read aside. A priming and a pass asked for meanwhile wait for it: numbered
// against the empty library, every macro button would go to the mouse disabled.
TEST_F(DeviceWriterTest, PrimingAndPassWaitForTheLibraryBeingRead) {
    QTemporaryDir dir;
    const DataFolder folder = DataFolder::At(dir.path());
    ASSERT_TRUE(folder.Create());
    model.AssignMacro(1, model.AddMacro("a", 3));
    // The loader reads from disk, so the library is saved first and then cleared in memory, which
    // gives the state at start-up: a button with a macro, but no library yet.
    ASSERT_TRUE(SaveMacroLibrary(MacroLibraryPath(folder), model.library, MacroLocation::None()));
    model.library.Clear();
    model.state.macroLoader.Start(folder, queue.Poster());
    model.state.macroLoader.WhenLoaded([this] { writer.OnLibraryLoaded(); });

    writer.PrimeShadows(); // a device report changed the model
    writer.ScheduleWrite(WriteGroup::Buttons);
    EXPECT_EQ(FireAndTrace(), Commands{});
    // The code still names a macro, so the pass did not number slots against the empty library;
    // that would have cleared it to zeros, as in the test where the macro is gone.
    EXPECT_EQ(Profile().Button(1)->functionCode[0], FN_MACRO);

    ASSERT_TRUE(queue.WaitForPost(10s));
    // Draining runs the posted end of the load, and with it OnLibraryLoaded. The commands checked
    // next come from that call, as the timer is not fired again.
    queue.Drain();
    EXPECT_EQ(WireCommands(), (Commands{CMD_SET_BUTTONS, CMD_MACRO_ERASE, CMD_MACRO_DATA}));
    EXPECT_EQ(sim.State().buttons[1], (std::array<uint8_t, 3>{FN_MACRO, 0x21, 1}));
    EXPECT_EQ(PassTrace(), Commands{}) << "the waiting pass ran once";
}

// A device report primes the shadows while a change waits for its pass (the write timer runs): the
// pass still sends the change.
TEST_F(DeviceWriterTest, AChangeWaitingForItsPassSurvivesAPriming) {
    const EditCase cases[] = {
        {"sleep time",
         WriteGroup::Power,
         [](ProfileRecord& p) { p.SetOptionInt(kOptPowerDownTime, 5); },
         {CMD_SET_POWER}},
        {"ripple",
         WriteGroup::SensorOptions,
         [](ProfileRecord& p) { p.SetOptionInt(kOptRippleControl, 1); },
         {CMD_SET_SENSOR_OPTIONS}},
        {"button",
         WriteGroup::Buttons,
         [](ProfileRecord& p) {
             p.Button(4)->functionCode = {FN_KEY, 0, 0x05};
         },
         {CMD_SET_BUTTONS}},
        {"lift distance",
         WriteGroup::Performance,
         [](ProfileRecord& p) { p.SetOptionInt(kOptLiftDetectionHeight, 3); },
         {CMD_SET_LIFT_DISTANCE}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.edit(Profile());
        writer.ScheduleWrite(c.group);
        // Comes between the edit and its pass: if the edited value were copied into the shadows as
        // already sent, the pass would find nothing to do and the change would be lost.
        writer.PrimeShadows(); // a device report changed the model
        EXPECT_EQ(FireAndTrace(), c.expected);
    }
    const SimMouseState s = sim.State();
    EXPECT_EQ(s.power[0], 5);
    EXPECT_EQ(s.sensorOptions[2], 1);
    EXPECT_EQ(s.buttons[3], (std::array<uint8_t, 3>{FN_KEY, 0, 0x05}));
    EXPECT_EQ(s.liftDistance, 7);
}

// A packet the mouse never takes is not taken for sent: the next pass sends its command again, even
// when a device report primed the shadows in between, and only once.
TEST_F(DeviceWriterTest, APacketNeverAcknowledgedGoesAgainWithTheNextPass) {
    const EditCase cases[] = {
        {"report rate",
         WriteGroup::Performance,
         [](ProfileRecord& p) { p.m_pollingRate.value[0] = 5; },
         {CMD_SET_POLLING_RATE}},
        {"dpi step",
         WriteGroup::Performance,
         [](ProfileRecord& p) { p.SetDpiStepX(1, 3); },
         {CMD_SET_DPI, CMD_SET_DPI}},
        {"sleep time",
         WriteGroup::Power,
         [](ProfileRecord& p) { p.SetOptionInt(kOptPowerDownTime, 3); },
         {CMD_SET_POWER}},
        {"ripple",
         WriteGroup::SensorOptions,
         [](ProfileRecord& p) { p.SetOptionInt(kOptRippleControl, 1); },
         {CMD_SET_SENSOR_OPTIONS}},
        {"macro button",
         WriteGroup::Buttons,
         [this](ProfileRecord&) { model.AssignMacro(2, model.AddMacro("m", 3)); },
         {CMD_SET_BUTTONS, CMD_MACRO_ERASE, CMD_MACRO_DATA}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim.SetFaults(ConnectionKind::Wired, {.nak = true});
        c.edit(Profile());
        writer.ScheduleWrite(c.group);
        const Commands refused = FireAndTrace();
        // A refused packet does not stop those after it. The macro button case expects three
        // commands, so twelve packets are traced.
        EXPECT_EQ(refused.size(), 4 * c.expected.size()) << "four tries of each packet";

        sim.SetFaults(ConnectionKind::Wired, {});
        // The refusal has to be remembered across this priming, since shadows filled from the
        // profile alone would hide that the mouse never took the packets.
        writer.PrimeShadows(); // a device report changed the model
        EXPECT_EQ(PassTrace(), c.expected) << "the next pass, with nothing marked";
        EXPECT_EQ(PassTrace(), Commands{}) << "once taken, not again";
    }
    EXPECT_EQ(sim.State().rateCode, 0x12);
    EXPECT_EQ(sim.State().power[0], 3);
    EXPECT_EQ(sim.State().sensorOptions[2], 1);
    EXPECT_EQ(sim.State().macros.size(), 1u);
}

// A fresh writer knows nothing of the mouse: a pass of every group brings the mouse in line with the
// profile, as the mouse itself decoded it.
class DeviceWriterFullPass : public WriteFixture {};

// There is no priming here, so settings that the test leaves alone are sent too. That is why
// values it never sets, such as the lift distance, can be compared below.
TEST_F(DeviceWriterFullPass, MouseStateEqualsTheProfile) {
    Plug(ConnectionKind::Wired);
    ProfileRecord& p = Profile();
    p.m_pollingRate.value[0] = 6;
    p.SetDpiStepX(4, 30);
    p.SetDpiColor(7, RgbColor(0x40, 0x80, 0xFF));
    p.SetOptionInt(kOptKeyDebounce, 12);
    p.SetOptionInt(kOptAngleSnap, 1);
    p.m_lighting.lighting1ModeValue[0] = 2;
    // Brightness and speed are kept for each effect, so index 2 is the entry of the effect chosen
    // just above.
    p.m_lighting.lighting1Brightness[2] = 3;
    p.m_lighting.lighting1Speed[2] = 4;
    MacroLocation where;
    model.library.AddMacro(MacroLocation::None(), "A", &where);
    MacroRecord& a = *model.library.Locate(where)->macro;
    a.Insert(0, MacroAction::Key(0x41, false));
    a.Insert(1, MacroAction::Delay(10));
    a.Insert(2, MacroAction::Key(0x41, true));
    // Three actions in the library become two for the device, because the delay travels with the
    // key action before it.
    a.deviceActionCount = 2;
    model.AssignMacro(4, a.macroKeyIndex);

    // All four groups have to be marked before the single pass, or part of the profile would stay
    // unsent.
    for (auto group :
         {WriteGroup::Buttons, WriteGroup::Performance, WriteGroup::Power, WriteGroup::SensorOptions})
        writer.MarkDirty(group);
    writer.WritePass();

    const SimMouseState s = sim.State();
    EXPECT_EQ(sim.RejectedPackets(), 0);
    // Maps a place in the mouse to an index in the profile. Places 3 and 4 are swapped, so the
    // mouse's entry 3 is Button(4).
    constexpr int kDeviceOrder[] = {0, 1, 2, 4, 3, 5};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(s.buttons[static_cast<size_t>(i)], p.Button(kDeviceOrder[i])->functionCode) << i;
    EXPECT_EQ(s.dpiLevel, p.currentDPILevel);
    EXPECT_EQ(s.dpiEnabledMask, p.dpiOffOnFlag);
    for (int level = 0; level < 8; ++level) {
        // The mouse has eight DPI levels but steps are taken from the profile for six, and levels
        // 6 and 7 arrive as 0. Colours go out for all eight, so the one set above for level 7 is
        // checked too.
        EXPECT_EQ(s.dpiX[static_cast<size_t>(level)], level < 6 ? p.DpiStepX(level) : 0) << level;
        EXPECT_EQ(s.dpiY[static_cast<size_t>(level)], level < 6 ? p.DpiStepY(level) : 0) << level;
        const ColorRef c = p.DpiColor(level);
        EXPECT_EQ(s.dpiColors[static_cast<size_t>(level)],
                  (std::array<uint8_t, 3>{RedOf(c), GreenOf(c), BlueOf(c)}));
    }
    // Rate index 6 travels as 0x14.
    EXPECT_EQ(s.rateCode, 0x14);
    EXPECT_EQ(s.liftDistance, 2);
    EXPECT_EQ(s.debounce, 12);
    EXPECT_EQ(s.lighting,
              (std::array<uint8_t, 4>{0, 2, 0x45,
                                      p.m_lighting.lighting1Direction[LightingSetting::kDirectionEffect]}));
    EXPECT_EQ(s.power, (std::array<uint8_t, 3>{1, 1, 0}));
    EXPECT_EQ(s.sensorOptions, (std::array<uint8_t, 3>{1, 1, 0}));
    ASSERT_EQ(s.macros.size(), 1u);
    const SimMacroSlot& slot = s.macros.begin()->second;
    // The slot that was filled has to be the one the button's code names, or the button would
    // point to a slot without its macro.
    EXPECT_EQ(s.macros.begin()->first, p.Button(4)->functionCode[1] & 0x0F);
    EXPECT_TRUE(slot.Complete());
    // Two actions of three bytes each. In the first, 0x0A is the delay of 10 and 0x04 the HID
    // usage of the A key, whose virtual-key code is 0x41. No delay follows the second, hence its
    // 0x00.
    EXPECT_EQ(slot.bytes, (std::vector<uint8_t>{0x30, 0x0A, 0x04, 0xB0, 0x00, 0x04}));
}

} // namespace
