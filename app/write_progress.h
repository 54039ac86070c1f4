#pragma once

#include "device/transport/transaction_listener.h"

#include <chrono>
#include <cstdint>
#include <functional>

class Timer;

// The progress display of a write to the mouse. A pass hands over the batch that carries its packets;
// the display opens only when that batch is still running after kShowDelay (a single packet is done
// in well under that, and a window flashing up at every slider step would be noise), follows the
// batch's transactions as a percentage, shows 100 % when the batch is done and closes kCloseDelay
// later. A newer batch handed over while the display is open is followed from there on.
class WriteProgress final : public TransactionListener {
public:
    static constexpr std::chrono::milliseconds kShowDelay{400};
    static constexpr std::chrono::milliseconds kCloseDelay{20};

    // What the window does for it; all calls come on the owner thread.
    struct Display {
        std::function<void(int textNumber)> open;
        std::function<void(int percent)> show;
        std::function<void()> close;
    };

    WriteProgress(Timer& timer, Display display);

    // Follows batch (an id of DeviceIoThread::Submit; 0: nothing to follow) under language text
    // textNumber.
    void Follow(int textNumber, uint64_t batch);

    void OnTransaction(const TransactionOutcome& outcome) override;
    void OnBatchDone(const BatchSummary& summary) override;

    bool Open() const { return m_open; }

private:
    void OpenDisplay();

    Timer& m_timer;
    Display m_display;
    uint64_t m_batch = 0;
    // Batch ids grow: a batch at or below this one has already ended.
    uint64_t m_lastDone = 0;
    int m_textNumber = 0;
    int m_percent = 0;
    bool m_open = false;
};
