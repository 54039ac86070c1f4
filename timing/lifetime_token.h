#pragma once

#include <memory>

// What a call that arrives later carries to learn whether its owner still exists: expired() once the
// owner's token is gone or revoked.
using LifetimeWatch = std::weak_ptr<int>;

// Tells calls that arrive later (a reply posted from another thread, a timer, a queued call) whether
// the object that asked for them still exists. The object holds a LifetimeToken; such a call carries
// its Watch() and, on the owner's thread, touches the object only while the watch has not expired. The
// token expires with the object, or earlier and for good when it is revoked (the first step of a
// destructor whose members still run, or an owner that abandons what it started).
class LifetimeToken {
public:
    LifetimeToken() = default;
    LifetimeToken(const LifetimeToken&) = delete;
    LifetimeToken& operator=(const LifetimeToken&) = delete;

    LifetimeWatch Watch() const { return m_token; }
    void Revoke() { m_token.reset(); }

private:
    std::shared_ptr<int> m_token = std::make_shared<int>(0);
};
