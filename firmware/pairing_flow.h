#pragma once

#include "timing/timer.h"

#include <chrono>
#include <functional>

// The pairing dialog's state machine: the pair key asks the receiver to pair (once per run of the
// dialog), then a one-second timer watches the link flag; the mouse is paired when the flag is set at
// a tick, and pairing has failed after 26 ticks without it. The texts are language text numbers.
class PairingFlow {
public:
    enum class State { Idle, Waiting, Paired, Failed };

    static constexpr std::chrono::milliseconds kTick{1000};
    // Ticks without a link before pairing has failed: the count must pass this.
    static constexpr int kMaxWaitTicks = 25;

    static constexpr int kTextPairButton = 492;
    static constexpr int kTextWaiting0 = 278; // count mod 3 == 0
    static constexpr int kTextWaiting1 = 279;
    static constexpr int kTextWaiting2 = 280;
    static constexpr int kTextFailed = 281;
    static constexpr int kTextPaired = 282;
    static constexpr int kTextStart = 283;

    struct Parts {
        Timer& timer;
        std::function<bool()> linked;        // the link flag the receiver reports
        std::function<void()> requestPair;   // sends the pairing request to the receiver
        std::function<void(int)> showStatus; // the status text changed to this language text
    };

    explicit PairingFlow(Parts parts);
    ~PairingFlow();
    PairingFlow(const PairingFlow&) = delete;
    PairingFlow& operator=(const PairingFlow&) = delete;

    // The pair button or Space. Idle: sends the request and starts waiting. Failed: waits again
    // without a new request. Waiting or paired: nothing.
    void PressPair();
    // The dialog closes: the timer stops.
    void Stop();

    State CurrentState() const { return m_state; }
    int SecondsWaited() const { return m_count; }
    int StatusText() const { return m_statusText; }

    // The waiting text shown after count ticks without a link.
    static int WaitingText(int count);

private:
    void StartWaiting();
    void Tick();
    void Show(int text);

    Parts m_parts;
    State m_state = State::Idle;
    int m_count = 0;
    int m_statusText = kTextStart;
};
