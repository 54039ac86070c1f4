#pragma once

#include <cstdint>
#include <span>

// CRC-32/JAMCRC: reflected polynomial 0xEDB88320, initial value 0xFFFFFFFF, no final complement.
// The checksum the mouse keeps in an application header over every byte after the header.
uint32_t JamCrc(std::span<const uint8_t> bytes);
