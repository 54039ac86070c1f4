#pragma once

#include <QString>

#include <array>
#include <cstdint>

// Fixed English names of the virtual-key codes and of the program's mouse codes 224..231.
// Every code without a name reads "Undefined".
const std::array<QString, 256>& KeyNameTable();

inline QString KeyName(uint8_t code) {
    return KeyNameTable()[code];
}
