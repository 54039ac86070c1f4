#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>

class QTimer;

// A dialog's message map: control notifications (message = control id, lParam = event code) and the
// dialog's private messages, dispatched to handlers by number.
class DialogMessageMap {
public:
    using Handler = std::function<intptr_t(uintptr_t wParam, intptr_t lParam)>;

    void Map(unsigned message, Handler handler);
    // Maps a handler that runs only for the control's click (CtrlEvent_Clicked), the one event most
    // handlers care about.
    void MapClick(unsigned id, std::function<void()> onClick);
    // Runs the handler of message now; 0 when none is mapped.
    intptr_t Send(unsigned message, uintptr_t wParam, intptr_t lParam) const;

private:
    std::unordered_map<unsigned, Handler> m_handlers;
};

// A dialog's timers by id: each id has one handler and at most one running timer, owned by the dialog.
class DialogTimers {
public:
    explicit DialogTimers(QObject& owner) : m_owner(owner) {}
    DialogTimers(const DialogTimers&) = delete;
    DialogTimers& operator=(const DialogTimers&) = delete;

    void Map(unsigned id, std::function<void()> handler);
    // Starts (or restarts) the timer id with the given period.
    void Start(unsigned id, int milliseconds);
    void Kill(unsigned id);
    bool IsActive(unsigned id) const;
    void StopAll();

private:
    QObject& m_owner;
    std::unordered_map<unsigned, std::function<void()>> m_handlers;
    std::map<unsigned, QTimer*> m_timers;
};
