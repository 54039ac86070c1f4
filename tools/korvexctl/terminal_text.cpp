#include "terminal_text.h"

QString TerminalSafe(QStringView text, bool keepLineFeeds) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // A tab moves the cursor and nothing else.
        if ((u == u'\n' && keepLineFeeds) || u == u'\t') {
            out += c;
        } else if (u == 0x1B) {
            out += QStringLiteral("\\e");
        } else if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0)) {
            // C0 and C1 controls and DEL; C1's CSI (0x9B) starts a sequence on many terminals.
            out += QStringLiteral("\\x%1").arg(uint(u), 2, 16, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    return out;
}
