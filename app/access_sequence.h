#pragma once

#include <array>

// The window's access sequence: five distinct letters typed twice in a row open the support notice.
// Position p (0..9) counts the letters matched so far; Enter or Escape, a wrong letter or any other
// key start over.
class AccessSequence {
public:
    // The group's letters as Qt key codes ('K', 'O', 'R', 'V', 'X').
    static constexpr std::array<int, 5> kLetters{'K', 'O', 'R', 'V', 'X'};

    // Feeds one pressed key (a Qt::Key value); true when it completed the sequence.
    bool Feed(int key);
    int Position() const { return m_position; }

private:
    int m_position = 0;
};
