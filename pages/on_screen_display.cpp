#include "pages/on_screen_display.h"

#include "timing/timer.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <chrono>
#include <utility>

namespace {

const QColor kGround(164, 73, 164);
constexpr double kOpacity = 128.0 / 255.0;

// The two fonts of the panel, as cell heights in design pixels: A for the level and rate lines (bold),
// B for the value line.
constexpr int kFontACell = 24;
constexpr int kFontBCell = 48;

int Px(double design, double scale) {
    return static_cast<int>(design * scale);
}

// A sans-serif font of the face whose text cell is cellHeight pixels high. The glyphs of a cell are a
// little smaller than the cell (it includes the internal leading); the face's own proportions set the
// width, so the face still looks like itself when fontconfig substitutes another one for it.
QFont PanelFont(const QString& face, int cellHeight, bool bold) {
    QFont font(face);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(qMax(1, cellHeight * 7 / 8));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

} // namespace

std::array<OsdLine, 3> OsdLines(const OsdTexts& texts, double scale, const QString& fontFace) {
    const QFont fontA = PanelFont(fontFace, Px(kFontACell, scale), true);
    const QFont fontB = PanelFont(fontFace, Px(kFontBCell, scale), false);
    const int valueX = OsdValueX(IsSongtiFace(fontFace), static_cast<int>(texts.value.size()));
    const int rateX = OsdRateX(static_cast<int>(texts.rate.size()));
    return {{
        {texts.level, fontA, QPoint(Px(kOsdLevelX, scale), Px(kOsdLevelY, scale))},
        {texts.value, fontB, QPoint(Px(valueX, scale), Px(kOsdValueY, scale))},
        {texts.rate, fontA, QPoint(Px(rateX, scale), Px(kOsdRateY, scale))},
    }};
}

QSize OsdPanelSize(double scale) {
    return {Px(kOsdWidth, scale), Px(kOsdHeight, scale)};
}

void PaintOsd(QPainter& painter, const OsdTexts& texts, double scale, const QString& fontFace) {
    painter.fillRect(QRect(QPoint(0, 0), OsdPanelSize(scale)), kGround);
    painter.setPen(Qt::white);
    for (const OsdLine& line : OsdLines(texts, scale, fontFace)) {
        painter.setFont(line.font);
        // The corner is the top of the text cell; Qt draws from the baseline.
        painter.drawText(line.topLeft + QPoint(0, painter.fontMetrics().ascent()), line.text);
    }
}

QImage RenderOsdImage(const OsdTexts& texts, double scale, const QString& fontFace, qreal devicePixelRatio) {
    const QSize size = OsdPanelSize(scale);
    QImage image(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    PaintOsd(painter, texts, scale, fontFace);
    painter.end();
    return image;
}

// The panel's window: frameless, above other windows, never taking the focus, half transparent.
class OnScreenDisplay::PanelWidget final : public QWidget {
public:
    PanelWidget(const OsdTexts& texts, double scale, QString fontFace)
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               Qt::WindowDoesNotAcceptFocus),
          m_texts(texts), m_scale(scale), m_fontFace(std::move(fontFace)) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        // The panel is no reason to keep the program running, nor to end it.
        setAttribute(Qt::WA_QuitOnClose, false);
        setWindowOpacity(kOpacity);
        setFocusPolicy(Qt::NoFocus);
    }

    void SetTexts(const OsdTexts& texts) {
        m_texts = texts;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        PaintOsd(painter, m_texts, m_scale, m_fontFace);
    }

private:
    OsdTexts m_texts;
    double m_scale;
    QString m_fontFace;
};

OnScreenDisplay::OnScreenDisplay(Timer& timer, double uiScale, QString fontFace)
    : m_timer(timer), m_scale(uiScale), m_fontFace(std::move(fontFace)) {}

OnScreenDisplay::~OnScreenDisplay() {
    if (m_panel)
        m_timer.Stop();
}

QWidget* OnScreenDisplay::Panel() const {
    return m_panel.get();
}

void OnScreenDisplay::Show(const OsdTexts& texts) {
    m_texts = texts;
    m_countdown = kCountdownTicks;
    if (m_panel) {
        m_panel->SetTexts(texts);
        return;
    }
    m_panel = std::make_unique<PanelWidget>(texts, m_scale, m_fontFace);
    QRect area;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    QRect frame(QPoint(0, 0), OsdPanelSize(m_scale));
    if (area.isValid())
        frame.moveBottomRight(area.bottomRight());
    m_panel->setGeometry(frame);
    m_panel->show();
    m_timer.StartRepeating(std::chrono::milliseconds(kTickMs), [this] { Tick(); });
}

void OnScreenDisplay::Tick() {
    if (m_countdown > 0) {
        --m_countdown;
        return;
    }
    m_timer.Stop();
    m_panel.reset();
}
