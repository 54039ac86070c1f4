/*
 * Queues the whole firmware check and update as one task on the device I/O thread and carries its
 * events back to the owner. The task builds a port and an updater on its own stack and runs them
 * to the end, so the I/O thread is occupied throughout, waits included.
 */
#include "firmware/firmware_job.h"

#include "firmware/firmware_port.h"

#include <memory>

void StartFirmwareUpdate(DeviceIoThread& io, HidBackend& backend, DeviceLink& link, Clock& clock,
                         FirmwareImages images, FirmwareUpdateInput input, DeviceIoThread::OwnerPost post,
                         std::function<void(const FirmwareEvent&)> onEvent) {
    // The updater keeps only a reference to the images. The task holds this pointer, so they stay
    // alive until Run returns, and copying the task does not copy the image buffers.
    auto shared = std::make_shared<const FirmwareImages>(std::move(images));
    auto toOwner = [post, onEvent](const FirmwareEvent& event) {
        // The posted closure holds its own copy of the event, since the updater's event is gone by
        // the time the owner runs it. Without a post function, onEvent runs directly on the
        // calling thread.
        if (post)
            post([onEvent, event] { onEvent(event); });
        else
            onEvent(event);
    };
    io.SubmitTask([&backend, &link, &clock, shared, input, toOwner](bool stopping) {
        if (stopping) {
            FirmwareEvent finished;
            finished.kind = FirmwareEvent::Kind::Finished;
            finished.outcome = FirmwareOutcome::Refused;
            toOwner(finished);
            return;
        }
        LinkFirmwarePort port(backend, link, clock);
        FirmwareUpdater updater(port, *shared, input, toOwner);
        updater.Run();
    });
}
