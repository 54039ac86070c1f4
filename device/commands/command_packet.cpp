/*
 * Converts between command forms, packets and the 32 raw bytes. MakePacket stamps the checksum
 * last because the sum covers the other fields, the sequence number included.
 */
#include "device/commands/command_packet.h"

#include <cstring>

std::array<uint8_t, kCommandPacketSize> CommandPacket::Bytes() const {
    std::array<uint8_t, kCommandPacketSize> bytes{};
    // The struct is copied as it lies in memory, so the order of its one-byte members is the wire
    // order; moving a member changes the protocol.
    std::memcpy(bytes.data(), this, kCommandPacketSize);
    return bytes;
}

CommandPacket CommandPacket::FromBytes(std::span<const uint8_t, kCommandPacketSize> bytes) {
    CommandPacket packet;
    std::memcpy(&packet, bytes.data(), kCommandPacketSize);
    return packet;
}

uint8_t CommandChecksum(const CommandPacket& packet) {
    CommandPacket copy = packet;
    copy.checksum = 0;
    uint8_t sum = 0;
    for (uint8_t b : copy.Bytes())
        sum = static_cast<uint8_t>(sum + b);
    return sum;
}

CommandPacket MakePacket(const CommandForm& form, uint8_t sequence) {
    CommandPacket packet;
    packet.command = form.command;
    packet.sequence = sequence;
    packet.indexCount = form.indexCount;
    packet.payload = form.payload;
    packet.checksum = CommandChecksum(packet);
    return packet;
}
