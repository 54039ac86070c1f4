/*
 * Runs the stored callback at every QTimer timeout; a new Start replaces callback and interval,
 * and Stop keeps the callback.
 */
#include "app/qt_timer.h"

QtTimer::QtTimer() {
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        if (m_onFire)
            m_onFire();
    });
}

void QtTimer::Start(int intervalMs, std::function<void()> onFire) {
    m_onFire = std::move(onFire);
    m_timer.start(intervalMs);
}

void QtTimer::Stop() {
    m_timer.stop();
}

bool QtTimer::IsActive() const {
    return m_timer.isActive();
}
