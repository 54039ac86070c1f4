/*
 * Runs a simulated firmware update and draws the dialog as it stood partway through. The updater
 * reaches the simulated mouse through a port and a link that share one virtual clock, and its
 * events feed the dialog until a cut-off position.
 */
#include "shell/screenshots/firmware_dialog_picture.h"

#include "device/transport/device_link.h"
#include "firmware/firmware_folders.h"
#include "firmware/firmware_port.h"
#include "firmware/gui/firmware_dialog.h"
#include "firmware/sample_images.h"
#include "sim/sim_hid_backend.h"

#include <QCoreApplication>

QImage RenderFirmwareDialogMidUpdate(const TextTable& texts, QWidget* owner) {
    VirtualClock clock;
    SimHidBackend sim;
    sim.SetClock(clock);
    sim.Connect(ConnectionKind::Wired);
    DeviceLink link(sim, clock);
    link.OpenChannel(ConnectionKind::Wired, SimHidBackend::CommandPath(ConnectionKind::Wired));
    LinkFirmwarePort port(sim, link, clock);

    FirmwareImages images;
    images.application = SampleApplicationImage();
    images.header = *FirmwareHeader::Parse(images.application);
    // The folder the window would load its images from.
    images.folder = FindFirmwareFolder(QCoreApplication::applicationDirPath());
    FirmwareUpdateInput input;
    input.wiredVersion = 0x0100;
    input.simulatedDevice = true;

    constexpr int kShownPosition = 1600;
    CCheckFWDlg dialog(
        images,
        [&](std::function<void(const FirmwareEvent&)> handle) {
            bool shown = true;
            FirmwareUpdater updater(port, images, input, [&](const FirmwareEvent& e) {
                if (shown)
                    handle(e);
                // The flag is tested before it is updated, so the event that reaches 1600 is still
                // handled. Once false it stays false and later events of every kind are dropped;
                // the filter does not stop the updater itself.
                shown = shown && !(e.kind == FirmwareEvent::Kind::Progress && e.position >= kShownPosition);
            });
            updater.Run();
        },
        texts, owner);
    dialog.OnInitDialog();
    dialog.CheckFirmware();
    return dialog.Render();
}
