/*
 * Pins down how DeviceLink carries one command to the mouse: how many tries it makes, how long it
 * waits, which channel each try takes and what the result reports. A test opens channels with
 * Plug, sets faults on the simulated mouse, sends a command and then reads the TransactionResult,
 * the packet trace and the virtual clock. The link picks the channel anew for each try and gives
 * each try a new sequence number. The same fixture also covers ReadStatus, which shares the
 * channel choice.
 */
#include "device/commands/commands.h"
#include "sim_link_fixture.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>

namespace {

using namespace std::chrono_literals;

CommandForm RateForm(uint8_t code = 0x12) {
    CommandForm form;
    form.command = CMD_SET_POLLING_RATE;
    form.At(5) = code;
    return form;
}

// Macro data has longer waits than the rate command, so the timing cases need one form of each.
CommandForm MacroDataForm() {
    CommandForm form;
    form.command = CMD_MACRO_DATA;
    form.At(5) = 4;
    form.At(6) = 1;
    form.At(7) = 0x30;
    form.At(9) = 0x04;
    return form;
}

class TransactionTest : public SimLinkFixture {};

TEST_F(TransactionTest, FirstPacketCarriesSequenceOneAndItsChecksum) {
    Plug(ConnectionKind::Wired);
    EXPECT_EQ(link.NextSequence(), 1);
    link.SendCommand(BuildFactoryReset());
    ASSERT_EQ(sim.Trace().size(), 1u);
    // The six bytes shown plus 26 zero bytes make a packet of 32. Byte 1 is the command 0x0f, byte
    // 2 the sequence number and byte 4 the checksum. The sequence is still 1 because NextSequence
    // looks at the number without taking it.
    EXPECT_EQ(sim.Trace()[0], "wired 060f010116ff" + std::string(52, '0'));
    EXPECT_EQ(sim.State().factoryResets, 1);
}

struct TimingCase {
    const char* name;
    CommandForm form;
    SimFaults faults;
    std::chrono::milliseconds cost;
    int tries;
    bool acknowledged;
};

TEST_F(TransactionTest, TriesAndWaitsFollowTheReply) {
    Plug(ConnectionKind::Wired);
    // For the rate command a failed try costs 120ms and an acknowledged one 60ms, so success on
    // the third try takes 120 + 120 + 60 = 300ms. Macro data costs 180ms and 120ms, so the fourth
    // try ends at 3 * 180 + 120 = 660ms. Four failures give 480ms and 720ms.
    const TimingCase cases[] = {
        {"accepted", RateForm(), {}, 60ms, 1, true},
        {"macro data accepted", MacroDataForm(), {}, 120ms, 1, true},
        {"silent", RateForm(), {.silent = true}, 480ms, 4, false},
        {"macro data silent", MacroDataForm(), {.silent = true}, 720ms, 4, false},
        {"refused", RateForm(), {.nak = true}, 480ms, 4, false},
        {"third try", RateForm(), {.ackOnTry = 3}, 300ms, 3, true},
        {"fourth try", MacroDataForm(), {.ackOnTry = 4}, 660ms, 4, true},
        {"fifth try is never made", RateForm(), {.ackOnTry = 5}, 480ms, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one link and one mouse, so the faults, the trace and the written flag
        // are set back before each. The sequence number runs on, which no check here depends on.
        sim.SetFaults(ConnectionKind::Wired, c.faults);
        sim.ClearTrace();
        link.ClearDeviceWritten();
        const auto start = clock.Now();
        const TransactionResult r = link.SendCommand(c.form);
        // The clock is virtual, so the waits can be compared exactly, without a tolerance.
        EXPECT_EQ(clock.Now() - start, c.cost);
        EXPECT_EQ(r.tries, c.tries);
        EXPECT_EQ(r.acknowledged, c.acknowledged);
        EXPECT_EQ(r.channel, ConnectionKind::Wired);
        EXPECT_EQ(sim.Trace().size(), static_cast<size_t>(c.tries));
        // Set even for a silent or refusing mouse: the flag tells that a packet was written, not
        // that it was accepted.
        EXPECT_TRUE(link.DeviceWritten());
    }
}

TEST_F(TransactionTest, NoChannelTimesOutWithoutWriting) {
    const auto start = clock.Now();
    const TransactionResult r = link.SendCommand(RateForm());
    // The same four tries of 120ms as with a silent mouse, though there is nothing to write to.
    EXPECT_EQ(clock.Now() - start, 480ms);
    EXPECT_FALSE(r.acknowledged);
    EXPECT_FALSE(r.channel.has_value());
    EXPECT_FALSE(link.DeviceWritten());
    EXPECT_EQ(link.NextSequence(), 5) << "every try still takes a sequence number";
}

TEST_F(TransactionTest, RetryCarriesNewSequenceAndChecksumWithEqualPayload) {
    Plug(ConnectionKind::Wired);
    sim.SetFaults(ConnectionKind::Wired, {.nak = true});
    link.SendCommand(RateForm());
    const auto packets = Packets();
    ASSERT_EQ(packets.size(), 4u);
    for (size_t i = 1; i < packets.size(); ++i) {
        // The numbers here run from 1 to 4. The comparison would not hold across the wrap from 255
        // to 0, which has its own test.
        EXPECT_EQ(packets[i].Sequence(), packets[i - 1].Sequence() + 1);
        // The sequence number is covered by the checksum in byte 4, so a retry must compute it
        // again. Sending the old one would make the mouse reject the packet.
        EXPECT_NE(packets[i].bytes[4], packets[i - 1].bytes[4]);
        EXPECT_EQ(packets[i].bytes[3], packets[i - 1].bytes[3]);
        EXPECT_TRUE(
            std::equal(packets[i].bytes.begin() + 5, packets[i].bytes.end(), packets[0].bytes.begin() + 5));
    }
    EXPECT_EQ(sim.RejectedPackets(), 0) << "every try's checksum is valid";
}

TEST_F(TransactionTest, SequenceWrapsFrom255ToZero) {
    Plug(ConnectionKind::Wired);
    // Each command is accepted at its first try, so packet i carries sequence i + 1: packet 254
    // has 255, packet 255 has 0 and packet 256 has 1. Zero is used like any other number, not
    // skipped.
    for (int i = 0; i < 257; ++i)
        link.SendCommand(RateForm(static_cast<uint8_t>(i)));
    const auto packets = Packets();
    ASSERT_EQ(packets.size(), 257u);
    EXPECT_EQ(packets[254].Sequence(), 255);
    EXPECT_EQ(packets[255].Sequence(), 0);
    EXPECT_EQ(packets[256].Sequence(), 1);
    EXPECT_EQ(sim.RejectedPackets(), 0);
}

TEST_F(TransactionTest, AnyReplyWithByteOneSetIsAnAcknowledgement) {
    Plug(ConnectionKind::Wired);
    sim.SetFaults(ConnectionKind::Wired, {.foreignReply = true});
    const TransactionResult r = link.SendCommand(RateForm());
    EXPECT_TRUE(r.acknowledged);
    EXPECT_EQ(r.tries, 1);
}

TEST_F(TransactionTest, CableWinsOverReceiver) {
    // The receiver is opened first, so the cable wins by its rank and not by the order of opening.
    Plug(ConnectionKind::Receiver);
    Plug(ConnectionKind::Wired);
    for (int i = 0; i < 3; ++i)
        link.SendCommand(RateForm(static_cast<uint8_t>(i)));
    for (const auto& p : Packets())
        EXPECT_EQ(p.connection, "wired");
    EXPECT_EQ(link.ActiveKind(), ConnectionKind::Wired);
}

// The cable goes away after the first try's reply: the next try goes to BLE if open, else the receiver.
TEST_F(TransactionTest, ChannelClosedBetweenTriesMovesTheNextTry) {
    for (const bool bleOpen : {true, false}) {
        SCOPED_TRACE(bleOpen ? "with BLE" : "without BLE");
        for (const auto& info : kConnectionKindTable) {
            // The second round starts from nothing: channels left open by the first would change
            // which one the next try takes.
            link.CloseChannel(info.kind);
            sim.Disconnect(info.kind);
        }
        Plug(ConnectionKind::Wired);
        Plug(ConnectionKind::Receiver);
        if (bleOpen)
            Plug(ConnectionKind::Ble);
        // Without this listener the link would keep the dead cable's handle and spend its
        // remaining tries on it.
        CloseChannelsOnRemoval();
        // The cable refuses the first try and vanishes after its reply. The faults are set for the
        // cable alone, so the second try is accepted on the other channel.
        sim.SetFaults(ConnectionKind::Wired, {.nak = true, .disconnectAfterGets = 1});
        sim.ClearTrace();

        const TransactionResult r = link.SendCommand(RateForm());
        const auto packets = Packets();
        ASSERT_EQ(packets.size(), 2u);
        EXPECT_EQ(packets[0].connection, "wired");
        EXPECT_EQ(packets[1].connection, bleOpen ? "ble" : "receiver");
        EXPECT_TRUE(r.acknowledged);
        EXPECT_EQ(r.tries, 2);
        EXPECT_EQ(r.channel, bleOpen ? ConnectionKind::Ble : ConnectionKind::Receiver);
        // The listener calls into the fixture's link, so it is taken out before the next round
        // disconnects everything.
        sim.SetHotplugListener({});
    }
}

TEST_F(TransactionTest, FailedSetAndGetCountAsUnacknowledged) {
    Plug(ConnectionKind::Wired);
    sim.Disconnect(ConnectionKind::Wired); // the handle stays in the link until a rescan closes it
    const TransactionResult r = link.SendCommand(RateForm());
    EXPECT_FALSE(r.acknowledged);
    EXPECT_EQ(r.tries, 4);
    // A packet for a device that is gone leaves no line in the trace, although four tries were
    // made.
    EXPECT_TRUE(sim.Trace().empty());
}

// A transaction that was not acknowledged keeps why: the call that failed in its last try and its
// errno text. The wire sees the same four tries with their waits whatever failed.
struct CauseCase {
    const char* name;
    // Run after the channel is open, so that the fault meets a link that already holds a handle.
    std::function<void(SimHidBackend&)> fault;
    std::optional<std::string> error; // none: the calls went through, the mouse refused
    // A set that fails on a present device is still traced, so the broken pipe case counts 4 and
    // the unplugged one 0.
    size_t packetsTraced;
};

// TransactionTest already derives from testing::Test, so the parameter comes from
// WithParamInterface. TestWithParam would bring in a second Test base.
class FailedTransactionCause : public TransactionTest, public testing::WithParamInterface<CauseCase> {};

TEST_P(FailedTransactionCause, IsKeptInTheResult) {
    Plug(ConnectionKind::Wired);
    GetParam().fault(sim);
    const auto start = clock.Now();
    const TransactionResult r = link.SendCommand(RateForm());
    EXPECT_FALSE(r.acknowledged);
    EXPECT_EQ(r.tries, 4);
    EXPECT_EQ(clock.Now() - start, 480ms);
    EXPECT_EQ(sim.Trace().size(), GetParam().packetsTraced);
    // Stops the test unless both sides have an error or both lack one, so the expected text can be
    // dereferenced below.
    ASSERT_EQ(r.error.has_value(), GetParam().error.has_value());
    if (r.error) {
        EXPECT_EQ(r.error->Text(), *GetParam().error);
    }
}

// SFEATURE in the text marks a failed write and GFEATURE a failed read of the reply. A silent
// mouse takes the packet and then times out, so its error names the read.
INSTANTIATE_TEST_SUITE_P(
    Faults, FailedTransactionCause,
    testing::Values(
        CauseCase{"unplugged", [](SimHidBackend& s) { s.Disconnect(ConnectionKind::Wired); },
                  "ioctl (SFEATURE): No such device", 0},
        CauseCase{"set fails with broken pipe",
                  [](SimHidBackend& s) { s.SetFaults(ConnectionKind::Wired, {.setError = EPIPE}); },
                  "ioctl (SFEATURE): Broken pipe", 4},
        CauseCase{"silent mouse",
                  [](SimHidBackend& s) { s.SetFaults(ConnectionKind::Wired, {.silent = true}); },
                  "ioctl (GFEATURE): Connection timed out", 4},
        CauseCase{"get fails with io error",
                  [](SimHidBackend& s) { s.SetFaults(ConnectionKind::Wired, {.getError = EIO}); },
                  "ioctl (GFEATURE): Input/output error", 4},
        CauseCase{"refused", [](SimHidBackend& s) { s.SetFaults(ConnectionKind::Wired, {.nak = true}); },
                  std::nullopt, 4}),
    CaseName());

TEST_F(TransactionTest, AnAcknowledgedTryClearsTheErrorOfAnEarlierOne) {
    Plug(ConnectionKind::Wired);
    // The failed read counts as the one get before the cable goes, so the first try ends with an
    // error and the second finds the receiver.
    sim.SetFaults(ConnectionKind::Wired, {.disconnectAfterGets = 1, .getError = EIO});
    Plug(ConnectionKind::Receiver);
    CloseChannelsOnRemoval();
    const TransactionResult r = link.SendCommand(RateForm());
    EXPECT_TRUE(r.acknowledged);
    EXPECT_EQ(r.tries, 2);
    EXPECT_FALSE(r.error.has_value());
    sim.SetHotplugListener({});
}

TEST_F(TransactionTest, AFailedSetIsTracedWithItsError) {
    Plug(ConnectionKind::Wired);
    sim.SetFaults(ConnectionKind::Wired, {.setError = EPIPE});
    link.SendCommand(BuildFactoryReset());
    ASSERT_EQ(sim.Trace().size(), 4u);
    // The line holds the packet as it would have gone out, then the error. The first of the four
    // tries has sequence 1, hence the same bytes as in a successful first send.
    EXPECT_EQ(sim.Trace()[0],
              "wired 060f010116ff" + std::string(52, '0') + " failed: ioctl (SFEATURE): Broken pipe");
    EXPECT_EQ(sim.State().factoryResets, 0) << "the packet never reached the mouse";
}

TEST_F(TransactionTest, AFailedStatusReadKeepsItsError) {
    Plug(ConnectionKind::Wired);
    sim.SetFaults(ConnectionKind::Wired, {.silent = true});
    // A status read reports a failure of its own through ok and error, in the same words as a
    // command's failed reply.
    const StatusRead status = link.ReadStatus();
    EXPECT_FALSE(status.ok);
    ASSERT_TRUE(status.error.has_value());
    EXPECT_EQ(status.error->Text(), "ioctl (GFEATURE): Connection timed out");
}

TEST_F(TransactionTest, ReadStatusReadsTheActiveChannel) {
    // With no channel open the read fails instead of waiting for one.
    EXPECT_FALSE(link.ReadStatus().ok);
    Plug(ConnectionKind::Receiver);
    // The receiver still answers when the mouse is out of reach: the read succeeds and byte 5, the
    // link, is 0.
    sim.SetLinked(false);
    StatusRead status = link.ReadStatus();
    ASSERT_TRUE(status.ok);
    EXPECT_EQ(status.channel, ConnectionKind::Receiver);
    EXPECT_EQ(status.bytes[0], REPORT_STATUS);
    EXPECT_EQ(status.bytes[5], 0);

    Plug(ConnectionKind::Wired);
    status = link.ReadStatus();
    ASSERT_TRUE(status.ok);
    EXPECT_EQ(status.channel, ConnectionKind::Wired);
    // SetLinked(false) is still in force, yet over the cable the link byte is 1. The receiver is
    // also still open, so the cable is preferred for status reads too.
    EXPECT_EQ(status.bytes[5], 1);
}

} // namespace
