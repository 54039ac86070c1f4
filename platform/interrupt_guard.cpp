#include "platform/interrupt_guard.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Written by the handler, read anywhere: lock-free atomics are safe in a signal handler.
std::atomic<int> g_received{0};
int g_pipe[2] = {-1, -1};

void Record(int signal) {
    int none = 0;
    g_received.compare_exchange_strong(none, signal);
    const int saved = errno;
    if (g_pipe[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    }
    errno = saved;
}

} // namespace

InterruptGuard::InterruptGuard(std::initializer_list<int> held) {
    g_received = 0;
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        g_pipe[0] = g_pipe[1] = -1;
    auto* previous = new std::array<struct sigaction, 4>{};
    m_previous = previous;
    struct sigaction action {};
    action.sa_handler = Record;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls go on: the program looks at the flag at its own safe points.
    action.sa_flags = SA_RESTART;
    for (int number : held) {
        if (m_count == 4)
            break;
        m_signals[m_count] = number;
        sigaction(number, &action, &(*previous)[size_t(m_count)]);
        ++m_count;
    }
}

InterruptGuard::~InterruptGuard() {
    auto* previous = static_cast<std::array<struct sigaction, 4>*>(m_previous);
    for (int i = 0; i < m_count; ++i)
        sigaction(m_signals[i], &(*previous)[size_t(i)], nullptr);
    delete previous;
    // Left open for a later guard; a byte still in it is read away.
    char bytes[16];
    if (g_pipe[0] >= 0)
        while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
        }
}

int InterruptGuard::Received() {
    return g_received.load();
}

int InterruptGuard::WakeDescriptor() const {
    return g_pipe[0];
}

const char* InterruptGuard::Name(int signal) {
    switch (signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "a signal";
    }
}
