/*
 * Validates 32-byte command packets, applies them to the mouse's state and builds two reports from
 * that state. ApplyCommand checks from the outside in: size, report id, checksum, command code,
 * packet index and count, then the command's own parameters. Every refusal comes before the first
 * write, so a rejected packet changes only the rejection text and counter. Macro data goes on to
 * ApplyMacroData, which needs packet 0 of a slot before the others.
 */
#include "sim/sim_mouse.h"

#include <algorithm>

namespace {

// Command codes as the mouse knows them, with the number of packets each command takes
// (0: from 1 to 15, as the packet itself says).
struct SimCommand {
    uint8_t code;
    int packets;
};
// Each code here needs a case in ApplyCommand's switch: one without would be accepted and change
// nothing.
constexpr SimCommand kSimCommands[] = {
    {0x01, 1}, // buttons
    {0x02, 2}, // DPI: X codes, then Y codes
    {0x03, 1}, // DPI colours
    {0x04, 1}, // report rate
    {0x05, 1}, // lift distance
    {0x06, 1}, // lighting
    {0x07, 1}, // power
    {0x08, 1}, // sensor options
    {0x09, 1}, // debounce
    {0x0F, 1}, // factory reset
    {0x10, 0}, // macro data
    {0x11, 1}, // macro erase
};

// A report's 32 bytes less the 7 ahead of the data.
constexpr int kMacroBytesPerPacket = 25;

uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

} // namespace

SimMouse::SimMouse() {
    RestoreFactorySettings();
}

void SimMouse::RestoreFactorySettings() {
    SimMouseState& s = state;
    s.buttons = {{{0x10, 0x01, 0},
                  {0x10, 0x02, 0},
                  {0x10, 0x04, 0},
                  {0x10, 0x08, 0},
                  {0x10, 0x10, 0},
                  {0x40, 0x01, 0}}};
    s.dpiLevel = 1;
    s.dpiEnabledMask = 0x3F;
    s.dpiX = {7, 15, 23, 31, 63, 119, 0, 0};
    s.dpiY = s.dpiX;
    s.dpiColors = {{{0xFF, 0, 0},
                    {0, 0, 0xFF},
                    {0, 0xFF, 0},
                    {0xFF, 0xFF, 0},
                    {0xFF, 0, 0xFF},
                    {0, 0xFF, 0xFF},
                    {0xFF, 0xFF, 0xFF},
                    {0xFF, 0x80, 0}}};
    s.rateCode = 0x01;
    s.liftDistance = 1;
    s.debounce = 2;
    s.lighting = {0, 0, 0x33, 1};
    s.power = {10, 1, 0};
    s.sensorOptions = {0, 0, 0};
    s.macros.clear();
}

bool SimMouse::Reject(const char* why) {
    lastRejection = why;
    ++rejectedPackets;
    return false;
}

bool SimMouse::ApplyCommand(std::span<const uint8_t> report) {
    // Checked first because everything below reads fixed offsets, up to byte 31 for macro data.
    if (report.size() != kSimReportSize)
        return Reject("length");
    const uint8_t* p = report.data();
    if (p[0] != kSimCommandReportId)
        return Reject("report id");
    // The sum wraps at 256 and covers every byte but its own: a reset packet 06 0F 00 01 with FF
    // at byte 5 adds up to 0x115, so byte 4 must be 0x15.
    uint8_t sum = 0;
    for (size_t i = 0; i < kSimReportSize; ++i)
        if (i != 4)
            sum = static_cast<uint8_t>(sum + p[i]);
    if (sum != p[4])
        return Reject("checksum");

    const auto* command = std::find_if(std::begin(kSimCommands), std::end(kSimCommands),
                                       [&](const SimCommand& c) { return c.code == p[1]; });
    if (command == std::end(kSimCommands))
        return Reject("unknown command");
    // The high nibble is the zero-based index, the low one the packet count: 0x12 is the second of
    // two packets, while 0x22 is refused because index 2 is past the end.
    const int index = p[3] >> 4;
    const int count = p[3] & 0x0F;
    if (count == 0 || index >= count)
        return Reject("index/count");
    if (command->packets != 0 && count != command->packets)
        return Reject("index/count");

    SimMouseState& s = state;
    switch (p[1]) {
    case 0x01:
        for (size_t b = 0; b < 6; ++b)
            std::copy_n(p + 5 + 3 * b, 3, s.buttons[b].begin());
        break;
    case 0x02: {
        s.dpiLevel = p[5];
        s.dpiEnabledMask = p[6];
        // Each packet stands alone: level and mask are taken from both, and Y codes are accepted
        // without X codes before them.
        auto& codes = index == 0 ? s.dpiX : s.dpiY;
        for (size_t level = 0; level < 8; ++level)
            codes[level] = Le16(p + 7 + 2 * level);
        break;
    }
    case 0x03:
        for (size_t level = 0; level < 8; ++level)
            std::copy_n(p + 5 + 3 * level, 3, s.dpiColors[level].begin());
        break;
    case 0x04:
        s.rateCode = p[5];
        break;
    case 0x05:
        s.liftDistance = p[5];
        break;
    case 0x06:
        std::copy_n(p + 5, 4, s.lighting.begin());
        // Byte 6 is kept a second time because DeviceStateReport sends it back.
        s.lightingEffect = p[6];
        break;
    case 0x07:
        std::copy_n(p + 5, 3, s.power.begin());
        break;
    case 0x08:
        std::copy_n(p + 5, 3, s.sensorOptions.begin());
        break;
    case 0x09:
        s.debounce = p[5];
        break;
    case 0x0F:
        if (p[5] != 0xFF)
            return Reject("reset parameter");
        RestoreFactorySettings();
        ++s.factoryResets;
        break;
    case 0x10:
        return ApplyMacroData(p, index, count);
    case 0x11:
        if (p[5] != 0xFF)
            return Reject("erase parameter");
        s.macros.clear();
        ++s.macroErases;
        break;
    }
    return true;
}

bool SimMouse::ApplyMacroData(const uint8_t* p, int index, int count) {
    // A byte 5 of 0 gives -1 and is refused; 1 gives an empty packet, allowed only as the last; 26
    // gives the full 25.
    const int length = p[5] - 1; // byte 5 is the number of data bytes plus one
    const uint8_t slot = p[6];
    if (slot < 1 || slot > 15)
        return Reject("macro slot");
    if (length < 0 || length > kMacroBytesPerPacket)
        return Reject("macro length");
    if (index + 1 < count && length != kMacroBytesPerPacket)
        return Reject("short macro packet before the last");

    if (index == 0) {
        // Packet 0 drops whatever the slot held, so a new macro, or a repeat of packet 0, starts
        // from nothing.
        state.macros[slot] = SimMacroSlot{count, 0, {}};
    } else {
        // A packet may repeat or follow directly but not skip ahead: with 2 received, index 2
        // passes and index 3 is refused. The count must also match the one packet 0 announced.
        const auto it = state.macros.find(slot);
        if (it == state.macros.end() || count != it->second.packetCount || index > it->second.packetsReceived)
            return Reject("macro packet out of order");
    }
    SimMacroSlot& macro = state.macros[slot];
    // Packet k lands at 25k, so a packet repeated after a lost reply leaves the same bytes.
    const size_t at = static_cast<size_t>(kMacroBytesPerPacket * index);
    macro.bytes.resize(at + static_cast<size_t>(length));
    std::copy_n(p + 7, length, macro.bytes.begin() + static_cast<std::ptrdiff_t>(at));
    macro.packetsReceived = std::max(macro.packetsReceived, index + 1);
    return true;
}

SimReport SimMouse::StatusReport(bool linkFlag) const {
    // Bytes not assigned below go out as zero.
    SimReport r{};
    r[0] = kSimStatusReportId;
    r[1] = '1';
    r[2] = '0';
    r[3] = '1';
    r[4] = '0';
    r[5] = linkFlag ? 1 : 0;
    r[8] = state.firmwareFlagA;
    r[9] = state.firmwareFlagB;
    return r;
}

SimReport SimMouse::DeviceStateReport(uint8_t linkFlag, uint8_t rateClass) const {
    SimReport r{};
    r[0] = kSimDeviceStateReportId;
    r[1] = linkFlag;
    r[2] = state.dpiLevel;
    r[3] = state.rateCode;
    r[4] = state.battery;
    r[5] = state.chargeState;
    r[6] = state.lightingEffect;
    r[7] = state.launchKey;
    r[8] = rateClass;
    r[9] = state.sensorCode;
    r[10] = state.bodyColour;
    return r;
}
