/*
 * Checks how the update shares the I/O thread with ordinary work. In threaded mode its events pass
 * through a queue that the test drains on its own thread, and a batch submitted afterwards has to
 * wait its turn. On a stopped I/O thread the update ends at once, refused.
 */
#include "device/transport/owner_post.h"
#include "firmware/firmware_job.h"
#include "tests/firmware/firmware_fixture.h"

#include <thread>

namespace {

using namespace std::chrono_literals;

// The update runs on the threaded I/O thread; its events reach the owner thread in order, and a batch
// submitted meanwhile goes out only after the update.
TEST(FirmwareJob, RunsOnTheIoThreadAndPostsToTheOwner) {
    FirmwareRig rig;
    OwnerCallQueue owner;
    // Declared after the rig and the queue, so it is destroyed before the link and poster it was
    // given.
    DeviceIoThread io(rig.link, DeviceIoThread::Mode::Threaded, owner.Poster());
    const std::thread::id ownerThread = std::this_thread::get_id();
    std::vector<FirmwareEvent> events;
    bool otherThread = false;
    StartFirmwareUpdate(io, rig.sim, rig.link, rig.clock, rig.images, rig.input, owner.Poster(),
                        [&](const FirmwareEvent& e) {
                            // Stays true once set, so a single event on the wrong thread is enough
                            // to fail the test.
                            otherThread = otherThread || std::this_thread::get_id() != ownerThread;
                            events.push_back(e);
                        });
    // Submitted right after the update was started, so it has to queue behind it.
    io.Submit({IoStep::Command(CommandForm{})});
    while (events.empty() || events.back().kind != FirmwareEvent::Kind::Finished)
        if (owner.WaitForPost(10s))
            owner.Drain();
        else
            FAIL() << "the update did not finish";
    // The finishing event can arrive before the waiting batch has gone out, so the trace is read
    // once the thread is idle.
    io.WaitIdle();
    owner.Drain();

    EXPECT_FALSE(otherThread);
    EXPECT_EQ(events.back().outcome, FirmwareOutcome::Updated);
    const std::vector<std::string> trace = rig.sim.Trace();
    ASSERT_FALSE(trace.empty());
    // The command's report is the last packet, hence nothing of the update came after it.
    EXPECT_EQ(trace.back().rfind("wired 06", 0), 0u) << trace.back();
}

TEST(FirmwareJob, StoppedIoThreadTouchesNothing) {
    FirmwareRig rig;
    DeviceIoThread io(rig.link, DeviceIoThread::Mode::Inline);
    io.Stop();
    std::vector<FirmwareEvent> events;
    StartFirmwareUpdate(io, rig.sim, rig.link, rig.clock, rig.images, rig.input, {},
                        [&](const FirmwareEvent& e) { events.push_back(e); });
    // The caller still hears exactly one event, so it is not left waiting for an update that will
    // not run.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].outcome, FirmwareOutcome::Refused);
    EXPECT_TRUE(rig.sim.Trace().empty());
}

} // namespace
