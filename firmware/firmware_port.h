#pragma once

#include "device/transport/clock.h"
#include "device/transport/hid_backend.h"

#include <chrono>
#include <span>

class DeviceLink;

// The cable interface as the firmware update sees it: feature report 0xBF out and in, and the waits
// between them.
class FirmwarePort {
public:
    virtual ~FirmwarePort() = default;
    virtual HidResult Send(std::span<const uint8_t> report) = 0;
    virtual HidResult Receive(std::span<uint8_t> report) = 0;
    virtual void Wait(std::chrono::milliseconds duration) = 0;
};

// Over the device link's cable channel, looked up anew for every call: after the mouse restarts, the
// channel the device-change handling reopened is the one used.
class LinkFirmwarePort final : public FirmwarePort {
public:
    LinkFirmwarePort(HidBackend& backend, DeviceLink& link, Clock& clock)
        : m_backend(backend), m_link(link), m_clock(clock) {}

    HidResult Send(std::span<const uint8_t> report) override;
    HidResult Receive(std::span<uint8_t> report) override;
    void Wait(std::chrono::milliseconds duration) override { m_clock.SleepFor(duration); }

private:
    HidBackend& m_backend;
    DeviceLink& m_link;
    Clock& m_clock;
};
