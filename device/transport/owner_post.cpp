#include "device/transport/owner_post.h"

#include <QMetaObject>
#include <QObject>

OwnerPost QueuedOwnerPost(QObject* context) {
    // The workers that post are stopped before context goes; a call still queued when context is
    // destroyed is dropped with its event.
    return [context](std::function<void()> call) {
        QMetaObject::invokeMethod(context, std::move(call), Qt::QueuedConnection);
    };
}
void OwnerCallQueue::Post(std::function<void()> call) {
    {
        std::lock_guard lock(m_mutex);
        m_calls.push_back(std::move(call));
    }
    m_posted.notify_all();
}

OwnerPost OwnerCallQueue::Poster() {
    return [this](std::function<void()> call) { Post(std::move(call)); };
}

int OwnerCallQueue::Drain() {
    int count = 0;
    for (;;) {
        std::function<void()> call;
        {
            std::lock_guard lock(m_mutex);
            if (m_calls.empty())
                return count;
            call = std::move(m_calls.front());
            m_calls.pop_front();
        }
        call();
        ++count;
    }
}

bool OwnerCallQueue::WaitForPost(std::chrono::milliseconds limit) {
    std::unique_lock lock(m_mutex);
    return m_posted.wait_for(lock, limit, [this] { return !m_calls.empty(); });
}
