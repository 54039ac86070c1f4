#pragma once

#include <QStringView>

#include <cstdint>

// Lenient number conversions of the settings files and option texts, in the manner of the C library:
// leading white space and a sign are allowed, digits are read up to the first other character, and a
// text without digits reads as 0. Results saturate instead of overflowing.

// Decimal integer at the start of the text.
int32_t DecimalPrefix(QStringView text);

// Hexadecimal number at the start of the text; an optional "0x"/"0X" prefix is accepted.
uint32_t HexPrefix(QStringView text);
