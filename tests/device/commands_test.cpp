/*
 * Checks the bytes of the command packets that carry a profile's settings and macros to the mouse.
 * A builder turns a ProfileRecord or macro image into one or more CommandForms, and MakePacket
 * adds the report id and checksum to a form. Tests read a form with At(), which counts positions
 * in the finished packet, so the payload runs from byte 5 to byte 31. The low half of indexCount
 * is the number of packets in the command and the high half is the packet's own place, counted
 * from 0.
 */
#include "device/commands/command_packet.h"
#include "device/commands/commands.h"
#include "macros/device_macro_image.h"
#include "settings/profile_record.h"
#include "settings/sensor_dpi_table.h"
#include "settings/text_table.h"

#include <gtest/gtest.h>

namespace {

// DPI tests pass the sensor id their step table was built for, so that the profile and the table
// describe the same sensor.
ProfileRecord DefaultProfile(uint16_t sensor = 0x3311) {
    ProfileRecord p;
    SetDefaults(p, 0, TextTable(), sensor);
    return p;
}

TEST(CommandPacket, KnownPacketGetsItsChecksumAndReadsBack) {
    CommandForm form;
    form.command = 0x0F;
    form.indexCount = 0x01;
    form.At(5) = 0xFF;
    const CommandPacket packet = MakePacket(form, 1);
    // The header and payload bytes are summed without the checksum and cut to 8 bits: 0x06 + 0x0F
    // + 0x01 + 0x01 + 0xFF = 0x116, which leaves 0x16.
    EXPECT_EQ(packet.checksum, 0x16);
    const auto bytes = packet.Bytes();
    EXPECT_EQ(bytes[0], 0x06);
    EXPECT_EQ(bytes[1], 0x0F);
    EXPECT_EQ(bytes[2], 0x01);
    EXPECT_EQ(bytes[3], 0x01);
    EXPECT_EQ(bytes[4], 0x16);
    EXPECT_EQ(bytes[5], 0xFF);
    EXPECT_EQ(CommandPacket::FromBytes(bytes).Bytes(), bytes);
}

TEST(CommandPacket, ChecksumIgnoresStoredChecksumAndWraps) {
    CommandForm form;
    form.command = 0x10;
    form.payload.fill(0xFF);
    CommandPacket packet = MakePacket(form, 0xFE);
    const uint8_t sum = packet.checksum;
    // A wrong value is stored on purpose: if the sum took in byte 4, the recomputed checksum would
    // change with it.
    packet.checksum = 0x5A;
    EXPECT_EQ(CommandChecksum(packet), sum);
    // The 27 payload bytes push the sum far past one byte: the total is 7162, and 7162 % 256 =
    // 250.
    unsigned expected = 0x06 + 0x10 + 0xFE + 0x01 + 27 * 0xFF;
    EXPECT_EQ(sum, expected % 256);
}

TEST(SetButtons, FourthAndFifthSwapAndTailIsFF) {
    ProfileRecord p = DefaultProfile();
    p.m_buttons[3].functionCode = {0x10, 0x01, 0x00}; // left on the 4th
    p.m_buttons[4].functionCode = {0x10, 0x02, 0x00}; // right on the 5th
    const CommandForm form = BuildSetButtons(p);
    EXPECT_EQ(form.command, CMD_SET_BUTTONS);
    EXPECT_EQ(form.indexCount, 0x01);
    // Six codes of three bytes each fill bytes 5 to 22. Bytes 14 to 16 carry m_buttons[4] and
    // bytes 17 to 19 carry m_buttons[3], so the right click set on the fifth button comes before
    // the left click set on the fourth.
    const uint8_t expected[18] = {0x10, 0x01, 0, 0x10, 0x02, 0, 0x10, 0x04, 0,
                                  0x10, 0x02, 0, 0x10, 0x01, 0, 0x40, 0x01, 0};
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(form.At(5 + i), expected[i]) << "byte " << 5 + i;
    for (int b = 23; b <= 31; ++b)
        EXPECT_EQ(form.At(b), 0xFF);
}

TEST(SetDpi, TwoPacketsXThenYWithLevelsSevenAndEightZero) {
    SensorDpiTable table;
    BuildSensorDpiTable(0x3327, table); // codes are index + 1
    ProfileRecord p = DefaultProfile(0x3327);
    // These are step indices into the sensor's table, not codes. All eight levels get a nonzero
    // code here, so zeros for the last two can only come from the builder.
    p.xySettingX = {0, 1, 2, 3, 4, 5, 6, 7};
    p.xySettingY = {10, 11, 12, 13, 14, 15, 16, 17};
    p.currentDPILevel = 3;
    p.dpiOffOnFlag = 0x2B;
    const auto forms = BuildSetDpi(p, table);
    EXPECT_EQ(forms[0].indexCount, 0x02);
    EXPECT_EQ(forms[1].indexCount, 0x12);
    for (int axis = 0; axis < 2; ++axis) {
        const CommandForm& f = forms[static_cast<size_t>(axis)];
        EXPECT_EQ(f.command, CMD_SET_DPI);
        EXPECT_EQ(f.At(5), 3);
        EXPECT_EQ(f.At(6), 0x2B);
        for (int level = 0; level < 8; ++level) {
            // Y steps start at 10, which tells the axes apart. Y level index 5 holds step 15, so
            // its code is 16, with the low byte at 17 and the high byte at 18.
            const int base = axis == 0 ? 0 : 10;
            const int code = level < 6 ? base + level + 1 : 0;
            EXPECT_EQ(f.At(7 + 2 * level) | (f.At(8 + 2 * level) << 8), code) << axis << "/" << level;
        }
    }
}

TEST(SetDpi, WideCodesAreLittleEndianAndBadStepsAreClamped) {
    SensorDpiTable table;
    BuildSensorDpiTable(0x8993, table);
    ProfileRecord p = DefaultProfile(0x8993);
    p.xySettingX[0] = 1299;
    p.xySettingX[1] = 5000; // past the table: clamped to the last step
    const auto forms = BuildSetDpi(p, table);
    // Both levels give code 1299 = 0x0513, sent as 0x13 and then 0x05. Level 2 shows that a step
    // past the end yields the last code instead of reading outside the table.
    EXPECT_EQ(forms[0].At(7), 0x13);
    EXPECT_EQ(forms[0].At(8), 0x05);
    EXPECT_EQ(forms[0].At(9), 0x13);
    EXPECT_EQ(forms[0].At(10), 0x05);
}

TEST(SetDpiColors, RedGreenBlueOrder) {
    ProfileRecord p = DefaultProfile();
    p.SetDpiColor(2, RgbColor(0x40, 0x80, 0xFF));
    const CommandForm form = BuildSetDpiColors(p);
    // Each level takes three bytes from byte 5 on, so level index 2 starts at 5 + 3 * 2 = 11.
    EXPECT_EQ(form.At(11), 0x40);
    EXPECT_EQ(form.At(12), 0x80);
    EXPECT_EQ(form.At(13), 0xFF);
    EXPECT_EQ(form.At(5), 0xFF); // level 1 default red
    EXPECT_EQ(form.At(6), 0x00);
    EXPECT_EQ(form.At(28), 0xFF); // level 8 default white, last blue byte
    EXPECT_EQ(form.At(29), 0x00);
}

TEST(SetPollingRate, CodesForEveryIndex) {
    // The position in this array is the stored rate index. From index 6 on the code stays 0x14,
    // and the check with 255 after the loop shows that this holds up to the largest byte value.
    const uint8_t expected[] = {0x08, 0x04, 0x02, 0x01, 0x11, 0x12, 0x14, 0x14, 0x14};
    ProfileRecord p = DefaultProfile();
    for (uint8_t index = 0; index < std::size(expected); ++index) {
        p.m_pollingRate.value[0] = index;
        const CommandForm form = BuildSetPollingRate(p);
        EXPECT_EQ(form.command, CMD_SET_POLLING_RATE);
        EXPECT_EQ(form.At(5), expected[index]) << int(index);
    }
    EXPECT_EQ(PollingRateCode(255), 0x14);
}

TEST(SetLiftDistance, OnlyOneAndTwoStay) {
    const struct {
        const char* option;
        // Text that is not a number, such as "x", gets the same fallback code 7 as a number out of
        // range.
        uint8_t code;
    } cases[] = {{"1", 1}, {"2", 2}, {"3", 7}, {"0", 7}, {"7", 7}, {"x", 7}};
    ProfileRecord p = DefaultProfile();
    for (const auto& c : cases) {
        p.SetOptionText(kOptLiftDetectionHeight, c.option);
        EXPECT_EQ(BuildSetLiftDistance(p).At(5), c.code) << c.option;
    }
}

TEST(SetLighting, NibblesWrapAndBadEffectIndexIsSafe) {
    ProfileRecord p = DefaultProfile();
    LightingSetting& light = p.m_lighting;
    light.lighting1ModeValue[0] = 4;
    light.lighting1Brightness[4] = 15;
    light.lighting1Speed[4] = 15;
    CommandForm form = BuildSetLighting(p);
    EXPECT_EQ(form.command, CMD_SET_LIGHTING);
    EXPECT_EQ(form.At(5), 0);
    EXPECT_EQ(form.At(6), 4);
    // Brightness is the high half of this byte and speed the low half, each sent as the stored
    // value plus one and cut to 4 bits. 15 + 1 = 16 therefore becomes 0 in both halves, while
    // brightness 2 and speed 5 give 0x36 further down.
    EXPECT_EQ(form.At(7), 0x00);
    EXPECT_EQ(form.At(8), 1) << "the default direction of effect 1";

    light.lighting1Brightness[4] = 2;
    light.lighting1Speed[4] = 5;
    EXPECT_EQ(BuildSetLighting(p).At(7), 0x36);

    // An effect index above 9 is sent as stored but reads the arrays of effect 0.
    light.lighting1ModeValue[0] = 200;
    // Index 200 would lie outside the arrays, so the values are put in entry 0. Brightness 1 and
    // speed 1 come out as 0x22, which proves that entry was read.
    light.lighting1Brightness[0] = 1;
    light.lighting1Speed[0] = 1;
    form = BuildSetLighting(p);
    EXPECT_EQ(form.At(6), 200);
    EXPECT_EQ(form.At(7), 0x22);
}

// Byte 8 is the direction of effect 1, the only effect with one, whichever effect is current.
TEST(SetLighting, DirectionByteIsEffectOnesDirection) {
    struct Case {
        const char* name;
        uint8_t effect;
        uint8_t directionOfEffect0;
        uint8_t directionOfEffect1;
        uint8_t byte8;
    };
    // The two directions differ in each row, so a builder that read effect 0's entry would fail
    // all of them.
    const Case cases[] = {
        {"effect 1 down, effect 0 up", 1, 1, 0, 0},
        {"effect 1 up, effect 0 down", 1, 0, 1, 1},
        {"another effect current", 4, 1, 0, 0},
    };
    for (const Case& c : cases) {
        ProfileRecord p = DefaultProfile();
        LightingSetting& light = p.m_lighting;
        light.lighting1ModeValue[0] = c.effect;
        light.lighting1Direction[0] = c.directionOfEffect0;
        light.lighting1Direction[1] = c.directionOfEffect1;
        EXPECT_EQ(BuildSetLighting(p).At(8), c.byte8) << c.name;
    }
}

TEST(OptionCommands, PowerSensorDebounceResetErase) {
    ProfileRecord p = DefaultProfile();
    p.SetOptionInt(kOptPowerDownTime, 8);
    p.SetOptionInt(kOptMotionWakeup, 0);
    p.SetOptionInt(kOptMoveLightingOnOffMode, 1);
    p.SetOptionInt(kOptAngleSnap, 1);
    p.SetOptionInt(kOptMotionSync, 0);
    p.SetOptionInt(kOptRippleControl, 1);
    p.SetOptionInt(kOptKeyDebounce, 300); // sent as its low 8 bits
    // The forms are built while this table is initialised, so the options have to be set before
    // it.
    const struct {
        CommandForm form;
        uint8_t command;
        std::array<uint8_t, 3> bytes;
    } cases[] = {
        {BuildSetPower(p), CMD_SET_POWER, {8, 0, 1}},
        {BuildSetSensorOptions(p), CMD_SET_SENSOR_OPTIONS, {1, 0, 1}},
        {BuildSetDebounce(p), CMD_SET_DEBOUNCE, {300 & 0xFF, 0, 0}},
        {BuildFactoryReset(), CMD_FACTORY_RESET, {0xFF, 0, 0}},
        {BuildMacroErase(), CMD_MACRO_ERASE, {0xFF, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.form.command, c.command);
        EXPECT_EQ(c.form.indexCount, 0x01);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(c.form.At(5 + i), c.bytes[static_cast<size_t>(i)]) << int(c.command);
        // Unused bytes stay 0 here, unlike the button command, which fills its tail with 0xFF.
        for (int b = 8; b <= 31; ++b)
            EXPECT_EQ(c.form.At(b), 0) << int(c.command);
    }
}

// Each byte holds its own offset modulo 256, so a value found in a packet tells which part of the
// image was copied there.
MacroImage ImageWithCountingBytes() {
    MacroImage image{};
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<uint8_t>(i);
    return image;
}

TEST(MacroData, NineActionsGiveTwoPackets) {
    const MacroImage image = ImageWithCountingBytes();
    const auto forms = BuildMacroData(3, 9, image);
    ASSERT_EQ(forms.size(), 2u);
    EXPECT_EQ(forms[0].command, CMD_MACRO_DATA);
    EXPECT_EQ(forms[0].indexCount, 0x02);
    // Byte 5 counts the macro number in byte 6 plus the image bytes after it. Nine actions take 27
    // bytes: 25 fill the first packet, giving 26, and the remaining 2 give 3 in the second.
    EXPECT_EQ(forms[0].At(5), 26);
    EXPECT_EQ(forms[0].At(6), 3);
    EXPECT_EQ(forms[0].At(7), 4); // image offset 4
    EXPECT_EQ(forms[0].At(31), 28);
    EXPECT_EQ(forms[1].indexCount, 0x12);
    EXPECT_EQ(forms[1].At(5), 3);
    EXPECT_EQ(forms[1].At(7), 29);
    EXPECT_EQ(forms[1].At(8), 30);
}

TEST(MacroData, PacketCountsAtTheLimits) {
    const MacroImage image = ImageWithCountingBytes();
    const struct {
        uint8_t actions;
        size_t packets;
        uint8_t lastIndexCount;
        uint8_t lastByte5;
    } cases[] = {
        {0, 1, 0x01, 1},     // an empty macro still sends one packet
        {8, 1, 0x01, 25},    // 24 bytes
        {125, 15, 0xEF, 26}, // 375 bytes: the device maximum
        {126, 15, 0xEF, 26}, // capped: a 16th packet would wrap the 4-bit count
        {255, 15, 0xEF, 26},
    };
    for (const auto& c : cases) {
        const auto forms = BuildMacroData(1, c.actions, image);
        ASSERT_EQ(forms.size(), c.packets) << int(c.actions);
        EXPECT_EQ(forms.back().indexCount, c.lastIndexCount) << int(c.actions);
        EXPECT_EQ(forms.back().At(5), c.lastByte5) << int(c.actions);
        for (size_t k = 0; k < forms.size(); ++k)
            EXPECT_EQ(forms[k].indexCount >> 4, static_cast<int>(k));
    }
}

TEST(PairReport, IsBC03AndSixZeroBytes) {
    // The pairing report is a bare array of eight bytes, not a CommandForm, so it does not go
    // through MakePacket and has no checksum.
    EXPECT_EQ(BuildPairReport(), (std::array<uint8_t, 8>{0xBC, 0x03, 0, 0, 0, 0, 0, 0}));
}

} // namespace
