#pragma once

#include "device/transport/clock.h"
#include "device/transport/hid_backend.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

// A HidBackend that hands every call to another backend and writes what passed to a packet trace,
// one line per event:
//
//   wired 0601...                 a feature report set: the connection, one space, the report's
//                                 bytes in lowercase hexadecimal; a failed set ends with
//                                 " failed: " and its error (the simulated mouse's own trace lines)
//   @12.345 set > wired           the time of the set line that follows it
//   @12.346 get < wired 0601...   a feature report got, as read (a failure: the id asked, then
//                                 " failed: " and the error)
//   @12.400 input < wired 0401... an input report read ("ended" when a read ends the reader: the
//                                 handle was closed or the device went away)
//   @0.512 open wired /dev/hidraw3   an interface opened (" failed" when it could not be)
//   @9.000 close wired /dev/hidraw3
//   @3.000 arrived /dev/hidraw3   hotplug: an interface arrived or was removed
//
// Every line that is not a set starts with '@' and the time in seconds on the clock given (">" goes
// to the mouse, "<" comes from it). Lines of different threads interleave in the order they are
// written; their times order them.
class TracingHidBackend final : public HidBackend {
public:
    using Sink = std::function<void(std::string_view line)>;

    // The sink is called with one line at a time, under the tracer's lock, from any thread.
    TracingHidBackend(HidBackend& inner, const Clock& clock, Sink sink);

    // Writes a line of the caller's own after the time ("@12.345 text").
    void Note(std::string_view text);
    // Writes nothing more; the calls still pass.
    void Stop();

    std::vector<HidInterfaceInfo> Enumerate() override;
    HidHandle Open(const std::string& path) override;
    void Close(HidHandle handle) override;
    HidResult SetFeature(HidHandle handle, std::span<const uint8_t> report) override;
    HidResult GetFeature(HidHandle handle, std::span<uint8_t> report) override;
    HidReadResult ReadInput(HidHandle handle, std::span<uint8_t> buffer,
                            std::chrono::milliseconds timeout) override;
    void SetHotplugListener(std::function<void(const HidHotplugEvent&)> listener) override;

private:
    std::string Stamp(std::chrono::milliseconds at) const;
    std::string ConnectionOf(HidHandle handle);
    std::string ConnectionOfPath(const std::string& path);
    void Write(const std::string& line);

    HidBackend& m_inner;
    const Clock& m_clock;
    const std::chrono::milliseconds m_start;
    std::mutex m_mutex;
    Sink m_sink;
    // What enumeration found out about each path, and the connection of each handle opened. Handles
    // are never reused, so a closed one keeps its name for calls that were still running.
    std::map<std::string, uint16_t> m_productIds;
    struct Opened {
        std::string connection;
        std::string path;
    };
    std::map<uint64_t, Opened> m_handles;
};
