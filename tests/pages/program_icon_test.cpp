/*
 * Checks which picture files ProgramIcon collects from the skin folder, first with small coloured
 * pictures written by the test and then, when KORVEX_SKIN_DIR is defined, with the real ones. The
 * colours show which file supplied a size.
 */
#include "pages/program_icon.h"

#include "skin_folder.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

bool HasSize(const QIcon& icon, int side) {
    const QList<QSize> sizes = icon.availableSizes();
    return std::find(sizes.begin(), sizes.end(), QSize(side, side)) != sizes.end();
}

TEST_F(SkinFolder, ProgramIconTakesEverySizeOfTheIconFolder) {
    Write(QStringLiteral("icon/korvex_16.png"), QSize(16, 16), Qt::red);
    Write(QStringLiteral("icon/korvex_48.png"), QSize(48, 48), Qt::green);
    // Not icon sizes: these are left out.
    Write(QStringLiteral("icon/korvex_big.png"), QSize(20, 20), Qt::blue);
    // Right folder but another prefix; the next picture has a fitting name but lies outside the
    // icon folder.
    Write(QStringLiteral("icon/other_32.png"), QSize(32, 32), Qt::blue);
    Write(QStringLiteral("korvex_64.png"), QSize(64, 64), Qt::blue);

    const QIcon icon = ProgramIcon();
    ASSERT_FALSE(icon.isNull());
    QList<QSize> sizes = icon.availableSizes();
    // Sorted by width so that the comparison doesn't depend on the order in which the files were
    // found.
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    EXPECT_EQ(sizes, (QList<QSize>{QSize(16, 16), QSize(48, 48)}));
    EXPECT_EQ(icon.pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
    EXPECT_EQ(icon.pixmap(48, 48).toImage().pixelColor(8, 8), QColor(Qt::green));
}

TEST_F(SkinFolder, ProgramIconIsNullWithoutPictures) {
    EXPECT_TRUE(ProgramIcon().isNull());
}

#ifdef KORVEX_SKIN_DIR
// The generated icon: every size a desktop asks for, square, with a transparent corner around an
// opaque tile.
TEST(GeneratedProgramIcon, EverySizeIsDrawn) {
    const QString saved = g_moduleDir;
    g_moduleDir = QStringLiteral(KORVEX_SKIN_DIR "/../");
    const QIcon icon = ProgramIcon();
    // Restored before the first check, so a failing assertion can't leave the changed folder to
    // later tests.
    g_moduleDir = saved;
    for (int side : {16, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(side);
        EXPECT_TRUE(HasSize(icon, side));
        const QImage image(QStringLiteral(KORVEX_SKIN_DIR "/icon/korvex_%1.png").arg(side));
        // Stops the test before the pixel reads if a file is absent or has the wrong size.
        ASSERT_EQ(image.size(), QSize(side, side));
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(image.pixel(side / 2, side / 2)), 255);
    }
}
#endif

} // namespace
