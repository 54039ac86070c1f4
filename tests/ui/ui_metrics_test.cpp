/*
 * Checks which UI scale a screen size gives, which scales are accepted, how design pixels are
 * scaled, and which font a language's texts select. The two tables feed parameterised tests row by
 * row, while the remaining tests call the functions directly. Scale and font are globals that
 * outlive a test, so each test that changes them ends by setting scale 1 or applying the font of
 * an empty text table.
 */
#include "settings/gui/language_font.h"
#include "settings/language.h"
#include "settings/text_table.h"
#include "test_dialog.h"
#include "ui/static_controls.h"
#include "ui/ui_metrics.h"

#include "tests/support/case_name.h"

#include <gtest/gtest.h>

namespace {

struct ScaleCase {
    const char* name;
    int cx;
    int cy;
    float scale;
};

class UiScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(UiScale, IsChosenByTheWorkAreaSize) {
    const ScaleCase c = GetParam();
    EXPECT_EQ(ComputeUiScale(c.cx, c.cy), c.scale) << c.cx << " x " << c.cy;
}

// The rows sit on both sides of the steps, and both dimensions count: 2560x1600 gives 1.5 and one
// more pixel of height gives 2, yet 2400x1601 stays at 1.5 because of its width.
INSTANTIATE_TEST_SUITE_P(
    Table, UiScale,
    ::testing::Values(ScaleCase{"1920x1040", 1920, 1040, 1.0f}, ScaleCase{"2560x1400", 2560, 1400, 1.5f},
                      ScaleCase{"2560x1600", 2560, 1600, 1.5f}, ScaleCase{"2560x1601", 2560, 1601, 2.0f},
                      ScaleCase{"1800x2000", 1800, 2000, 1.0f}, ScaleCase{"1800x1000", 1800, 1000, 1.0f},
                      ScaleCase{"2400x1601", 2400, 1601, 1.5f}, ScaleCase{"2401x1201", 2401, 1201, 1.5f},
                      ScaleCase{"1801x1200", 1801, 1200, 1.0f}, ScaleCase{"3840x2100", 3840, 2100, 2.0f}),
    CaseName());

struct FitCase {
    const char* name;
    int cx, cy; // logical pixels
    double ratio;
    float scale;
};

class UiScaleFit : public ::testing::TestWithParam<FitCase> {};

// A high-density screen too small for the window at scale 1 takes a scale below 1, never below the
// design's pixels (scale x ratio >= 1).
TEST_P(UiScaleFit, TheWindowFitsTheWorkArea) {
    const FitCase c = GetParam();
    const float scale = FittingUiScale(c.cx, c.cy, c.ratio);
    EXPECT_EQ(scale, c.scale);
    // FittingUiScale must only return values that SetUiScale accepts, so the result is applied as
    // well. For 853x533 at ratio 1.5, 0.5 would give 0.75 device pixels per design pixel, while
    // 0.75 gives 1.125.
    EXPECT_TRUE(SetUiScale(scale));
    SetUiScale(1.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, UiScaleFit,
                         ::testing::Values(FitCase{"1600x1000 at 1", 1600, 1000, 1.0, 1.0f},
                                           FitCase{"1600x1000 at 2 (800x500)", 800, 500, 2.0, 0.5f},
                                           FitCase{"1920x1080 at 1.25 (1536x864)", 1536, 864, 1.25, 1.0f},
                                           FitCase{"1366x768 at 1.25 (1093x614)", 1093, 614, 1.25, 1.0f},
                                           FitCase{"1920x1200 at 2 (960x600)", 960, 600, 2.0, 0.75f},
                                           FitCase{"1280x800 at 1.5 (853x533): 0.5 would lose pixels", 853,
                                                   533, 1.5, 0.75f},
                                           FitCase{"1024x700 at 1: never below 1", 1024, 700, 1.0, 1.0f},
                                           FitCase{"3840x2100 at 1", 3840, 2100, 1.0, 2.0f},
                                           FitCase{"2560x1400 at 1", 2560, 1400, 1.0, 1.5f}),
                         CaseName());

TEST(UiFont, ControlsTakeTheFontTheLanguageChose) {
    TextTable chinese;
    chinese.SetText(0, QStringLiteral("中文"));
    ApplyLanguageFont(FontForLanguage(chinese, 1.5));
    EXPECT_EQ(g_uiFontFace, QStringLiteral("宋体"));
    EXPECT_EQ(g_uiFontHeight, 18);
    EXPECT_EQ(g_uiFontCharset, 134);
    {
        // The font globals are set before the dialog creates its control, and the inner scope
        // destroys the dialog before the font changes again.
        TestDialog dialog([](TestDialog& d) {
            d.Create<CStaticText>(0, 1, CRect{0, 0, 10, 10}, QString(), 0, 0);
        });
        dialog.EnsureControlsCreated();
        EXPECT_EQ(dialog.FindControl(1)->Font().family(), QStringLiteral("宋体"));
    }
    ApplyLanguageFont(FontForLanguage(TextTable(), 1.0));
    EXPECT_EQ(g_uiFontFace, QStringLiteral("Tahoma"));
    EXPECT_EQ(g_uiFontHeight, 16);
}

TEST(UiScaleSetting, OnlyTheThreeScalesAreTaken) {
    EXPECT_TRUE(SetUiScale(1.5f));
    EXPECT_FALSE(SetUiScale(1.25f));
    EXPECT_FALSE(SetUiScale(0.6f));
    // A refused value leaves the scale as it was, here the 1.5 set first.
    EXPECT_EQ(g_uiScale, 1.5f);
    EXPECT_TRUE(SetUiScale(1.0f));
}

TEST(UiScaleRounding, DesignPixelsTruncate) {
    g_uiScale = 1.5f;
    EXPECT_EQ(Scaled(1127), 1690);
    EXPECT_EQ(Scaled(-3), -4 + 0); // int(-4.5) truncates toward zero
    // Each edge is scaled and truncated by itself: 1.5, 4.5, 7.5 and 10.5 become 1, 4, 7 and 10.
    EXPECT_EQ(ScaledRect(1, 3, 5, 7), (CRect{1, 4, 7, 10}));
    g_uiScale = 1.0f;
}

} // namespace
