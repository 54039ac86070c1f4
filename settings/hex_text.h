#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

// Fixed-width upper-case hexadecimal as the settings files write it ("%.2X", "%.4X").
void AppendHex(QString& out, uint32_t value, int digits);
QString HexText(uint32_t value, int digits);

// The piece of text of the given width at pos, converted leniently from hexadecimal (leading white
// space and a sign allowed, digits up to the first other character, 0 without digits). Characters past
// the end of the text are absent, so a short line reads as 0.
uint32_t HexPiece(QStringView text, qsizetype pos, qsizetype width);
inline uint8_t HexByte(QStringView text, qsizetype pos) {
    return static_cast<uint8_t>(HexPiece(text, pos, 2));
}

// A count read from a file, limited to 0..limit so that it never addresses past the stored slots.
uint32_t LimitCount(int32_t value, uint32_t limit);
