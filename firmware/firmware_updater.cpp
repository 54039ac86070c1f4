/*
 * Brings the mouse's firmware to the carried images over a port and reports each step as an event.
 * Run refuses unusable images, Check compares checksums and applies the reasons not to write, and
 * Update does the writing: the base region if it differs, the application, a read-back, the
 * commit, the restart and a second checksum query. A failed stage keeps the later ones from
 * running. The position shared by writing and read-back drives the progress, and a flag set by the
 * send helper tells a vanished interface from a refused block.
 */
#include "firmware/firmware_updater.h"

#include "firmware/firmware_crc.h"

#include <algorithm>
#include <cstdio>

namespace {

using std::chrono::milliseconds;

// Pauses after the requests. Nothing here polls for completion, so an erase or a write is taken to
// be over when its pause ends.
constexpr milliseconds kReadWait{5};
constexpr milliseconds kRetryWait{100};
constexpr milliseconds kBlockWait{40};
constexpr milliseconds kSectorWait{200};
constexpr milliseconds kAppEraseWait{3000};
constexpr milliseconds kUnlockWait{100};
constexpr milliseconds kCommitWait{100};
constexpr milliseconds kCountdownStep{1000};
// Sector s starts at s * 0x1000, so sector 2 is at 0x2000.
constexpr uint32_t kSectorSize = 0x1000;

// The countdown while the mouse restarts: text and number per second.
struct CountdownStep {
    int text;
    int number;
};
// The 21 entries take at least 21 seconds, one per step. The waiting count stops at 6 because the
// mouse is queried straight after it.
constexpr CountdownStep kCountdown[] = {
    {kFwTextRestarting, 3}, {kFwTextRestarting, 2}, {kFwTextRestarting, 1}, {kFwTextStarting, 3},
    {kFwTextStarting, 2},   {kFwTextStarting, 1},   {kFwTextWaiting, 20},   {kFwTextWaiting, 19},
    {kFwTextWaiting, 18},   {kFwTextWaiting, 17},   {kFwTextWaiting, 16},   {kFwTextWaiting, 15},
    {kFwTextWaiting, 14},   {kFwTextWaiting, 13},   {kFwTextWaiting, 12},   {kFwTextWaiting, 11},
    {kFwTextWaiting, 10},   {kFwTextWaiting, 9},    {kFwTextWaiting, 8},    {kFwTextWaiting, 7},
    {kFwTextWaiting, 6},
};

// The result is cut to 63 characters, so this suits short pieces only; longer messages are joined
// as strings.
std::string Format(const char* format, auto... args) {
    char text[64];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

std::string StepSuffix(int step, int total) {
    return Format("(%d/%d)", step, total);
}

// The inverse of the report's byte order: 05 20 80 gives 0x052080.
uint32_t Address(const FirmwareReport& r) {
    return (uint32_t(r.address[0]) << 16) | (uint32_t(r.address[1]) << 8) | r.address[2];
}

} // namespace

// The progress total is fixed here from the application's size alone; checking or rewriting the
// base region does not move the position.
FirmwareUpdater::FirmwareUpdater(FirmwarePort& port, const FirmwareImages& images, FirmwareUpdateInput input,
                                 Sink sink)
    : m_port(port), m_images(images), m_input(input), m_sink(std::move(sink)),
      m_total(ProgressTotal(images.application.size())) {}

void FirmwareUpdater::Emit(FirmwareEvent event) {
    if (m_sink)
        m_sink(event);
}

void FirmwareUpdater::Status(int text, std::string suffix, std::string detail) {
    FirmwareEvent e;
    e.kind = FirmwareEvent::Kind::Status;
    e.text = text;
    e.suffix = std::move(suffix);
    e.detail = std::move(detail);
    Emit(std::move(e));
}

// A written block counts 4 and a block read back counts 1, so 10 blocks make 50 units, the first
// 40 of them for writing. The cap limits the percentage text only; the position is sent as
// counted.
void FirmwareUpdater::Progress(bool capped) {
    FirmwareEvent e;
    e.kind = FirmwareEvent::Kind::Progress;
    e.position = m_position;
    e.total = m_total;
    const double percent = m_total > 0 ? m_position * 100.0 / m_total : 0.0;
    e.percent = Format("%.1f%%", capped ? std::min(percent, 100.0) : percent);
    Emit(std::move(e));
}

// Carries the detail twice: as a finished English sentence and as a text number with its
// arguments. A detailText of 0 goes with a detail that has only the sentence.
void FirmwareUpdater::Explain(int text, int detailText, std::string detail, std::vector<std::string> args) {
    FirmwareEvent e;
    e.kind = FirmwareEvent::Kind::Status;
    e.text = text;
    e.detail = std::move(detail);
    e.detailText = detailText;
    e.detailArgs = std::move(args);
    Emit(std::move(e));
}

// Each way out of Run passes through here, so the closing event comes once and last.
FirmwareOutcome FirmwareUpdater::Finish(FirmwareOutcome outcome) {
    FirmwareEvent e;
    e.kind = FirmwareEvent::Kind::Finished;
    e.outcome = outcome;
    Emit(std::move(e));
    return outcome;
}

FirmwareOutcome FirmwareUpdater::Run() {
    if (!m_images.ApplicationUsable()) {
        Status(0, {}, "App File is Error! " + m_images.applicationError.toStdString());
        return Finish(FirmwareOutcome::Refused);
    }
    // This stops the run even when the application image is fine by itself.
    if (!m_images.pairError.isEmpty()) {
        Explain(0, kFwTextImagesNotWritten,
                "The firmware images are not written: " + m_images.pairError.toStdString() + ".",
                {m_images.pairError.toStdString()});
        return Finish(FirmwareOutcome::Refused);
    }
    return Finish(Check());
}

// The report is request and reply in one: the answer overwrites it. The result is false when
// either the send or the receive failed.
bool FirmwareUpdater::Read(FirmwareReport& report) {
    const HidResult sent = m_port.Send(report.Bytes());
    m_port.Wait(kReadWait);
    if (!sent)
        return false;
    // Cleared so that a short reply cannot leave earlier bytes behind to be taken for an answer.
    report.data.fill(0);
    return m_port.Receive(report.Bytes()).Ok();
}

std::optional<FirmwareHeader> FirmwareUpdater::QueryDeviceHeader() {
    FirmwareReport query = FirmwareHeaderQuery();
    const bool ok = Read(query);
    FirmwareEvent e;
    e.kind = FirmwareEvent::Kind::DeviceChecksum;
    std::optional<FirmwareHeader> header;
    if (ok) {
        // The reply's data area of 128 bytes is longer than a header, so Parse succeeds and the
        // header can be dereferenced.
        header = FirmwareHeader::Parse(query.data);
        e.checksum = header->checksum;
    }
    Emit(std::move(e));
    return header;
}

// Nothing here writes to flash. Each test can end the run with the mouse unchanged, and Update is
// reached only past all of them.
FirmwareOutcome FirmwareUpdater::Check() {
    if (!Updatable(m_input.wiredVersion)) {
        // The mouse is not queried on this path, but a checksum event without a value still goes
        // out, as it does for a query that got no answer.
        FirmwareEvent none;
        none.kind = FirmwareEvent::Kind::DeviceChecksum;
        Emit(std::move(none));
        Status(kFwTextNotUpdatable);
        return FirmwareOutcome::NotUpdatable;
    }
    const std::optional<FirmwareHeader> device = QueryDeviceHeader();
    // Without an answer the mouse's checksum is unknown: updating on a zero-filled reply would rewrite
    // a mouse that may well be up to date.
    if (!device) {
        Explain(0, kFwTextNoChecksumAnswer, "The mouse did not answer the checksum query over the cable.");
        return FirmwareOutcome::Refused;
    }
    // Either flag being nonzero counts as up to date even when the checksums differ.
    if (device->checksum == m_images.header.checksum || m_input.flagB != 0 || m_input.flagA != 0) {
        Status(kFwTextUpToDate);
        return FirmwareOutcome::UpToDate;
    }
    // Tested after the checksum, so a mouse that already matches the sample is reported as up to
    // date, not refused.
    if (m_images.IsSample() && !m_input.simulatedDevice) {
        Explain(0, kFwTextSampleImages,
                "The carried firmware images are samples made for the simulated mouse; they are never "
                "written to a real mouse. Install the mouse's real firmware images to update it.");
        return FirmwareOutcome::Refused;
    }
    // The last stop request honoured before writing begins; the next is looked at after an
    // application block has gone out. Both members are optional, hence the tests before use.
    if ((m_input.cancelled && m_input.cancelled->load()) ||
        (m_input.stopAfterBlock && m_input.stopAfterBlock())) {
        Explain(0, kFwTextCancelledUnwritten, "The update was cancelled before anything was written.");
        return FirmwareOutcome::Refused;
    }
    return Update();
}

FirmwareOutcome FirmwareUpdater::Update() {
    FirmwareEvent busy;
    busy.kind = FirmwareEvent::Kind::Busy;
    busy.busy = true;
    Emit(busy);
    m_position = 0;
    FirmwareEvent start;
    start.kind = FirmwareEvent::Kind::Progress;
    start.total = m_total;
    start.percent = "0%";
    Emit(std::move(start));

    // Failed stands unless the query after the restart confirms the new checksum.
    FirmwareOutcome outcome = FirmwareOutcome::Failed;
    // The order matters: the application is not touched until the base region is settled, and the
    // commit is sent only for an application whose read-back matched.
    if (UpdateBaseRegion() && WriteApplication() && VerifyApplication()) {
        m_port.Send(FirmwareCommit().Bytes());
        m_port.Wait(kCommitWait);
        Countdown();
        const std::optional<FirmwareHeader> device = QueryDeviceHeader();
        if (device && device->checksum == m_images.header.checksum) {
            Status(kFwTextUpToDate);
            outcome = FirmwareOutcome::Updated;
        } else {
            if (device)
                Status(kFwTextChecksumDiffers);
            else
                Explain(kFwTextChecksumDiffers, kFwTextNoAnswerAfterRestart,
                        "The mouse did not answer over the cable after its restart.");
        }
    }
    // Reached after success and failure alike, so the busy state set at the start is taken back.
    busy.busy = false;
    Emit(busy);
    return outcome;
}

// True also means that nothing needed doing, which lets the application step go ahead; false ends
// the update before the application is touched.
bool FirmwareUpdater::UpdateBaseRegion() {
    // The base region is only ever erased when a complete base image, verified against the manifest,
    // is there to write back; without one it is left as it is.
    if (!m_images.BaseComplete())
        return true;
    if (!BaseCheckPassDiffers())
        return true;
    // One matching pass is enough to leave the region alone. A rewrite needs every pass to differ,
    // so a single failed read cannot start an erase.
    for (int pass = 2; pass <= kBaseCheckPasses; ++pass)
        if (!BaseCheckPassDiffers())
            return true;
    // Tested after the comparison, so a missing value blocks only an update that needs the
    // rewrite.
    if (!m_input.unlockValue) {
        Explain(kFwTextBaseWriteFailed, kFwTextNoUnlockValue,
                "The mouse's base region differs from the carried base image, but no unlock value is "
                "configured; nothing was erased.");
        return false;
    }
    return RewriteBaseRegion();
}

// Compares a window of the base region, not all of it. A failed read counts as a difference, and
// the first difference ends the pass. Block 3 lies 384 bytes after kBaseCheckAddress.
bool FirmwareUpdater::BaseCheckPassDiffers() {
    for (int b = 0; b < kBaseCheckBlocks; ++b) {
        const uint32_t address = kBaseCheckAddress + static_cast<uint32_t>(b) * kFirmwareBlockSize;
        FirmwareReport read = FirmwareRead(address, kFirmwareBlockSize);
        const bool ok = Read(read);
        m_port.Wait(kReadWait);
        // The base image is written from flash address 0, so an address is also the index into its
        // bytes.
        if (!ok || !std::equal(read.data.begin(), read.data.end(), m_images.base.begin() + address))
            return true;
    }
    return false;
}

// Works in a fixed order: unlock, erase the sectors, write the blocks, lock, read back. A failed
// write locks the region before it returns. Success is claimed only when every block read back
// equals the image.
bool FirmwareUpdater::RewriteBaseRegion() {
    if (!m_port.Send(FirmwareUnlock(*m_input.unlockValue).Bytes())) {
        Explain(kFwTextBaseWriteFailed, kFwTextBaseRefused, "The mouse refused to open its base region.");
        return false;
    }
    m_port.Wait(kUnlockWait);
    // One counter runs through erases and writes, so the display counts up once towards
    // kBaseSteps. The 0x2B000 bytes come to 43 sectors and 1376 blocks.
    int step = 0;
    for (int s = 0; s < kBaseSectors; ++s) {
        m_port.Send(FirmwareEraseSector(static_cast<uint32_t>(s) * kSectorSize).Bytes());
        m_port.Wait(kSectorWait);
        Status(kFwTextBaseWriting, StepSuffix(++step, kBaseSteps));
    }
    for (int b = 0; b < kBaseBlocks; ++b) {
        const size_t offset = static_cast<size_t>(b) * kFirmwareBlockSize;
        const FirmwareReport block = FirmwareWrite(
            static_cast<uint32_t>(offset), std::span(m_images.base).subspan(offset, kFirmwareBlockSize));
        if (!SendWithTries(block)) {
            Status(kFwTextBaseWriteFailed);
            m_port.Send(FirmwareUnlock(0).Bytes()); // close the region again
            return false;
        }
        Status(kFwTextBaseWriting, StepSuffix(++step, kBaseSteps));
        m_port.Wait(kBlockWait);
    }
    // Writing is over, so the region is locked before the read-back; reading needs no unlock, as
    // the check passes show.
    m_port.Send(FirmwareUnlock(0).Bytes());
    m_port.Wait(kUnlockWait);
    for (int b = 0; b < kBaseBlocks; ++b) {
        const size_t offset = static_cast<size_t>(b) * kFirmwareBlockSize;
        FirmwareReport read = FirmwareRead(static_cast<uint32_t>(offset), kFirmwareBlockSize);
        const bool ok = Read(read);
        m_port.Wait(kReadWait);
        if (!ok || !std::equal(read.data.begin(), read.data.end(), m_images.base.begin() + offset)) {
            Status(kFwTextBaseVerifyFailed);
            return false;
        }
        Status(kFwTextBaseVerifying, StepSuffix(b + 1, kBaseBlocks));
    }
    return true;
}

// Repeats the same report up to kTries times, with a pause after each refusal. A false result has
// two meanings, told apart by m_gone: the interface has vanished, or the mouse kept refusing.
bool FirmwareUpdater::SendWithTries(const FirmwareReport& report) {
    for (int t = 0; t < kTries; ++t) {
        const HidResult sent = m_port.Send(report.Bytes());
        if (sent)
            return true;
        // No try reaches a removed interface; the cable has to come back first.
        if (sent.Error()->errorNumber == ENODEV) {
            m_gone = true;
            return false;
        }
        m_port.Wait(kRetryWait);
    }
    return false;
}

// Blocks for three seconds so that the next request does not meet an erase still running. Used
// before writing and to clear the application after a failure or a stop.
void FirmwareUpdater::EraseApplication() {
    m_port.Send(FirmwareEraseApp().Bytes());
    m_port.Wait(kAppEraseWait);
}

bool FirmwareUpdater::WriteApplication() {
    // The first four bytes hold the application header's checksum. All 0xFF is taken as flash
    // already erased and saves the three-second erase; a failed read erases to be sure.
    FirmwareReport blank = FirmwareRead(kAppFlashAddress, kFirmwareBlockSize);
    const bool read = Read(blank);
    if (!read ||
        !std::all_of(blank.data.begin(), blank.data.begin() + 4, [](uint8_t b) { return b == 0xFF; })) {
        Status(kFwTextErasingApp);
        EraseApplication();
    }
    Status(kFwTextWritingApp);
    const std::span<const uint8_t> image(m_images.application);
    const size_t blocks = image.size() / kFirmwareBlockSize;
    const size_t tail = image.size() % kFirmwareBlockSize;
    // The loop runs one past the whole blocks to take the tail. An image of 300 bytes has 2 blocks
    // and a tail of 44, so k = 2 sends 44 bytes; with 256 bytes the tail is 0 and k = 2 breaks
    // off.
    for (size_t k = 0; k <= blocks; ++k) {
        const size_t length = k < blocks ? kFirmwareBlockSize : tail;
        if (length == 0)
            break;
        const size_t offset = k * kFirmwareBlockSize;
        const FirmwareReport block =
            FirmwareWrite(kAppFlashAddress + static_cast<uint32_t>(offset), image.subspan(offset, length));
        if (!SendWithTries(block)) {
            if (m_gone) {
                // Nothing more reaches the mouse. It starts its base region when it comes back, and
                // the update can be run again from there.
                Explain(k < blocks ? kFwTextBlockFailed : kFwTextTailFailed, kFwTextMouseWentAway,
                        "The mouse went away during the update (its cable interface is gone), so its "
                        "firmware is not complete. Plug it in again and run the update again to "
                        "restore it.");
                return false;
            }
            // A half-written application must not stay in the mouse: erase it as a failed
            // verification does.
            const std::string address = Format("0x%06x", Address(block));
            Explain(k < blocks ? kFwTextBlockFailed : kFwTextTailFailed, kFwTextAddressRefused,
                    Format("Flash address %s was not accepted after %d tries.", address.c_str(), kTries),
                    {address, std::to_string(kTries)});
            EraseApplication();
            return false;
        }
        m_position += 4;
        Progress(false);
        m_port.Wait(kBlockWait);
        // No stop is taken after the last whole block or the tail: with 2 whole blocks only the
        // end of the first qualifies.
        if (k + 1 < blocks && m_input.stopAfterBlock && m_input.stopAfterBlock()) {
            // Stopped between two blocks: a half-written application must not stay in the mouse.
            EraseApplication();
            Explain(0, 0,
                    "The update was stopped after " + std::to_string(k + 1) + " of " +
                        std::to_string(blocks + (tail ? 1 : 0)) +
                        " blocks; the mouse's application is erased, its base region is kept. Run the "
                        "update again to restore it.");
            return false;
        }
    }
    return true;
}

bool FirmwareUpdater::VerifyApplication() {
    Status(kFwTextReadingBack);
    const size_t size = m_images.application.size();
    // Zeros stand in for a block that cannot be read, so the loop goes on and the checksum judges
    // the result.
    m_readBack.assign(size, 0);
    for (size_t offset = 0; offset < size; offset += kFirmwareBlockSize) {
        // The last read asks just for the rest: 300 bytes are read as 128, 128 and 44. No length
        // exceeds 128, so the cast to one byte loses nothing.
        const size_t length = std::min(kFirmwareBlockSize, size - offset);
        FirmwareReport read =
            FirmwareRead(kAppFlashAddress + static_cast<uint32_t>(offset), static_cast<uint8_t>(length));
        if (Read(read))
            std::copy_n(read.data.begin(), length, m_readBack.begin() + static_cast<ptrdiff_t>(offset));
        m_position += 1;
        Progress(true);
        m_port.Wait(kReadWait);
    }
    // The expected value comes from the carried header, not the one read back. Skipping the header
    // needs more than 16 bytes, which CheckApplicationImage has ensured. After a mismatch the
    // application is erased, so no unproved code stays in the mouse.
    if (JamCrc(std::span(m_readBack).subspan(kFirmwareHeaderSize)) != m_images.header.checksum) {
        Status(kFwTextVerifyFailed);
        EraseApplication();
        return false;
    }
    return true;
}

void FirmwareUpdater::Countdown() {
    bool first = true;
    for (const CountdownStep& step : kCountdown) {
        Status(step.text, Format("  ....%d", step.number));
        // The restart is requested once, in the first step. Its event goes out before the request,
        // so a listener hears of the restart before the interface can vanish; the remaining steps
        // only wait.
        if (first) {
            FirmwareEvent restarting;
            restarting.kind = FirmwareEvent::Kind::Restarting;
            Emit(restarting);
            m_port.Send(FirmwareRestart().Bytes());
            first = false;
        }
        m_port.Wait(kCountdownStep);
    }
}
