/*
 * Moves one pairing state along from two inputs, the pair key and a repeating timer. A press
 * starts the timer; each tick then polls the link flag, counts up and reports a status text. The
 * timer runs only while the state is Waiting.
 */
#include "firmware/pairing_flow.h"

PairingFlow::PairingFlow(Parts parts) : m_parts(std::move(parts)) {}

PairingFlow::~PairingFlow() {
    // The timer is only referenced and its callback holds this, so it must not tick after
    // destruction.
    Stop();
}

int PairingFlow::WaitingText(int count) {
    static constexpr int kTexts[] = {kTextWaiting0, kTextWaiting1, kTextWaiting2};
    return kTexts[((count % 3) + 3) % 3];
}

void PairingFlow::PressPair() {
    switch (m_state) {
    case State::Idle:
        StartWaiting();
        // The request goes out once per dialog; a retry after a failure only waits again.
        if (m_parts.requestPair)
            m_parts.requestPair();
        break;
    case State::Failed:
        StartWaiting();
        break;
    case State::Waiting:
    case State::Paired:
        break;
    }
}

void PairingFlow::StartWaiting() {
    m_count = 0;
    m_state = State::Waiting;
    m_parts.timer.StartRepeating(kTick, [this] { Tick(); });
}

void PairingFlow::Stop() {
    m_parts.timer.Stop();
}

void PairingFlow::Tick() {
    if (m_state != State::Waiting)
        return;
    // Polled before the count is checked, so a link found at the 26th tick still pairs.
    if (m_parts.linked && m_parts.linked()) {
        m_state = State::Paired;
        m_parts.timer.Stop();
        Show(kTextPaired);
        return;
    }
    ++m_count;
    if (m_count > kMaxWaitTicks) {
        m_state = State::Failed;
        m_parts.timer.Stop();
        Show(kTextFailed);
        return;
    }
    Show(WaitingText(m_count));
}

void PairingFlow::Show(int text) {
    m_statusText = text;
    if (m_parts.showStatus)
        m_parts.showStatus(text);
}
