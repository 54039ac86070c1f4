#pragma once

#include "app/device_stack.h"
#include "device/commands/factory_reset.h"
#include "device/discovery/device_report_applier.h"
#include "device/transport/clock.h"
#include "device/transport/device_io_thread.h"
#include "device/transport/owner_post.h"
#include "sim_link_fixture.h"
#include "tests/doubles/stack_doubles.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

// The one place the tests build the device layer's parts, so that a change to a constructor is made
// here: the stack, the factory reset on a stack, and a report applier alone.

// The device stack on a test's peer and clock, working on model, with the window's side in host.
inline DeviceStack BuildTestStack(HidBackend& peer, Clock& clock, StackModel& model, StackWindow& host,
                                  DeviceStackOptions options) {
    host.window.Watch(model.state.status, model.state.settings);
    return DeviceStack(peer, clock, model.writes, model.Reports(), host.Flags(), host.Hosts(), host.Timers(),
                       std::move(options));
}

// The factory reset over the stack, telling the window's roles in host.
inline FactoryReset BuildTestFactoryReset(DeviceStack& stack, StackModel& model, StackWindow& host) {
    return FactoryReset(stack.Link(), stack.Io(), stack.Writer(), model.writes, host.window, host.window.hub,
                        host.saving);
}

// A report applier without a stack, on the window's roles in host; primeShadows stands in for the
// writer's.
inline DeviceReportApplier BuildTestReportApplier(ReportModel model, StackWindow& host,
                                                  std::function<void()> primeShadows) {
    host.window.Watch(model.status, model.settings);
    return DeviceReportApplier(model, host.window.hub, host.saving, host.launcher, std::move(primeShadows));
}

// Where the I/O thread's transactions run. Inline: on the test thread. Threaded: on the I/O thread,
// its outcomes waiting in the fixture's queue. The readers' and the hotplug listener's posts always
// wait in the queue until the test drains it.
enum class StackThreads { Inline, Threaded };

// The device stack over the test's peer (the simulated mouse, or a scripted backend) on an injected
// clock, with the window's side recorded and its timers fired by hand (StackWindow).
template <class Peer, class ClockType = VirtualClock, class Model = StackModel>
class DeviceStackFixture : public testing::Test, protected StackWindow {
protected:
    explicit DeviceStackFixture(StackThreads threads = StackThreads::Inline, AccessAdvisor* advisor = nullptr)
        : stack(BuildTestStack(peer, clock, model, *this, Options(threads, advisor))) {}

    // Opens the command channel of a kind the peer shows.
    void OpenChannel(ConnectionKind kind) { ASSERT_TRUE(link.OpenChannel(kind, Peer::CommandPath(kind))); }
    FactoryReset MakeFactoryReset() { return BuildTestFactoryReset(stack, model, *this); }

    // The simulated mouse's packets set since its trace was last cleared, and their command bytes.
    std::vector<TracedPacket> Packets() const { return ParseTrace(peer.Trace()); }
    std::vector<uint8_t> WireCommands() const { return CommandsOf(Packets()); }

    ClockType clock;
    Peer peer; // declared before the stack, whose link closes its channels on destruction
    Model model;
    OwnerCallQueue queue;
    DeviceStack stack;
    DeviceLink& link = stack.Link();
    DeviceIoThread& io = stack.Io();
    DeviceWriter& writer = stack.Writer();
    DeviceReportApplier& applier = stack.Applier();
    DeviceMonitor& monitor = stack.Monitor();
    DeviceDiscovery& discovery = stack.Discovery();

private:
    DeviceStackOptions Options(StackThreads threads, AccessAdvisor* advisor) {
        if (threads == StackThreads::Threaded)
            return {DeviceIoThread::Mode::Threaded, queue.Poster(), queue.Poster(), advisor};
        return {DeviceIoThread::Mode::Inline, {}, queue.Poster(), advisor};
    }
};
