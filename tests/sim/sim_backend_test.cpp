/*
 * Drives a simulated mouse through the feature and input reports a host would exchange with it,
 * and checks both the replies and the state the mouse keeps. A test begins with the cable plugged
 * in and its command interface open. A command is set as a hand-built packet and its outcome is
 * fetched by a get that follows, after which the state snapshot shows what the command changed.
 * Changes made on the mouse itself come back as input reports read from a second interface.
 * Handles belong to one connection, so a test that unplugs has to open new ones.
 */
#include "sim/sim_hid_backend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A command packet built by hand, so these tests do not lean on the host's builders either.
SimReport Packet(uint8_t command, uint8_t indexCount, std::vector<uint8_t> payload, uint8_t sequence = 1) {
    // Zero-filled, so the bytes after a short payload add nothing to the checksum.
    SimReport p{};
    p[0] = 0x06;
    p[1] = command;
    p[2] = sequence;
    // The low four bits give the number of packets and the high four the zero-based index: 0x12 is
    // the second packet of two.
    p[3] = indexCount;
    // The report is 32 bytes long, so a payload may have at most 27. The longest one used here,
    // the first macro packet, fills the report to its end.
    std::copy(payload.begin(), payload.end(), p.begin() + 5);
    uint8_t sum = 0;
    // Summed while byte 4 is still zero, so the checksum does not count itself. Command 0x04 with
    // payload 0x02 gives 06 + 04 + 01 + 01 + 02 = 0x0E; larger sums wrap at 256.
    for (uint8_t b : p)
        sum = static_cast<uint8_t>(sum + b);
    p[4] = sum;
    return p;
}

class SimBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Connecting comes first, since a path of an unplugged kind cannot be opened.
        sim.Connect(ConnectionKind::Wired);
        cmd = sim.Open(SimHidBackend::CommandPath(ConnectionKind::Wired));
        ASSERT_TRUE(cmd);
    }
    // Set, then get: the reply's byte 1, or -1 when the get failed.
    int Send(const SimReport& packet, HidHandle handle = {}) {
        // An empty handle stands for the wired command interface.
        const HidHandle h = handle ? handle : cmd;
        // The result is ignored on purpose: a set that failed or was refused shows in what the get
        // returns.
        sim.SetFeature(h, packet);
        SimReport reply{};
        // Byte 0 selects the report to fetch: 0x06 is the command reply, 0x05 the status.
        reply[0] = 0x06;
        // An acknowledged command comes back as its own number, a refused one as 0. A get that
        // fails has no reply to look at, hence the separate -1.
        return sim.GetFeature(h, reply) ? reply[1] : -1;
    }

    SimHidBackend sim;
    HidHandle cmd;
};

TEST_F(SimBackendTest, EnumeratesConnectedKindsWithTheirInterfaces) {
    sim.Connect(ConnectionKind::Receiver);
    const auto list = sim.Enumerate();
    // Two kinds are connected, the cable by the fixture and the receiver here, with three
    // interfaces apiece.
    ASSERT_EQ(list.size(), 6u);
    for (const auto& info : list) {
        EXPECT_EQ(info.vendorId, 0x04F3);
        EXPECT_NE(info.path.find("04f3"), std::string::npos);
        EXPECT_TRUE(info.productId == 0x026E || info.productId == 0x026F) << info.path;
    }
    auto find = [&](const std::string& path) {
        return *std::find_if(list.begin(), list.end(), [&](const auto& i) { return i.path == path; });
    };
    const auto command = find(SimHidBackend::CommandPath(ConnectionKind::Receiver));
    EXPECT_EQ(command.usagePage, 0x000A);
    // The input report length tells the two interfaces apart, so the command interface must not
    // show the 32 of the input one.
    EXPECT_NE(command.inputReportLength, 32);
    EXPECT_EQ(command.productId, 0x026F);
    EXPECT_EQ(find(SimHidBackend::InputPath(ConnectionKind::Wired)).inputReportLength, 32);
    // Static, so it answers for a kind that was never connected.
    EXPECT_EQ(SimHidBackend::ProductId(ConnectionKind::Ble), 0x026D);
}

TEST_F(SimBackendTest, DisconnectNotifiesAndInvalidatesHandles) {
    std::vector<HidHotplugEvent> events;
    // Installed after the fixture's connect, so the arrivals of that first connection are not in
    // the list.
    sim.SetHotplugListener([&](const HidHotplugEvent& e) { events.push_back(e); });
    sim.Disconnect(ConnectionKind::Wired);
    // One event per interface of the cable.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, HidHotplugEvent::Kind::Removed);
    EXPECT_FALSE(sim.SetFeature(cmd, Packet(0x04, 0x01, {0x02})));
    EXPECT_FALSE(sim.Open(SimHidBackend::CommandPath(ConnectionKind::Wired)));

    events.clear();
    sim.Connect(ConnectionKind::Wired);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, HidHotplugEvent::Kind::Arrived);
    EXPECT_FALSE(sim.SetFeature(cmd, Packet(0x04, 0x01, {0x02}))) << "an old handle stays dead";
    const HidHandle fresh = sim.Open(SimHidBackend::CommandPath(ConnectionKind::Wired));
    EXPECT_TRUE(fresh);
    // If a new connection reused the old handle value, a stale handle would come back to life.
    EXPECT_NE(fresh, cmd);
}

// Each command lands in its own part of the mouse's state.
struct DecodeCase {
    const char* name;
    SimReport packet;
    std::function<void(const SimMouseState&)> check;
};

TEST_F(SimBackendTest, DecodesEveryCommand) {
    // Six buttons of three bytes, counting up from 0x20, so a shifted byte shows. The last button
    // starts at byte 15: 0x20 + 15 = 0x2F.
    std::vector<uint8_t> buttons(18);
    for (int i = 0; i < 18; ++i)
        buttons[static_cast<size_t>(i)] = static_cast<uint8_t>(0x20 + i);
    // Eight colours of three bytes. The largest value is 23 * 7 = 161, so none wraps.
    std::vector<uint8_t> colors(24);
    for (int i = 0; i < 24; ++i)
        colors[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 7);
    const DecodeCase cases[] = {
        {"buttons", Packet(0x01, 0x01, buttons),
         [](const SimMouseState& s) {
             EXPECT_EQ(s.buttons[0], (std::array<uint8_t, 3>{0x20, 0x21, 0x22}));
             EXPECT_EQ(s.buttons[5], (std::array<uint8_t, 3>{0x2F, 0x30, 0x31}));
         }},
        {"dpi x", Packet(0x02, 0x02, {3, 0x1F, 0x34, 0x12, 0x02, 0x00}),
         [](const SimMouseState& s) {
             EXPECT_EQ(s.dpiLevel, 3);
             EXPECT_EQ(s.dpiEnabledMask, 0x1F);
             // Values follow the level and the mask, low byte first: 0x34, 0x12 is 0x1234.
             EXPECT_EQ(s.dpiX[0], 0x1234);
             EXPECT_EQ(s.dpiX[1], 2);
         }},
        {"dpi y", Packet(0x02, 0x12, {2, 0x0F, 0x78, 0x56}),
         [](const SimMouseState& s) {
             // The second packet carries the level again, so the 3 from the packet before is
             // replaced by 2.
             EXPECT_EQ(s.dpiLevel, 2);
             EXPECT_EQ(s.dpiY[0], 0x5678);
         }},
        {"colours", Packet(0x03, 0x01, colors),
         [](const SimMouseState& s) {
             // Colour 7 starts at byte 21, and 21 * 7 = 147.
             EXPECT_EQ(s.dpiColors[7], (std::array<uint8_t, 3>{147, 154, 161}));
         }},
        {"rate", Packet(0x04, 0x01, {0x12}), [](const SimMouseState& s) { EXPECT_EQ(s.rateCode, 0x12); }},
        {"lift", Packet(0x05, 0x01, {7}), [](const SimMouseState& s) { EXPECT_EQ(s.liftDistance, 7); }},
        {"lighting", Packet(0x06, 0x01, {0, 4, 0x56, 1}),
         [](const SimMouseState& s) {
             EXPECT_EQ(s.lighting, (std::array<uint8_t, 4>{0, 4, 0x56, 1}));
             // The effect is the second payload byte, kept a second time beside the four raw
             // bytes.
             EXPECT_EQ(s.lightingEffect, 4);
         }},
        {"power", Packet(0x07, 0x01, {30, 1, 2}),
         [](const SimMouseState& s) {
             EXPECT_EQ(s.power, (std::array<uint8_t, 3>{30, 1, 2}));
         }},
        {"sensor", Packet(0x08, 0x01, {1, 0, 1}),
         [](const SimMouseState& s) {
             EXPECT_EQ(s.sensorOptions, (std::array<uint8_t, 3>{1, 0, 1}));
         }},
        {"debounce", Packet(0x09, 0x01, {8}), [](const SimMouseState& s) { EXPECT_EQ(s.debounce, 8); }},
    };
    // The cases run on one mouse without a reset between them, so a check may look just at the
    // fields its own packet sets.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(Send(c.packet), 0);
        c.check(sim.State());
    }
    EXPECT_EQ(sim.RejectedPackets(), 0);
}

TEST_F(SimBackendTest, MacroSlotsAreRebuiltFromDataAndErasePackets) {
    // The length byte counts the slot number too: 26 is slot 3 plus 25 data bytes, the most one
    // packet can hold.
    std::vector<uint8_t> first = {26, 3};
    for (int i = 0; i < 25; ++i)
        first.push_back(static_cast<uint8_t>(i + 1));
    ASSERT_NE(Send(Packet(0x10, 0x02, first)), 0);
    EXPECT_FALSE(sim.State().macros.at(3).Complete());
    // The first packet repeated after a lost reply changes nothing.
    ASSERT_NE(Send(Packet(0x10, 0x02, first, 9)), 0);
    // Index 1 of 2 with length 3: the slot number and the last two data bytes.
    ASSERT_NE(Send(Packet(0x10, 0x12, {3, 3, 0xAA, 0xBB})), 0);
    const SimMacroSlot slot = sim.State().macros.at(3);
    EXPECT_TRUE(slot.Complete());
    // 25 + 2 bytes. Had the repeated first packet been appended, there would be 52.
    ASSERT_EQ(slot.bytes.size(), 27u);
    EXPECT_EQ(slot.bytes[0], 1);
    EXPECT_EQ(slot.bytes[24], 25);
    EXPECT_EQ(slot.bytes[26], 0xBB);

    ASSERT_NE(Send(Packet(0x11, 0x01, {0xFF})), 0);
    EXPECT_TRUE(sim.State().macros.empty());
    EXPECT_EQ(sim.State().macroErases, 1);
}

TEST_F(SimBackendTest, FactoryResetRestoresFactorySettings) {
    // Taken before any command, so the test needs no factory values of its own.
    const SimMouseState factory = sim.State();
    ASSERT_NE(Send(Packet(0x04, 0x01, {0x14})), 0);
    // A macro in a single packet: length 4 is slot 1 plus three data bytes.
    ASSERT_NE(Send(Packet(0x10, 0x01, {4, 1, 0x30, 0x00, 0x04})), 0);
    ASSERT_NE(Send(Packet(0x0F, 0x01, {0xFF})), 0);
    const SimMouseState s = sim.State();
    EXPECT_EQ(s.rateCode, factory.rateCode);
    EXPECT_TRUE(s.macros.empty());
    // The counter is not one of the settings and still reads 1 after the reset.
    EXPECT_EQ(s.factoryResets, 1);
}

TEST_F(SimBackendTest, RejectsMalformedPacketsWithoutChangingState) {
    SimReport badChecksum = Packet(0x04, 0x01, {0x02});
    // One more than the true sum, with the rest of the packet valid.
    ++badChecksum[4];
    SimReport badId = Packet(0x04, 0x01, {0x02});
    // The checksum still fits the old id, which does not matter: the id alone keeps this packet
    // from being decoded.
    badId[0] = 0x07;
    // The rows sit just outside a limit where there is one. Index-count 0x11 is index 1 of one
    // packet, macro slots run from 1 to 15, and length 27 would mean 26 data bytes. A macro packet
    // that is not the last has to be full, so length 10 in the first of two is refused.
    struct Case {
        const char* name;
        SimReport packet;
    } cases[] = {
        {"checksum", badChecksum},
        {"report id", badId},
        {"count 0", Packet(0x04, 0x00, {0x02})},
        {"index past count", Packet(0x04, 0x11, {0x02})},
        {"one-packet command sent as two", Packet(0x04, 0x02, {0x02})},
        {"dpi as one packet", Packet(0x02, 0x01, {1, 1})},
        {"unknown command", Packet(0x0A, 0x01, {1})},
        {"macro slot 0", Packet(0x10, 0x01, {2, 0, 0x30})},
        {"macro slot 16", Packet(0x10, 0x01, {2, 16, 0x30})},
        {"macro length 26 bytes", Packet(0x10, 0x01, {27, 1})},
        {"short macro packet before the last", Packet(0x10, 0x02, {10, 1})},
        {"macro continuation without a start", Packet(0x10, 0x12, {3, 1, 1, 2})},
        {"erase without 0xFF", Packet(0x11, 0x01, {0x00})},
        {"reset without 0xFF", Packet(0x0F, 0x01, {0x01})},
    };
    const SimMouseState before = sim.State();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A refusal is still a successful get with 0 in it, not the -1 of a dead link. After the
        // packet with the other id there is nothing to acknowledge, which also reads as 0.
        EXPECT_EQ(Send(c.packet), 0);
    }
    // A report with another id never reaches the command decoder; the rest are decoded and refused.
    EXPECT_EQ(sim.RejectedPackets(), static_cast<int>(std::size(cases)) - 1);
    const SimMouseState after = sim.State();
    EXPECT_EQ(after.rateCode, before.rateCode);
    EXPECT_TRUE(after.macros.empty());
    EXPECT_EQ(after.factoryResets, 0);
    EXPECT_EQ(after.macroErases, 0);
}

TEST_F(SimBackendTest, AcknowledgesOnlyTheGetFollowingASet) {
    SimReport reply{};
    reply[0] = 0x06;
    ASSERT_TRUE(sim.GetFeature(cmd, reply));
    EXPECT_EQ(reply[1], 0) << "nothing set yet";
    EXPECT_EQ(Send(Packet(0x09, 0x01, {4})), 0x09);
    // The buffer holds the previous reply, so the id is put back before it is used again.
    reply[0] = 0x06;
    ASSERT_TRUE(sim.GetFeature(cmd, reply));
    EXPECT_EQ(reply[1], 0) << "an acknowledgement is given once";
}

TEST_F(SimBackendTest, StatusReportCarriesSignatureLinkAndFirmwareFlags) {
    // Two unlike values, so swapped bytes would be noticed.
    sim.SetFirmwareFlags(0x5A, 0xA5);
    sim.Connect(ConnectionKind::Receiver);
    const HidHandle receiver = sim.Open(SimHidBackend::CommandPath(ConnectionKind::Receiver));
    for (const bool linked : {true, false}) {
        sim.SetLinked(linked);
        for (const HidHandle h : {cmd, receiver}) {
            SimReport status{};
            status[0] = 0x05;
            // The status can be read from a receiver without its mouse, though commands fail
            // there.
            ASSERT_TRUE(sim.GetFeature(h, status));
            // Bytes 1 to 4 are the characters '1' and '0', not the numbers.
            EXPECT_EQ(std::string(status.begin() + 1, status.begin() + 5), "1010");
            // The cable reports 1 in both rounds; the receiver reports 1, then 0.
            EXPECT_EQ(status[5], h == receiver ? (linked ? 1 : 0) : 1);
            EXPECT_EQ(status[8], 0x5A);
            EXPECT_EQ(status[9], 0xA5);
        }
    }
}

TEST_F(SimBackendTest, ReceiverWithoutItsMouseAnswersNoCommand) {
    sim.Connect(ConnectionKind::Receiver);
    const HidHandle receiver = sim.Open(SimHidBackend::CommandPath(ConnectionKind::Receiver));
    sim.SetLinked(false);
    // The get itself fails here, which sets a missing mouse apart from one that refuses.
    EXPECT_EQ(Send(Packet(0x04, 0x01, {0x14}), receiver), -1);
    EXPECT_NE(sim.State().rateCode, 0x14);
    sim.SetLinked(true);
    // The same handle works again: losing the mouse does not close the receiver's interfaces.
    EXPECT_EQ(Send(Packet(0x04, 0x01, {0x14}), receiver), 0x04);
    EXPECT_EQ(sim.State().rateCode, 0x14);
}

TEST_F(SimBackendTest, FaultsShapeTheReplies) {
    const SimReport packet = Packet(0x05, 0x01, {2});

    // A call replaces the earlier faults as a whole, and members left out go back to their
    // defaults.
    sim.SetFaults(ConnectionKind::Wired, {.silent = true});
    EXPECT_EQ(Send(packet), -1);

    sim.SetFaults(ConnectionKind::Wired, {.nak = true});
    EXPECT_EQ(Send(packet), 0);

    // Acknowledged from the third try of the same packet on; a retry carries a new sequence.
    sim.SetFaults(ConnectionKind::Wired, {.ackOnTry = 3});
    // Sequence and checksum differ between the three tries, yet they count as one packet because
    // command and payload are the same.
    EXPECT_EQ(Send(Packet(0x05, 0x01, {1}, 10)), 0);
    EXPECT_EQ(Send(Packet(0x05, 0x01, {1}, 11)), 0);
    EXPECT_EQ(Send(Packet(0x05, 0x01, {1}, 12)), 0x05);
    EXPECT_EQ(Send(Packet(0x05, 0x01, {2}, 13)), 0) << "a new packet counts its own tries";

    sim.SetFaults(ConnectionKind::Wired, {.foreignReply = true});
    // Sent by hand, as Send() would give back byte 1 alone and the whole reply is needed.
    sim.SetFeature(cmd, packet);
    SimReport reply{};
    reply[0] = 0x06;
    ASSERT_TRUE(sim.GetFeature(cmd, reply));
    // A 0 here would read as an ordinary refusal.
    EXPECT_NE(reply[1], 0);
    // No byte may match, the report id and the zero padding included, so no part of the reply can
    // pass for an echo of the packet.
    for (size_t i = 0; i < reply.size(); ++i)
        EXPECT_NE(reply[i], packet[i]) << i;
}

TEST_F(SimBackendTest, DisconnectAfterGetsUnplugsBetweenTries) {
    int removed = 0;
    // The comparison adds 1 for a removal and 0 for an arrival.
    sim.SetHotplugListener(
        [&](const HidHotplugEvent& e) { removed += e.kind == HidHotplugEvent::Kind::Removed; });
    sim.SetFaults(ConnectionKind::Wired, {.nak = true, .disconnectAfterGets = 2});
    EXPECT_EQ(Send(Packet(0x09, 0x01, {1})), 0);
    EXPECT_TRUE(sim.IsConnected(ConnectionKind::Wired));
    // The unplug follows the reply, so this get returns 0 and the next one -1.
    EXPECT_EQ(Send(Packet(0x09, 0x01, {1})), 0) << "the second get is still answered";
    EXPECT_FALSE(sim.IsConnected(ConnectionKind::Wired));
    EXPECT_EQ(removed, 3);
    EXPECT_EQ(Send(Packet(0x09, 0x01, {1})), -1);
}

TEST_F(SimBackendTest, TraceWritesEverySetReportAsOneHexLine) {
    std::vector<std::string> sunk;
    sim.SetTraceSink([&](const std::string& line) { sunk.push_back(line); });
    sim.SetFeature(cmd, Packet(0x0F, 0x01, {0xFF}));
    sim.Connect(ConnectionKind::Receiver);
    const HidHandle receiver = sim.Open(SimHidBackend::CommandPath(ConnectionKind::Receiver));
    // Eight bytes instead of 32; its trace line is as short as the report.
    const std::array<uint8_t, 8> pair = {0xBC, 0x03, 0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(sim.SetFeature(receiver, pair));
    EXPECT_EQ(sim.PairRequests(), 1);

    // Checksum of 06 0f 01 01 .. ff: 0x16.
    const std::vector<std::string> expected = {
        "wired 060f010116ff" + std::string(52, '0'),
        "receiver bc03000000000000",
    };
    // The first line is 6 written bytes and 26 zero ones, 32 in all. Connecting and opening the
    // receiver between the two sets leaves no line.
    EXPECT_EQ(sim.Trace(), expected);
    EXPECT_EQ(sunk, sim.Trace());
    sim.ClearTrace();
    EXPECT_TRUE(sim.Trace().empty());
}

TEST_F(SimBackendTest, MouseChangesEmitInputReportFour) {
    sim.Connect(ConnectionKind::Receiver);
    const HidHandle wiredIn = sim.Open(SimHidBackend::InputPath(ConnectionKind::Wired));
    const HidHandle receiverIn = sim.Open(SimHidBackend::InputPath(ConnectionKind::Receiver));
    SimReport r{};
    // Nothing has changed yet, and a wait of 0 ms returns at once instead of blocking.
    EXPECT_EQ(sim.ReadInput(wiredIn, r, 0ms).status, HidReadStatus::Timeout);

    // Three changes queue three reports, read back below in the same order.
    sim.PressDpiButton(); // factory level 1 -> 2
    sim.SetBattery(42, 1);
    sim.PressLaunchKey(4);
    ASSERT_EQ(sim.ReadInput(wiredIn, r, 0ms).status, HidReadStatus::Report);
    EXPECT_EQ(r[0], 4);
    EXPECT_EQ(r[1], 0) << "no link flag on the cable";
    EXPECT_EQ(r[2], 2);
    EXPECT_EQ(r[8], 8);
    ASSERT_EQ(sim.ReadInput(wiredIn, r, 0ms).status, HidReadStatus::Report);
    EXPECT_EQ(r[4], 42);
    EXPECT_EQ(r[5], 1);
    ASSERT_EQ(sim.ReadInput(wiredIn, r, 0ms).status, HidReadStatus::Report);
    EXPECT_EQ(r[7], 4);
    EXPECT_EQ(sim.State().launchKey, 0) << "the launch event is reported once";

    // The wired reads took nothing from this handle: its queue still begins with the first change.
    ASSERT_EQ(sim.ReadInput(receiverIn, r, 0ms).status, HidReadStatus::Report);
    EXPECT_EQ(r[1], 1) << "the receiver reports its link";
    sim.SetLinked(false);
    // The older reports in the queue still carry the link flag, so they are skipped until one
    // without it arrives or the queue is empty.
    while (sim.ReadInput(receiverIn, r, 0ms).status == HidReadStatus::Report && r[1] != 0) {
    }
    EXPECT_EQ(r[1], 0);
    // Without a link the battery reads 0, although 42 was set before.
    EXPECT_EQ(r[4], 0);
}

TEST_F(SimBackendTest, PairingRequestLinksAPairableMouse) {
    sim.Connect(ConnectionKind::Receiver);
    const HidHandle receiver = sim.Open(SimHidBackend::CommandPath(ConnectionKind::Receiver));
    const HidHandle in = sim.Open(SimHidBackend::InputPath(ConnectionKind::Receiver));
    const std::array<uint8_t, 8> pair = {0xBC, 0x03, 0, 0, 0, 0, 0, 0};
    sim.SetLinked(false);
    sim.SetPairable(false);
    EXPECT_FALSE(sim.SetFeature(cmd, pair)) << "only the receiver pairs";
    // True means that the receiver took the request, not that a mouse was found.
    EXPECT_TRUE(sim.SetFeature(receiver, pair));
    EXPECT_FALSE(sim.State().linkedToReceiver);

    sim.SetPairable(true);
    EXPECT_TRUE(sim.SetFeature(receiver, pair));
    EXPECT_TRUE(sim.State().linkedToReceiver);
    // The request that found no mouse counts; the one refused on the cable does not.
    EXPECT_EQ(sim.PairRequests(), 2);
    SimReport r{};
    SimReport last{};
    // Reads the queue to its end, since reports from before the pairing may come first.
    while (sim.ReadInput(in, r, 0ms).status == HidReadStatus::Report)
        last = r;
    EXPECT_EQ(last[1], 1) << "the receiver reports the new link";
}

TEST_F(SimBackendTest, RateButtonCyclesTheRateCode) {
    const HidHandle in = sim.Open(SimHidBackend::InputPath(ConnectionKind::Wired));
    SimReport r{};
    // Starts from the factory rate; the code halves with each press.
    const uint8_t expected[] = {0x08, 0x04, 0x02, 0x01};
    for (uint8_t code : expected) {
        sim.PressRateButton();
        ASSERT_EQ(sim.ReadInput(in, r, 0ms).status, HidReadStatus::Report);
        EXPECT_EQ(r[3], code);
    }
}

TEST_F(SimBackendTest, UnplugEndsABlockedReader) {
    const HidHandle in = sim.Open(SimHidBackend::InputPath(ConnectionKind::Wired));
    // Starts as a value the test does not expect, so a reader that never stored its result would
    // fail.
    HidReadStatus status = HidReadStatus::Report;
    std::thread reader([&] {
        SimReport r{};
        // The wait is far longer than any test run, so the unplug has to be what ends it.
        status = sim.ReadInput(in, r, std::chrono::hours(1)).status;
    });
    // The reader may not be waiting yet at this point; an unplug before its read has to give
    // Failed as well.
    sim.Disconnect(ConnectionKind::Wired);
    // Joining first makes the plain variable fit to read here without a lock.
    reader.join();
    EXPECT_EQ(status, HidReadStatus::Failed);
}

} // namespace
