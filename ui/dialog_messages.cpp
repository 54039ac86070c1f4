/*
 * Dialog events reach their handlers through tables keyed by number. Send looks a message up and
 * calls its handler at once, while Start arms a QTimer whose timeout finds its handler by id.
 * Unmapped ids and empty handlers do nothing.
 */
#include "ui/dialog_messages.h"

#include "ui/control_base.h"

#include <QTimer>

void DialogMessageMap::Map(unsigned message, Handler handler) {
    m_handlers[message] = std::move(handler);
}

void DialogMessageMap::MapClick(unsigned id, std::function<void()> onClick) {
    // This shares one table with Map, so the later call for an id wins.
    Map(id, [onClick = std::move(onClick)](uintptr_t, intptr_t event) -> intptr_t {
        if (event == CtrlEvent_Clicked && onClick)
            onClick();
        return 0;
    });
}

intptr_t DialogMessageMap::Send(unsigned message, uintptr_t wParam, intptr_t lParam) const {
    auto it = m_handlers.find(message);
    if (it == m_handlers.end() || !it->second)
        return 0;
    // Copy: a handler may replace its own map entry.
    const Handler handler = it->second;
    return handler(wParam, lParam);
}

void DialogTimers::Map(unsigned id, std::function<void()> handler) {
    m_handlers[id] = std::move(handler);
}

void DialogTimers::Start(unsigned id, int milliseconds) {
    QTimer*& timer = m_timers[id];
    if (!timer) {
        timer = new QTimer(&m_owner);
        // Looking the handler up at each timeout lets Map come after Start.
        QObject::connect(timer, &QTimer::timeout, &m_owner, [this, id] {
            auto it = m_handlers.find(id);
            if (it != m_handlers.end() && it->second)
                it->second();
        });
    }
    timer->start(milliseconds);
}

void DialogTimers::Kill(unsigned id) {
    auto it = m_timers.find(id);
    // A stopped timer stays in m_timers, so Start reuses it without connecting twice.
    if (it != m_timers.end())
        it->second->stop();
}

bool DialogTimers::IsActive(unsigned id) const {
    auto it = m_timers.find(id);
    return it != m_timers.end() && it->second->isActive();
}

void DialogTimers::StopAll() {
    for (auto& [id, timer] : m_timers)
        timer->stop();
}
