#pragma once

#include "app/osd_texts.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>

#include <array>
#include <memory>

class QPainter;
class QWidget;
class Timer;

// One line of the panel: its text, font and the top left corner of its text cell, in panel pixels.
struct OsdLine {
    QString text;
    QFont font;
    QPoint topLeft;
};

// The level, value and rate lines at a UI scale, for the UI font's face.
std::array<OsdLine, 3> OsdLines(const OsdTexts& texts, double scale, const QString& fontFace);

// The panel's size at a UI scale: 180 x 140 design pixels.
QSize OsdPanelSize(double scale);

// Paints the panel: the purple ground and the three lines in white.
void PaintOsd(QPainter& painter, const OsdTexts& texts, double scale, const QString& fontFace);

// The panel as a picture, for screenshots and tests.
QImage RenderOsdImage(const OsdTexts& texts, double scale, const QString& fontFace,
                      qreal devicePixelRatio = 1);

// The small translucent panel at the lower right of the screen that shows the mouse's current DPI level,
// DPI and report rate after the mouse changed them itself. It stays 1500 to 1800 ms after the last
// Show: the timer ticks every 300 ms and the panel goes when a countdown of 5 ticks has run out.
class OnScreenDisplay {
public:
    // timer is the window's on-screen display timer; scale and font face are the UI's.
    OnScreenDisplay(Timer& timer, double uiScale, QString fontFace);
    ~OnScreenDisplay();
    OnScreenDisplay(const OnScreenDisplay&) = delete;
    OnScreenDisplay& operator=(const OnScreenDisplay&) = delete;

    // Shows the texts: a shown panel takes them and starts its countdown again (the timer keeps its
    // phase); otherwise a new panel is placed and the timer started.
    void Show(const OsdTexts& texts);
    bool Shown() const { return m_panel != nullptr; }
    OsdTexts Texts() const { return m_texts; }
    // The panel's window while it is shown, else nullptr.
    QWidget* Panel() const;

    static constexpr int kCountdownTicks = 5;
    static constexpr int kTickMs = 300;

private:
    class PanelWidget;

    void Tick();

    Timer& m_timer;
    double m_scale;
    QString m_fontFace;
    OsdTexts m_texts;
    std::unique_ptr<PanelWidget> m_panel;
    int m_countdown = 0;
};
