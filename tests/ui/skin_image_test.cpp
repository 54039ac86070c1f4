#include "skin_folder.h"
#include "test_dialog.h"
#include "ui/image_button.h"
#include "ui/skin_image.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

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
        EXPECT_FALSE(button->LoadImageFile(kSlotNormal, QStringLiteral("skins\\button2_nr.png")));
    });
    dialog.EnsureControlsCreated();
    dialog.Record({2010});
    dialog.Render();
    dialog.Click(5, 5);
    EXPECT_EQ(dialog.EventsOf(2010).back(), CtrlEvent_Clicked);
}

TEST_F(SkinFolder, FrameBitmapGivesAverageColourAndInset) {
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
    EXPECT_EQ(dialog.BackgroundColor(), 20u | 30u << 8 | 40u << 16); // integer means 20, 30, 40

    TestDialog small;
    small.SetDesignSize(150, 80);
    EXPECT_TRUE(small.SetFrameBitmapFile(QStringLiteral("skins\\Frame_test.bmp")));
    EXPECT_EQ(small.FrameInset(), 0);

    TestDialog none;
    const uint32_t before = none.BackgroundColor();
    EXPECT_FALSE(none.SetFrameBitmapFile(QStringLiteral("skins\\Frame_missing.bmp")));
    EXPECT_EQ(none.BackgroundColor(), before);
}

} // namespace
