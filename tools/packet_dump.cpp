// Prints the command packets of a profile with factory settings: every setting as the exact bytes
// that go to the mouse (with sequence numbers as a fresh link would give them).
// Usage: korvex-packets [SENSOR_ID_HEX]
#include "device/commands/command_packet.h"
#include "device/commands/commands.h"
#include "settings/number_text.h"
#include "settings/profile_record.h"
#include "settings/sensor_dpi_table.h"
#include "settings/text_table.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <vector>

namespace {

struct Named {
    const char* name;
    CommandForm form;
};

void Print(const char* name, const CommandPacket& packet) {
    // The name is padded to 24 columns so that the bytes of all rows line up.
    std::printf("%-24s", name);
    for (uint8_t b : packet.Bytes())
        std::printf(" %02x", b);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    uint16_t sensor = 0x3311;
    if (args.size() > 1) {
        const uint32_t id = HexPrefix(args[1]);
        // The probe only tests whether a table exists for this id. The range check comes first
        // because the cast would cut 0x13311 down to 0x3311 and accept it.
        SensorDpiTable probe;
        if (id > 0xFFFF || !BuildSensorDpiTable(static_cast<uint16_t>(id), probe)) {
            std::fprintf(stderr, "korvex-packets: unknown sensor id '%s'\n", qPrintable(args[1]));
            return 2;
        }
        sensor = static_cast<uint16_t>(id);
    }

    SensorDpiTable table;
    BuildSensorDpiTable(sensor, table);
    // The record must be filled for the same sensor as the table, because BuildSetDpi and the
    // level printout below read its DPI settings through that table.
    ProfileRecord profile;
    SetDefaults(profile, 0, TextTable(), sensor);

    // One call yields the forms of both axes, which become two separate rows below.
    const auto dpi = BuildSetDpi(profile, table);
    const std::vector<Named> forms = {
        {"CMD_SET_BUTTONS", BuildSetButtons(profile)},
        {"CMD_SET_DPI (X)", dpi[0]},
        {"CMD_SET_DPI (Y)", dpi[1]},
        {"CMD_SET_DPI_COLORS", BuildSetDpiColors(profile)},
        {"CMD_SET_POLLING_RATE", BuildSetPollingRate(profile)},
        {"CMD_SET_LIFT_DISTANCE", BuildSetLiftDistance(profile)},
        {"CMD_SET_DEBOUNCE", BuildSetDebounce(profile)},
        {"CMD_SET_LIGHTING", BuildSetLighting(profile)},
        {"CMD_SET_POWER", BuildSetPower(profile)},
        {"CMD_SET_SENSOR_OPTIONS", BuildSetSensorOptions(profile)},
    };
    std::printf("Factory profile for sensor 0x%04X: %u DPI steps, levels", sensor, table.stepCount);
    for (int level = 0; level < 6; ++level)
        std::printf(" %d", table.Dpi(profile.xySettingX[static_cast<size_t>(level)]));
    std::printf("\n");
    // The order of the list decides the numbering: the first form is sent as sequence 1 and the
    // tenth as 10. Moving a row therefore changes the printed bytes of its neighbours as well.
    uint8_t sequence = 1;
    for (const Named& n : forms)
        Print(n.name, MakePacket(n.form, sequence++));
    return 0;
}
