/*
 * Simulates a set of HID nodes in memory: a list of interfaces that can be opened, a table of open
 * handles with queued input, and canned feature replies. One mutex guards all of that state, and
 * one condition variable wakes blocked readers when input arrives, a handle closes, a node goes or
 * the hold on ending reads changes. The node part of a path, before the '#', ties interfaces,
 * handles, status replies and hotplug events together. Hotplug events go out after the mutex is
 * released, so a listener can call back into the backend.
 */
#pragma once

#include "device/commands/device_state_report.h"
#include "device/discovery/connection_kind.h"
#include "device/transport/hid_backend.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

// Test doubles of the device layer tests, in a namespace of their own so that their names never
// meet other tests' helpers.
namespace devlayer_test {

// A scripted HidBackend for the discovery and reader tests: interfaces are listed as the test says,
// opens can be refused, input reports are queued per open handle, and plugging or unplugging a node
// tells the hotplug listener on the calling thread.
class FakeHidBackend final : public HidBackend {
public:
    // The three interfaces the mouse shows per kind on node /dev/hidraw<n>: pointer, command, input.
    static std::string PathOf(int node, uint16_t vid, uint16_t pid, int collection) {
        char text[64];
        std::snprintf(text, sizeof text, "/dev/hidraw%d#vid_%04x&pid_%04x&col%02d", node, vid, pid,
                      collection);
        return text;
    }
    // A path without '#' comes back whole, because find gives npos; "/dev/hidraw12#vid_..." gives
    // "/dev/hidraw12".
    static std::string NodeOf(const std::string& path) { return path.substr(0, path.find('#')); }

    static std::vector<HidInterfaceInfo> MouseInterfaces(int node, uint16_t pid, uint16_t version = 0x0102) {
        return {
            {PathOf(node, kMouseVendorId, pid, 1), kMouseVendorId, pid, version, 0x0001, 8},
            {PathOf(node, kMouseVendorId, pid, 2), kMouseVendorId, pid, version, kCommandUsagePage, 0},
            {PathOf(node, kMouseVendorId, pid, 3), kMouseVendorId, pid, version, 0xFF00, kInputReportLength},
        };
    }
    // The kind's enumerator value is added to 10, so value 2 lives on /dev/hidraw12 and no two
    // values share a node.
    static int NodeOfKind(ConnectionKind kind) { return 10 + static_cast<int>(kind); }
    static std::string CommandPath(ConnectionKind kind) {
        return PathOf(NodeOfKind(kind), kMouseVendorId, InfoOf(kind).productId, 2);
    }

    void Plug(ConnectionKind kind) { Plug(MouseInterfaces(NodeOfKind(kind), InfoOf(kind).productId)); }
    void Unplug(ConnectionKind kind) { Unplug("/dev/hidraw" + std::to_string(NodeOfKind(kind))); }

    // Adds interfaces (a node) and tells the listener once.
    void Plug(const std::vector<HidInterfaceInfo>& interfaces, bool notify = true) {
        {
            // The inner scope releases the mutex before Tell, which locks the same non-recursive
            // mutex; one scope for both would deadlock.
            std::lock_guard lock(m_mutex);
            m_list.insert(m_list.end(), interfaces.begin(), interfaces.end());
        }
        // Only the first interface's node is announced, so a notifying call needs a non-empty list
        // that belongs to a single node.
        if (notify)
            Tell({HidHotplugEvent::Kind::Arrived, NodeOf(interfaces.front().path)});
    }
    // Removes every interface of a node; its open handles fail from now on.
    void Unplug(const std::string& node) {
        {
            std::lock_guard lock(m_mutex);
            std::erase_if(m_list, [&](const HidInterfaceInfo& i) { return NodeOf(i.path) == node; });
            // The handles stay in the table, marked, and count in OpenHandles until they are
            // closed. Plugging the node in again does not revive them; the interface has to be
            // opened anew.
            for (auto& [value, open] : m_open)
                if (NodeOf(open.path) == node)
                    open.gone = true;
        }
        // Readers blocked on the node wake to find their handle gone, before the listener is told
        // of the removal.
        m_wake.notify_all();
        Tell({HidHotplugEvent::Kind::Removed, node});
    }

    // Queues an input report on every open handle of the node.
    void PushInput(ConnectionKind kind, const InputReport& report) {
        PushInput("/dev/hidraw" + std::to_string(NodeOfKind(kind)),
                  std::vector(report.begin(), report.end()));
    }
    void PushInput(const std::string& node, const std::vector<uint8_t>& report) {
        {
            std::lock_guard lock(m_mutex);
            // The report is copied into each handle's own queue, so one reader does not consume
            // another's. With no handle open on the node it is lost, not kept for a later open.
            for (auto& [value, open] : m_open)
                if (NodeOf(open.path) == node)
                    open.input.push_back(report);
        }
        m_wake.notify_all();
    }

    // While held, a read that fails (its handle closed or its node gone) does not return: its reader
    // stays in the middle of ending.
    void HoldEndingReads(bool hold) {
        {
            std::lock_guard lock(m_mutex);
            m_holdEndingReads = hold;
        }
        m_wake.notify_all();
    }

    // Matches the exact path and affects later opens only; handles already open keep working.
    void DenyOpen(const std::string& path) {
        std::lock_guard lock(m_mutex);
        m_denied.insert(path);
    }
    void SetStatusReply(ConnectionKind kind, const std::vector<uint8_t>& reply) {
        std::lock_guard lock(m_mutex);
        m_status["/dev/hidraw" + std::to_string(NodeOfKind(kind))] = reply;
    }

    std::vector<std::string> OpenedPaths() const {
        std::lock_guard lock(m_mutex);
        return m_opened;
    }
    int OpenHandles() const {
        std::lock_guard lock(m_mutex);
        return static_cast<int>(m_open.size());
    }
    int Enumerations() const {
        std::lock_guard lock(m_mutex);
        return m_enumerations;
    }
    // Kinds, by node, of every feature report set so far.
    std::vector<std::string> FeatureTargets() const {
        std::lock_guard lock(m_mutex);
        return m_featureTargets;
    }

    std::vector<HidInterfaceInfo> Enumerate() override {
        std::lock_guard lock(m_mutex);
        ++m_enumerations;
        return m_list;
    }
    HidHandle Open(const std::string& path) override {
        std::lock_guard lock(m_mutex);
        // Recorded ahead of the checks, so OpenedPaths also shows attempts that were refused.
        m_opened.push_back(path);
        const bool listed = std::any_of(m_list.begin(), m_list.end(),
                                        [&](const HidInterfaceInfo& i) { return i.path == path; });
        if (!listed || m_denied.count(path))
            return {};
        // Values are not reused, so a closed handle never matches one opened later.
        const uint64_t value = m_next++;
        m_open[value] = OpenHandle{path, {}, false};
        return HidHandle{value};
    }
    void Close(HidHandle handle) override {
        {
            std::lock_guard lock(m_mutex);
            m_open.erase(handle.value);
        }
        // A reader blocked on this handle must wake to see that its entry is gone and return
        // Failed.
        m_wake.notify_all();
    }
    HidResult SetFeature(HidHandle handle, std::span<const uint8_t>) override {
        std::lock_guard lock(m_mutex);
        const auto it = m_open.find(handle.value);
        if (it == m_open.end() || it->second.gone)
            return HidResult::Failed(kSetFeatureCall, ENODEV);
        // Recorded only after the handle check, unlike opens: a report set on a closed or
        // unplugged handle leaves no entry.
        m_featureTargets.push_back(NodeOf(it->second.path));
        return {};
    }
    HidResult GetFeature(HidHandle handle, std::span<uint8_t> report) override {
        std::lock_guard lock(m_mutex);
        const auto it = m_open.find(handle.value);
        if (it == m_open.end() || it->second.gone)
            return HidResult::Failed(kGetFeatureCall, ENODEV);
        // The report's first byte picks the answer. For 0x05 the node's reply from SetStatusReply
        // is copied, cut to the shorter of the two lengths, and a node without one times out.
        if (report[0] == 0x05) {
            const auto status = m_status.find(NodeOf(it->second.path));
            if (status == m_status.end())
                return HidResult::Failed(kGetFeatureCall, ETIMEDOUT);
            std::copy_n(status->second.begin(), std::min(report.size(), status->second.size()),
                        report.begin());
            return {};
        }
        // The caller's buffer needs at least two bytes; the others keep what they held.
        report[1] = 1; // every command is acknowledged
        return {};
    }
    HidReadResult ReadInput(HidHandle handle, std::span<uint8_t> buffer,
                            std::chrono::milliseconds timeout) override {
        std::unique_lock lock(m_mutex);
        HidReadStatus status = HidReadStatus::Timeout;
        // Serves as the wait's predicate and also records the outcome in status. A lost handle is
        // checked before the queue, so reports still unread at an unplug are not delivered.
        const auto settled = [&] {
            const auto it = m_open.find(handle.value);
            if (it == m_open.end() || it->second.gone)
                status = HidReadStatus::Failed;
            else if (!it->second.input.empty())
                status = HidReadStatus::Report;
            return status != HidReadStatus::Timeout;
        };
        // A negative timeout waits without limit. Zero does not block, yet the predicate still
        // runs, so a report already queued is returned.
        if (timeout.count() < 0)
            m_wake.wait(lock, settled);
        else
            m_wake.wait_for(lock, timeout, settled);
        // This second wait releases the mutex as well, so the test can go on using the backend
        // while the reader is held. The status is already decided and stays Failed.
        if (status == HidReadStatus::Failed)
            m_wake.wait(lock, [&] { return !m_holdEndingReads; });
        if (status != HidReadStatus::Report)
            return {status, 0};
        // The lock has been held since the predicate found this entry with input, so the lookup
        // inserts nothing and front() is valid.
        std::deque<std::vector<uint8_t>>& queue = m_open[handle.value].input;
        const std::vector<uint8_t> report = std::move(queue.front());
        queue.pop_front();
        // A report longer than the buffer is cut and its tail dropped, as the whole report has
        // left the queue: 64 bytes read into 8 give n = 8.
        const size_t n = std::min(buffer.size(), report.size());
        std::copy_n(report.begin(), n, buffer.begin());
        return {HidReadStatus::Report, n};
    }
    void SetHotplugListener(std::function<void(const HidHotplugEvent&)> listener) override {
        std::lock_guard lock(m_mutex);
        m_listener = std::move(listener);
    }

private:
    struct OpenHandle {
        std::string path;
        std::deque<std::vector<uint8_t>> input;
        bool gone = false;
    };

    void Tell(const HidHotplugEvent& event) {
        // Calls a copy made under the lock, because a listener that enumerates or opens from
        // inside the call locks the mutex again.
        std::function<void(const HidHotplugEvent&)> listener;
        {
            std::lock_guard lock(m_mutex);
            listener = m_listener;
        }
        if (listener)
            listener(event);
    }

    mutable std::mutex m_mutex;
    // Shared by the readers of all handles, hence notify_all: waking a single thread could pick
    // one whose handle did not change.
    std::condition_variable m_wake;
    std::vector<HidInterfaceInfo> m_list;
    std::map<uint64_t, OpenHandle> m_open;
    std::set<std::string> m_denied;
    std::map<std::string, std::vector<uint8_t>> m_status;
    std::vector<std::string> m_opened;
    std::vector<std::string> m_featureTargets;
    std::function<void(const HidHotplugEvent&)> m_listener;
    uint64_t m_next = 1;
    int m_enumerations = 0;
    bool m_holdEndingReads = false;
};

} // namespace devlayer_test
