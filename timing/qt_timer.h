#pragma once

#include "timing/timer.h"

#include <QTimer>

// Timer on a QTimer of the current thread's event loop.
class QtTimer final : public Timer {
public:
    QtTimer();
    void Start(std::chrono::milliseconds interval, Repeat repeat, std::function<void()> onFire) override;
    void Stop() override;
    bool IsActive() const override;

private:
    QTimer m_timer;
    std::function<void()> m_onFire;
};
