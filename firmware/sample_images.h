#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The sample images this project carries in place of the mouse's real firmware: deterministic
// filler with a valid header marked as a sample. They only ever go to the simulated mouse.
inline constexpr size_t kSampleApplicationSize = 101568;
inline constexpr uint16_t kSampleApplicationVersion = 0x0102;

// An application image of size bytes whose header carries version in its first field, the sample
// mark and the checksum of the filler; different versions give different filler and checksums.
std::vector<uint8_t> SampleApplicationImage(uint16_t version = kSampleApplicationVersion,
                                            size_t size = kSampleApplicationSize);
// A base image covering the rewritten lower region.
std::vector<uint8_t> SampleBaseImage();
