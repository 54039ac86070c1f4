#pragma once

#include <QString>

#include <cstdint>

// The name of a command code as the tool reports it ("CMD_SET_POLLING_RATE"); unknown codes as
// "command 0xNN".
QString CommandName(uint8_t command);
