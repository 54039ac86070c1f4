#pragma once

#include <array>
#include <cstdint>
#include <span>

// Command codes carried in byte 1 of feature report 6.
enum CommandCode : uint8_t {
    CMD_SET_BUTTONS = 0x01,
    CMD_SET_DPI = 0x02,
    CMD_SET_DPI_COLORS = 0x03,
    CMD_SET_POLLING_RATE = 0x04,
    CMD_SET_LIFT_DISTANCE = 0x05,
    CMD_SET_LIGHTING = 0x06,
    CMD_SET_POWER = 0x07,
    CMD_SET_SENSOR_OPTIONS = 0x08,
    CMD_SET_DEBOUNCE = 0x09,
    CMD_FACTORY_RESET = 0x0F,
    CMD_MACRO_DATA = 0x10,
    CMD_MACRO_ERASE = 0x11,
};

inline constexpr uint8_t kCommandReportId = 0x06;
inline constexpr int kCommandPacketSize = 32;
inline constexpr int kCommandPayloadSize = 27;
inline constexpr int kFirstPayloadByte = 5; // wire byte of payload[0]

// Feature report 6 as it travels: 32 bytes, multi-byte values little-endian.
struct CommandPacket {
    uint8_t reportId = kCommandReportId;
    uint8_t command = 0;
    uint8_t sequence = 0;
    uint8_t indexCount = 0x01; // high nibble: packet index from 0; low nibble: packet count
    uint8_t checksum = 0;
    std::array<uint8_t, kCommandPayloadSize> payload{};

    std::array<uint8_t, kCommandPacketSize> Bytes() const;
    static CommandPacket FromBytes(std::span<const uint8_t, kCommandPacketSize> bytes);
};
static_assert(sizeof(CommandPacket) == kCommandPacketSize, "feature report 6 is exactly 32 bytes");

// Sum modulo 256 of all 32 bytes with the checksum byte counted as 0.
uint8_t CommandChecksum(const CommandPacket& packet);

// What a command builder produces: everything except the sequence number and checksum, which every
// try of a transaction assigns anew.
struct CommandForm {
    uint8_t command = 0;
    uint8_t indexCount = 0x01;
    std::array<uint8_t, kCommandPayloadSize> payload{};

    // Payload byte addressed by its wire position 5..31.
    uint8_t& At(int wireByte) { return payload[static_cast<size_t>(wireByte - kFirstPayloadByte)]; }
    uint8_t At(int wireByte) const { return payload[static_cast<size_t>(wireByte - kFirstPayloadByte)]; }

    bool operator==(const CommandForm&) const = default;
};

// The packet of one try: the form with the given sequence number and its checksum.
CommandPacket MakePacket(const CommandForm& form, uint8_t sequence);
