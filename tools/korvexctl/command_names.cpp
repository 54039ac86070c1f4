/*
 * Turns a command byte into text by a linear search of a fixed table, with a hex form for codes
 * the table lacks, so a caller gets printable text for any byte.
 */
#include "command_names.h"

#include "device/commands/command_packet.h"

#include <array>

namespace {

struct CommandNameEntry {
    uint8_t command;
    const char* name;
};

// The count is part of the type: a thirteenth entry does not compile until it is raised.
constexpr std::array<CommandNameEntry, 12> kCommandNames{{
    {CMD_SET_BUTTONS, "CMD_SET_BUTTONS"},
    {CMD_SET_DPI, "CMD_SET_DPI"},
    {CMD_SET_DPI_COLORS, "CMD_SET_DPI_COLORS"},
    {CMD_SET_POLLING_RATE, "CMD_SET_POLLING_RATE"},
    {CMD_SET_LIFT_DISTANCE, "CMD_SET_LIFT_DISTANCE"},
    {CMD_SET_LIGHTING, "CMD_SET_LIGHTING"},
    {CMD_SET_POWER, "CMD_SET_POWER"},
    {CMD_SET_SENSOR_OPTIONS, "CMD_SET_SENSOR_OPTIONS"},
    {CMD_SET_DEBOUNCE, "CMD_SET_DEBOUNCE"},
    {CMD_FACTORY_RESET, "CMD_FACTORY_RESET"},
    {CMD_MACRO_DATA, "CMD_MACRO_DATA"},
    {CMD_MACRO_ERASE, "CMD_MACRO_ERASE"},
}};

} // namespace

QString CommandName(uint8_t command) {
    for (const CommandNameEntry& entry : kCommandNames)
        if (entry.command == command)
            return QLatin1String(entry.name);
    // Padded to two digits: 10 gives "command 0x0a".
    return QStringLiteral("command 0x%1").arg(command, 2, 16, QLatin1Char('0'));
}
