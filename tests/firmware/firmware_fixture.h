/*
 * Joins a simulated mouse, a device link and the updater's port on one virtual clock, so waits of
 * many seconds pass without real time. A test adjusts the images, the input or the simulator's
 * flash, calls RunUpdate, and then judges the result from two records: the events the updater
 * raised and the packets in the simulator's trace. The helpers below read those records without
 * changing them.
 */
#pragma once

#include "device/transport/clock.h"
#include "device/transport/device_link.h"
#include "firmware/firmware_port.h"
#include "firmware/firmware_updater.h"
#include "firmware/sample_images.h"
#include "sim/sim_clock.h"
#include "sim/sim_hid_backend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// The firmware update against the simulated mouse's cable interface on virtual time. The hotplug
// listener reopens and closes the link's cable channel at once, as the device-change handling does,
// so the update's final query runs on the reopened handle.
struct FirmwareRig {
    FirmwareRig() {
        sim.SetClock(virtualClock);
        sim.Connect(ConnectionKind::Wired);
        // Set after Connect, so the first channel is opened by the explicit call below; later
        // arrivals and removals, such as a restart, come through here. Events for other paths are
        // ignored.
        sim.SetHotplugListener([this](const HidHotplugEvent& event) {
            if (event.path != SimHidBackend::CommandPath(ConnectionKind::Wired))
                return;
            if (event.kind == HidHotplugEvent::Kind::Arrived)
                link.OpenChannel(ConnectionKind::Wired, event.path);
            else
                link.CloseChannel(ConnectionKind::Wired);
        });
        link.OpenChannel(ConnectionKind::Wired, SimHidBackend::CommandPath(ConnectionKind::Wired));
        images.application = SampleApplicationImage();
        // Taken without a check: the sample image must parse, or the whole rig is unusable.
        images.header = *FirmwareHeader::Parse(images.application);
        images.base = SampleBaseImage();
        images.baseVerified = true;
        input.wiredVersion = 0x0100;
        input.unlockValue = kSimUnlockValue;
        input.simulatedDevice = true;
    }
    // The listener uses the link, which is destroyed before the simulator because it is declared
    // later. Clearing it here keeps a late event from reaching a link that is gone.
    ~FirmwareRig() { sim.SetHotplugListener({}); }

    FirmwareOutcome RunUpdate() {
        // Each run starts with an empty list, so a second run on the same rig shows its own events
        // alone.
        events.clear();
        FirmwareUpdater updater(port, images, input, [this](const FirmwareEvent& e) { events.push_back(e); });
        return updater.Run();
    }

    // The text numbers of the status events, in order.
    std::vector<int> StatusTexts() const {
        std::vector<int> texts;
        for (const auto& e : events)
            if (e.kind == FirmwareEvent::Kind::Status)
                texts.push_back(e.text);
        return texts;
    }
    int LastStatusText() const {
        const std::vector<int> texts = StatusTexts();
        // -1 means that no status was raised at all, which differs from a status whose text number
        // is 0.
        return texts.empty() ? -1 : texts.back();
    }
    bool SawStatus(int text) const {
        const std::vector<int> texts = StatusTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    // The 0xBF reports sent, decoded from the packet trace (failed sets included).
    struct SentReport {
        std::vector<uint8_t> bytes;
        bool failed = false;
        uint8_t writeLength() const { return bytes[1]; }
        uint8_t readLength() const { return bytes[2]; }
        uint8_t op() const { return bytes[3]; }
        // Three bytes, highest first: 05 20 80 gives 0x052080. The data of a write starts after
        // them, at byte 8.
        uint32_t address() const { return (uint32_t(bytes[5]) << 16) | (uint32_t(bytes[6]) << 8) | bytes[7]; }
    };
    std::vector<SentReport> Sent() const {
        std::vector<SentReport> sent;
        for (const std::string& line : sim.Trace()) {
            // With start position 0, rfind tests the prefix and does not search the rest of the
            // line.
            if (line.rfind("wired bf", 0) != 0)
                continue;
            SentReport r;
            // The hex digits begin after the six characters of "wired " and include the report id.
            // A space after them marks a failed set: "wired bf8000" gives bf, 80, 00 and not
            // failed.
            const size_t end = line.find(' ', 6);
            const std::string hex = line.substr(6, end == std::string::npos ? std::string::npos : end - 6);
            for (size_t i = 0; i + 1 < hex.size(); i += 2)
                r.bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
            r.failed = end != std::string::npos;
            sent.push_back(std::move(r));
        }
        return sent;
    }
    int CountOp(uint8_t op) const {
        const auto sent = Sent();
        return static_cast<int>(
            std::count_if(sent.begin(), sent.end(), [op](const SentReport& r) { return r.op() == op; }));
    }
    // Counts attempts, so a block sent four times adds four. A write belongs to the range by its
    // start address, and the end is exclusive.
    int CountWrites(uint32_t from, uint32_t to) const {
        const auto sent = Sent();
        return static_cast<int>(std::count_if(sent.begin(), sent.end(), [&](const SentReport& r) {
            // Reads travel under the same operation with a write length of zero.
            return r.op() == FW_OP_TRANSFER && r.writeLength() > 0 && r.address() >= from && r.address() < to;
        }));
    }

    // The order matters: the ticking clock, the link and the port are each constructed from
    // members declared above them.
    VirtualClock virtualClock;
    SimHidBackend sim;
    SimTickingClock clock{virtualClock, sim};
    DeviceLink link{sim, clock};
    LinkFirmwarePort port{sim, link, clock};
    FirmwareImages images;
    FirmwareUpdateInput input;
    std::vector<FirmwareEvent> events;
};
