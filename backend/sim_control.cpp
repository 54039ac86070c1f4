/*
 * Feeds text lines from a FIFO to the simulated mouse on a separate thread. Start opens the FIFO,
 * a writer of its own and a wake-up eventfd, then launches Run, which polls, cuts the bytes into
 * lines and runs each as a command. Stop signals the eventfd, joins the thread and only then
 * closes the descriptors they share.
 */
#include "backend/sim_control.h"

#include "sim/sim_commands.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A line longer than this is no command; it is reported and skipped up to its end.
constexpr size_t kLongestLine = 256;

} // namespace

SimControl::~SimControl() {
    Stop();
}

QString SimControl::Start(const QString& path, SimHidBackend& sim, Report report) {
    const QByteArray name = QFile::encodeName(path);
    // Without O_NONBLOCK, opening a FIFO waits for its first writer.
    m_fifo = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_fifo < 0)
        return QStringLiteral("cannot open the control FIFO %1: %2")
            .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    struct stat info {};
    // Checks the opened descriptor, not the path, so the answer concerns the very file that will
    // be read.
    if (::fstat(m_fifo, &info) != 0 || !S_ISFIFO(info.st_mode)) {
        Stop();
        return QStringLiteral("%1 is not a FIFO (make one with mkfifo)").arg(path);
    }
    // A non-blocking open for writing fails with ENXIO while a FIFO has no reader, so m_fifo has
    // to be open first.
    m_keepOpen = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    m_wake = ::eventfd(0, EFD_CLOEXEC);
    if (m_keepOpen < 0 || m_wake < 0) {
        // Taken before Stop, whose close calls may overwrite errno.
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        Stop();
        return QStringLiteral("cannot open the control FIFO %1: %2").arg(path, why);
    }
    // The thread holds sim by reference, so the simulator must live until Stop has returned.
    m_thread = std::thread([this, &sim, report = std::move(report)] { Run(sim, report); });
    return {};
}

void SimControl::Stop() {
    if (m_thread.joinable()) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_wake, &one, sizeof one);
        m_thread.join();
    }
    // Setting each descriptor to -1 makes a repeated Stop harmless, as when the destructor follows
    // an explicit one.
    for (int* fd : {&m_fifo, &m_keepOpen, &m_wake}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

void SimControl::Run(SimHidBackend& sim, Report report) {
    std::string line;
    bool overlong = false;
    char buffer[512];
    for (;;) {
        pollfd fds[2] = {{m_fifo, POLLIN, 0}, {m_wake, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            report(std::string("reading the control FIFO: ") + std::strerror(errno));
            return;
        }
        // Checked before the FIFO, so a stop wins over waiting input; lines of a chunk already
        // read still run first.
        if (fds[1].revents != 0)
            return;
        const ssize_t n = ::read(m_fifo, buffer, sizeof buffer);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (n <= 0) {
            report(n < 0 ? std::string("reading the control FIFO: ") + std::strerror(errno)
                         : std::string("the control FIFO ended"));
            return;
        }
        // A chunk may hold several lines or part of one; line and overlong carry an unfinished
        // line over to the next read.
        for (ssize_t i = 0; i < n; ++i) {
            const char c = buffer[i];
            if (c != '\n') {
                // In a line of 300 bytes the first 256 are kept and the other 44 dropped; its
                // newline then brings the report instead of a command.
                if (line.size() < kLongestLine)
                    line += c;
                else
                    overlong = true;
                continue;
            }
            const std::string problem =
                overlong ? "a control line longer than " + std::to_string(kLongestLine) + " bytes was skipped"
                         : RunSimCommand(sim, line);
            if (!problem.empty())
                report(problem);
            line.clear();
            overlong = false;
        }
    }
}
