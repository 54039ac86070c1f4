/*
 * Checks how skin pictures are located, chosen by density and drawn. The fixture tests save
 * pictures into a temporary skins folder, load them by a path relative to g_moduleDir, and read
 * back pixels, sizes or dialog properties, so the colour or size found tells which file was used.
 * In the density tests the UI scale and the target's device pixel ratio together decide the
 * choice. The last test is built only when KORVEX_SKIN_DIR is defined; it reads that folder and
 * writes nothing.
 */
#include "skin_folder.h"
#include "test_dialog.h"
#include "ui/image_button.h"
#include "ui/skin_image.h"

#include <QDirIterator>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// The missing picture is drawn over the whole target first, so a pixel it changed would still show
// at (35, 35), which the 30 x 30 draw of the red picture does not reach.
TEST_F(SkinFolder, BackslashNamesResolveAndMissingFilesDrawNothing) {
    Write(QStringLiteral("exit_nr.png"), QSize(15, 15), Qt::red);
    SkinImage present;
    EXPECT_TRUE(present.Load(QStringLiteral("skins\\exit_nr.png")));
    EXPECT_EQ(present.Width(), 15);
    SkinImage missing;
    EXPECT_FALSE(missing.Load(QStringLiteral("skins\\nothing_here.png")));

    QImage target(40, 40, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::black);
    QPainter painter(&target);
    missing.Draw(painter, {0, 0, 40, 40});
    present.Draw(painter, {0, 0, 30, 30});
    painter.end();
    EXPECT_EQ(target.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(target.pixelColor(35, 35), QColor(Qt::black));
}

TEST_F(SkinFolder, ButtonWithMissingPicturesStillWorks) {
    TestDialog dialog([](TestDialog& d) {
        auto* button = d.Create<CImageButton>(0, 2010, CRect{0, 0, 69, 20}, QStringLiteral("OK"));
        // This runs inside EnsureControlsCreated, not when the dialog is constructed. The failed
        // load is reported only by the return value, and the button stays on the dialog without
        // its picture.
        EXPECT_FALSE(button->LoadImageFile(kSlotNormal, QStringLiteral("skins\\button2_nr.png")));
    });
    dialog.EnsureControlsCreated();
    dialog.Record({2010});
    dialog.Render();
    dialog.Click(5, 5);
    // Only the last event is compared, so notifications sent earlier by the move or the press do
    // not matter.
    EXPECT_EQ(dialog.EventsOf(2010).back(), CtrlEvent_Clicked);
}

TEST_F(SkinFolder, FrameBitmapGivesAverageColourAndInset) {
    // The two halves are equal in size, so red and green average to whole numbers, while blue
    // gives (30 + 51) / 2 = 40.5. That shows the mean is cut to 40 and not rounded up to 41.
    QImage frame(200, 100, QImage::Format_RGB32);
    frame.fill(QColor(10, 20, 30));
    for (int y = 0; y < 100; ++y)
        for (int x = 100; x < 200; ++x)
            frame.setPixelColor(x, y, QColor(30, 40, 51));
    ASSERT_TRUE(frame.save(dir.path() + QStringLiteral("/skins/Frame_test.bmp")));

    TestDialog dialog;
    dialog.SetDesignSize(319, 102);
    EXPECT_TRUE(dialog.SetFrameBitmapFile(QStringLiteral("skins\\Frame_test.bmp")));
    EXPECT_EQ(dialog.FrameSize(), QSize(200, 100));
    EXPECT_EQ(dialog.FrameInset(), 100);
    // Red sits in the low byte and blue in the third, so the expected value is 0x281E14.
    EXPECT_EQ(dialog.BackgroundColor(), 20u | 30u << 8 | 40u << 16); // integer means 20, 30, 40

    // The first dialog, 319 x 102, is larger than the 200 x 100 frame both ways; this one is
    // smaller both ways and must get no inset.
    TestDialog small;
    small.SetDesignSize(150, 80);
    EXPECT_TRUE(small.SetFrameBitmapFile(QStringLiteral("skins\\Frame_test.bmp")));
    EXPECT_EQ(small.FrameInset(), 0);

    // A failed load must leave the background colour as it was.
    TestDialog none;
    const uint32_t before = none.BackgroundColor();
    EXPECT_FALSE(none.SetFrameBitmapFile(QStringLiteral("skins\\Frame_missing.bmp")));
    EXPECT_EQ(none.BackgroundColor(), before);
}

// A picture at three densities, each in its own colour, so a draw shows which one was taken.
struct DensityFolder : SkinFolder {
    void WriteDensities(bool withThird = true) {
        Write(QStringLiteral("dot.png"), QSize(10, 10), Qt::red);
        Write(QStringLiteral("dot@2x.png"), QSize(20, 20), Qt::green);
        if (withThird)
            Write(QStringLiteral("dot@3x.png"), QSize(30, 30), Qt::blue);
    }
    // Draws the picture at its design size times the scale onto a target of the given ratio.
    QColor DrawnColour(float scale, qreal ratio) {
        // The scale must be set before Scaled is called and has to last until the draw. With scale
        // 1.5 and ratio 2, side is 15 and the target has 30 x 30 device pixels.
        ScaleGuard guard(scale);
        SkinImage image;
        EXPECT_TRUE(image.Load(QStringLiteral("skins\\dot.png")));
        EXPECT_EQ(image.Width(), 10); // the size is always the design size
        const int side = Scaled(10);
        QImage target(QSize(side, side) * ratio, QImage::Format_ARGB32_Premultiplied);
        // Set before the painter is created, so that the painter works in window pixels and a draw
        // of side x side covers the whole target.
        target.setDevicePixelRatio(ratio);
        target.fill(Qt::black);
        QPainter painter(&target);
        image.Draw(painter, {0, 0, side, side});
        painter.end();
        // pixelColor counts device pixels, so the middle comes from the target's own size and not
        // from side.
        return target.pixelColor(target.width() / 2, target.height() / 2);
    }
};

TEST(SkinDensity, VariantNamesAndChoice) {
    EXPECT_EQ(SkinVariantPath(QStringLiteral("/a/skins/exit_nr.png"), 1),
              QStringLiteral("/a/skins/exit_nr.png"));
    EXPECT_EQ(SkinVariantPath(QStringLiteral("/a/skins/exit_nr.png"), 2),
              QStringLiteral("/a/skins/exit_nr@2x.png"));
    // The dot in the folder name b.c is not the start of an extension; without one, as in the next
    // case, the suffix goes at the end.
    EXPECT_EQ(SkinVariantPath(QStringLiteral("/a/b.c/Frame_DPI.bmp"), 3),
              QStringLiteral("/a/b.c/Frame_DPI@3x.bmp"));
    EXPECT_EQ(SkinVariantPath(QStringLiteral("/a/b.c/noext"), 2), QStringLiteral("/a/b.c/noext@2x"));
    // A factor between two densities takes the higher one, so 1.25 gives 2 and 2.25 gives 3.
    // Results stay within 1 to 3: 0.5 gives 1 and 4.0 gives 3.
    const struct {
        double factor;
        int density;
    } table[] = {{0.5, 1}, {1.0, 1}, {1.25, 2}, {1.5, 2}, {2.0, 2}, {2.25, 3}, {3.0, 3}, {4.0, 3}};
    for (const auto& row : table)
        EXPECT_EQ(SkinDensityFor(row.factor), row.density) << row.factor;
}

TEST_F(DensityFolder, ScaleTimesPixelRatioPicksThePicture) {
    WriteDensities();
    const struct {
        const char* name;
        float scale;
        qreal ratio;
        QColor expected;
    } table[] = {
        {"scale 1 on a plain screen", 1.0f, 1.0, Qt::red},
        {"scale 1.5 takes the finer picture and shrinks it", 1.5f, 1.0, Qt::green},
        {"scale 2", 2.0f, 1.0, Qt::green},
        {"scale 1 on a screen of ratio 2", 1.0f, 2.0, Qt::green},
        {"scale 1.5 on a screen of ratio 2", 1.5f, 2.0, Qt::blue},
        {"scale 2 on a screen of ratio 2: the finest there is", 2.0f, 2.0, Qt::blue},
    };
    for (const auto& row : table)
        EXPECT_EQ(DrawnColour(row.scale, row.ratio), row.expected) << row.name;
}

TEST_F(DensityFolder, MissingFinerPicturesFallBack) {
    WriteDensities(false);
    // The factor is 2 x 2 = 4, which asks for density 3. As that file is absent, the 2x picture is
    // taken rather than the red base.
    EXPECT_EQ(DrawnColour(2.0f, 2.0), QColor(Qt::green));
    // A finer file of the wrong size is not taken for the picture.
    Write(QStringLiteral("odd.png"), QSize(10, 10), Qt::red);
    Write(QStringLiteral("odd@2x.png"), QSize(21, 20), Qt::green);
    SkinImage odd;
    ASSERT_TRUE(odd.Load(QStringLiteral("skins\\odd.png")));
    EXPECT_EQ(odd.ImageFor(2).size(), QSize(10, 10));
}

TEST_F(DensityFolder, StripCellsAreCutFromTheFinerPicture) {
    // Two cells side by side: red | green at 1x, blue | yellow at 2x.
    QImage strip(20, 10, QImage::Format_RGB32);
    strip.fill(Qt::red);
    QImage strip2(40, 20, QImage::Format_RGB32);
    strip2.fill(Qt::blue);
    for (int y = 0; y < 20; ++y) {
        for (int x = 20; x < 40; ++x)
            strip2.setPixelColor(x, y, Qt::yellow);
        // The 1x strip has only 10 rows, so its green cell is filled only while y is below 10.
        if (y < 10)
            for (int x = 10; x < 20; ++x)
                strip.setPixelColor(x, y, Qt::green);
    }
    ASSERT_TRUE(strip.save(dir.path() + QStringLiteral("/skins/strip.png")));
    ASSERT_TRUE(strip2.save(dir.path() + QStringLiteral("/skins/strip@2x.png")));
    ScaleGuard guard(2.0f);
    SkinImage image;
    ASSERT_TRUE(image.Load(QStringLiteral("skins\\strip.png")));
    EXPECT_EQ(image.Width(), 20);
    QImage target(20, 20, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::black);
    QPainter painter(&target);
    // In the 2x file this cell is the area from x = 20 to 39. Using the design rectangle there
    // unchanged would catch blue pixels, and cutting from the 1x file would give green.
    image.Draw(painter, {0, 0, 20, 20}, QRect(10, 0, 10, 10)); // the second cell, in design pixels
    painter.end();
    EXPECT_EQ(target.pixelColor(1, 1), QColor(Qt::yellow));
    EXPECT_EQ(target.pixelColor(18, 18), QColor(Qt::yellow));
}

#ifdef KORVEX_SKIN_DIR
// Every generated picture exists at densities 2 and 3, exactly that many times its design size, and
// is the same drawing: shrunk back to the design size it matches the 1x picture closely.
TEST(GeneratedSkins, EveryPictureAtThreeDensities) {
    const QString folder = QStringLiteral(KORVEX_SKIN_DIR);
    QDirIterator it(folder, {QStringLiteral("*.png"), QStringLiteral("*.bmp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    int pictures = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(QLatin1Char('@')))
            continue;
        ++pictures;
        const QImage base = QImage(path).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(base.isNull()) << qPrintable(path);
        for (int density = 2; density <= 3; ++density) {
            const QImage finer(SkinVariantPath(path, density));
            // A missing finer file loads as a null image of size 0 x 0 and fails here too, before
            // its pixels are read. A failure ends the whole test, not just this picture.
            ASSERT_EQ(finer.size(), base.size() * density) << qPrintable(SkinVariantPath(path, density));
            const QImage shrunk = finer.scaled(base.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                      .convertToFormat(QImage::Format_ARGB32);
            double difference = 0;
            for (int y = 0; y < base.height(); ++y) {
                for (int x = 0; x < base.width(); ++x) {
                    const QRgb a = base.pixel(x, y);
                    const QRgb b = shrunk.pixel(x, y);
                    difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                                  std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b));
                }
            }
            // The sum covers four channels per pixel, so the mean is per channel on the 0 to 255
            // scale.
            const double mean = difference / (4.0 * base.width() * base.height());
            EXPECT_LT(mean, 24.0) << qPrintable(SkinVariantPath(path, density));
        }
    }
    // Without this count, an empty or wrong folder would pass, since the loop would compare
    // nothing.
    EXPECT_GT(pictures, 100);
}
#endif

} // namespace
