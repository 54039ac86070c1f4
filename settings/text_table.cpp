/*
 * Both accessors check the number before casting it to size_t, so a negative one never becomes a
 * huge index.
 */
#include "settings/text_table.h"

QString TextTable::Text(int number) const {
    if (number < 0 || number >= kSize)
        return {};
    return m_texts[static_cast<size_t>(number)];
}

void TextTable::SetText(int number, const QString& text) {
    if (number < 0 || number >= kSize)
        return;
    m_texts[static_cast<size_t>(number)] = text;
}

void TextTable::Clear() {
    for (auto& t : m_texts)
        t.clear();
}
