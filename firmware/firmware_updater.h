#pragma once

#include "firmware/firmware_image.h"
#include "firmware/firmware_port.h"
#include "firmware/firmware_report.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Language text numbers of the update's status lines.
enum FirmwareText : int {
    kFwTextNotUpdatable = 292,
    kFwTextUpToDate = 293,
    kFwTextBaseWriting = 295,
    kFwTextBaseWriteFailed = 296,
    kFwTextBaseVerifying = 297,
    kFwTextBaseVerifyFailed = 298,
    kFwTextErasingApp = 299,
    kFwTextWritingApp = 300,
    kFwTextBlockFailed = 301,
    kFwTextTailFailed = 302,
    kFwTextReadingBack = 303,
    kFwTextRestarting = 304,
    kFwTextStarting = 305,
    kFwTextWaiting = 306,
    kFwTextVerifyFailed = 307,
    kFwTextChecksumDiffers = 308,
    // Details of a status line, for the window; their %1, %2 are the event's detailArgs.
    kFwTextImagesNotWritten = 384,
    kFwTextNoChecksumAnswer = 385,
    kFwTextSampleImages = 386,
    kFwTextCancelledUnwritten = 387,
    kFwTextNoAnswerAfterRestart = 388,
    kFwTextNoUnlockValue = 389,
    kFwTextBaseRefused = 390,
    kFwTextAddressRefused = 391,
    kFwTextMouseWentAway = 499,
};

enum class FirmwareOutcome {
    NotUpdatable, // the mouse's cable interface cannot be updated
    UpToDate,     // nothing written
    Updated,      // written, restarted, and the mouse reports the new checksum
    Refused,      // not started: no usable image, a sample image on a real mouse, no answer
    Failed,       // stopped during the update
};

// What the update tells its owner, in order.
struct FirmwareEvent {
    enum class Kind {
        Status,         // text (a language text number, 0 for none) + suffix; detail explains more
        DeviceChecksum, // checksum as reported by the mouse, or none when it did not answer
        Progress,       // position of total, percent as shown ("12.5%")
        Busy,           // busy: flash is being changed from now on (true) or no more (false)
        Restarting,     // the mouse is about to restart and leave the bus for a while
        Finished,       // outcome
    };
    Kind kind = Kind::Status;
    int text = 0;
    std::string suffix;
    std::string detail; // in English, for the terminal
    int detailText = 0; // the detail as a language text number, 0 for none (then detail as it is)
    std::vector<std::string> detailArgs; // the values for the detail text's %1, %2
    std::optional<uint32_t> checksum;
    int position = 0;
    int total = 0;
    std::string percent;
    bool busy = false;
    FirmwareOutcome outcome = FirmwareOutcome::Failed;
};

// What the update is run with.
struct FirmwareUpdateInput {
    uint16_t wiredVersion = 0; // the cable interface's version number; updatable when the high byte is 1
    uint8_t flagA = 0;         // the status report's firmware flags
    uint8_t flagB = 0;
    std::optional<uint32_t> unlockValue; // opens the base region; none: the base region is left alone
    bool simulatedDevice = false;        // sample images are flashed onto the simulated mouse only
    // Set by the owner when nobody watches any more (the dialog closed during the check): the update
    // then does not start.
    std::shared_ptr<std::atomic<bool>> cancelled;
    // Asked before the update starts and after every application block written: true stops it there
    // (the user interrupted the tool); an application written in part is erased and the user is told
    // to run the update again.
    std::function<bool()> stopAfterBlock;
};

// The check and the update of the mouse's firmware over report 0xBF, as a sequence of named steps.
// Runs on the thread that calls Run (the device I/O thread); every event goes to the sink on that
// thread, which hands it to the owner.
class FirmwareUpdater {
public:
    static constexpr int kTries = 4;
    static constexpr int kBaseSectors = 43;
    static constexpr int kBaseBlocks = static_cast<int>(kBaseRegionSize / kFirmwareBlockSize); // 1376
    static constexpr int kBaseSteps = kBaseSectors + kBaseBlocks;                              // 1419
    static constexpr uint32_t kBaseCheckAddress = 0x10000;
    static constexpr int kBaseCheckBlocks = 32;
    static constexpr int kBaseCheckPasses = 3;

    using Sink = std::function<void(const FirmwareEvent&)>;

    FirmwareUpdater(FirmwarePort& port, const FirmwareImages& images, FirmwareUpdateInput input, Sink sink);

    // The progress total of an application image of size bytes: five steps per full block.
    static int ProgressTotal(size_t size) { return static_cast<int>(size / kFirmwareBlockSize) * 5; }
    static bool Updatable(uint16_t wiredVersion) { return (wiredVersion >> 8) == 1; }

    // The check, and the update when it is needed. Ends with one Finished event.
    FirmwareOutcome Run();
    // The header of the application the mouse runs; none when it does not answer.
    std::optional<FirmwareHeader> QueryDeviceHeader();

private:
    FirmwareOutcome Check();
    FirmwareOutcome Update();
    // False when the base region could not be brought up to date (status already shown).
    bool UpdateBaseRegion();
    bool BaseCheckPassDiffers();
    bool RewriteBaseRegion();
    [[nodiscard]] bool WriteApplication();
    bool VerifyApplication();
    void Countdown();

    // One request with up to four tries, 100 ms after each failed try. A try that finds the mouse gone
    // (its cable interface removed) ends the tries at once and sets m_gone.
    bool SendWithTries(const FirmwareReport& report);
    // Request, 5 ms, reply into report; false when either call failed.
    bool Read(FirmwareReport& report);
    void EraseApplication();

    void Status(int text, std::string suffix = {}, std::string detail = {});
    // A status line whose detail the window tells in its language (detailText) and the terminal in
    // English (detail).
    void Explain(int text, int detailText, std::string detail, std::vector<std::string> args = {});
    // Shows the position; capped: the percentage stops at 100.0.
    void Progress(bool capped);
    void Emit(FirmwareEvent event);
    FirmwareOutcome Finish(FirmwareOutcome outcome);

    FirmwarePort& m_port;
    const FirmwareImages& m_images;
    const FirmwareUpdateInput m_input;
    const Sink m_sink;
    int m_position = 0;
    const int m_total;
    // The mouse's cable interface went away during the update.
    bool m_gone = false;
    std::vector<uint8_t> m_readBack;
};
