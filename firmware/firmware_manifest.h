#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <span>
#include <vector>

// The manifest beside the firmware images: it names both images with their SHA-256 and says whether
// they are samples. The base image has no header of its own, so the manifest is what identifies it.
//
// A UTF-8 text file, one line per image, blank lines and lines starting with '#' ignored:
//
//     <kind> <sha256>  <file>
//
// kind is "sample" or "real", sha256 is 64 hexadecimal digits, file is application.bin or base.bin.
// Both images appear exactly once and have the same kind.
inline constexpr const char* kFirmwareManifestFile = "manifest.txt";
inline constexpr size_t kFirmwareManifestMaxSize = 4096;

struct FirmwareManifest {
    struct Entry {
        QString file;
        QByteArray sha256; // 32 bytes
        bool sample = false;
    };
    Entry application;
    Entry base;

    // Parses the manifest's text; none with error set when it is not a manifest of both images.
    static std::optional<FirmwareManifest> Parse(const QByteArray& text, QString& error);
    // The manifest's text for these two images.
    static QByteArray Format(std::span<const uint8_t> application, std::span<const uint8_t> base,
                             bool sample);
};

// The SHA-256 digest of bytes.
QByteArray Sha256(std::span<const uint8_t> bytes);
