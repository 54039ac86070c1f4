/*
 * Exercises whole firmware updates against a simulated mouse and checks the image helpers on their
 * own. A test typically prepares flash, input or faults on its rig, calls RunUpdate() and then
 * judges the run by its outcome, the reports sent, the events raised and the bytes left in flash.
 * Cases that must end without writing share one parameterised test, while other tests script
 * single paths such as success, a base region rewrite, failed blocks, a lost restart or an
 * unplugged cable. Faults and preloaded flash have to be in place before RunUpdate().
 */
#include "firmware/firmware_crc.h"
#include "tests/firmware/firmware_fixture.h"
#include "tests/support/case_name.h"

#include <functional>

namespace {

using Kind = FirmwareEvent::Kind;

// Copies the bytes, so the result stays valid after the flash changes or goes away. The range must
// lie inside the flash, because subspan does not check it.
std::vector<uint8_t> AppArea(const SimFlash& flash, size_t size) {
    const auto bytes = flash.Bytes().subspan(SimFlash::kAppAddress, size);
    return {bytes.begin(), bytes.end()};
}

// The write to this address fails the given number of times and is then accepted. The block tests
// use 3 to let the fourth try through and 4 to make that one fail as well.
SimFlashFaults FailingWrite(uint32_t address, int times) {
    SimFlashFaults faults;
    faults.failWriteAddress = address;
    faults.failWriteTimes = times;
    return faults;
}

SimFlashFaults CorruptRead(uint32_t address) {
    SimFlashFaults faults;
    faults.corruptReadAddress = address;
    return faults;
}

SimFlashFaults LostRestart() {
    SimFlashFaults faults;
    faults.restartNeverReturns = true;
    return faults;
}

SimFlashFaults UnplugAfter(int writes) {
    SimFlashFaults faults;
    faults.unplugAfterWrites = writes;
    return faults;
}

// Erased flash reads as 0xFF. An empty span also counts as erased, so callers pass the full image
// size.
bool AllErased(std::span<const uint8_t> bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0xFF; });
}

TEST(FirmwareCrc, MatchesTheKnownCheckValue) {
    // CRC-32 of "123456789" is 0xCBF43926; JAMCRC leaves out the final complement.
    const std::string text = "123456789";
    EXPECT_EQ(JamCrc({reinterpret_cast<const uint8_t*>(text.data()), text.size()}), 0x340BC6D9u);
}

TEST(FirmwareImage, SampleHasAValidMarkedHeader) {
    const std::vector<uint8_t> image = SampleApplicationImage();
    ASSERT_EQ(image.size(), 101568u);
    EXPECT_TRUE(CheckApplicationImage(image).isEmpty());
    EXPECT_TRUE(FirmwareHeader::Parse(image)->IsSample());
    std::vector<uint8_t> damaged = image;
    damaged[500] ^= 1;
    EXPECT_FALSE(CheckApplicationImage(damaged).isEmpty());
    EXPECT_FALSE(CheckApplicationImage(std::vector<uint8_t>(kAppImageMaxSize + 1)).isEmpty());
}

TEST(FirmwareImage, ProgressTotalOfTheSampleIsFiveStepsPerFullBlock) {
    // 101568 / 128 gives 793 full blocks, and 793 * 5 = 3965; the 64-byte tail adds no steps.
    EXPECT_EQ(FirmwareUpdater::ProgressTotal(101568), 3965);
}

// Cases where the check ends without writing anything.
struct NoWriteCase {
    const char* name;
    std::function<void(FirmwareRig&)> setup;
    FirmwareOutcome outcome;
    int status;
    int expectedReports; // 0xBF reports sent
};

class FirmwareNoWriteTest : public ::testing::TestWithParam<NoWriteCase>, public FirmwareRig {};

TEST_P(FirmwareNoWriteTest, EndsWithoutWriting) {
    FirmwareRig& f = *this;
    GetParam().setup(f);
    // Cleared after the setup, so that Sent() holds the reports of this run alone.
    f.sim.ClearTrace();
    EXPECT_EQ(f.RunUpdate(), GetParam().outcome);
    EXPECT_EQ(f.LastStatusText(), GetParam().status);
    EXPECT_EQ(static_cast<int>(f.Sent().size()), GetParam().expectedReports);
    EXPECT_EQ(f.sim.Flash().Writes(), 0);
    EXPECT_EQ(f.sim.Flash().AppErases(), 0);
}

// No row expects more than one report, the checksum query. The two flag rows still send it, the
// version row stops before it, and the closed channel leaves no report to count. The Refused rows
// expect status 0, where the others expect a text.
const NoWriteCase kNoWriteCases[] = {
    {"equal checksum",
     [](FirmwareRig& f) { f.sim.ProgramFlash(SimFlash::kAppAddress, f.images.application); },
     FirmwareOutcome::UpToDate, kFwTextUpToDate, 1},
    {"flag A set", [](FirmwareRig& f) { f.input.flagA = 1; }, FirmwareOutcome::UpToDate, kFwTextUpToDate, 1},
    {"flag B set", [](FirmwareRig& f) { f.input.flagB = 2; }, FirmwareOutcome::UpToDate, kFwTextUpToDate, 1},
    {"version 0x0205 sends no query", [](FirmwareRig& f) { f.input.wiredVersion = 0x0205; },
     FirmwareOutcome::NotUpdatable, kFwTextNotUpdatable, 0},
    {"sample image on a real mouse", [](FirmwareRig& f) { f.input.simulatedDevice = false; },
     FirmwareOutcome::Refused, 0, 1},
    {"cancelled during the check",
     [](FirmwareRig& f) { f.input.cancelled = std::make_shared<std::atomic<bool>>(true); },
     FirmwareOutcome::Refused, 0, 1},
    {"checksum query unanswered", [](FirmwareRig& f) { f.link.CloseChannel(ConnectionKind::Wired); },
     FirmwareOutcome::Refused, 0, 0},
};
// GoogleTest accepts only letters, digits and underscores in a parameter's name, while the names
// in the table contain spaces, so the suite is given CaseName() as its name generator.
INSTANTIATE_TEST_SUITE_P(Cases, FirmwareNoWriteTest, ::testing::ValuesIn(kNoWriteCases), CaseName());

class FirmwareUpdateTest : public ::testing::Test, public FirmwareRig {};

TEST_F(FirmwareUpdateTest, FullUpdateWritesTheImageBlockByBlockAndRestarts) {
    sim.ClearTrace();
    ASSERT_EQ(RunUpdate(), FirmwareOutcome::Updated);

    // The packet trace: after the query, the base check window (32 reads, matching on the first
    // pass, so no base write), the blank check, the erase, then 793 blocks and the 64-byte tail.
    const auto sent = Sent();
    std::vector<const SentReport*> writes;
    // Reads use the same operation with a write length of 0, so the length tells the two apart.
    for (const auto& r : sent)
        if (r.op() == FW_OP_TRANSFER && r.writeLength() > 0)
            writes.push_back(&r);
    // 793 * 128 = 101504, which leaves 64 of the 101568 bytes for the last write. The loop's index
    // arithmetic holds only for this count, so a mismatch ends the test here.
    ASSERT_EQ(writes.size(), 794u);
    const std::vector<uint8_t>& image = images.application;
    for (size_t k = 0; k < writes.size(); ++k) {
        const SentReport& w = *writes[k];
        const size_t length = k < 793 ? 128 : 64;
        SCOPED_TRACE(k);
        ASSERT_EQ(w.writeLength(), length);
        ASSERT_EQ(w.readLength(), 0);
        // Blocks lie back to back: the tail, k = 793, goes to 0x52000 + 0x18C80 = 0x6AC80.
        ASSERT_EQ(w.address(), 0x52000u + 128 * k);
        ASSERT_TRUE(std::equal(image.begin() + static_cast<ptrdiff_t>(128 * k),
                               image.begin() + static_cast<ptrdiff_t>(128 * k + length),
                               w.bytes.begin() + 8));
        // The payload starts at byte 8, and the rest of the report must be zero. This matters for
        // the tail, which fills 64 bytes where a full block fills 128.
        ASSERT_TRUE(std::all_of(w.bytes.begin() + 8 + static_cast<ptrdiff_t>(length), w.bytes.end(),
                                [](uint8_t b) { return b == 0; }));
    }
    EXPECT_EQ(CountOp(FW_OP_ERASE_SECTOR), 0);
    EXPECT_EQ(CountOp(FW_OP_UNLOCK), 0);
    EXPECT_EQ(CountOp(FW_OP_ERASE_APP), 1);
    EXPECT_EQ(CountOp(FW_OP_COMMIT), 1);
    EXPECT_EQ(CountOp(FW_OP_RESTART), 1);
    const auto commit =
        std::find_if(sent.begin(), sent.end(), [](const SentReport& r) { return r.op() == FW_OP_COMMIT; });
    EXPECT_EQ(commit->bytes[4], 0x24);
    EXPECT_EQ(commit->address(), 0x07E008u);
    EXPECT_TRUE(
        std::all_of(commit->bytes.begin() + 8, commit->bytes.end(), [](uint8_t b) { return b == 0xFF; }));
    // The run ends with the same query it began with, so success rests on what the restarted mouse
    // answers.
    EXPECT_EQ(sent.front().address(), 0x02B070u);
    EXPECT_EQ(sent.back().address(), 0x02B070u);

    // The mouse runs the new application; every wait as specified adds up to the update's duration.
    EXPECT_EQ(AppArea(sim.Flash(), image.size()), image);
    EXPECT_EQ(sim.Restarts(), 1);
    // The sum is 64135 ms. Each of the 794 writes accounts for 40 + 10 ms, 39700 ms in all, and
    // the 21000 ms match the 21 countdown texts at one second each.
    EXPECT_EQ(virtualClock.Now().count(), 5 + 320 + 5 + 3000 + 794 * 40 + 794 * 10 + 100 + 21000 + 5);
    EXPECT_EQ(LastStatusText(), kFwTextUpToDate);

    const auto last =
        std::find_if(events.rbegin(), events.rend(), [](const auto& e) { return e.kind == Kind::Progress; });
    EXPECT_EQ(last->total, 3965);
    EXPECT_EQ(last->percent, "100.0%");
    EXPECT_EQ(events.back().kind, Kind::Finished);

    // A second run finds it up to date.
    sim.ClearTrace();
    EXPECT_EQ(RunUpdate(), FirmwareOutcome::UpToDate);
    EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(FirmwareUpdateTest, CountdownTextsAndRestartNotice) {
    RunUpdate();
    std::vector<std::string> countdown;
    bool restartingSeen = false;
    for (const auto& e : events) {
        if (e.kind == Kind::Restarting)
            restartingSeen = true;
        // The text ids are compared as a range, so no unrelated text may get an id between
        // kFwTextRestarting and kFwTextWaiting.
        if (e.kind == Kind::Status && e.text >= kFwTextRestarting && e.text <= kFwTextWaiting)
            countdown.push_back(std::to_string(e.text) + e.suffix);
    }
    // Three texts of 304, three of 305 and fifteen of 306, counting from 20 down to 6, make 21.
    // The fixed indices below depend on this count.
    ASSERT_EQ(countdown.size(), 21u);
    EXPECT_TRUE(restartingSeen);
    EXPECT_EQ(countdown.front(), "304  ....3");
    EXPECT_EQ(countdown[3], "305  ....3");
    EXPECT_EQ(countdown[6], "306  ....20");
    EXPECT_EQ(countdown.back(), "306  ....6");
}

TEST_F(FirmwareUpdateTest, BaseRegionDifferingThreeTimesIsRewrittenAndVerified) {
    std::vector<uint8_t> old(0x2B000, 0x5A);
    sim.ProgramFlash(0, old);
    ASSERT_EQ(RunUpdate(), FirmwareOutcome::Updated);
    // 0x2B000 is 176128 bytes, which makes 1376 blocks of 128 bytes and 43 sectors of 4096 bytes.
    // Together they give the 1419 steps looked for below.
    EXPECT_EQ(CountWrites(0, kBaseRegionSize), 1376);
    EXPECT_EQ(CountOp(FW_OP_ERASE_SECTOR), 43);
    EXPECT_EQ(CountOp(FW_OP_UNLOCK), 2);
    // The span taken next is a view into this object, so the flash is held in a named local while
    // it is compared.
    const SimFlash flash = sim.Flash();
    const auto base = flash.Bytes().first(kBaseRegionSize);
    EXPECT_TRUE(std::equal(base.begin(), base.end(), images.base.begin()));
    EXPECT_FALSE(sim.Flash().Unlocked());
    // The step counter of the rewrite runs to 1419, the verification to 1376.
    bool sawLastStep = false;
    for (const auto& e : events)
        sawLastStep = sawLastStep || (e.text == kFwTextBaseWriting && e.suffix == "(1419/1419)");
    EXPECT_TRUE(sawLastStep);
}

TEST_F(FirmwareUpdateTest, BaseRegionIsNeverErasedWithoutACompleteBaseImage) {
    sim.ProgramFlash(0, std::vector<uint8_t>(0x2B000, 0x5A));
    images.base.resize(0x11000); // covers the check window, not the rewritten region
    // The update of the application still succeeds: a base image that is too short only rules out
    // the rewrite, and the old base bytes stay.
    ASSERT_EQ(RunUpdate(), FirmwareOutcome::Updated);
    EXPECT_EQ(CountOp(FW_OP_ERASE_SECTOR), 0);
    EXPECT_EQ(CountOp(FW_OP_UNLOCK), 0);
    EXPECT_EQ(sim.Flash().Bytes()[0], 0x5A);
}

TEST_F(FirmwareUpdateTest, BaseRegionIsNotOpenedWithoutAnUnlockValue) {
    sim.ProgramFlash(0, std::vector<uint8_t>(0x2B000, 0x5A));
    input.unlockValue.reset();
    // The missing value stops the update before any sector erase or write, so the old base region
    // stays whole.
    EXPECT_EQ(RunUpdate(), FirmwareOutcome::Failed);
    EXPECT_EQ(LastStatusText(), kFwTextBaseWriteFailed);
    EXPECT_EQ(CountOp(FW_OP_ERASE_SECTOR), 0);
    EXPECT_EQ(sim.Flash().Writes(), 0);
}

TEST_F(FirmwareUpdateTest, WrongUnlockValueFailsTheBaseVerification) {
    sim.ProgramFlash(0, std::vector<uint8_t>(0x2B000, 0x5A));
    // The flash refuses operations after a wrong value, but the update learns of it only when it
    // verifies the base region. The mouse must not be restarted after that.
    input.unlockValue = 0x01020304;
    EXPECT_EQ(RunUpdate(), FirmwareOutcome::Failed);
    EXPECT_EQ(LastStatusText(), kFwTextBaseVerifyFailed);
    EXPECT_GT(sim.Flash().RefusedOperations(), 0);
    EXPECT_EQ(CountOp(FW_OP_RESTART), 0);
}

TEST_F(FirmwareUpdateTest, BlockAcceptedOnItsFourthTry) {
    // Block 10 starts at 0x52000 + 0x500 = 0x52500. Three failures and one accepted write give the
    // four writes counted below.
    sim.SetFlashFaults(FailingWrite(0x52000 + 128 * 10, 3));
    EXPECT_EQ(RunUpdate(), FirmwareOutcome::Updated);
    EXPECT_EQ(CountWrites(0x52000 + 128 * 10, 0x52000 + 128 * 11), 4);
}

TEST_F(FirmwareUpdateTest, BlockFailingFourTimesErasesTheApplication) {
    sim.SetFlashFaults(FailingWrite(0x52000 + 128 * 10, 4));
    EXPECT_EQ(RunUpdate(), FirmwareOutcome::Failed);
    EXPECT_EQ(LastStatusText(), kFwTextBlockFailed);
    EXPECT_EQ(CountWrites(0x52000 + 128 * 10, 0x52000 + 128 * 11), 4);
    // No half-written application is left, and the mouse is not restarted.
    EXPECT_TRUE(AllErased(AppArea(sim.Flash(), images.application.size())));
    // One erase comes before the first block, and the second clears the blocks already written.
    EXPECT_EQ(sim.Flash().AppErases(), 2);
    EXPECT_EQ(CountOp(FW_OP_RESTART), 0);
    EXPECT_EQ(CountOp(FW_OP_COMMIT), 0);
}

TEST_F(FirmwareUpdateTest, TailFailingFourTimesErasesTheApplication) {
    // 793 is the index of the 64-byte tail, which has its own failure text.
    sim.SetFlashFaults(FailingWrite(0x52000 + 128 * 793, 4));
    EXPECT_EQ(RunUpdate(), FirmwareOutcome::Failed);
    EXPECT_EQ(LastStatusText(), kFwTextTailFailed);
    EXPECT_TRUE(AllErased(AppArea(sim.Flash(), images.application.size())));
}

TEST_F(FirmwareUpdateTest, CorruptReadBackErasesTheApplication) {
    // Offset 5000 lies in block 39, as 39 * 128 = 4992. Only the read-back can find this damage,
    // and it must do so before the commit.
    sim.SetFlashFaults(CorruptRead(0x52000 + 5000));
    EXPECT_EQ(RunUpdate(), FirmwareOutcome::Failed);
    EXPECT_EQ(LastStatusText(), kFwTextVerifyFailed);
    EXPECT_TRUE(AllErased(AppArea(sim.Flash(), images.application.size())));
    EXPECT_EQ(CountOp(FW_OP_COMMIT), 0);
    EXPECT_EQ(CountOp(FW_OP_RESTART), 0);
}

TEST_F(FirmwareUpdateTest, RestartThatNeverReturnsEndsWithTheChecksumText) {
    sim.SetFlashFaults(LostRestart());
    EXPECT_EQ(RunUpdate(), FirmwareOutcome::Failed);
    EXPECT_EQ(LastStatusText(), kFwTextChecksumDiffers);
    EXPECT_FALSE(sim.IsConnected(ConnectionKind::Wired));
    const auto last = std::find_if(events.rbegin(), events.rend(),
                                   [](const auto& e) { return e.kind == Kind::DeviceChecksum; });
    // The last checksum event carries no value, because the mouse never came back to answer.
    EXPECT_FALSE(last->checksum.has_value());
}

TEST_F(FirmwareUpdateTest, UnplugDuringTheWriteStopsAtTheBlock) {
    sim.SetFlashFaults(UnplugAfter(100));
    EXPECT_EQ(RunUpdate(), FirmwareOutcome::Failed);
    EXPECT_EQ(LastStatusText(), kFwTextBlockFailed);
    EXPECT_EQ(CountOp(FW_OP_RESTART), 0);
}

// The cable goes in the middle of the write: no more tries and no erase go to a mouse that is gone, the
// user is told it went away and how to restore it, and plugging it in and running the update again
// does restore it.
TEST_F(FirmwareUpdateTest, AMouseGoneDuringTheWriteIsToldAndRestoredByTheNextUpdate) {
    sim.SetFlashFaults(UnplugAfter(100));
    EXPECT_EQ(RunUpdate(), FirmwareOutcome::Failed);
    const auto told = std::find_if(events.rbegin(), events.rend(),
                                   [](const FirmwareEvent& e) { return e.kind == Kind::Status; });
    ASSERT_NE(told, events.rend());
    EXPECT_EQ(told->detailText, kFwTextMouseWentAway);
    EXPECT_NE(told->detail.find("Plug it in again and run the update again"), std::string::npos)
        << told->detail;
    EXPECT_EQ(told->detail.find("not accepted"), std::string::npos);
    EXPECT_FALSE(sim.IsConnected(ConnectionKind::Wired));
    // The trace is not cleared between the two runs, so a larger count shows that the second run
    // sent reports.
    const int sentBefore = int(Sent().size());

    sim.SetFlashFaults({});
    sim.Connect(ConnectionKind::Wired);
    EXPECT_EQ(RunUpdate(), FirmwareOutcome::Updated);
    EXPECT_GT(int(Sent().size()), sentBefore);
    EXPECT_EQ(AppArea(sim.Flash(), images.application.size()), images.application);
}

// korvexctl's Ctrl+C: the update stops after the block being written, erases what it wrote of the
// application and keeps the base region.
TEST_F(FirmwareUpdateTest, AStopAfterABlockErasesTheHalfWrittenApplication) {
    // Asked once before the update starts, then after every block.
    int asked = 0;
    // The first call comes before the update, so the eleventh follows the tenth block. It answers
    // true, and exactly 10 writes are counted below.
    input.stopAfterBlock = [&asked] { return ++asked == 11; };
    const int erasesBefore = sim.Flash().AppErases();
    EXPECT_EQ(RunUpdate(), FirmwareOutcome::Failed);
    EXPECT_EQ(CountWrites(SimFlash::kAppAddress, SimFlash::kSize), 10);
    EXPECT_EQ(CountOp(FW_OP_RESTART), 0);
    EXPECT_TRUE(sim.IsConnected(ConnectionKind::Wired));
    EXPECT_GT(sim.Flash().AppErases(), erasesBefore);
    const std::vector<uint8_t> erased(images.application.size(), 0xFF);
    EXPECT_EQ(AppArea(sim.Flash(), images.application.size()), erased);
    const auto told = std::find_if(events.rbegin(), events.rend(),
                                   [](const FirmwareEvent& e) { return e.kind == Kind::Status; });
    ASSERT_NE(told, events.rend());
    EXPECT_NE(told->detail.find("Run the update again"), std::string::npos) << told->detail;
}

TEST_F(FirmwareUpdateTest, ReconnectComesOnTheSimulatorsClock) {
    // Sends the restart straight through the port, without an updater. The mouse drops off at once
    // and is back after 2999 + 1 = 3000 ms of simulated time, which pins the boundary to the
    // millisecond.
    port.Send(FirmwareRestart().Bytes());
    EXPECT_FALSE(sim.IsConnected(ConnectionKind::Wired));
    clock.SleepFor(std::chrono::milliseconds(2999));
    EXPECT_FALSE(sim.IsConnected(ConnectionKind::Wired));
    clock.SleepFor(std::chrono::milliseconds(1));
    EXPECT_TRUE(sim.IsConnected(ConnectionKind::Wired));
    EXPECT_TRUE(link.Channel(ConnectionKind::Wired));
}

} // namespace
