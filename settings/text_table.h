#pragma once

#include <QString>

#include <array>

// The user-interface texts, numbered 0..499 and filled from the language file.
// Text #0 holds the language's own name. Numbers outside 0..499 read as empty and are never stored.
class TextTable {
public:
    static constexpr int kSize = 500;

    QString Text(int number) const;
    void SetText(int number, const QString& text);
    void Clear();

private:
    std::array<QString, kSize> m_texts;
};
