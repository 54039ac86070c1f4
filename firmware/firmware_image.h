#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Flash layout of the mouse's cable interface.
inline constexpr uint32_t kAppFlashAddress = 0x52000; // the application image, header included
inline constexpr size_t kAppImageMaxSize = 159616;    // largest application image accepted
inline constexpr size_t kBaseImageMaxSize = 0x52000;  // largest base image accepted
inline constexpr size_t kBaseRegionSize = 0x2B000;    // bytes of the base image written from 0
inline constexpr size_t kFirmwareHeaderSize = 16;

// The value of the header's mark field in the sample images this project makes: such an image is
// flashed onto the simulated mouse only.
inline constexpr uint32_t kSampleImageMark = 0x4C504D53; // "SMPL" little-endian

// The 16-byte header at the start of an application image (little-endian).
struct FirmwareHeader {
    uint32_t checksum = 0; // CRC-32/JAMCRC of every byte after the header
    uint16_t field1 = 0;
    uint16_t field2 = 0;
    uint32_t mark = 0; // kSampleImageMark for a sample image
    uint8_t field4 = 0;
    uint8_t field5 = 0;
    uint16_t field6 = 0;

    // Parses the first 16 bytes; none when fewer.
    static std::optional<FirmwareHeader> Parse(std::span<const uint8_t> bytes);
    void WriteTo(std::span<uint8_t, kFirmwareHeaderSize> bytes) const;
    bool IsSample() const { return mark == kSampleImageMark; }
};

// The two images the update writes, as loaded.
struct FirmwareImages {
    std::vector<uint8_t> application; // header + code; empty when missing or unusable
    std::vector<uint8_t> base;        // the lower flash region; empty unless verified (baseVerified)
    FirmwareHeader header;            // of the application
    QString folder;                   // where they were found
    QString applicationError;         // why the application image is unusable; empty when usable
    // Why the images may not be written at all (a base image that does not match the manifest, a pair
    // that does not belong together, an odd file); empty when nothing speaks against them.
    QString pairError;
    // Why the base region is left untouched although a base image is there (no manifest).
    QString baseNote;
    // The base image matches its manifest entry and the application image its own: only then is the
    // base region ever rewritten.
    bool baseVerified = false;
    // The manifest names the images samples.
    bool manifestSample = false;

    bool ApplicationUsable() const { return applicationError.isEmpty() && !application.empty(); }
    // Whether a verified base image covers the whole rewritten region; the base region is never erased
    // without one.
    bool BaseComplete() const { return baseVerified && base.size() >= kBaseRegionSize; }
    bool IsSample() const { return ApplicationUsable() && (header.IsSample() || manifestSample); }
};

inline constexpr const char* kApplicationImageFile = "application.bin";
inline constexpr const char* kBaseImageFile = "base.bin";

// Checks an application image: size, header, and the header's checksum against the code. Returns
// the reason it cannot be used, empty when it can.
QString CheckApplicationImage(std::span<const uint8_t> image);

// Reads both images from folder, refusing odd files (not regular, longer than their flash region)
// before reading them, and checks them against the folder's manifest (firmware_manifest.h). Without
// a manifest the base image is not used.
[[nodiscard]] FirmwareImages LoadFirmwareImages(const QString& folder);
