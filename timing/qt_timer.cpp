#include "timing/qt_timer.h"

QtTimer::QtTimer() {
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        // A copy: the function may restart this timer with another one.
        if (auto onFire = m_onFire)
            onFire();
    });
}

void QtTimer::Start(std::chrono::milliseconds interval, Repeat repeat, std::function<void()> onFire) {
    m_onFire = std::move(onFire);
    m_timer.setSingleShot(repeat == Repeat::Once);
    m_timer.start(interval);
}

void QtTimer::Stop() {
    m_timer.stop();
}

bool QtTimer::IsActive() const {
    return m_timer.isActive();
}
