#pragma once

#include "app/timer.h"

#include <QTimer>

// Timer on a QTimer of the current thread's event loop.
class QtTimer : public Timer {
public:
    QtTimer();
    void Start(int intervalMs, std::function<void()> onFire) override;
    void Stop() override;
    bool IsActive() const override;

private:
    QTimer m_timer;
    std::function<void()> m_onFire;
};
