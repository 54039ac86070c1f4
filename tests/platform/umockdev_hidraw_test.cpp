// The hidraw backend against mocked devices. Runs under umockdev-wrapper, which redirects /sys, /dev
// and udev to the testbed; the ioctls of the mocked nodes are answered by MockedMouse.
#include "mocked_mouse.h"

#include "device/transport/tracing_hid_backend.h"
#include "platform/hidraw_backend.h"

#include <unistd.h>

#include <functional>
#include <future>
#include <thread>

namespace {

// Each test starts with one wired mouse, product 0x026E, on hidraw0. Tests build their own backend
// on it and add or remove further nodes as they need.
class HidrawBackendTest : public MockedMouseBed {
protected:
    void SetUp() override {
        MockedMouseBed::SetUp();
        // GTEST_SKIP leaves only the base SetUp, so this body still runs without umockdev-wrapper.
        // The testbed is null then, and no device may be added to it.
        if (testbed)
            cableDevice = AddDevice("hidraw0", "1-1", 0x026E, cable);
    }

    // The ioctl handler keeps a pointer to this object, so it has to outlive the handler. It does,
    // because TearDown releases the handlers before the fixture's members are destroyed.
    MockedMouse cable;
    Added cableDevice;
};

TEST_F(HidrawBackendTest, EnumeratesOneInterfacePerCollection) {
    HidrawBackend backend(0x04F3);
    const auto interfaces = backend.Enumerate();
    // The single node appears once for each of the three collections in its descriptor. Index 1 is
    // therefore col02 and index 2 is col03, the two paths the other tests open.
    ASSERT_EQ(interfaces.size(), 3u);
    EXPECT_EQ(interfaces[1].path, "/dev/hidraw0#vid_04f3&pid_026e&col02");
    EXPECT_EQ(interfaces[1].vendorId, 0x04F3);
    EXPECT_EQ(interfaces[1].productId, 0x026E);
    // The version comes from the bcdDevice attribute of the USB parent, which AddMockedNode writes
    // as 0132.
    EXPECT_EQ(interfaces[1].version, 0x0132);
    EXPECT_EQ(interfaces[1].usagePage, 0x000A);
    EXPECT_EQ(interfaces[2].inputReportLength, 32);
    EXPECT_EQ(interfaces[0].usagePage, 0x0001);
}

TEST_F(HidrawBackendTest, FeatureReportsGoThroughTheNode) {
    HidrawBackend backend(0x04F3);
    const HidHandle handle = backend.Open("/dev/hidraw0#vid_04f3&pid_026e&col02");
    ASSERT_TRUE(handle);
    std::vector<uint8_t> packet(32, 0);
    packet[0] = 0x06;
    packet[1] = 0x04;
    packet[5] = 0x02;
    EXPECT_TRUE(backend.SetFeature(handle, packet));
    std::vector<uint8_t> reply(32, 0);
    // Byte 0 tells the node which report is wanted. For report 6 the mock clears the rest and sets
    // byte 1 to 1, the acknowledgement checked below.
    reply[0] = 0x06;
    EXPECT_TRUE(backend.GetFeature(handle, reply));
    EXPECT_EQ(reply[1], 1);
    {
        std::lock_guard lock(cable.mutex);
        ASSERT_EQ(cable.featuresSet.size(), 1u);
        // The mock takes the length from the ioctl request, so equality proves that all 32 bytes
        // arrived, report number included.
        EXPECT_EQ(cable.featuresSet[0], packet);
        EXPECT_EQ(cable.featureReads, 1);
    }
    backend.Close(handle);
    const HidResult closed = backend.SetFeature(handle, packet);
    ASSERT_FALSE(closed);
    // The closed handle still has a value, but a call through it must fail with the text of EBADF
    // and not reach another file.
    EXPECT_EQ(closed.Error()->Text(), "ioctl (SFEATURE): Bad file descriptor");
}

// A failing ioctl keeps its name and errno, for the set and the get alike.
TEST_F(HidrawBackendTest, AFailedFeatureCallNamesTheCallAndItsErrno) {
    HidrawBackend backend(0x04F3);
    const HidHandle handle = backend.Open("/dev/hidraw0#vid_04f3&pid_026e&col02");
    ASSERT_TRUE(handle);
    {
        // The lock has to end with this block. The mock takes the same mutex to answer an ioctl,
        // so the SetFeature below would wait forever if the test still held it.
        std::lock_guard lock(cable.mutex);
        cable.featureErrno = EPIPE;
    }
    std::vector<uint8_t> packet(32, 0);
    packet[0] = 0x06;
    const HidResult set = backend.SetFeature(handle, packet);
    ASSERT_FALSE(set);
    EXPECT_EQ(set.Error()->Text(), "ioctl (SFEATURE): Broken pipe");
    // The packet serves again as the reply buffer, since its byte 0 still names report 6.
    const HidResult get = backend.GetFeature(handle, packet);
    ASSERT_FALSE(get);
    EXPECT_EQ(get.Error()->Text(), "ioctl (GFEATURE): Broken pipe");
}

// After udev reported the node removed, calls fail as the kernel would fail them.
TEST_F(HidrawBackendTest, FeatureCallsOnARemovedNodeFailWithNoSuchDevice) {
    HidrawBackend backend(0x04F3);
    const HidHandle handle = backend.Open("/dev/hidraw0#vid_04f3&pid_026e&col02");
    ASSERT_TRUE(handle);
    RemoveDevice(cableDevice);
    // Removing the device only sends the event. The backend learns of it when it dispatches, so
    // this has to come before the call that is expected to fail.
    backend.DispatchHotplug();
    std::vector<uint8_t> reply(32, 0);
    reply[0] = 0x06;
    const HidResult get = backend.GetFeature(handle, reply);
    ASSERT_FALSE(get);
    EXPECT_EQ(get.Error()->Text(), "ioctl (GFEATURE): No such device");
}

TEST_F(HidrawBackendTest, InputReportsAreReadOneByOne) {
    HidrawBackend backend(0x04F3);
    const HidHandle handle = backend.Open("/dev/hidraw0#vid_04f3&pid_026e&col03");
    ASSERT_TRUE(handle);
    const int devFd = umockdev_testbed_get_dev_fd(testbed, "/dev/hidraw0");
    ASSERT_GE(devFd, 0);
    uint8_t buffer[32];
    // With nothing written yet, a zero wait must come back as Timeout, which callers can tell
    // apart from the Failed of a closed handle.
    EXPECT_EQ(backend.ReadInput(handle, buffer, std::chrono::milliseconds(0)).status, HidReadStatus::Timeout);
    // Each report is read before the next is written, because the mocked node does not keep the
    // borders between writes. Levels 1, 2 and 3 show that no read returns an older report.
    for (uint8_t level = 1; level <= 3; ++level) {
        uint8_t report[32] = {0x04, 0x01, level};
        ASSERT_EQ(::write(devFd, report, sizeof report), static_cast<ssize_t>(sizeof report));
        const HidReadResult result = backend.ReadInput(handle, buffer, std::chrono::milliseconds(2000));
        ASSERT_EQ(result.status, HidReadStatus::Report);
        EXPECT_EQ(result.length, 32u);
        EXPECT_EQ(buffer[2], level);
    }
    backend.Close(handle);
    EXPECT_EQ(backend.ReadInput(handle, buffer, std::chrono::milliseconds(0)).status, HidReadStatus::Failed);
}

TEST_F(HidrawBackendTest, ArrivalAndRemovalReachTheListenerAndEndReads) {
    HidrawBackend backend(0x04F3);
    // The backend has to be listening before the receiver is added, or the add event would be
    // missed.
    ASSERT_GE(backend.HotplugFd(), 0);
    std::vector<HidHotplugEvent> events;
    backend.SetHotplugListener([&](const HidHotplugEvent& e) { events.push_back(e); });

    MockedMouse receiver;
    // Adding a device to the testbed sends its "add" uevent.
    const Added receiverDevice = AddDevice("hidraw1", "1-2", 0x026F, receiver);
    // The listener runs inside this call, so the events can be checked right after it without
    // waiting.
    backend.DispatchHotplug();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, HidHotplugEvent::Kind::Arrived);
    // Hotplug events carry the bare device node, without the ids and collection that follow the #
    // in an interface path.
    EXPECT_EQ(events[0].path, "/dev/hidraw1");
    // Two nodes with three collections each give six interfaces.
    EXPECT_EQ(backend.Enumerate().size(), 6u);

    // The handle is opened before the removal, so the read at the end tests a handle that was good
    // when the node went.
    const HidHandle reader = backend.Open("/dev/hidraw1#vid_04f3&pid_026f&col03");
    ASSERT_TRUE(reader);
    RemoveDevice(receiverDevice);
    backend.DispatchHotplug();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].kind, HidHotplugEvent::Kind::Removed);
    uint8_t buffer[32];
    // A removed mocked node reports no hang-up; the removal itself ends the read.
    EXPECT_EQ(backend.ReadInput(reader, buffer, std::chrono::milliseconds(2000)).status,
              HidReadStatus::Failed);
}

TEST_F(HidrawBackendTest, AReadWithoutTimeoutEndsWithAReportTheCloseOrTheRemoval) {
    HidrawBackend backend(0x04F3);
    const int devFd = umockdev_testbed_get_dev_fd(testbed, "/dev/hidraw0");
    ASSERT_GE(devFd, 0);
    // The order matters: the removal takes hidraw0 away for good, and the other cases still need
    // to open it.
    const struct {
        const char* end;
        std::function<void(HidHandle)> cause;
        HidReadStatus status;
    } cases[] = {
        {"a report",
         [&](HidHandle) {
             const uint8_t report[32] = {0x04, 0x01, 0x02};
             ASSERT_EQ(::write(devFd, report, sizeof report), static_cast<ssize_t>(sizeof report));
         },
         HidReadStatus::Report},
        {"the close", [&](HidHandle handle) { backend.Close(handle); }, HidReadStatus::Failed},
        {"the removal",
         [&](HidHandle) {
             RemoveDevice(cableDevice);
             backend.DispatchHotplug();
         },
         HidReadStatus::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        const HidHandle handle = backend.Open("/dev/hidraw0#vid_04f3&pid_026e&col03");
        ASSERT_TRUE(handle);
        std::promise<HidReadStatus> read;
        std::thread reader([&] {
            uint8_t buffer[32];
            read.set_value(backend.ReadInput(handle, buffer, kReadWithoutTimeout).status);
        });
        // Nothing waits for the reader to have entered ReadInput, so the cause may come before or
        // during the read. The expected status is the same either way: a report stays in the node
        // until read, and a closed or removed handle fails.
        c.cause(handle);
        std::future<HidReadStatus> outcome = read.get_future();
        // A guard against a hang only: the read ends at the cause, or the test fails.
        const bool ended = outcome.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
        // If the read hangs, closing the handle is the way to end it, so that join can return.
        if (!ended)
            backend.Close(handle);
        // The join comes before the assertion, because leaving the loop with a joinable thread
        // would terminate the whole test program.
        reader.join();
        ASSERT_TRUE(ended);
        EXPECT_EQ(outcome.get(), c.status);
        backend.Close(handle);
    }
}

TEST_F(HidrawBackendTest, HotplugOfOtherVendorsIsNotHandedOn) {
    HidrawBackend backend(0x04F3);
    std::vector<HidHotplugEvent> events;
    backend.SetHotplugListener([&](const HidHotplugEvent& e) { events.push_back(e); });

    const std::vector<uint8_t> keyboard = {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x75,
                                           0x08, 0x95, 0x08, 0x81, 0x02, 0xC0};
    std::string error;
    // AddDevice always uses the mouse's vendor, so the keyboard is added directly. Sequence 9
    // keeps its hid name apart from the cable's, which has 1.
    const Added other = AddMockedNode(testbed, "hidraw5", "1-5", 0x046D, 0xC31C, keyboard, 9, &error);
    ASSERT_TRUE(error.empty()) << error;
    // Arrival and removal are dispatched separately, so each is filtered on its own.
    backend.DispatchHotplug();
    RemoveDevice(other);
    backend.DispatchHotplug();
    EXPECT_TRUE(events.empty()) << "another vendor's keyboard came and went";

    // The mouse's node, listed once, is still told when it goes, parents gone or not.
    backend.Enumerate();
    RemoveDevice(cableDevice);
    backend.DispatchHotplug();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, HidHotplugEvent::Kind::Removed);
    EXPECT_EQ(events[0].path, "/dev/hidraw0");
}

TEST_F(HidrawBackendTest, ForeignDevicesAreDescribedWithoutOpening) {
    MockedMouse foreign;
    // Foreign here means another product of the same vendor, so the vendor filter lets it through
    // and the interface list has to include it.
    AddDevice("hidraw2", "1-3", 0x0300, foreign);
    HidrawBackend backend(0x04F3);
    const auto interfaces = backend.Enumerate();
    const auto it = std::find_if(interfaces.begin(), interfaces.end(),
                                 [](const HidInterfaceInfo& i) { return i.productId == 0x0300; });
    ASSERT_NE(it, interfaces.end());
    // Searching backwards from position 0 makes this a prefix test, which leaves the ids and the
    // collection open.
    EXPECT_EQ(it->path.rfind("/dev/hidraw2#", 0), 0u);
    const auto access = backend.AccessReport();
    // The report has one entry per node, hidraw0 and hidraw2, although each node has several
    // interfaces.
    EXPECT_EQ(access.size(), 2u);
    for (const auto& a : access)
        EXPECT_TRUE(a.accessible) << a.devnode;
}

} // namespace

// The packet trace of the real mouse: what went through the node, with its connection.
TEST_F(HidrawBackendTest, TheTraceShowsWhatPassedThroughTheNode) {
    HidrawBackend hidraw(0x04F3);
    VirtualClock clock;
    std::vector<std::string> lines;
    // The tracing backend wraps the real one, so each call below both reaches the node and leaves
    // its lines here.
    TracingHidBackend backend(hidraw, clock, [&](std::string_view line) { lines.emplace_back(line); });
    backend.Enumerate();
    const std::string commandPath = "/dev/hidraw0#vid_04f3&pid_026e&col02";
    const HidHandle command = backend.Open(commandPath);
    ASSERT_TRUE(command);
    std::vector<uint8_t> packet(32, 0);
    packet[0] = 0x06;
    packet[1] = 0x04;
    EXPECT_TRUE(backend.SetFeature(command, packet));
    // The virtual clock moves by exactly 60 ms, which lets the test expect the stamps 0.000 before
    // this step and 0.060 after it.
    clock.SleepFor(std::chrono::milliseconds(60));
    std::vector<uint8_t> reply(32, 0);
    reply[0] = 0x06;
    EXPECT_TRUE(backend.GetFeature(command, reply));
    const HidHandle input = backend.Open("/dev/hidraw0#vid_04f3&pid_026e&col03");
    ASSERT_TRUE(input);
    const int devFd = umockdev_testbed_get_dev_fd(testbed, "/dev/hidraw0");
    uint8_t report[32] = {0x04, 0x01, 0x03};
    ASSERT_EQ(::write(devFd, report, sizeof report), static_cast<ssize_t>(sizeof report));
    uint8_t buffer[32];
    ASSERT_EQ(backend.ReadInput(input, buffer, std::chrono::milliseconds(2000)).status,
              HidReadStatus::Report);
    backend.Close(command);

    // A report of 32 bytes is 64 hex digits. The two leading bytes 0604 or 0601 take 4 and leave
    // 60 zeros, while 040103 takes 6 and leaves 58.
    const std::string zeros(60, '0');
    // A set takes two lines, the stamped call and then its bytes, while a get or an input report
    // fits on one. Enumerate adds no line, and only the command handle is closed before the
    // comparison.
    const std::vector<std::string> expected = {
        "@0.000 open wired " + commandPath,
        "@0.000 set > wired",
        "wired 0604" + zeros,
        "@0.060 get < wired 0601" + zeros,
        "@0.060 open wired /dev/hidraw0#vid_04f3&pid_026e&col03",
        "@0.060 input < wired 040103" + std::string(58, '0'),
        "@0.060 close wired " + commandPath,
    };
    EXPECT_EQ(lines, expected);
    std::lock_guard lock(cable.mutex);
    EXPECT_EQ(cable.featuresSet.size(), 1u) << "the set reached the node once";
}
