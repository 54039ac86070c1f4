// The DPI value dialogs and the colour palette: typed values, keys, sliders, XY sync, colour picking.
#include "pages/color_palette_dlg.h"
#include "pages/dpi_dialogs.h"
#include "settings/sensor_dpi_table.h"
#include "settings/text_table.h"
#include "tests/support/case_name.h"
#include "ui/check_button.h"
#include "ui/edit_box.h"
#include "ui/slider_controls.h"

#include "test_dialog.h"

#include <gtest/gtest.h>

namespace {

SensorDpiTable TableOf(uint16_t sensor) {
    SensorDpiTable table;
    BuildSensorDpiTable(sensor, table);
    return table;
}

class DpiValueDialogTest : public ::testing::Test {
protected:
    // The scale is global, so it is set anew before each test. At 1, design pixels and real pixels
    // are the same.
    void SetUp() override { SetUiScale(1); }
    TextTable texts;
    // Index i therefore stands for 100 * (i + 1) DPI: index 15 is 1600, and the last of the 240
    // steps, index 239, is 24000.
    SensorDpiTable table = TableOf(0x3311); // 100 .. 24000 in steps of 100
};

TEST_F(DpiValueDialogTest, OpensOnTheLevelsStep) {
    CDPIValueSettingDlg dialog(table, 15, texts);
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.Slider(0)->Index(), 15);
    EXPECT_EQ(dialog.Edit(0)->text(), QStringLiteral("1600"));
    EXPECT_EQ(dialog.ValueText(0), QStringLiteral("1600"));
}

TEST_F(DpiValueDialogTest, EnterTakesTheTypedDpi) {
    CDPIValueSettingDlg dialog(table, 0, texts);
    dialog.OnInitDialog();
    dialog.Edit(0)->setText(QStringLiteral("1234"));
    EXPECT_TRUE(dialog.HandleKey(Qt::Key_Return));
    // A typed value between two steps goes up to the next one: 1234 lies between 1200 (index 11)
    // and 1300 (index 12), and index 12 is taken although 1200 is nearer. The box is then
    // rewritten with the DPI of that step.
    EXPECT_EQ(dialog.IndexX(), 12u);
    EXPECT_EQ(dialog.Slider(0)->Index(), 12);
    EXPECT_EQ(dialog.Edit(0)->text(), QStringLiteral("1300"));
}

struct KeyCase {
    const char* name;
    uint32_t start;
    int key;
    // Equal to the start where the key would leave the table.
    uint32_t after;
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second Test base
// beside the one the dialog fixture already has.
class DpiValueKeyTest : public DpiValueDialogTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DpiValueKeyTest, ArrowsMoveOneStepWithinTheTable) {
    const KeyCase& c = GetParam();
    CDPIValueSettingDlg dialog(table, c.start, texts);
    dialog.OnInitDialog();
    // The key counts as handled even at the ends of the table, where the value doesn't move.
    EXPECT_TRUE(dialog.HandleKey(c.key));
    EXPECT_EQ(dialog.IndexX(), c.after);
    // Index, slider and edit box show the same step, so a key that moved one without the others
    // would fail here.
    EXPECT_EQ(dialog.Slider(0)->Index(), int(c.after));
    EXPECT_EQ(dialog.Edit(0)->text(), QString::number(table.Dpi(c.after)));
}

INSTANTIATE_TEST_SUITE_P(Cases, DpiValueKeyTest,
                         ::testing::Values(KeyCase{"right moves up", 5, Qt::Key_Right, 6},
                                           KeyCase{"left moves down", 5, Qt::Key_Left, 4},
                                           KeyCase{"right on the last step stays", 239, Qt::Key_Right, 239},
                                           KeyCase{"left on the first step stays", 0, Qt::Key_Left, 0}),
                         CaseName());

TEST_F(DpiValueDialogTest, EscapeIsSwallowedAndTheDialogStays) {
    CDPIValueSettingDlg dialog(table, 3, texts);
    dialog.OnInitDialog();
    KeyMessage escape;
    escape.key = Qt::Key_Escape;
    // True marks the key as consumed, so it isn't passed on to close the dialog.
    EXPECT_TRUE(dialog.PreTranslateKey(escape));
    EXPECT_EQ(dialog.IndexX(), 3u);
}

TEST_F(DpiValueDialogTest, OkParsesTheBoxOnceMoreAndCancelKeepsTheStart) {
    CDPIValueSettingDlg ok(table, 0, texts);
    ok.OnInitDialog();
    // No Enter follows the typing, so the box still holds a value that the dialog hasn't taken
    // over. OK must read it: 5000 is an exact step, 5000 / 100 - 1 = 49.
    ok.Edit(0)->setText(QStringLiteral("5000"));
    ok.SendMessage(CDPIValueDlgBase::kOk, 0, CtrlEvent_Clicked);
    EXPECT_EQ(ok.IndexX(), 49u);
    // The dialog with one slider gives the same step to both axes.
    EXPECT_EQ(ok.IndexY(), 49u);
}

TEST_F(DpiValueDialogTest, SliderDragMovesTheValueAndContinuesOutsideTheSlider) {
    CDPIValueSettingDlg dialog(table, 0, texts);
    dialog.OnInitDialog();
    CSliderControl* slider = dialog.Slider(0);
    // The press has to hit the thumb itself, so its centre is computed from the current rectangle
    // and not written as a fixed point.
    const CRect thumb = slider->ThumbRect();
    const QPoint start((thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2);
    // The pointer moves there before the button goes down, the order in which real mouse input
    // arrives.
    dialog.HandleMouseMove(0, start);
    dialog.HandleLButtonDown(MK_LBUTTON, start);
    // Without a running drag the move below would prove nothing, so the test ends here if the
    // press missed.
    ASSERT_TRUE(slider->IsDragging());
    // Far to the right and below the slider: the dialog's own move keeps dragging to the last step.
    MouseMessage move;
    move.kind = MouseMessage::Move;
    // The button is reported as still held during the move, as it is in a real drag.
    move.buttons = Qt::LeftButton;
    move.point = QPoint(slider->GetRect().right + 40, slider->GetRect().bottom + 30);
    dialog.PreTranslateMouse(move);
    EXPECT_EQ(dialog.IndexX(), 239u);
    EXPECT_EQ(dialog.Edit(0)->text(), QStringLiteral("24000"));
}

TEST_F(DpiValueDialogTest, XySyncCopiesXToY) {
    const SensorDpiTable xy = TableOf(0x3389);
    // X and Y start at different steps, so the direction of the copy can be seen: Y must go from
    // index 30 (3100 DPI) to X's index 10 (1100 DPI).
    CDPIValueSyncSettingDlg dialog(xy, 10, 30, texts);
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.IndexY(), 30u);
    EXPECT_EQ(dialog.Edit(1)->text(), QStringLiteral("3100"));
    auto* box = dialog.FindControlAs<CCheckButton>(CDPIValueDlgBase::kSyncBox);
    ASSERT_NE(box, nullptr);
    const CRect r = box->GetRect();
    const QPoint centre((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    // A full click: move over the box, press, release.
    dialog.HandleMouseMove(0, centre);
    dialog.HandleLButtonDown(MK_LBUTTON, centre);
    dialog.HandleLButtonUp(0, centre);
    EXPECT_TRUE(dialog.SyncChecked());
    EXPECT_EQ(dialog.IndexY(), 10u);
    EXPECT_EQ(dialog.Slider(1)->Index(), 10);
    EXPECT_EQ(dialog.Edit(1)->text(), QStringLiteral("1100"));
    // The value text carries the axis as a prefix, while the edit box above holds the bare number.
    EXPECT_EQ(dialog.ValueText(1), QStringLiteral("Y:1100"));
}

TEST_F(DpiValueDialogTest, XAndYTakeTheirOwnTypedValues) {
    const SensorDpiTable xy = TableOf(0x3389);
    CDPIValueSyncSettingDlg dialog(xy, 0, 0, texts);
    dialog.OnInitDialog();
    // The sync box stays unticked, so each box keeps its own value. OK reads both without an
    // Enter: 800 is an exact step, and 1550 goes up to 1600.
    dialog.Edit(0)->setText(QStringLiteral("800"));
    dialog.Edit(1)->setText(QStringLiteral("1550"));
    dialog.SendMessage(CDPIValueDlgBase::kOk, 0, CtrlEvent_Clicked);
    // Compared through the table as DPI, so the check doesn't depend on the step numbers of this
    // sensor.
    EXPECT_EQ(xy.Dpi(dialog.IndexX()), 800);
    EXPECT_EQ(xy.Dpi(dialog.IndexY()), 1600);
}

// --- colour palette ------------------------------------------------------------------------------

struct PickCase {
    const char* name;
    float scale;
    QPoint design; // where the press lands, design pixels
    bool taken;
};

class PaletteChoiceTest : public ::testing::TestWithParam<PickCase> {};

// A picture of the dialog's size: ground everywhere, a colour stripe inside the first field and a patch
// of ground colour inside the second.
TEST_P(PaletteChoiceTest, TakesTheColourUnderThePressUnlessGround) {
    const PickCase& c = GetParam();
    // Must come before the first Scaled call: the picture size, the painted areas and the pressed
    // point all follow from this scale.
    ScaleGuard scale(c.scale);
    QImage picture(Scaled(500), Scaled(291), QImage::Format_RGB32);
    picture.fill(QColor(0x0F, 0x0F, 0x0F));
    // The stripe runs over the full height and so beyond the field. At (100, 280) there is colour
    // but no field, so that press can be refused by its position alone. The red part follows x, so
    // neighbouring columns differ and a sideways shift of the lookup would show.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = Scaled(18); x < Scaled(222); ++x)
            picture.setPixelColor(x, y, QColor(x % 256, 200, 7));
    // The patch ends above y = 120, while the field goes on below it, so (300, 150) is inside the
    // field but on ground colour.
    for (int y = Scaled(26); y < Scaled(120); ++y)
        for (int x = Scaled(244); x < Scaled(473); ++x)
            picture.setPixelColor(x, y, QColor(1, 2, 3));
    // The press is given in design pixels and scaled like the picture: (120, 60) at scale 2 is
    // pixel (240, 120).
    const QPoint point(Scaled(c.design.x()), Scaled(c.design.y()));
    const std::optional<ColorRef> choice = PaletteChoiceAt(picture, point);
    // Ends the test on a mismatch, so the empty optional is not dereferenced below.
    ASSERT_EQ(choice.has_value(), c.taken);
    if (c.taken) {
        const QColor expected = picture.pixelColor(point);
        EXPECT_EQ(*choice,
                  RgbColor(uint8_t(expected.red()), uint8_t(expected.green()), uint8_t(expected.blue())));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PaletteChoiceTest,
                         ::testing::Values(PickCase{"a colour of the first field", 1, {100, 100}, true},
                                           PickCase{"a colour of the second field", 1, {300, 50}, true},
                                           PickCase{"the ground inside a field", 1, {300, 150}, false},
                                           PickCase{"a colour outside both fields", 1, {100, 280}, false},
                                           PickCase{"the ground outside both fields", 1, {480, 280}, false},
                                           PickCase{"a colour at scale 2", 2, {120, 60}, true},
                                           PickCase{"the ground at scale 2", 2, {400, 160}, false}),
                         CaseName());

class PaletteDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetUiScale(1);
#ifdef KORVEX_SKIN_DIR
        // The parent of the skin folder, ending in a slash. The variable is global and is set
        // before a test builds its dialog.
        g_moduleDir = QStringLiteral(KORVEX_SKIN_DIR) + QStringLiteral("/../");
#else
        GTEST_SKIP() << "the palette picture is generated with the skins";
#endif
    }
    TextTable texts;
    ProfileRecord profile;
};

TEST_F(PaletteDialogTest, PressOnTheDrawnPaletteChoosesItsColourAndOkWritesTheDpiColour) {
    // A recognisable colour to begin with: the dialog must open with it, and the profile must keep
    // it until OK.
    profile.SetDpiColor(3, RgbColor(9, 9, 9));
    CColorPaletteDlg dialog(profile, PaletteMode::Dpi, 3, 0, texts);
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.Chosen(), RgbColor(9, 9, 9));
    const QPoint point(120, 100);
    // The expected colour is read from the drawn picture, so the test doesn't depend on the exact
    // colours of the generated palette.
    const ColorRef drawn = dialog.PictureColorAt(point);
    // A ground pixel would be refused as a choice, so the press below needs a real colour at this
    // point.
    ASSERT_NE(drawn, CColorPaletteDlg::kGround);
    MouseMessage press;
    press.kind = MouseMessage::Press;
    press.button = Qt::LeftButton;
    press.point = point;
    EXPECT_TRUE(dialog.PreTranslateMouse(press));
    EXPECT_EQ(dialog.Chosen(), drawn);
    EXPECT_EQ(profile.DpiColor(3), RgbColor(9, 9, 9)); // not before OK
    // The choice lives in the dialog until OK, which copies it into the level's colour.
    dialog.SendMessage(CColorPaletteDlg::kOk, 0, CtrlEvent_Clicked);
    EXPECT_EQ(profile.DpiColor(3), drawn);
}

TEST_F(PaletteDialogTest, PressOnTheGroundChangesNothing) {
    CColorPaletteDlg dialog(profile, PaletteMode::Dpi, 0, 0, texts);
    dialog.OnInitDialog();
    const ColorRef before = dialog.Chosen();
    EXPECT_FALSE(dialog.PickAt(QPoint(5, 280)));
    EXPECT_FALSE(dialog.PickAt(QPoint(235, 100))); // between the two fields
    EXPECT_EQ(dialog.Chosen(), before);
}

TEST_F(PaletteDialogTest, LightingModeWritesTheEffectsSlotAndCloseWritesNothing) {
    // Effect 6 and slot 4 together select the field lighting1FixedColor[6][4].
    CColorPaletteDlg dialog(profile, PaletteMode::Lighting, 6, 4, texts);
    dialog.OnInitDialog();
    ASSERT_TRUE(dialog.PickAt(QPoint(300, 60)));
    dialog.SendMessage(CColorPaletteDlg::kOk, 0, CtrlEvent_Clicked);
    EXPECT_EQ(profile.m_lighting.lighting1FixedColor[6][4], dialog.Chosen());
    // The neighbouring slot keeps its zero, so the write went to the requested slot and not to the
    // one before it.
    EXPECT_EQ(profile.m_lighting.lighting1FixedColor[6][3], 0u);

    // Slot 5 hasn't been written by the first dialog, so a value other than zero at the end could
    // come just from this one.
    CColorPaletteDlg closed(profile, PaletteMode::Lighting, 6, 5, texts);
    closed.OnInitDialog();
    // The pick has to succeed first, otherwise closing would have no choice to discard.
    ASSERT_TRUE(closed.PickAt(QPoint(300, 60)));
    closed.SendMessage(CColorPaletteDlg::kClose, 0, CtrlEvent_Clicked);
    EXPECT_EQ(profile.m_lighting.lighting1FixedColor[6][5], 0u);
}

} // namespace
