/*
 * Translates a profile into the forms the mouse receives, one function per command, and sends
 * nothing itself. The form builders start from Form, which sets the command code and leaves a zero
 * payload and a count of one packet; they then write through At by wire position, so bytes they
 * don't touch travel as 0. DPI and macro data span several packets and set indexCount themselves.
 * Sequence number and checksum are left to MakePacket.
 */
#include "device/commands/commands.h"

#include "settings/profile_record.h"
#include "settings/sensor_dpi_table.h"

#include <algorithm>

namespace {

// Device position of each profile button: the 4th and 5th buttons exchange places.
constexpr int kDeviceOrder[ProfileRecord::kButtons] = {0, 1, 2, 4, 3, 5};

constexpr int kMacroBytesPerPacket = 25;
constexpr int kMaxMacroPackets = 15;

// The cast keeps only the low 8 bits of the option, so a stored 256 would travel as 0.
uint8_t OptionByte(const ProfileRecord& profile, int pos) {
    return static_cast<uint8_t>(profile.OptionInt(pos));
}

CommandForm Form(uint8_t command) {
    CommandForm form;
    form.command = command;
    return form;
}

} // namespace

std::array<uint8_t, 18> ButtonBytes(const ProfileRecord& profile) {
    std::array<uint8_t, 18> bytes{};
    for (int i = 0; i < ProfileRecord::kButtons; ++i) {
        // The table is indexed by device position and yields the profile's button: position 3
        // takes the code of m_buttons[4] and writes it at bytes 9..11. Each code must be three
        // bytes long to fill its place exactly.
        const auto& code = profile.m_buttons[static_cast<size_t>(kDeviceOrder[i])].functionCode;
        std::copy(code.begin(), code.end(), bytes.begin() + 3 * i);
    }
    return bytes;
}

CommandForm BuildSetButtons(const ProfileRecord& profile) {
    CommandForm form = Form(CMD_SET_BUTTONS);
    const auto bytes = ButtonBytes(profile);
    std::copy(bytes.begin(), bytes.end(), &form.At(5));
    // The 18 code bytes end at wire byte 22; the rest of the payload is filled with 0xFF here, not
    // left at 0 as in the other commands.
    for (int b = 23; b <= 31; ++b)
        form.At(b) = 0xFF;
    return form;
}

std::array<CommandForm, 2> BuildSetDpi(const ProfileRecord& profile, const SensorDpiTable& table) {
    std::array<CommandForm, 2> forms{Form(CMD_SET_DPI), Form(CMD_SET_DPI)};
    // High nibble is the packet index, low nibble the count: 0x02 is packet 0 of 2, 0x12 packet 1
    // of 2.
    forms[0].indexCount = 0x02;
    forms[1].indexCount = 0x12;
    for (int axis = 0; axis < 2; ++axis) {
        CommandForm& form = forms[static_cast<size_t>(axis)];
        form.At(5) = profile.currentDPILevel;
        form.At(6) = profile.dpiOffOnFlag;
        const auto& steps = axis == 0 ? profile.xySettingX : profile.xySettingY;
        for (int level = 0; level < 6; ++level) {
            // The profile stores a step, and the sensor's table turns it into the code sent, low
            // byte first: code 0x0123 for level 0 puts 0x23 in byte 7 and 0x01 in byte 8. Level 5
            // ends at byte 18.
            const uint16_t code = table.Code(steps[static_cast<size_t>(level)]);
            form.At(7 + 2 * level) = static_cast<uint8_t>(code);
            form.At(8 + 2 * level) = static_cast<uint8_t>(code >> 8);
        }
    }
    return forms;
}

CommandForm BuildSetDpiColors(const ProfileRecord& profile) {
    CommandForm form = Form(CMD_SET_DPI_COLORS);
    for (int level = 0; level < ProfileRecord::kDpiLevels; ++level) {
        // Each level takes three bytes in the order red, green, blue, so level 1 starts at byte 8.
        const ColorRef c = profile.dpiLevelIndication[static_cast<size_t>(level)];
        form.At(5 + 3 * level) = RedOf(c);
        form.At(6 + 3 * level) = GreenOf(c);
        form.At(7 + 3 * level) = BlueOf(c);
    }
    return form;
}

uint8_t PollingRateCode(uint8_t rateIndex) {
    constexpr uint8_t kCodes[] = {0x08, 0x04, 0x02, 0x01, 0x11, 0x12};
    return rateIndex < std::size(kCodes) ? kCodes[rateIndex] : 0x14;
}

CommandForm BuildSetPollingRate(const ProfileRecord& profile) {
    CommandForm form = Form(CMD_SET_POLLING_RATE);
    form.At(5) = PollingRateCode(profile.m_pollingRate.value[0]);
    return form;
}

uint8_t LiftDistanceCode(int option) {
    return option == 1 || option == 2 ? static_cast<uint8_t>(option) : 7;
}

CommandForm BuildSetLiftDistance(const ProfileRecord& profile) {
    CommandForm form = Form(CMD_SET_LIFT_DISTANCE);
    form.At(5) = LiftDistanceCode(profile.OptionInt(kOptLiftDetectionHeight));
    return form;
}

CommandForm BuildSetLighting(const ProfileRecord& profile) {
    const LightingSetting& light = profile.m_lighting;
    const size_t row = static_cast<size_t>(light.EffectRow());
    CommandForm form = Form(CMD_SET_LIGHTING);
    form.At(5) = 0;
    form.At(6) = light.lighting1ModeValue[0]; // sent as stored; only the array row is clamped
    // Brightness goes in the high nibble and speed in the low one, both one above their stored
    // value: brightness 2 and speed 3 give 0x34. The mask keeps a large speed from spilling into
    // the brightness.
    form.At(7) = static_cast<uint8_t>(((light.lighting1Brightness[row] + 1) << 4) |
                                      ((light.lighting1Speed[row] + 1) & 0x0F));
    // Direction is read from one fixed row, whatever effect is current, unlike brightness and
    // speed.
    form.At(8) = light.lighting1Direction[LightingSetting::kDirectionEffect];
    return form;
}

CommandForm BuildSetPower(const ProfileRecord& profile) {
    CommandForm form = Form(CMD_SET_POWER);
    form.At(5) = OptionByte(profile, kOptPowerDownTime);
    form.At(6) = OptionByte(profile, kOptMotionWakeup);
    form.At(7) = OptionByte(profile, kOptMoveLightingOnOffMode);
    return form;
}

CommandForm BuildSetSensorOptions(const ProfileRecord& profile) {
    CommandForm form = Form(CMD_SET_SENSOR_OPTIONS);
    form.At(5) = OptionByte(profile, kOptAngleSnap);
    form.At(6) = OptionByte(profile, kOptMotionSync);
    form.At(7) = OptionByte(profile, kOptRippleControl);
    return form;
}

CommandForm BuildSetDebounce(const ProfileRecord& profile) {
    CommandForm form = Form(CMD_SET_DEBOUNCE);
    form.At(5) = OptionByte(profile, kOptKeyDebounce);
    return form;
}

CommandForm BuildFactoryReset() {
    CommandForm form = Form(CMD_FACTORY_RESET);
    form.At(5) = 0xFF;
    return form;
}

CommandForm BuildMacroErase() {
    CommandForm form = Form(CMD_MACRO_ERASE);
    form.At(5) = 0xFF;
    return form;
}

std::vector<CommandForm> BuildMacroData(uint8_t slot, uint8_t deviceActionCount,
                                        std::span<const uint8_t> image) {
    // More than 125 device actions would need a 16th packet, which the 4-bit count cannot carry.
    const int actions = std::min<int>(deviceActionCount, 125);
    int remaining = actions * 3;
    // Rounds up to whole packets: 26 actions are 78 bytes and need 4 packets. An empty macro still
    // gets one packet, so the slot is always sent.
    const int packets = std::max(1, (remaining + kMacroBytesPerPacket - 1) / kMacroBytesPerPacket);
    std::vector<CommandForm> forms;
    forms.reserve(static_cast<size_t>(packets));
    for (int k = 0; k < packets && k < kMaxMacroPackets; ++k) {
        CommandForm form = Form(CMD_MACRO_DATA);
        form.indexCount = static_cast<uint8_t>((k << 4) | (packets & 0x0F));
        // Byte 5 is one more than the macro bytes in this packet: 78 bytes give 26, 26, 26 and 4.
        // Exactly 25 left takes the other branch, with the same result of 26.
        if (remaining > kMacroBytesPerPacket) {
            form.At(5) = kMacroBytesPerPacket + 1;
            remaining -= kMacroBytesPerPacket;
        } else {
            form.At(5) = static_cast<uint8_t>(remaining + 1);
        }
        form.At(6) = slot;
        // The whole 25-byte window travels; bytes past the macro's end are what the image holds.
        const size_t offset = 4 + static_cast<size_t>(kMacroBytesPerPacket * k);
        for (int i = 0; i < kMacroBytesPerPacket; ++i) {
            // Packet 1 reads from image offset 29, packet 2 from 54. An image shorter than the
            // window is padded with 0 instead of being read past its end.
            const size_t at = offset + static_cast<size_t>(i);
            form.At(7 + i) = at < image.size() ? image[at] : 0;
        }
        forms.push_back(form);
    }
    return forms;
}

std::array<uint8_t, 8> BuildPairReport() {
    // This is a complete report of its own, not a form: it gets no sequence number or checksum
    // from MakePacket.
    return {REPORT_PAIR, 0x03, 0, 0, 0, 0, 0, 0};
}
