#pragma once

// A program run by a test: started with fork and exec, its output gathered, its end awaited.
// QProcess (Qt 6.4) starts children with vfork semantics: the child shares the test's memory until
// exec, and its calls into the ThreadSanitizer runtime change the state of the thread that started
// it; later locks of that thread are then missed and races reported that are not there. A plain fork
// is followed by the sanitizer, so the tests that run in the sanitized build start programs here.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() {
        if (m_pid > 0 && !m_finished) {
            kill();
            waitForFinished(-1);
        }
        CloseFds();
    }

    void setProcessEnvironment(const QProcessEnvironment& environment) { m_environment = environment; }

    // Starts program (found on PATH when it has no slash) with args; false when it could not be run.
    bool start(const QString& program, const QStringList& args) {
        std::vector<std::string> argStrings{program.toStdString()};
        for (const QString& arg : args)
            argStrings.push_back(arg.toStdString());
        std::vector<std::string> envStrings;
        for (const QString& entry :
             (m_environment ? *m_environment : QProcessEnvironment::systemEnvironment()).toStringList())
            envStrings.push_back(entry.toStdString());
        std::vector<char*> argv;
        for (std::string& s : argStrings)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& s : envStrings)
            envp.push_back(s.data());
        envp.push_back(nullptr);

        int out[2], err[2], exec[2];
        if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0 || pipe2(exec, O_CLOEXEC) != 0)
            return false;
        m_pid = fork();
        if (m_pid == 0) {
            // Only async-signal-safe calls between fork and exec.
            const int null = open("/dev/null", O_RDONLY);
            dup2(null, 0);
            dup2(out[1], 1);
            dup2(err[1], 2);
            execvpe(argv[0], argv.data(), envp.data());
            const int error = errno;
            (void)!write(exec[1], &error, sizeof error);
            _exit(127);
        }
        close(out[1]);
        close(err[1]);
        close(exec[1]);
        if (m_pid < 0) {
            close(out[0]);
            close(err[0]);
            close(exec[0]);
            return false;
        }
        m_out = out[0];
        m_err = err[0];
        fcntl(m_out, F_SETFL, O_NONBLOCK);
        fcntl(m_err, F_SETFL, O_NONBLOCK);
        // The exec pipe closes at a successful exec and carries errno when it failed.
        int error = 0;
        ssize_t n;
        do
            n = read(exec[0], &error, sizeof error);
        while (n < 0 && errno == EINTR);
        close(exec[0]);
        m_started = n == 0;
        if (!m_started)
            waitForFinished(-1);
        return m_started;
    }

    bool waitForStarted() const { return m_started; }
    pid_t processId() const { return m_pid; }

    // Waits up to msecs for output on standard output.
    bool waitForReadyRead(int msecs) {
        const qsizetype had = m_outText.size();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(msecs);
        while (m_outText.size() == had && std::chrono::steady_clock::now() < deadline) {
            pollfd fd{m_out, POLLIN, 0};
            if (poll(&fd, 1, 20) < 0 && errno != EINTR)
                return false;
            Drain();
        }
        return m_outText.size() > had;
    }

    // Waits up to msecs (-1: without a limit) for the end, gathering the output meanwhile.
    bool waitForFinished(int msecs = 30000) {
        if (m_pid <= 0)
            return false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(msecs);
        while (!m_finished) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_finished = true;
                m_normalExit = WIFEXITED(status);
                m_exitCode = m_normalExit ? WEXITSTATUS(status) : -1;
                break;
            }
            if (msecs >= 0 && std::chrono::steady_clock::now() >= deadline)
                return false;
            pollfd fds[2] = {{m_out, POLLIN, 0}, {m_err, POLLIN, 0}};
            // Output wakes the wait; the end of a child whose pipes stay open is seen within 20 ms.
            poll(fds, 2, 20);
            Drain();
        }
        Drain();
        return true;
    }

    void kill() {
        if (m_pid > 0 && !m_finished)
            ::kill(m_pid, SIGKILL);
    }

    bool normalExit() const { return m_normalExit; }
    int exitCode() const { return m_exitCode; }
    QByteArray readAllStandardOutput() {
        Drain();
        return std::exchange(m_outText, {});
    }
    QByteArray readAllStandardError() {
        Drain();
        return std::exchange(m_errText, {});
    }

private:
    void Drain() {
        char buffer[4096];
        for (auto [fd, text] : {std::pair{m_out, &m_outText}, std::pair{m_err, &m_errText}}) {
            if (fd < 0)
                continue;
            ssize_t n;
            while ((n = read(fd, buffer, sizeof buffer)) > 0)
                text->append(buffer, static_cast<qsizetype>(n));
        }
    }
    void CloseFds() {
        for (int* fd : {&m_out, &m_err})
            if (*fd >= 0)
                close(std::exchange(*fd, -1));
    }

    std::optional<QProcessEnvironment> m_environment;
    pid_t m_pid = -1;
    int m_out = -1;
    int m_err = -1;
    bool m_started = false;
    bool m_finished = false;
    bool m_normalExit = false;
    int m_exitCode = -1;
    QByteArray m_outText;
    QByteArray m_errText;
};
