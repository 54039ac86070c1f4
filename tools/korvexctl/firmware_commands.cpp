// firmware: the mouse's and the carried firmware checksums, and the update over the cable.
#include "app/device_stack.h"
#include "device/discovery/device_discovery.h"
#include "device/discovery/device_monitor.h"
#include "device/transport/device_link.h"
#include "firmware/firmware_folders.h"
#include "firmware/firmware_image.h"
#include "firmware/firmware_port.h"
#include "firmware/firmware_updater.h"
#include "firmware/unlock_value.h"
#include "headless_hosts.h"
#include "platform/interrupt_guard.h"
#include "reset_roles.h"
#include "settings/program_settings.h"
#include "tool_commands.h"
#include "tool_run.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

#include <unistd.h>

namespace {

// Eight lower-case hex digits, padded with zeros: 0x1A2B becomes "00001a2b". The text output and
// the JSON both use this form, so the two can be compared as strings.
QString Checksum(uint32_t value) {
    return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0'));
}

// The folder named by --images, else the one the context names, else the first of the usual places
// that holds images (with the others that hold some too).
FirmwareFolderChoice ImageFolder(ToolRun& run) {
    // A relative --images path is made absolute, so the folder named in messages and JSON does not
    // depend on the working directory. The list of other folders stays empty for an explicit
    // choice, and ShowFirmware then names no alternatives.
    if (!run.Options().imagesFolder.isEmpty())
        return {QDir(run.Options().imagesFolder).absolutePath(), {}};
    if (!run.Context().firmwareFolder.isEmpty())
        return {run.Context().firmwareFolder, {}};
    return ChooseFirmwareFolder(
        FirmwareFolderCandidates(FirmwarePlacesFromEnvironment(QCoreApplication::applicationDirPath())));
}

// What the update's status texts say in the tool (the window shows the language texts).
QString StatusLine(const FirmwareEvent& e) {
    // Maps the updater's text numbers to words. A number without an entry leaves the words empty,
    // and the line then consists of the suffix and the detail alone; if those are empty too, the
    // sink in UpdateFirmware prints nothing.
    static const std::pair<int, const char*> kTexts[] = {
        {kFwTextNotUpdatable, "this mouse's firmware cannot be updated"},
        {kFwTextUpToDate, "the firmware is up to date"},
        {kFwTextBaseWriting, "writing the base region"},
        {kFwTextBaseWriteFailed, "writing the base region failed"},
        {kFwTextBaseVerifying, "verifying the base region"},
        {kFwTextBaseVerifyFailed, "the base region does not verify"},
        {kFwTextErasingApp, "erasing the application"},
        {kFwTextWritingApp, "writing the application"},
        {kFwTextBlockFailed, "a block could not be written; the application was erased"},
        {kFwTextTailFailed, "the last block could not be written; the application was erased"},
        {kFwTextReadingBack, "reading the application back"},
        {kFwTextRestarting, "restarting the mouse"},
        {kFwTextStarting, "the mouse is starting"},
        {kFwTextWaiting, "waiting for the mouse"},
        {kFwTextVerifyFailed, "the application read back does not verify; it was erased"},
        {kFwTextChecksumDiffers, "after the restart the mouse reports another checksum"},
    };
    // The mouse gone in the middle: nothing was erased, the detail says it all.
    if (e.detailText == kFwTextMouseWentAway)
        return QString::fromStdString(e.detail);
    QString line;
    for (const auto& [text, words] : kTexts)
        if (text == e.text)
            line = QString::fromLatin1(words);
    // The suffix follows the words directly, without a separator, while the detail gets ": " in
    // front of it only when something precedes it. With the text "erasing the application", no
    // suffix and the detail "x" the line is "erasing the application: x"; with an unlisted text it
    // is just "x".
    line += QString::fromStdString(e.suffix);
    if (!e.detail.empty())
        line += (line.isEmpty() ? QString() : QStringLiteral(": ")) + QString::fromStdString(e.detail);
    return line;
}

// A port over the session's cable channel whose waits also run what the hotplug listener handed
// over, as the window's event loop would: the tool has no event loop, and the channel must be
// reopened when the mouse comes back after its restart.
class SessionFirmwarePort final : public FirmwarePort {
public:
    // The inner port waits on the session's protocol clock, so a clock injected through
    // SessionSpec also governs the waits of an update. The session is held by reference and must
    // outlive the port.
    explicit SessionFirmwarePort(DeviceSession& session)
        : m_session(session), m_link(session.Backend(), session.Link(), session.ProtocolClock()) {}
    HidResult Send(std::span<const uint8_t> report) override { return m_link.Send(report); }
    HidResult Receive(std::span<uint8_t> report) override { return m_link.Receive(report); }
    // The time passes first and the queue is drained once afterwards, so a mouse that returns
    // during a wait is noticed at the end of that wait. Without the drain nothing here would take
    // the hotplug events while the updater is waiting for the restart.
    void Wait(std::chrono::milliseconds duration) override {
        m_link.Wait(duration);
        m_session.DrainReports();
    }

private:
    DeviceSession& m_session;
    LinkFirmwarePort m_link;
};

// Gathers what the updater needs to know about the connected mouse. The version and both flags are
// what discovery and the monitor hold at this moment, so the session must already be started.
// stopAfterBlock is not set here; UpdateFirmware adds it to its own copy.
FirmwareUpdateInput InputOf(DeviceSession& session, const ProgramSettings& settings) {
    FirmwareUpdateInput input;
    input.wiredVersion = session.Discovery().WiredVersion();
    input.flagA = session.Monitor().State().m_firmwareFlagA;
    input.flagB = session.Monitor().State().m_firmwareFlagB;
    input.unlockValue = ParseUnlockValue(settings.Value(ProgramSettings::kFirmwareUnlockValue));
    // A simulator behind the session is what permits sample images; with a real mouse both
    // ShowFirmware and RunFirmware rule them out.
    input.simulatedDevice = session.Simulator() != nullptr;
    return input;
}

// What becomes of the base region with these images.
QString BaseImageState(const FirmwareImages& images) {
    // The order matters: a pair error refuses the images as a whole, so it is reported even when
    // the base image would be complete by itself.
    if (!images.pairError.isEmpty())
        return QStringLiteral("refused: ") + images.pairError;
    if (images.BaseComplete())
        return QStringLiteral("verified against the manifest");
    if (!images.baseNote.isEmpty())
        return QStringLiteral("not used: ") + images.baseNote;
    return QStringLiteral("none; the base region is left untouched");
}

// Reports without writing firmware. It asks the mouse for its header, derives one verdict on
// whether an update is needed, and prints the same findings as JSON or as text. Images that
// RunFirmware would refuse to write are described here instead of ending the command.
int ShowFirmware(ToolRun& run, DeviceSession& session, const FirmwareImages& images,
                 const FirmwareUpdateInput& input, const QStringList& otherFolders) {
    std::optional<FirmwareHeader> device;
    // A mouse that cannot be updated is not queried at all, so device stays empty for it, just as
    // it does when the query gets no answer. The verdict below tells the two cases apart by
    // testing the version first.
    if (FirmwareUpdater::Updatable(input.wiredVersion)) {
        SessionFirmwarePort port(session);
        FirmwareUpdater updater(port, images, input, {});
        device = updater.QueryDeviceHeader();
    }
    const bool usable = images.ApplicationUsable();
    QString needed;
    // The first reason that applies wins. Equal checksums or either flag give "no" before the pair
    // error is looked at, so a mouse at 0x1234 with a carried image of 0x1234 reads "no" even when
    // the pair is refused. Past the device and usable tests both checksums are known to exist,
    // which makes the comparison valid.
    if (!FirmwareUpdater::Updatable(input.wiredVersion))
        needed = QStringLiteral("no (this mouse's firmware cannot be updated)");
    else if (!device)
        needed = QStringLiteral("unknown (the mouse did not answer)");
    else if (!usable)
        needed = QStringLiteral("unknown (no usable carried image)");
    else if (device->checksum == images.header.checksum || input.flagA || input.flagB)
        needed = QStringLiteral("no");
    else if (!images.pairError.isEmpty())
        needed = QStringLiteral("unknown (the carried images are refused: %1)").arg(images.pairError);
    else if (images.IsSample() && !input.simulatedDevice)
        needed =
            QStringLiteral("no: the carried images are samples, which are never written to a real mouse");
    else
        needed = QStringLiteral("yes");

    if (run.Options().json) {
        // The version is padded to four hex digits, so 0x12 is printed as "0x0012".
        QJsonObject o{
            {"wiredVersion", QStringLiteral("0x%1").arg(input.wiredVersion, 4, 16, QLatin1Char('0'))},
            {"flagA", input.flagA},
            {"flagB", input.flagB},
            {"imageFolder", images.folder},
            {"updateNeeded", needed}};
        // The key is left out when the checksum is not known, whereas the text output prints
        // "unknown"; a script has to test for its presence.
        if (device)
            o["deviceChecksum"] = Checksum(device->checksum);
        // The object holds either carriedChecksum with sample, or imageError, and not both. The
        // entries for the other folders below follow the same rule.
        if (usable) {
            o["carriedChecksum"] = Checksum(images.header.checksum);
            o["sample"] = images.IsSample();
        } else {
            o["imageError"] = images.applicationError;
        }
        if (!images.pairError.isEmpty())
            o["pairError"] = images.pairError;
        o["baseImage"] = BaseImageState(images);
        QJsonArray others;
        for (const QString& folder : otherFolders) {
            // Each folder that was passed over is loaded as well, because its checksum can only be
            // given after reading its images. This has no influence on the verdict above.
            const FirmwareImages other = LoadFirmwareImages(folder);
            QJsonObject entry{{"folder", folder}};
            if (other.ApplicationUsable()) {
                entry["checksum"] = Checksum(other.header.checksum);
                entry["sample"] = other.IsSample();
            } else {
                entry["imageError"] = other.applicationError;
            }
            others.append(entry);
        }
        o["otherImageFolders"] = others;
        run.PrintJson(o);
    } else {
        QTextStream& out = run.Out();
        out << "image folder: " << images.folder << '\n';
        out << "device checksum: " << (device ? Checksum(device->checksum) : QStringLiteral("unknown"))
            << '\n';
        if (usable)
            out << "carried checksum: " << Checksum(images.header.checksum)
                << (images.IsSample() ? " (sample image)" : "") << '\n';
        else
            out << "carried image: " << images.applicationError << '\n';
        out << "base image: " << BaseImageState(images) << '\n';
        out << "firmware flags: " << input.flagA << ' ' << input.flagB << '\n';
        out << "update needed: " << needed << '\n';
        // Images elsewhere are named, so that an old image in an earlier folder never hides a newer one.
        for (const QString& folder : otherFolders) {
            const FirmwareImages other = LoadFirmwareImages(folder);
            out << "not used: " << folder << " ("
                << (other.ApplicationUsable()
                        ? QStringLiteral("checksum %1%2")
                              .arg(Checksum(other.header.checksum),
                                   other.IsSample() ? QStringLiteral(", sample") : QString())
                        : other.applicationError)
                << "); --images " << folder << " uses it\n";
        }
    }
    // The exit code says whether both checksums could be read, not whether an update is due: "no"
    // and "yes" both end with 0 when the mouse answered and the image is usable. A script that
    // wants the verdict reads updateNeeded.
    return usable && device ? kExitOk : kExitFailed;
}

// Redraws one line in place: the carriage return goes back to its start, and the trailing blanks
// cover what a longer percent text left behind.
void DrawBar(QTextStream& err, const FirmwareEvent& e) {
    constexpr int kWidth = 30;
    // Whole-number division rounds down, so position 50 of 200 fills 50 * 30 / 200 = 7 cells. A
    // total of zero draws an empty bar instead of dividing by it, and the minimum keeps the count
    // of dots from going negative when the position passes the total.
    const int filled = e.total > 0 ? std::min(kWidth, e.position * kWidth / e.total) : 0;
    err << "\r[" << QString(filled, QLatin1Char('#')) << QString(kWidth - filled, QLatin1Char('.')) << "] "
        << QString::fromStdString(e.percent) << "   ";
    err.flush();
}

// Runs the updater over the cable, turns its events into progress on the error stream, and maps
// the outcome to a reply and an exit code. After a successful update it also resets the mouse's
// settings and checks that the profile was saved. RunFirmware has already checked the images and
// asked the user.
int UpdateFirmware(ToolRun& run, DeviceSession& session, const FirmwareImages& images,
                   const FirmwareUpdateInput& input) {
    // The context's value, when there is one, takes precedence over what isatty says. Without a
    // terminal the bar is left out, so redirected output gets whole status lines only.
    const bool terminal = run.Context().terminal.value_or(::isatty(STDERR_FILENO) == 1);
    bool barShown = false;
    int lastText = -1;
    const auto sink = [&](const FirmwareEvent& e) {
        switch (e.kind) {
        case FirmwareEvent::Kind::Restarting:
            // The mouse leaves the bus; its disappearance must not end the session.
            session.Discovery().SetFirmwareUpdating(true);
            break;
        case FirmwareEvent::Kind::Progress:
            if (terminal) {
                DrawBar(run.Err(), e);
                barShown = true;
            }
            break;
        case FirmwareEvent::Kind::Status: {
            // Step counters and the countdown change every block or second: each text is written once,
            // with the counter it started at.
            const QString line = StatusLine(e);
            // A repeated text is dropped only while it has no detail. Three events with one text
            // and the suffixes 1, 2 and 3 print the first alone, but a repeat that brings a detail
            // is still written.
            if (line.isEmpty() || (e.text == lastText && e.detail.empty()))
                break;
            // The bar ends without a line break, so one is written before the status text.
            // Clearing the flag keeps a second break from following.
            if (barShown)
                run.Err() << '\n';
            barShown = false;
            run.Err() << line << '\n';
            run.Err().flush();
            lastText = e.text;
            break;
        }
        default:
            break;
        }
    };
    // Ctrl+C and SIGTERM are held from BeginWriting on: they wait for the block being written, and the
    // update then stops at the next safe point (before it starts, or between two blocks) and says what
    // to do.
    FirmwareUpdateInput guarded = input;
    guarded.stopAfterBlock = [] { return InterruptGuard::Interrupted(); };
    SessionFirmwarePort port(session);
    FirmwareUpdater updater(port, images, guarded, sink);
    const FirmwareOutcome outcome = updater.Run();
    // The updater can finish with the bar as its last output; the line is closed here so that the
    // reply starts on a line of its own.
    if (barShown)
        run.Err() << '\n';
    // A signal counts as a stop only when the update did not reach its end. If it arrives during
    // the last step and the outcome is still Updated, control goes on to the switch and the
    // settings are reset as usual.
    if (const int signal = InterruptGuard::Received();
        signal != 0 && outcome != FirmwareOutcome::Updated && outcome != FirmwareOutcome::UpToDate)
        return run.Fail(QStringLiteral("firmware update stopped by %1; run 'korvexctl firmware update' "
                                       "again to finish it")
                            .arg(QLatin1String(InterruptGuard::Name(signal))),
                        kExitInterrupted);
    switch (outcome) {
    case FirmwareOutcome::UpToDate:
        return run.Reply(QStringLiteral("firmware up to date; nothing was written\n"),
                         QJsonObject{{"updated", false}, {"imageFolder", images.folder}});
    case FirmwareOutcome::Updated: {
        run.Reply(QStringLiteral("firmware updated to %1\n").arg(Checksum(images.header.checksum)),
                  QJsonObject{{"updated", true},
                              {"imageFolder", images.folder},
                              {"deviceChecksum", Checksum(images.header.checksum)}});
        ToolModel& model = *run.Model();
        // The reset after an update asks nothing.
        ResetRoles roles(model, session.Window(), [] { return true; });
        FactoryReset reset = session.MakeFactoryReset(roles, roles);
        if (!reset.AfterFirmwareUpdate())
            return run.Fail(QStringLiteral("the mouse's settings could not be reset after the update"));
        // An empty value means that no save was recorded at all, which is a different failure from
        // a recorded save that went wrong, handled next. The message counts profiles from 1, so
        // index 0 is profile 1.
        if (!roles.saved)
            return run.Fail(QStringLiteral("profile %1 was not saved").arg(model.CurrentProfileIndex() + 1));
        if (!*roles.saved)
            return run.FailSave(*roles.saved);
        return kExitOk;
    }
    case FirmwareOutcome::NotUpdatable:
        return run.Fail(QStringLiteral("this mouse's firmware cannot be updated"));
    case FirmwareOutcome::Refused:
    case FirmwareOutcome::Failed:
        break;
    }
    // The mouse refused or dropped what was sent (the status lines above say which step).
    return run.Fail(QStringLiteral("firmware not updated"), kExitRefused);
}

} // namespace

// Handles both forms of the command. The cable check, the folder choice and the loading of images
// are common to both; the split comes after them, so showing and updating judge the same images
// and the same input.
int RunFirmware(ToolRun& run, const QStringList& args) {
    const bool update = args.value(0) == QLatin1String("update");
    // At most one argument is accepted, and only when it is "update". A single other word is a
    // usage error because its size of 1 exceeds 0, and so is "update" followed by anything.
    if (args.size() > (update ? 1 : 0))
        return run.Usage(QStringLiteral("firmware takes no arguments besides update and --yes"));
    // The writer lock is normally taken before the command runs; it is then kept, not taken again.
    if (update && !run.BeginWriting())
        return kExitFailed;
    ToolModel* model = run.Model();
    if (!model)
        return kExitFailed;
    DeviceSession* session = run.Session(false);
    if (!session)
        return kExitFailed;
    if (!session->Link().Channel(ConnectionKind::Wired))
        return run.Fail(
            QStringLiteral("the firmware is read and written over the cable only; connect the mouse "
                           "with its USB cable"));

    ProgramSettings settings;
    // Entries the file lacks (or a missing file) keep their defaults.
    static_cast<void>(
        settings.Load(model->State().folder.ConfigFile(QString::fromLatin1(ProgramSettings::kFileName))));
    const FirmwareFolderChoice folder = ImageFolder(run);
    const FirmwareImages images = LoadFirmwareImages(folder.folder);
    const FirmwareUpdateInput input = InputOf(*session, settings);
    if (!update)
        return ShowFirmware(run, *session, images, input, folder.others);

    // The refusals stand before the question, so the user is not asked to confirm an update that
    // cannot go ahead, and before the updater exists, so nothing has been written when one of them
    // applies.
    if (!images.ApplicationUsable())
        return run.Fail(QStringLiteral("no usable firmware image: %1").arg(images.applicationError));
    if (!images.pairError.isEmpty())
        return run.Fail(QStringLiteral("the firmware images in %1 are not written: %2; nothing was changed")
                            .arg(images.folder, images.pairError));
    if (images.IsSample() && !input.simulatedDevice)
        return run.Fail(
            QStringLiteral("the carried firmware images in %1 are samples made for the simulated "
                           "mouse; they are never written to a real mouse. Install the mouse's real "
                           "firmware images there to update it.")
                .arg(images.folder));
    if (!run.Confirm(QStringLiteral("Update the mouse's firmware? Do not unplug it until it is done.")))
        return run.Fail(QStringLiteral("update cancelled; nothing was written"));
    return UpdateFirmware(run, *session, images, input);
}
