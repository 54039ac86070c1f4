#pragma once

#include <initializer_list>

// Holds the signals that end a program (SIGINT and SIGTERM; the window program also SIGHUP) while it
// lives: a signal only records itself and wakes a descriptor, so the program finishes the step it is
// in (a block of firmware, a write pass, a save) and ends at a safe point of its own choosing. One
// guard at a time; the handlers before it come back when it ends.
class InterruptGuard {
public:
    explicit InterruptGuard(std::initializer_list<int> held);
    ~InterruptGuard();
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

    // The first signal that came while the guard lived; 0 when none did.
    static int Received();
    // Whether one came.
    static bool Interrupted() { return Received() != 0; }
    // Readable from the first signal on (poll, QSocketNotifier); -1 when it could not be made.
    int WakeDescriptor() const;
    // The name of a signal as a user knows it ("SIGTERM").
    static const char* Name(int signal);

private:
    int m_signals[4] = {};
    int m_count = 0;
    void* m_previous = nullptr;
};
