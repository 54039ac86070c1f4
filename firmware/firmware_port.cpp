/*
 * Passes the update's feature reports to the HID backend over the wired channel. A mouse that is
 * off the bus gives an ENODEV failure, which the updater handles like any other failed call.
 */
#include "firmware/firmware_port.h"

#include "device/transport/device_link.h"

#include <cerrno>

HidResult LinkFirmwarePort::Send(std::span<const uint8_t> report) {
    const HidHandle wired = m_link.Channel(ConnectionKind::Wired);
    if (!wired)
        return HidResult::Failed(kSetFeatureCall, ENODEV);
    return m_backend.SetFeature(wired, report);
}

HidResult LinkFirmwarePort::Receive(std::span<uint8_t> report) {
    const HidHandle wired = m_link.Channel(ConnectionKind::Wired);
    if (!wired)
        return HidResult::Failed(kGetFeatureCall, ENODEV);
    return m_backend.GetFeature(wired, report);
}
