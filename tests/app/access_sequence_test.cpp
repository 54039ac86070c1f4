/*
 * Feeds keys one by one to AccessSequence and checks whether the sequence ever completed and how
 * far it stands afterwards. KORVX typed twice without a break completes, and a wrong key throws
 * the progress away. A separate test pins the points and the picture path that button numbers map
 * to.
 */
#include "app/access_sequence.h"
#include "app/button_highlight.h"
#include "tests/support/case_name.h"

#include <QtCore/qnamespace.h>

#include <gtest/gtest.h>

#include <string>

namespace {

struct SequenceCase {
    const char* name;
    std::string keys; // letters; '\n' Enter, '\x1b' Escape, other characters are other keys
    bool completes;
    int positionAfter;
};

int KeyOf(char c) {
    if (c == '\n')
        return Qt::Key_Return;
    if (c == '\x1b')
        return Qt::Key_Escape;
    // Qt's codes for capital letters equal their character codes, so letters pass through.
    return c;
}

class AccessSequenceTest : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(AccessSequenceTest, CompletesOnTheGroupTwiceAndStartsOverOnAnyOtherKey) {
    const SequenceCase& c = GetParam();
    AccessSequence sequence;
    bool completed = false;
    // Feed stands left of || so that it still runs after a completion; the other way round, later
    // keys would be skipped and Position would be wrong.
    for (char key : c.keys)
        completed = sequence.Feed(KeyOf(key)) || completed;
    EXPECT_EQ(completed, c.completes);
    EXPECT_EQ(sequence.Position(), c.positionAfter);
}

// In KORK the wrong fourth key is itself a first letter, so the position is 1, not 0. Three groups
// complete at the tenth key and the last five count anew.
INSTANTIATE_TEST_SUITE_P(
    Keys, AccessSequenceTest,
    ::testing::Values(SequenceCase{"the group twice completes and starts over", "KORVXKORVX", true, 0},
                      SequenceCase{"one group is half way", "KORVX", false, 5},
                      SequenceCase{"Enter starts over", "KORV\nXKORVX", false, 5},
                      SequenceCase{"Escape starts over", "KORVXK\x1bORVX", false, 0},
                      SequenceCase{"a wrong letter starts over", "KORXV", false, 0},
                      SequenceCase{"the first letter again restarts at one", "KORK", false, 1},
                      SequenceCase{"another key starts over", "KORVXKOA", false, 0},
                      SequenceCase{"a restart inside still completes", "KOKORVXKORVX", true, 0},
                      SequenceCase{"three groups complete once and leave one group", "KORVXKORVXKORVX", true,
                                   5}),
    CaseName());

TEST(ButtonHighlightTest, NumberPicturesSitOverTheirButtonsAndSixHasNone) {
    EXPECT_EQ(HighlightPoint(1), QPoint(525, 231));
    EXPECT_EQ(HighlightPoint(7), QPoint(616, 346));
    EXPECT_EQ(HighlightPoint(9), QPoint(487, 284));
    for (int none : {0, 6, 10, 14, -1})
        EXPECT_FALSE(HighlightPoint(none).has_value()) << none;
    EXPECT_EQ(HighlightPicture(3), QStringLiteral("skins\\mouse\\number3.png"));
}

} // namespace
