/*
 * Builds firmware images from seeded filler, so the same arguments give the same bytes on every
 * run.
 */
#include "firmware/sample_images.h"

#include "firmware/firmware_crc.h"
#include "firmware/firmware_image.h"

#include <algorithm>

#include <span>

namespace {

// xorshift32: cheap, deterministic filler that does not repeat within an image.
void Fill(std::span<uint8_t> bytes, uint32_t seed) {
    // Xorshift never leaves zero, so a zero seed would give an image of zeros.
    uint32_t x = seed ? seed : 1;
    for (uint8_t& b : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<uint8_t>(x);
    }
}

} // namespace

std::vector<uint8_t> SampleApplicationImage(uint16_t version, size_t size) {
    // A size below the header's is raised to it, which leaves the code part empty.
    std::vector<uint8_t> image(std::max(size, kFirmwareHeaderSize));
    const std::span<uint8_t> code = std::span(image).subspan(kFirmwareHeaderSize);
    Fill(code, 0xA5170000u | version);
    FirmwareHeader header;
    header.field1 = version;
    header.mark = kSampleImageMark;
    // Covers the code only, so the filler must already be in place.
    header.checksum = JamCrc(code);
    header.WriteTo(std::span(image).first<kFirmwareHeaderSize>());
    return image;
}

std::vector<uint8_t> SampleBaseImage() {
    std::vector<uint8_t> image(kBaseRegionSize);
    Fill(image, 0x0B45E001u);
    return image;
}
