#pragma once

#include "device/transport/clock.h"
#include "exit_codes.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <chrono>
#include <functional>
#include <optional>

class SimHidBackend;

// What the surroundings give one run of the tool. The defaults are those of the real program; tests
// replace them.
struct KorvexctlContext {
    // Protocol time; nullptr for real time (the simulated mouse then answers in real time too).
    Clock* clock = nullptr;
    // The window's single-instance lock; empty for the real one.
    QString lockPath;
    // Called once the simulated mouse exists, before the first scan.
    std::function<void(SimHidBackend&)> prepareSimulator;
    // Where answers to prompts come from; nullptr for standard input.
    QTextStream* input = nullptr;
    // Whether err is a terminal (progress bars); unset: asks isatty(stderr).
    std::optional<bool> terminal;
    // How long a command that writes waits for another one to leave the data folder.
    std::chrono::milliseconds writerLockWait{30000};
    // Where the carried firmware images are; empty: firmware/ beside the tool, then the installed ones.
    QString firmwareFolder{};
    // The window's program the autostart entry runs; empty: korvex beside the tool's own executable.
    QString windowProgram{};
};

// The whole tool: args without the program name; results go to out, messages and progress to err.
int RunKorvexctl(const QStringList& args, QTextStream& out, QTextStream& err,
                 const KorvexctlContext& context = {});
