/*
 * Runs the factory reset against the simulated mouse through its two entry points, the reset
 * button and the step after a firmware update. SetUp changes the profile, primes the write shadows
 * and notes the macro's slot. A test then opens connections with Plug, calls an entry point and
 * compares the packets sent, the calls on the window and the profile. The successful paths end in
 * ExpectProfileReset, which also runs a write pass to show that profile and shadows agree.
 */
#include "device/commands/factory_reset.h"

#include "device/commands/commands.h"
#include "write_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Commands = std::vector<uint8_t>;

class FactoryResetTest : public WriteFixture {
protected:
    void SetUp() override {
        model.AssignMacro(1, model.AddMacro("a", 3));
        Profile().SetProfileName("Mine");
        Profile().m_pollingRate.value[0] = 0;
        Profile().SetOptionInt(kOptKeyDebounce, 9);
        // Priming comes after the edits so that the shadows hold the macro. Otherwise a zero macro
        // shadow would not show that the reset cleared it.
        writer.PrimeShadows();
        macroSlot = Profile().Button(1)->functionCode[1] & 0x0F;
    }
    bool MacroShadowZero(int slot) {
        const auto& area = writer.Shadows().m_macroShadow[static_cast<size_t>(slot)];
        return std::all_of(area.begin(), area.end(), [](uint8_t b) { return b == 0; });
    }
    // The profile is back at its defaults, with its name kept.
    void ExpectProfileReset() {
        ProfileRecord expected;
        // The defaults are computed afresh rather than written out as numbers, so a change of a
        // default value needs no change here.
        SetDefaults(expected, model.index, model.texts, kTestSensor);
        EXPECT_EQ(Profile().ProfileName(), "Mine");
        EXPECT_EQ(Profile().m_pollingRate.value, expected.m_pollingRate.value);
        EXPECT_EQ(Profile().OptionValue(kOptKeyDebounce), expected.OptionValue(kOptKeyDebounce));
        EXPECT_EQ(Profile().Button(1)->functionCode, expected.Button(1)->functionCode);
        EXPECT_EQ(saving.currentProfileSaves, 1);
        // Shadows primed from the reset profile: a pass of the setting groups sends nothing.
        writer.MarkDirty(WriteGroup::Performance);
        writer.MarkDirty(WriteGroup::Power);
        writer.MarkDirty(WriteGroup::SensorOptions);
        EXPECT_EQ(PassTrace(), Commands{});
    }

    FactoryReset reset = MakeFactoryReset();
    int macroSlot = 0;
};

TEST_F(FactoryResetTest, ResetButtonResetsMouseAndProfile) {
    Plug(ConnectionKind::Wired);
    EXPECT_TRUE(reset.FromResetButton());
    EXPECT_EQ(window.confirmations, 1);
    // The braces make a list of one element, so the reset must be the one packet sent, with no
    // setting writes after it.
    EXPECT_EQ(WireCommands(), Commands{CMD_FACTORY_RESET});
    EXPECT_EQ(sim.State().factoryResets, 1);
    EXPECT_TRUE(MacroShadowZero(macroSlot));
    ASSERT_EQ(window.changes.size(), 1u);
    EXPECT_TRUE(window.changes[0].reset) << "every view refreshes and forgets its transient state";
    ASSERT_EQ(window.progress.size(), 1u);
    EXPECT_EQ(window.progress[0].first, 146);
    EXPECT_NE(window.progress[0].second, 0u);
    ExpectProfileReset();
}

TEST_F(FactoryResetTest, ResetButtonStopsWhenTheMouseCannotBeReached) {
    Plug(ConnectionKind::Receiver);
    linked = false;
    EXPECT_FALSE(reset.FromResetButton());
    EXPECT_EQ(window.attentions, std::vector<int>{156});
    // The link is tested before the question is put, so the user is not asked to confirm a reset
    // that cannot be sent.
    EXPECT_EQ(window.confirmations, 0);
    EXPECT_TRUE(sim.Trace().empty());
    EXPECT_EQ(Profile().ProfileName(), "Mine");
    EXPECT_EQ(Profile().OptionValue(kOptKeyDebounce), "9");
}

TEST_F(FactoryResetTest, ResetButtonDeclinedChangesNothing) {
    Plug(ConnectionKind::Wired);
    window.confirm = false;
    EXPECT_FALSE(reset.FromResetButton());
    EXPECT_TRUE(sim.Trace().empty());
    EXPECT_EQ(Profile().OptionValue(kOptKeyDebounce), "9");
    EXPECT_EQ(saving.currentProfileSaves, 0);
    EXPECT_TRUE(window.progress.empty());
}

TEST_F(FactoryResetTest, AfterFirmwareUpdateNeedsTheCable) {
    Plug(ConnectionKind::Ble);
    EXPECT_FALSE(reset.AfterFirmwareUpdate());
    EXPECT_TRUE(sim.Trace().empty());

    // BLE is still open here, so the packet marked wired shows that the cable is chosen.
    Plug(ConnectionKind::Wired);
    EXPECT_TRUE(reset.AfterFirmwareUpdate());
    EXPECT_EQ(Packets().size(), 1u);
    EXPECT_EQ(Packets()[0].connection, "wired");
    EXPECT_EQ(WireCommands(), Commands{CMD_FACTORY_RESET});
    EXPECT_FALSE(MacroShadowZero(macroSlot)) << "no zeroing after a firmware update";
    EXPECT_TRUE(window.progress.empty());
    ASSERT_EQ(window.changes.size(), 1u);
    EXPECT_TRUE(window.changes[0].reset);
    EXPECT_EQ(window.confirmations, 0);
    ExpectProfileReset();
}

} // namespace
