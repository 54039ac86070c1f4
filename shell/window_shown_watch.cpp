/*
 * Filters a window's events and calls back when its on-screen state changes, beginning with a
 * report from the constructor.
 */
#include "shell/window_shown_watch.h"

#include <QEvent>
#include <QWidget>

WindowShownWatch::WindowShownWatch(QWidget& window, std::function<void(bool)> onChange)
    : m_window(window), m_onChange(std::move(onChange)) {
    window.installEventFilter(this);
    Check();
}

bool WindowShownWatch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_window) {
        const QEvent::Type type = event->type();
        if (type == QEvent::Show || type == QEvent::Hide || type == QEvent::WindowStateChange)
            Check();
    }
    return false;
}

void WindowShownWatch::Check() {
    const bool shown = m_window.isVisible() && !m_window.isMinimized();
    // Before the first check m_shown is empty and equals neither value, so even a hidden window is
    // reported once.
    if (m_shown == shown)
        return;
    m_shown = shown;
    m_onChange(shown);
}
