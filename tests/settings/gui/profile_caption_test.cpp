/*
 * Checks the text built from a profile name and an arrow for a button of a given pixel width.
 * Widths are measured with the same font metrics the tested function receives, so the results
 * don't depend on the installed fonts.
 */
#include "settings/gui/profile_caption.h"

#include <QFont>
#include <QFontMetrics>

#include <gtest/gtest.h>

namespace {

struct CaptionCase {
    const char* what;
    QString name;
    int extraWidth; // room beyond the whole caption; negative: too little room
    QString expected;
};

} // namespace

TEST(ProfileButtonCaption, NameAndArrowFitOrTheNameLosesItsEnd) {
    QFont font;
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    const QString arrow = QStringLiteral(" \u25BE");
    const auto whole = [&](const QString& name) { return metrics.horizontalAdvance(name + arrow); };
    const QString longName = QStringLiteral("Tournament settings");
    const CaptionCase cases[] = {
        {"fits", QStringLiteral("Profile 2"), 0, QStringLiteral("Profile 2") + arrow},
        {"fits with room", QStringLiteral("FPS"), 40, QStringLiteral("FPS") + arrow},
        {"line breaks of a hand-edited file", QStringLiteral("Two\nlines"), 20,
         QStringLiteral("Two lines") + arrow},
        {"empty name", QString(), 0, arrow},
    };
    // Room is measured on the simplified name: "Two\nlines" counts as "Two lines" plus the arrow,
    // and 20 pixels are added to that.
    for (const CaptionCase& c : cases)
        EXPECT_EQ(ProfileButtonCaption(c.name, metrics, whole(c.name.simplified()) + c.extraWidth),
                  c.expected)
            << c.what;

    // One pixel short, half the room and none. At 0 not even the arrow fits, yet it must stay, so
    // the width check is skipped.
    for (const int width : {whole(longName) - 1, whole(longName) / 2, 0}) {
        const QString caption = ProfileButtonCaption(longName, metrics, width);
        EXPECT_TRUE(caption.endsWith(arrow)) << width;
        EXPECT_NE(caption, longName + arrow) << width;
        if (width > 0) {
            EXPECT_LE(metrics.horizontalAdvance(caption), width) << caption.toStdString();
        }
    }
}
