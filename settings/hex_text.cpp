/*
 * Writes numbers as fixed-width hexadecimal and reads them back, answering bad input with a
 * fallback value, not an error.
 */
#include "settings/hex_text.h"

#include "settings/number_text.h"

namespace {

constexpr char16_t kDigits[] = u"0123456789ABCDEF";

int DigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

} // namespace

void AppendHex(QString& out, uint32_t value, int digits) {
    // Goes from the highest digit down: 0x1A with 4 digits gives 001A, while 0x123 with 2 digits
    // keeps only 23. More than 8 digits would shift past the 32 bits.
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += QChar(kDigits[(value >> shift) & 0xF]);
}

QString HexText(uint32_t value, int digits) {
    QString text;
    text.reserve(digits);
    AppendHex(text, value, digits);
    return text;
}

uint32_t HexPiece(QStringView text, qsizetype pos, qsizetype width) {
    if (pos < 0 || pos >= text.size())
        return 0;
    const QStringView piece = text.mid(pos, width);
    // The common case, two plain digits, without the general conversion.
    if (piece.size() == 2) {
        const int hi = DigitValue(piece[0].unicode());
        const int lo = DigitValue(piece[1].unicode());
        // "1F" gives 1 * 16 + 15 = 31; a space or sign yields -1 and goes to HexPrefix.
        if (hi >= 0 && lo >= 0)
            return static_cast<uint32_t>(hi * 16 + lo);
    }
    return HexPrefix(piece);
}

uint32_t LimitCount(int32_t value, uint32_t limit) {
    // Must come before the cast, which would turn -1 into a huge count and return limit.
    if (value < 0)
        return 0;
    return static_cast<uint32_t>(value) > limit ? limit : static_cast<uint32_t>(value);
}
