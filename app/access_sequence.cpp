/*
 * Matches pressed keys against the letter group typed twice, keeping only a count of letters
 * matched so far between calls.
 */
#include "app/access_sequence.h"

#include <QtCore/qnamespace.h>

#include <algorithm>

bool AccessSequence::Feed(int key) {
    const auto letter = std::find(kLetters.begin(), kLetters.end(), key);
    if (letter == kLetters.end()) {
        // Enter, Escape and every key outside the group start over.
        m_position = 0;
        return false;
    }
    const int j = int(letter - kLetters.begin()) + 1; // 1..5
    if (j == 1) {
        // A first letter at the wrong place already begins a new attempt, so the count becomes 1,
        // not 0.
        m_position = (m_position == 0 || m_position == 5) ? m_position + 1 : 1;
        return false;
    }
    // Letter j fits at count j-1 in the first round and j+4 in the second: 'R' (3) at 2 or 7.
    if (m_position == j - 1 || m_position == j + 4) {
        m_position += 1;
    } else {
        m_position = 0;
    }
    if (m_position == 10) {
        m_position = 0;
        return true;
    }
    return false;
}
