#pragma once

#include "device/transport/clock.h"
#include "device/transport/device_io_thread.h"
#include "firmware/firmware_image.h"
#include "firmware/firmware_updater.h"

#include <functional>

class HidBackend;

// Starts the firmware check and update on the device I/O thread, over the link's cable channel. Every
// event is handed to onEvent on the owner thread through post, in order; the last is Finished (an
// outcome of Refused when the I/O thread was already stopping). The images are copied; the backend,
// link and clock must outlive the I/O thread.
void StartFirmwareUpdate(DeviceIoThread& io, HidBackend& backend, DeviceLink& link, Clock& clock,
                         FirmwareImages images, FirmwareUpdateInput input, DeviceIoThread::OwnerPost post,
                         std::function<void(const FirmwareEvent&)> onEvent);
