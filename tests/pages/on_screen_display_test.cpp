/*
 * Drives the on-screen display with a timer fired by hand, so its countdown runs on counted
 * milliseconds and no test waits in real time. VirtualClock turns the timer's interval and start
 * count into ticks, and the show tests move it between calls to Show. The panel tests look at the
 * live widget: its place, its window flags, its repaint and its end. The paint tests skip the
 * widget and check the picture from RenderOsdImage against positions in unscaled pixels.
 * ManualTimer is declared before the display in each test, so it outlives the object that uses it.
 */
#include "pages/on_screen_display.h"

#include "tests/doubles/manual_timer.h"
#include "tests/support/case_name.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The value line's position depends on the face: five digits are expected at x 16 in this one and
// at x 34 in the other.
const QString kTahoma = QStringLiteral("Tahoma");
const QString kSongti = QStringLiteral("宋体");

OsdTexts Texts(const char* level, const char* value, const char* rate) {
    return {QString::fromLatin1(level), QString::fromLatin1(value), QString::fromLatin1(rate)};
}

// Runs a manual repeating timer on a virtual clock: after each start it fires every interval.
class VirtualClock {
public:
    explicit VirtualClock(ManualTimer& timer) : m_timer(timer) {}

    int Now() const { return m_now; }

    // Fires every tick due up to time t (ms), in order, then stands at t.
    void AdvanceTo(int t) {
        // A Show since the last advance may have started the timer. m_now has not moved since
        // then, so noting the start here gives it the right time.
        NoteRestart();
        while (m_timer.IsActive()) {
            // Read anew for each tick, since Fire may change or stop the timer. An active timer
            // needs an interval of at least 1 ms, or the next line divides by zero.
            const int interval = static_cast<int>(m_timer.interval.count());
            // First multiple of the interval after the start that lies strictly later than m_now.
            // Started at 0 with 300 ms, both now = 300 and now = 400 give 600, so a tick that has
            // fired is not fired twice.
            const int next = m_started + ((m_now - m_started) / interval + 1) * interval;
            // A tick due exactly at t still fires. In the case {0, 300} the tick at 300 therefore
            // comes before the second show.
            if (next > t)
                break;
            // The clock moves before the tick fires, so a restart from inside the callback is
            // noted at the tick's own time.
            m_now = next;
            m_timer.Fire();
            NoteRestart();
        }
        // Holds for a stopped timer too. Callers pass times that don't go backwards.
        m_now = t;
    }

private:
    // A (re)start sets the phase of the following ticks.
    void NoteRestart() {
        // Starts are recognised by the timer's counter, which also catches a restart of a timer
        // that was already running.
        if (m_timer.starts != m_starts) {
            m_starts = m_timer.starts;
            m_started = m_now;
        }
    }

    ManualTimer& m_timer;
    int m_now = 0;
    int m_started = 0;
    // Value of the timer's start counter when it was last looked at.
    int m_starts = 0;
};

struct ShowsCase {
    std::string name;
    // Must hold at least one time, because the test reads back().
    std::vector<int> showTimes; // ms, ascending
    int panels;                 // panels the shows open
};

class OsdShowsTest : public ::testing::TestWithParam<ShowsCase> {};

// The panel stays while shows follow each other, and goes 1500 to 1800 ms after the last one.
TEST_P(OsdShowsTest, OnePanelUntilTheCountdownAfterTheLastShowRunsOut) {
    const ShowsCase& c = GetParam();
    ManualTimer timer;
    VirtualClock clock(timer);
    OnScreenDisplay osd(timer, 1.0, kTahoma);

    int panels = 0;
    for (size_t i = 0; i < c.showTimes.size(); ++i) {
        // Ticks due before this show run first, so the panel may already have closed when Show is
        // called.
        clock.AdvanceTo(c.showTimes[i]);
        // A QPointer turns null when its widget is deleted, so a new panel at a reused address
        // can't pass for the old one.
        const QPointer<QWidget> before = osd.Panel();
        const bool wasShown = osd.Shown();
        // The value differs from show to show (400, 401, ...), so the comparison below proves that
        // the latest texts were taken.
        const OsdTexts texts = Texts("DPI-1", std::to_string(400 + i).c_str(), "1000Hz");
        osd.Show(texts);
        ASSERT_TRUE(osd.Shown());
        EXPECT_EQ(osd.Texts(), texts);
        if (wasShown) {
            EXPECT_FALSE(before.isNull()) << "a shown panel is kept";
            EXPECT_EQ(osd.Panel(), before.data());
        } else {
            ++panels;
        }
        EXPECT_TRUE(osd.Panel()->isVisible());
    }
    EXPECT_EQ(panels, c.panels);
    // One start per opened panel: a show that finds the panel open must not start the timer again.
    EXPECT_EQ(timer.starts, c.panels) << "a refresh keeps the timer's phase";
    EXPECT_EQ(timer.interval, std::chrono::milliseconds(300));
    EXPECT_EQ(timer.repeat, Timer::Repeat::Every);

    const int last = c.showTimes.back();
    const QPointer<QWidget> panel = osd.Panel();
    int closedAt = -1;
    // Steps of 1 ms find the exact closing time. The limit ends the loop for a panel that stays
    // open; closedAt is then still -1 and the next check fails.
    for (int t = last + 1; t <= last + 3000 && closedAt < 0; ++t) {
        clock.AdvanceTo(t);
        if (!osd.Shown())
            closedAt = t;
    }
    // The window is one interval wide, so exactly one tick falls into it. Shows at 0 and 400 with
    // ticks at multiples of 300 allow 1901 to 2200, which leaves the tick at 2100.
    EXPECT_GT(closedAt, last + 1500);
    EXPECT_LE(closedAt, last + 1800);
    EXPECT_TRUE(panel.isNull()) << "the panel window is destroyed";
    EXPECT_EQ(osd.Panel(), nullptr);
    EXPECT_FALSE(timer.IsActive());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OsdShowsTest,
    ::testing::Values(ShowsCase{"one show", {0}, 1}, ShowsCase{"two shows 400 ms apart", {0, 400}, 1},
                      ShowsCase{"second show right after a tick", {0, 300}, 1},
                      ShowsCase{"second show just before the panel goes", {0, 1750}, 1},
                      ShowsCase{"a show every 100 ms", {0, 100, 200, 300, 400, 500}, 1},
                      ShowsCase{"a show after the panel went opens a new one", {0, 2000}, 2}),
    CaseName());

struct ScaleCase {
    std::string name;
    double scale;
    QSize size;
};

class OsdPanelTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(OsdPanelTest, TranslucentTopmostPanelAtTheLowerRightOfTheWorkArea) {
    const ScaleCase& c = GetParam();
    ManualTimer timer;
    OnScreenDisplay osd(timer, c.scale, kTahoma);
    osd.Show(Texts("DPI-2", "800", "1000Hz"));
    const QWidget* panel = osd.Panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(panel->geometry().size(), c.size);
    // QRect puts bottomRight at left + width - 1 and top + height - 1. Both sides follow that
    // rule, so equal corners mean the panel touches the work area's edges.
    EXPECT_EQ(panel->geometry().bottomRight(), area.bottomRight());
    const Qt::WindowFlags flags = panel->windowFlags();
    // The window type is a value spread over several bits, so it is compared under the mask and
    // not tested as a single flag.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_FALSE(flags.testFlag(Qt::X11BypassWindowManagerHint));
    EXPECT_TRUE(panel->testAttribute(Qt::WA_ShowWithoutActivating));
    // 128/255 is about 0.502, and the tolerance is slightly more than one step of 1/255.
    EXPECT_NEAR(panel->windowOpacity(), 128.0 / 255.0, 0.005);
}

INSTANTIATE_TEST_SUITE_P(Cases, OsdPanelTest,
                         ::testing::Values(ScaleCase{"scale 1", 1.0, QSize(180, 140)},
                                           ScaleCase{"scale 1.5", 1.5, QSize(270, 210)},
                                           ScaleCase{"scale 2", 2.0, QSize(360, 280)}),
                         CaseName());

TEST(OsdPanel, ARefreshRepaintsTheShownPanelWithTheNewTexts) {
    ManualTimer timer;
    OnScreenDisplay osd(timer, 1.0, kTahoma);
    osd.Show(Texts("DPI-1", "400", "125Hz"));
    const OsdTexts second = Texts("DPI-5", "16000", "8000Hz");
    osd.Show(second);
    const QPixmap shown = osd.Panel()->grab();
    // The picture is rendered at the grab's pixel ratio; on a scaled screen the two sizes would
    // differ otherwise.
    const QImage expected = RenderOsdImage(second, 1.0, kTahoma, shown.devicePixelRatio());
    // QImage treats different formats as unequal, so both sides are brought to one format, which
    // also drops alpha.
    EXPECT_EQ(shown.toImage().convertToFormat(QImage::Format_RGB32),
              expected.convertToFormat(QImage::Format_RGB32));
}

TEST(OsdPanel, GoesWithItsOwner) {
    ManualTimer timer;
    QPointer<QWidget> panel;
    {
        // The inner scope destroys the display while the timer lives on, so the timer can still be
        // asked whether it was stopped.
        OnScreenDisplay osd(timer, 1.0, kTahoma);
        osd.Show(Texts("DPI-1", "400", "125Hz"));
        panel = osd.Panel();
    }
    EXPECT_TRUE(panel.isNull());
    EXPECT_FALSE(timer.IsActive());
}

// The painted panel: the ground colour, and each line's ink starting at its position.
struct PaintCase {
    std::string name;
    double scale;
    QString face;
    OsdTexts texts;
    // Multiplied by the scale in the test: 58 at scale 1.5 becomes 87.
    int levelX, valueX, rateX; // design pixels
};

class OsdPaintTest : public ::testing::TestWithParam<PaintCase> {};

bool IsInk(QRgb pixel) {
    // The ground (164, 73, 164) fails all three limits. A half-blended edge pixel between white
    // and the ground, about (210, 164, 210), fails too, so soft glyph edges don't count as ink.
    return qRed(pixel) > 230 && qGreen(pixel) > 200 && qBlue(pixel) > 230;
}

// The leftmost column with text ink in rows [top, bottom), or -1.
int LeftmostInk(const QImage& image, int top, int bottom) {
    // Columns are the outer loop, so the first hit is the leftmost one whatever its row.
    for (int x = 0; x < image.width(); ++x)
        for (int y = top; y < bottom && y < image.height(); ++y)
            if (IsInk(image.pixel(x, y)))
                return x;
    return -1;
}

TEST_P(OsdPaintTest, DrawsTheLinesAtTheirPlacesInsideThePanel) {
    const PaintCase& c = GetParam();
    const QImage image = RenderOsdImage(c.texts, c.scale, c.face).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), OsdPanelSize(c.scale));
    EXPECT_EQ(QColor(image.pixel(1, 1)), QColor(164, 73, 164));
    EXPECT_EQ(QColor(image.pixel(image.width() - 2, image.height() - 2)), QColor(164, 73, 164));

    struct Band {
        int top, bottom, x;
    };
    // Row ranges in unscaled pixels, one text line in each. At scale 1.5 the first band covers
    // rows 30 to 65.
    const Band bands[] = {{20, 44, c.levelX}, {44, 92, c.valueX}, {92, 140, c.rateX}};
    for (const Band& band : bands) {
        const int left = LeftmostInk(image, int(band.top * c.scale), int(band.bottom * c.scale));
        const int expected = int(band.x * c.scale);
        EXPECT_GE(left, expected) << "band from " << band.top;
        // Ink may begin a little right of the line's position, as glyphs have space on their left;
        // 6 unscaled pixels are allowed.
        EXPECT_LE(left, expected + 6 * c.scale) << "band from " << band.top;
    }

    // No line is cut off by the panel's edge.
    const QRect panel(QPoint(0, 0), OsdPanelSize(c.scale));
    for (const OsdLine& line : OsdLines(c.texts, c.scale, c.face)) {
        const QFontMetrics metrics(line.font);
        // boundingRect is relative to the baseline, while topLeft is the top of the line, so the
        // ascent is added to bring both to the same origin.
        const QRect ink =
            metrics.boundingRect(line.text).translated(line.topLeft + QPoint(0, metrics.ascent()));
        EXPECT_TRUE(panel.contains(ink)) << line.text.toStdString();
    }
}

// The level line stays at 58. The value line moves left as digits are added (50, 34, 16 in the
// first face), and the rate line starts at 50 for six characters and 57 for five.
INSTANTIATE_TEST_SUITE_P(
    Cases, OsdPaintTest,
    ::testing::Values(
        PaintCase{"three digits and six character rate", 1.0, kTahoma, Texts("DPI-2", "800", "1000Hz"), 58,
                  50, 50},
        PaintCase{"four digits and five character rate", 1.0, kTahoma, Texts("DPI-1", "3200", "500Hz"), 58,
                  34, 57},
        PaintCase{"five digits", 1.0, kTahoma, Texts("DPI-8", "26000", "8000Hz"), 58, 16, 50},
        PaintCase{"songti four digits", 1.0, kSongti, Texts("DPI-3", "1600", "125Hz"), 58, 44, 57},
        PaintCase{"songti five digits", 1.0, kSongti, Texts("DPI-8", "26000", "4000Hz"), 58, 34, 50},
        PaintCase{"scale 1.5 five digits", 1.5, kTahoma, Texts("DPI-8", "26000", "8000Hz"), 58, 16, 50},
        PaintCase{"scale 2 songti five digits", 2.0, kSongti, Texts("DPI-8", "26000", "8000Hz"), 58, 34, 50},
        PaintCase{"scale 2 three digits", 2.0, kTahoma, Texts("DPI-4", "800", "250Hz"), 58, 50, 57}),
    CaseName());

} // namespace
