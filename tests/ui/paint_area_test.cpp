// What reaches the screen: controls paint only inside their paint rectangles, every change of look is
// invalidated (shared words included), and a paint draws only the controls the region meets.
#include "skin_folder.h"
#include "test_dialog.h"
#include "ui/battery.h"
#include "ui/check_button.h"
#include "ui/color_select_buttons.h"
#include "ui/combo_button.h"
#include "ui/image_button.h"
#include "ui/radio_buttons.h"
#include "ui/sector_controls.h"
#include "ui/slider_controls.h"
#include "ui/static_controls.h"
#include "ui/ui_globals.h"

#include <QEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

// Solid pictures, one colour per look, for every control the tests build.
struct Pictures : SkinFolder {
    // The base SetUp runs first because it prepares the folder Write puts files in. Colours differ
    // between the looks of a control, so one sampled pixel tells which picture was drawn.
    void SetUp() override {
        SkinFolder::SetUp();
        Write("radio_nr.png", {15, 15}, QColor(90, 0, 0));
        Write("radio_ov.png", {15, 15}, QColor(0, 90, 0));
        Write("radio_dn.png", {15, 15}, QColor(0, 0, 200));
        Write("dpi_nr.png", {26, 11}, QColor(60, 60, 0));
        Write("dpi_ov.png", {26, 11}, QColor(0, 60, 60));
        Write("dpi_dn.png", {26, 11}, QColor(200, 0, 200));
        Write("check_nr.png", {15, 15}, QColor(40, 40, 40));
        Write("check_ov.png", {15, 15}, QColor(80, 80, 80));
        Write("check_dn.png", {15, 15}, QColor(220, 220, 0));
        Write("button2_nr.png", {69, 20}, QColor(30, 30, 60));
        Write("button2_ov.png", {69, 20}, QColor(60, 60, 120));
        Write("combo2_nr.png", {162, 21}, QColor(50, 20, 20));
        Write("combo2_ov.png", {162, 21}, QColor(100, 40, 40));
        Write("Slider_bar.png", {290, 14}, QColor(70, 70, 70));
        Write("Slider_bar2.png", {290, 14}, QColor(0, 120, 220));
        Write("Slider_Circle.png", {14, 14}, QColor(250, 250, 250));
        // These bar pictures are 132 pixels high, while the bars built below are 84, so a bar has
        // to fit or cut them.
        Write("mouse/dpi_bar_1.png", {7, 132}, QColor(20, 20, 90));
        Write("mouse/dpi_bar_2.png", {7, 132}, QColor(40, 200, 90));
        Write("battery_full.png", {30, 61}, QColor(0, 200, 0));
        Write("battery_empty.png", {30, 61}, QColor(120, 120, 120));
        Write("battery_charging.png", {30, 61}, QColor(240, 150, 0));
        // Alpha 0 makes this picture invisible, so it adds no colour to the sampled battery
        // pixels.
        Write("battery_lighting.png", {30, 61}, QColor(0, 0, 0, 0));
        // Writes a base picture and six rate pictures for both dials. The remainder keeps the red
        // value within 255 and still distinct: 125, 250, 244, 232, 208 and 160 for the six rates.
        for (const char* top : {"1000", "4000"}) {
            Write(QStringLiteral("pollingRate/%1Hz.png").arg(top), {150, 150}, QColor(35, 35, 45));
            for (int rate : {125, 250, 500, 1000, 2000, 4000})
                Write(QStringLiteral("pollingRate/%1Hz_%2.png").arg(top).arg(rate), {150, 150},
                      QColor(rate % 256, 100, 200));
        }
        // Eight pictures, named from 3min for k = 0 to 10min for k = 7, with red rising from 0 to
        // 140.
        for (int k = 0; k < 8; ++k)
            Write(QStringLiteral("power_manage_%1min.png").arg(k + 3), {140, 84}, QColor(20 * k, 50, 80));
    }
};

// Loads the three mouse looks by naming rule: a picture written as radio_nr.png is loaded as
// skins\radio_nr.png, so the stem must match the name given to Write.
void LoadLooks(CSkinnedButton* button, const QString& stem) {
    button->LoadImageFile(kSlotNormal, QStringLiteral("skins\\%1_nr.png").arg(stem));
    button->LoadImageFile(kSlotHover, QStringLiteral("skins\\%1_ov.png").arg(stem));
    button->LoadImageFile(kSlotPressed, QStringLiteral("skins\\%1_dn.png").arg(stem));
}

// One dialog holding every kind of control whose look changes with the mouse or with a shared word.
void BuildMixedDialog(TestDialog& d) {
    // The radios start at x 10, 30 and 50 and are 15 wide, so a click at (37,17) hits the middle
    // one, id 3035.
    for (int i = 0; i < 3; ++i)
        LoadLooks(d.Create<CRadioButton>(0, 3034 + i, CRect{10 + 20 * i, 10, 25 + 20 * i, 25}), "radio");
    // The levels start at x 10, 40 and 70 and carry the values 10, 20 and 30. The clicks at x 77
    // and x 17 in the tests below hit the third and the first.
    for (int i = 0; i < 3; ++i) {
        auto* level = d.Create<CDPIRadioButton>(0, 3290 + i, CRect{10 + 30 * i, 40, 36 + 30 * i, 51});
        LoadLooks(level, "dpi");
        level->SetValue(10 * (i + 1));
    }
    // A thumb of 14 pixels on a track rectangle of 8.
    d.Create<CStaticImage>(0, 100, CRect{10, 70, 200, 78})
        ->LoadImageFile(kSlotNormal, QStringLiteral("skins\\Slider_bar.png"));
    // The slider loads only a thumb and a fill; the unfilled track is the separate picture on the
    // same rectangle, so both are needed for the full look.
    auto* slider = d.Create<CSliderControl>(0, 101, CRect{10, 70, 200, 78}, QString(), 5, 7, 7);
    slider->LoadThumb();
    slider->LoadFill();
    // A level bar shorter than its pictures.
    d.Create<CVerticalSliderControl>(0, 102, CRect{220, 10, 227, 94}, QString(), 6)->LoadBarImages();
    LoadLooks(d.Create<CCheckButton>(0, 103, CRect{10, 100, 25, 115}, QString()), "check");
    auto* button = d.Create<CImageButton>(0, 104, CRect{40, 96, 109, 116}, QStringLiteral("OK"), DT_CENTER);
    LoadLooks(button, "button2");
    auto* combo = d.Create<CComboButton>(0, 105, CRect{130, 94, 230, 115}, QString(), 1028);
    LoadLooks(combo, "combo2");
    combo->SetSelectedText(QStringLiteral("Left click"));
    // Two dials sharing the rate index; one smaller than its design size.
    d.Create<CPollingRate1000Button>(0, CRect{280, 130, 380, 230})->LoadDefaultImages();
    d.Create<CPollingRate4000Button>(0, CRect{110, 130, 260, 280})->LoadDefaultImages();
    d.Create<CPowerManageButton>(0, CRect{250, 10, 390, 94})->LoadDefaultImages();
    // This control has two rectangles, its button and a colour field 5 pixels below it. A new
    // colour has to repaint the second one, which lies wholly outside the first.
    auto* swatch =
        d.Create<CColorSelectButton>(0, 106, CRect{10, 130, 40, 150}, QString(), CRect{10, 155, 90, 175});
    swatch->SetColor(0x2080F0);
}

// --- each control on its own ---------------------------------------------------------------------

struct PaintCase {
    const char* name;
    // Display scale in force while the control is built and drawn.
    float scale;
    // Builds the control into the dialog and returns it, in the look to check.
    std::function<CControlBase*(TestDialog&)> build;
};

// GoogleTest finds this overload by argument type and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const PaintCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds the parameter to a fixture that already derives from the GoogleTest
// base; TestWithParam would bring in that base a second time.
class ControlPaintArea : public Pictures, public ::testing::WithParamInterface<PaintCase> {};

// Draws the control alone onto a transparent surface: every pixel it touches lies in its paint rectangle.
TEST_P(ControlPaintArea, ControlDrawsOnlyInsideItsPaintRect) {
    const PaintCase& c = GetParam();
    // Set before the dialog exists because the builders call Scaled and ScaledRect. Being declared
    // first, it is also destroyed last, so the dialog lives its whole life at one scale.
    ScaleGuard scale(c.scale);
    CControlBase* control = nullptr;
    TestDialog dialog([&](TestDialog& d) { control = c.build(d); });
    dialog.EnsureControlsCreated();
    ASSERT_NE(control, nullptr);
    // On a fully transparent surface, alpha above 0 marks a touched pixel whatever its colour, so
    // even black drawing is noticed.
    QImage surface(dialog.WindowSize(), QImage::Format_ARGB32_Premultiplied);
    surface.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixels are read; QPainter must be done with
        // an image before its content is used.
        QPainter painter(&surface);
        control->Draw(painter, dialog.ClientRect());
    }
    const QRect area = control->PaintRect().ToQRect();
    int painted = 0;
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            if (qAlpha(surface.pixel(x, y)) == 0)
                continue;
            ++painted;
            // An assertion, not an expectation, so the first stray pixel ends the test with one
            // message instead of one for each pixel.
            ASSERT_TRUE(area.contains(x, y))
                << c.name << ": pixel (" << x << ", " << y << ") outside " << area.x() << "," << area.y()
                << " " << area.width() << "x" << area.height();
        }
    }
    // A control that draws nothing would pass the loop above without proving anything.
    EXPECT_GT(painted, 0) << c.name << " drew nothing";
}

// Builds a slider with five stops, index 0 to 4, over its track picture. With drag set, it is left
// in the middle of a drag, since no release is sent.
CControlBase* Slider(TestDialog& d, int index, bool drag) {
    d.Create<CStaticImage>(0, 100, ScaledRect(20, 50, 200, 58))
        ->LoadImageFile(kSlotNormal, QStringLiteral("skins\\Slider_bar.png"));
    auto* slider =
        d.Create<CSliderControl>(0, 101, ScaledRect(20, 50, 200, 58), QString(), 5, Scaled(7), Scaled(7));
    slider->LoadThumb();
    slider->LoadFill();
    slider->SetIndex(index);
    if (drag) {
        // The handlers are called directly, with no dialog routing. The press falls one pixel
        // inside the thumb, wherever the index put it, and the move then pulls it to the right end
        // of the track.
        const CRect thumb = slider->ThumbRect();
        slider->OnLButtonDown(MK_LBUTTON, thumb.left + 1, thumb.top + 1);
        slider->OnMouseMove(MK_LBUTTON, slider->GetRect().right, thumb.top + 1);
    }
    return slider;
}

// The bar is 7 by 84 at scale 1 and its pictures are 7 by 132. Drawn at full height from the top
// of the bar, they would run 48 pixels below it.
CControlBase* LevelBar(TestDialog& d, int value) {
    auto* bar = d.Create<CDPIValueShowControl>(0, 3300, ScaledRect(30, 20, 37, 104), QString(), 6);
    bar->LoadBarImages();
    bar->SetValue(value);
    return bar;
}

// The dial is 100 pixels wide at scale 1 while its pictures are 150, so unscaled drawing would
// leave the control on the right and at the bottom.
CControlBase* Dial(TestDialog& d, bool hover) {
    auto* dial = d.Create<CPollingRate4000Button>(0, ScaledRect(20, 20, 120, 120));
    dial->LoadDefaultImages();
    // The selected rate is a global that the dials share, not a property of this one, so it is set
    // here to keep the case independent of earlier tests.
    g_pollingRateIndex = 5;
    // The handler takes dialog coordinates, so the scaled offset is added to the dial's corner. At
    // scale 2 the corner is (40,40) and the offset (40,150), which gives (80,190).
    if (hover)
        dial->OnMouseMove(0, dial->GetRect().left + Scaled(20), dial->GetRect().top + Scaled(75));
    return dial;
}

// The rectangle is 30 by 61 at scale 1, the size of the battery pictures. A looks test below
// reuses this builder and samples pixels that depend on the level of 40.
CControlBase* ChargingBattery(TestDialog& d) {
    auto* battery = d.Create<CBattery>(0, ScaledRect(20, 20, 50, 81));
    battery->LoadDefaultImages();
    battery->SetMode(CBattery::kCharging);
    battery->SetChargingLevel(40);
    return battery;
}

// The button ends at x 40 and the colour field starts at x 50. The paint rectangle is a single
// rectangle, so it has to span both and the gap between them.
CControlBase* Swatch(TestDialog& d) {
    return d.Create<CColorSelectButton>(0, 106, ScaledRect(10, 10, 40, 30), QString(),
                                        ScaledRect(50, 10, 90, 30));
}

// The last argument turns the case name into the test name. GoogleTest accepts only letters,
// digits and underscores there, and the names must be unique, hence level_bar_scale_1_5 without a
// point.
INSTANTIATE_TEST_SUITE_P(
    Controls, ControlPaintArea,
    ::testing::Values(PaintCase{"slider_first_stop", 1.0f, [](TestDialog& d) { return Slider(d, 0, false); }},
                      PaintCase{"slider_last_stop", 1.0f, [](TestDialog& d) { return Slider(d, 4, false); }},
                      PaintCase{"slider_dragged_to_the_end", 1.0f,
                                [](TestDialog& d) { return Slider(d, 1, true); }},
                      PaintCase{"slider_scale_2", 2.0f, [](TestDialog& d) { return Slider(d, 4, false); }},
                      PaintCase{"level_bar_full", 1.0f, [](TestDialog& d) { return LevelBar(d, 5); }},
                      PaintCase{"level_bar_scale_1_5", 1.5f, [](TestDialog& d) { return LevelBar(d, 2); }},
                      PaintCase{"small_rate_dial", 1.0f, [](TestDialog& d) { return Dial(d, false); }},
                      PaintCase{"small_rate_dial_hovered", 2.0f, [](TestDialog& d) { return Dial(d, true); }},
                      PaintCase{"charging_battery", 1.0f, ChargingBattery},
                      PaintCase{"swatch_beside_its_button", 1.0f, Swatch}),
    [](const ::testing::TestParamInfo<PaintCase>& info) { return std::string(info.param.name); });

// A control that paints far outside its rectangle.
class SpillingControl : public CControlBase {
public:
    using CControlBase::CControlBase;
    // Ignores both its own rectangle and the clip it is given, so only a clip set on the painter
    // by the dialog can hold it back.
    void Draw(QPainter& dc, const CRect&) override { dc.fillRect(QRect(0, 0, 400, 300), Qt::red); }
};

TEST(DialogPainting, ClipsEachControlToItsPaintRect) {
    TestDialog dialog([](TestDialog& d) {
        d.Create<SpillingControl>(0, 1, CRect{100, 100, 120, 110}, QString(), true, true, false);
    });
    dialog.EnsureControlsCreated();
    const QImage image = dialog.Render();
    // The rectangle is (100,100)-(120,110) with right and bottom exclusive. The samples are a
    // point inside, the column just left of it at x 99, and the first row below it at y 110.
    EXPECT_EQ(image.pixelColor(110, 105), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(99, 105), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(110, 110), QColor(Qt::black));
}

// Counts its paints.
class CountingControl : public CControlBase {
public:
    using CControlBase::CControlBase;
    void Draw(QPainter& dc, const CRect&) override {
        ++draws;
        dc.fillRect(m_rect.ToQRect(), Qt::white);
    }
    int draws = 0;
};

TEST(DialogPainting, APaintDrawsOnlyTheControlsItsRegionMeets) {
    std::vector<CountingControl*> controls;
    TestDialog dialog([&](TestDialog& d) {
        for (int i = 0; i < 20; ++i) {
            // Lays out four rows of five controls, 50 by 30 with gaps of 10. Control 3 lands at
            // (190,10) and control 17 at (130,130).
            const int x = 10 + (i % 5) * 60;
            const int y = 10 + (i / 5) * 40;
            controls.push_back(d.Create<CountingControl>(0, 1 + i, CRect{x, y, x + 50, y + 30}, QString(),
                                                         true, true, false));
        }
    });
    dialog.EnsureControlsCreated();
    QImage target(dialog.WindowSize(), QImage::Format_ARGB32_Premultiplied);
    // The region is two separate rectangles. Their bounding box, (130,10)-(240,160), also covers
    // controls 2, 7, 8, 12, 13 and 18, so testing against the box instead of the region would draw
    // those too and fail the check.
    dialog.RenderTo(target,
                    QRegion(controls[3]->GetRect().ToQRect()) + QRegion(controls[17]->GetRect().ToQRect()));
    for (size_t i = 0; i < controls.size(); ++i)
        EXPECT_EQ(controls[i]->draws, (i == 3 || i == 17) ? 1 : 0) << "control " << i;
    // Without a region the whole dialog is painted. The counters are not reset, so controls 3 and
    // 17 still carry their earlier paint, and the check asks for at least one.
    dialog.RenderTo(target);
    for (CountingControl* control : controls)
        EXPECT_GE(control->draws, 1);
}

// --- looks ---------------------------------------------------------------------------------------

TEST_F(Pictures, DisabledButtonsLookDimmedButPicturesDoNot) {
    CImageButton* enabled = nullptr;
    CImageButton* disabled = nullptr;
    CStaticImage* picture = nullptr;
    TestDialog dialog([&](TestDialog& d) {
        // The three controls are 69 by 20, the size of the button2 pictures, and stacked 30 pixels
        // apart. The samples at x 40 and y 20, 50 and 80 fall in the middle of each.
        enabled = d.Create<CImageButton>(0, 1, CRect{10, 10, 79, 30}, QString());
        disabled =
            d.Create<CImageButton>(0, 2, CRect{10, 40, 79, 60}, QString(), DT_CENTER, true, true, true);
        picture = d.Create<CStaticImage>(0, 3, CRect{10, 70, 79, 90});
        for (CSkinnedButton* b :
             {static_cast<CSkinnedButton*>(enabled), static_cast<CSkinnedButton*>(disabled)})
            LoadLooks(b, "button2");
        picture->LoadImageFile(kSlotNormal, QStringLiteral("skins\\button2_nr.png"));
    });
    dialog.EnsureControlsCreated();
    const QImage image = dialog.Render();
    const QColor normal(30, 30, 60);
    EXPECT_EQ(image.pixelColor(40, 20), normal);
    EXPECT_EQ(image.pixelColor(40, 80), normal) << "a picture is disabled by construction and still shows";
    EXPECT_NE(image.pixelColor(40, 50), normal) << "a disabled button must not look enabled";
    // Enabling it repaints it in its usual look.
    disabled->SetDisabled(false);
    EXPECT_EQ(dialog.Render().pixelColor(40, 50), normal);
}

TEST_F(Pictures, ChargingBatteryKeepsItsOutlineAndSliderFillsToItsThumb) {
    CSliderControl* slider = nullptr;
    TestDialog dialog([&](TestDialog& d) {
        ChargingBattery(d);
        d.Create<CStaticImage>(0, 100, CRect{100, 50, 300, 58})
            ->LoadImageFile(kSlotNormal, QStringLiteral("skins\\Slider_bar.png"));
        slider = d.Create<CSliderControl>(0, 101, CRect{100, 50, 300, 58}, QString(), 5, 7, 7);
        slider->LoadThumb();
        slider->LoadFill();
        // Index 2 is the middle of five stops, so there is track on both sides of the thumb to
        // sample.
        slider->SetIndex(2);
    });
    dialog.EnsureControlsCreated();
    const QImage image = dialog.Render();
    // Charging at 40 %: the top of the body shows the empty picture, the bottom the charging fill.
    EXPECT_EQ(image.pixelColor(35, 25), QColor(120, 120, 120));
    // At 40 percent of 61 rows the fill is about 24 rows high and begins near y 57. The samples at
    // y 25 and y 78 lie well to either side of that edge.
    EXPECT_EQ(image.pixelColor(35, 78), QColor(240, 150, 0));
    // The fill runs from the left end to the thumb; the track shows beyond it.
    const CRect thumb = slider->ThumbRect();
    // The samples keep 5 pixels away from the thumb's edges, and y 54 is the middle of the track
    // from 50 to 58.
    EXPECT_EQ(image.pixelColor(thumb.left - 5, 54), QColor(0, 120, 220));
    EXPECT_EQ(image.pixelColor(thumb.right + 5, 54), QColor(70, 70, 70));
}

TEST_F(Pictures, HoveredDialSectorLooksApartFromTheSelectedOne) {
    CPollingRateButton* dial = nullptr;
    TestDialog dialog([&](TestDialog& d) {
        dial = d.Create<CPollingRate1000Button>(0, CRect{0, 0, 150, 150});
        dial->LoadDefaultImages();
    });
    dialog.EnsureControlsCreated();
    // The dial reads this global when it draws, so changing it before a Render is enough to change
    // the picture; no click is needed.
    g_pollingRateIndex = 0;
    const QImage selectedOnly = dialog.Render();
    dial->OnMouseMove(0, 110, 110); // over the 500 Hz sector
    // If the point missed the sector, the pictures compared below would say nothing about
    // hovering.
    ASSERT_EQ(dial->HoveredSector(), 2);
    const QImage hovered = dialog.Render();
    g_pollingRateIndex = 2;
    // Takes the pointer off the sector, so the third picture shows the selection without any hover
    // on top.
    dial->OnMouseMove(0, 0, 0);
    const QImage selected = dialog.Render();
    EXPECT_NE(hovered.pixelColor(110, 110), selectedOnly.pixelColor(110, 110)) << "hover shows";
    EXPECT_NE(hovered.pixelColor(110, 110), selected.pixelColor(110, 110)) << "hover differs from selection";
}

// --- what reaches the screen ---------------------------------------------------------------------

// The window as the screen holds it (what the window system shows without asking for a paint),
// against a full paint of the dialog as it is now.
::testing::AssertionResult ScreenShowsPicture(CDlgBase& dialog, const std::string& step) {
    // Grabbed before the dialog is rendered afresh, so the fresh paint cannot influence it. Both
    // images become RGB32 so that a difference in alpha or format does not count as stale.
    const QImage screen =
        dialog.screen()->grabWindow(dialog.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage fresh = dialog.Render().convertToFormat(QImage::Format_RGB32);
    // Checked before the loops because they read both images with the same coordinates.
    if (screen.size() != fresh.size())
        return ::testing::AssertionFailure() << step << ": screen size differs";
    QRect stale;
    int count = 0;
    for (int y = 0; y < fresh.height(); ++y) {
        for (int x = 0; x < fresh.width(); ++x) {
            if (screen.pixel(x, y) != fresh.pixel(x, y)) {
                // Uniting a null rectangle with a pixel gives that pixel, so the first hit needs
                // no special case. Stale pixels at (5,2) and (3,9) give a count of 2 and a box at
                // (3,2), 3 wide and 8 high.
                stale |= QRect(x, y, 1, 1);
                ++count;
            }
        }
    }
    if (count == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << step << ": " << count << " stale pixels within (" << stale.x() << ", " << stale.y() << ") "
           << stale.width() << " x " << stale.height() << ", first " << std::hex
           << screen.pixel(stale.topLeft()) << " instead of " << fresh.pixel(stale.topLeft());
}

// The dialog shown on the offscreen screen, driven by real mouse events.
class ScreenDialog : public Pictures {
protected:
    void SetUp() override {
        Pictures::SetUp();
        // The controls read these globals, and earlier tests may have changed them. They are set
        // before the dialog is built so that its first paint starts from a known state: radio
        // 3034, level 1 and rate index 0.
        g_radioWord = 0x1;
        g_dpiLevelBarMask = 0x01;
        g_pollingRateIndex = 0;
        dialog = std::make_unique<TestDialog>(BuildMixedDialog);
        dialog->OnInitDialog();
        dialog->move(0, 0);
        dialog->show();
        // Until the window is exposed there is no painted screen to compare with. A failed
        // assertion in SetUp also keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        Flush();
    }
    void TearDown() override {
        // The dialog goes before the base tears down the picture folder its controls loaded from,
        // the reverse of the order in SetUp.
        dialog.reset();
        Pictures::TearDown();
    }
    // Delivers what is queued and lets the window paint what was invalidated, exactly as its next
    // update would.
    void Flush() {
        QCoreApplication::processEvents();
        // Qt answers this event by painting what was marked as invalid and nothing more. A full
        // repaint here would cover up a control that changed its look without invalidating it,
        // which is what these tests look for.
        QEvent update(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(dialog.get(), &update);
    }
    // The window as the screen holds it, against a full paint of the dialog as it is now.
    ::testing::AssertionResult ScreenIsFresh(const std::string& step) {
        Flush();
        return ScreenShowsPicture(*dialog, step);
    }
    // Events enter through the window system, as the platform delivers them.
    void Move(QPoint p) { QTest::mouseMove(dialog->windowHandle(), p); }
    void Press(QPoint p) { QTest::mousePress(dialog->windowHandle(), Qt::LeftButton, {}, p); }
    void Release(QPoint p) { QTest::mouseRelease(dialog->windowHandle(), Qt::LeftButton, {}, p); }
    // The move comes first because the press goes to the control the last move made hot.
    void Click(QPoint p) {
        Move(p);
        Press(p);
        Release(p);
    }

    std::unique_ptr<TestDialog> dialog;
};

TEST_F(ScreenDialog, ARadioClickRepaintsTheRadioItTurnsOff) {
    ASSERT_TRUE(ScreenIsFresh("start"));
    Click({37, 17}); // radio 3035; 3034 was on
    // Bit 0 stands for radio 3034 and bit 1 for 3035, so the word goes from 0x1 to 0x2. Without
    // this check a click that missed would leave the screen unchanged, and so fresh.
    ASSERT_EQ(g_radioWord & 0x7F, 0x2u);
    EXPECT_TRUE(ScreenIsFresh("after the click on 3035"));
}

TEST_F(ScreenDialog, SharedWordsRepaintEveryControlThatReadsThem) {
    Click({77, 45}); // DPI level 3 lights levels 1 to 3
    EXPECT_TRUE(ScreenIsFresh("DPI level"));
    // Going back has to darken levels 2 and 3, although the pointer is on neither when the click
    // lands.
    Click({77 - 60, 45}); // back to level 1
    EXPECT_TRUE(ScreenIsFresh("DPI level back"));
    // This dial has its corner at (110,130) and its full size of 150, so the offset (20,75) needs
    // no scaling. The other dial, at x 280, gets no click but has to repaint.
    const QPoint on4000(110 + 20, 130 + 75); // the 4000 Hz dial's 250 Hz sector
    Click(on4000);
    ASSERT_EQ(g_pollingRateIndex, 1);
    EXPECT_TRUE(ScreenIsFresh("rate on the 4000 Hz dial, shown on the 1000 Hz dial too"));
}

TEST_F(ScreenDialog, DraggingTheSliderLeavesNoThumbBehind) {
    // The thumb is 14 pixels high on a track of 8, so it sticks out above and below. Invalidating
    // only the track rectangle would leave strips of the old thumb behind. The point is 2 pixels
    // from the track's left end, halfway down.
    const QPoint thumb(10 + 2, 74);
    Move(thumb);
    Press(thumb);
    // Makes 21 moves, from x 14 to x 194, and checks after each, so a trail shows at the step that
    // left it.
    for (int x = 14; x <= 200; x += 9) {
        Move({x, 74});
        ASSERT_TRUE(ScreenIsFresh("drag to " + std::to_string(x)));
    }
    // The release comes at x 120, well to the left of the last drag position, so it is checked as
    // a jump as well.
    Release({120, 74});
    EXPECT_TRUE(ScreenIsFresh("release"));
}

// Random walks of moves, presses, drags and releases over the whole dialog.
TEST_F(ScreenDialog, AnySequenceOfMouseEventsLeavesTheScreenFresh) {
    // Fixed seeds make the walks repeatable, and the failure message names the seed and step to go
    // back to.
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> x(0, dialog->width() - 1);
        std::uniform_int_distribution<int> y(0, dialog->height() - 1);
        std::uniform_int_distribution<int> action(0, 9);
        // Mirrors the button state, so the walk never presses twice in a row or releases a button
        // that is up.
        bool down = false;
        for (int step = 0; step < 60; ++step) {
            const QPoint p(x(random), y(random));
            const int a = action(random);
            // Values 0 to 5 only move, about six steps in ten; 6 to 9 press or release, depending
            // on the button. A move with the button down is a drag.
            if (a < 6) {
                Move(p);
            } else if (!down) {
                Move(p);
                Press(p);
                down = true;
            } else {
                Move(p);
                Release(p);
                down = false;
            }
            ASSERT_TRUE(ScreenIsFresh("seed " + std::to_string(seed) + " step " + std::to_string(step)));
        }
        // The dialog is kept from one seed to the next, so a button still held has to be released
        // before the next walk starts with down set to false.
        if (down)
            Release({0, 0});
    }
}

// Start-up shows the window and minimises it at once: the window system may expose it while it is
// minimised and shows what that paint drew again when the window is restored.
TEST_F(Pictures, AWindowPaintedWhileMinimisedShowsItsPictureWhenRestored) {
    g_radioWord = 0x1;
    TestDialog dialog(BuildMixedDialog);
    dialog.OnInitDialog();
    dialog.move(0, 0);
    dialog.show();
    // Follows show at once, before any events are processed, so the window can get its first
    // expose in the minimised state.
    dialog.showMinimized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.repaint(); // the expose while minimised
    dialog.showNormal();
    // Only queued events are processed here. No update request is sent by hand as Flush does,
    // since that extra paint could hide a bad picture left from the minimised state.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ScreenShowsPicture(dialog, "restored"));
}

} // namespace
