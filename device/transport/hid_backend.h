#pragma once

#include "device/transport/hid_error.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

// One HID interface as enumeration finds it.
struct HidInterfaceInfo {
    std::string path;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t version = 0;
    uint16_t usagePage = 0;
    uint16_t inputReportLength = 0; // bytes, report id included; 0 when the interface has no input report
};

// An open interface. Handle values are never reused during a backend's life, so a stale handle only
// makes calls fail; the value 0 means "none".
struct HidHandle {
    uint64_t value = 0;

    explicit operator bool() const { return value != 0; }
    bool operator==(const HidHandle&) const = default;
};

enum class HidReadStatus {
    Report,  // a report was read
    Timeout, // nothing arrived in time
    Failed,  // the handle is closed or the device is gone: the reader ends
};

struct HidReadResult {
    HidReadStatus status = HidReadStatus::Failed;
    size_t length = 0; // bytes read, report id included
};

struct HidHotplugEvent {
    enum class Kind { Arrived, Removed };
    Kind kind = Kind::Arrived;
    std::string path;
};

// A read timeout that waits until a report arrives, the handle is closed or the device is gone.
inline constexpr std::chrono::milliseconds kReadWithoutTimeout{-1};

// The device I/O the program needs, without knowing the platform. Every call may come from any
// thread: the owner thread enumerates, opens and closes, the device I/O thread sets and gets feature
// reports, reader threads read input reports. Close may run while another thread is inside a call
// with the same handle; that call then finishes or fails, it never reaches another device.
class HidBackend {
public:
    virtual ~HidBackend() = default;

    virtual std::vector<HidInterfaceInfo> Enumerate() = 0;
    // An open handle, or none when the interface cannot be opened.
    virtual HidHandle Open(const std::string& path) = 0;
    virtual void Close(HidHandle handle) = 0;

    // Sends the feature report whose id is report[0]; report.size() is its length. A failure names
    // the call and its errno (a closed handle gives EBADF, a removed device ENODEV).
    virtual HidResult SetFeature(HidHandle handle, std::span<const uint8_t> report) = 0;
    // Reads the feature report whose id the caller put into report[0]; failures as for SetFeature.
    virtual HidResult GetFeature(HidHandle handle, std::span<uint8_t> report) = 0;
    // Waits at most timeout for the next input report (kReadWithoutTimeout: no limit). Close and the
    // device's removal end a wait, whatever its timeout.
    virtual HidReadResult ReadInput(HidHandle handle, std::span<uint8_t> buffer,
                                    std::chrono::milliseconds timeout) = 0;

    // Called for every interface that arrives or is removed, on a thread the backend chooses; the
    // receiver hands the event to its own thread. An empty function stops the notifications.
    virtual void SetHotplugListener(std::function<void(const HidHotplugEvent&)> listener) = 0;
};
