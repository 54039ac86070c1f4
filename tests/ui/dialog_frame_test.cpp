// The frame parts the skinned dialogs share: where they go at a scale, what they show.
#include "test_dialog.h"
#include "ui/dialog_frame.h"
#include "ui/image_button.h"
#include "ui/static_controls.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogFrame, PartsSitAtTheirScaledDesignRectangles) {
    ScaleGuard scale(1.5f);
    CImageButton* close = nullptr;
    CStaticText* title = nullptr;
    CImageButton* ok = nullptr;
    TestDialog dialog([&](TestDialog& d) {
        close = CreateCloseButton(d, 2004, 405);
        title = CreateDialogTitle(d, 2012, {20, 3, 380, 27}, QStringLiteral("Rename"));
        ok = CreateCaptionButton(d, 2010, {350, 110, 419, 130}, QStringLiteral("OK"));
        CreateCloseButton(d, 2005, 480, 6);
    });
    dialog.EnsureControlsCreated();
    EXPECT_EQ(close->GetRect(), (CRect{607, 6, 630, 28}));
    EXPECT_EQ(close->GetText(), QString());
    EXPECT_EQ(dialog.FindControl(2005)->GetRect(), (CRect{720, 9, 742, 31}));
    EXPECT_EQ(title->GetRect(), (CRect{30, 4, 570, 40}));
    EXPECT_EQ(title->DisplayText(), QStringLiteral("Rename"));
    EXPECT_EQ(ok->GetRect(), (CRect{525, 165, 628, 195}));
    EXPECT_EQ(ok->GetText(), QStringLiteral("OK"));
    // In the order of the calls, on the first layer.
    ASSERT_EQ(dialog.Layer(0).size(), 4u);
    EXPECT_EQ(dialog.Layer(0)[0]->ID(), 2004u);
    EXPECT_EQ(dialog.Layer(0)[1]->ID(), 2012u);
    EXPECT_EQ(dialog.Layer(0)[2]->ID(), 2010u);
}

} // namespace
