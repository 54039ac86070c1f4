#include "firmware/gui/open_firmware_dialog.h"

#include "app/device_stack.h"
#include "device/transport/owner_post.h"
#include "firmware/firmware_folders.h"
#include "firmware/firmware_job.h"
#include "firmware/gui/firmware_dialog.h"
#include "firmware/unlock_value.h"
#include "settings/gui/text_notice.h"
#include "settings/program_settings.h"
#include "settings/text_numbers.h"
#include "settings/text_table.h"

#include <QCoreApplication>

namespace {

constexpr int kTextCableNeeded = 291;
constexpr int kTextUpdateQuestion = 470;

} // namespace

int OpenFirmwareDialog(QWidget* owner, DeviceStack& stack, Clock& clock, const TextTable& texts,
                       const ProgramSettings& settings, bool simulated,
                       std::function<void(FirmwareOutcome)> ended) {
    if (!stack.Link().Channel(ConnectionKind::Wired)) {
        ShowTextNotice(owner, texts, texts.Text(kTextCableNeeded));
        return 0;
    }
    // An update resets the current profile and the mouse's settings: the user agrees to that first.
    if (!ConfirmTextNotice(owner, texts, texts.Text(kTextUpdateQuestion)))
        return 0;
    const FirmwareImages images =
        LoadFirmwareImages(FindFirmwareFolder(QCoreApplication::applicationDirPath()));
    FirmwareUpdateInput input;
    input.wiredVersion = stack.Discovery().WiredVersion();
    input.flagA = stack.Monitor().State().m_firmwareFlagA;
    input.flagB = stack.Monitor().State().m_firmwareFlagB;
    input.unlockValue = ParseUnlockValue(settings.Value(ProgramSettings::kFirmwareUnlockValue));
    input.simulatedDevice = simulated;
    input.cancelled = std::make_shared<std::atomic<bool>>(false);

    CCheckFWDlg* self = nullptr;
    CCheckFWDlg dialog(
        images,
        [&](std::function<void(const FirmwareEvent&)> handle) {
            // Events reach the dialog on its own thread; those still queued when it is gone are dropped.
            StartFirmwareUpdate(stack.Io(), stack.Backend(), stack.Link(), clock, images, input,
                                QueuedOwnerPost(self), std::move(handle));
        },
        texts, owner);
    self = &dialog;
    // The mouse leaves the bus while it restarts; that must not end the program.
    dialog.onRestarting = [&stack] { stack.Discovery().SetFirmwareUpdating(true); };
    // Nor must it when the cable goes while flash is being changed: the dialog then tells the user how
    // to restore the mouse.
    dialog.onBusy = [&stack](bool busy) { stack.Discovery().SetFirmwareUpdating(busy); };
    dialog.onFinished = [ended](FirmwareOutcome outcome) {
        if (ended)
            ended(outcome);
    };
    const int result = dialog.DoModal();
    // Closed during the check: the update that may still be queued does not start.
    input.cancelled->store(true);
    return result;
}
