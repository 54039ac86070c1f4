/*
 * Delivers model changes synchronously to the listeners whose groups intersect the announced ones,
 * in the order they subscribed. Subscribing returns a move-only handle, and ending it removes the
 * entry by id. An announcement made inside a listener is delivered in full before the outer one
 * goes on.
 */
#include "device/roles/change_hub.h"

#include <algorithm>
#include <utility>

ChangeHub::Subscription::~Subscription() {
    Reset();
}

ChangeHub::Subscription::Subscription(Subscription&& other) noexcept
    : m_hub(std::exchange(other.m_hub, nullptr)), m_alive(std::move(other.m_alive)),
      m_id(std::exchange(other.m_id, 0)) {}

ChangeHub::Subscription& ChangeHub::Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // Drops the entry held so far, which no handle could remove afterwards.
        Reset();
        m_hub = std::exchange(other.m_hub, nullptr);
        m_alive = std::move(other.m_alive);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

void ChangeHub::Subscription::Reset() {
    // The watch is checked before Drop because m_hub keeps its old address after the hub is
    // destroyed.
    if (m_hub && m_id != 0 && !m_alive.expired())
        m_hub->Drop(m_id);
    m_hub = nullptr;
    m_alive.reset();
    m_id = 0;
}

ChangeHub::ChangeHub() = default;

ChangeHub::~ChangeHub() = default;

ChangeHub::Subscription ChangeHub::Subscribe(ModelGroups groups, Listener listener) {
    // Ids start at 1, so 0 can mark an empty handle.
    const uint64_t id = m_nextId++;
    m_entries.push_back({id, groups, std::move(listener)});
    return Subscription(this, m_alive.Watch(), id);
}

void ChangeHub::Announce(ModelGroups changed) {
    Announce(changed, m_source);
}

void ChangeHub::Announce(ModelGroups changed, ChangeSource source) {
    if (!changed.Empty())
        Deliver({changed, false, source});
}

void ChangeHub::AnnounceReset() {
    Deliver({ModelGroups::All(), true, m_source});
}

void ChangeHub::Deliver(const ModelChange& change) {
    // A listener may subscribe or unsubscribe while it is told: the ids are taken first, and each is
    // looked up again before it is called.
    std::vector<uint64_t> ids;
    for (const Entry& entry : m_entries)
        if (entry.groups.Intersects(change.groups))
            ids.push_back(entry.id);
    for (const uint64_t id : ids) {
        const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                     [id](const Entry& entry) { return entry.id == id; });
        if (it == m_entries.end())
            continue;
        // Called through a copy: a listener that unsubscribes itself or adds another changes
        // m_entries, which could destroy the stored function while it runs.
        const Listener listener = it->listener;
        listener(change);
    }
}

void ChangeHub::Drop(uint64_t id) {
    std::erase_if(m_entries, [id](const Entry& entry) { return entry.id == id; });
}
