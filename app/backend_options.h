#pragma once

#include "device/discovery/connection_kind.h"

#include <QString>
#include <QStringList>

#include <vector>

// The options both programs share that choose the mouse and the data folder: --simulate[=KINDS],
// --sim-control FIFO, --trace FILE and --data-dir DIR.
struct BackendOptions {
    bool simulate = false;
    std::vector<ConnectionKind> simKinds; // the simulated mouse's connections (the cable by default)
    QString simControl;                   // a FIFO whose lines drive the simulated mouse (empty: none)
    QString traceFile;                    // the packet trace of this run (empty: none)
    QString dataDir;                      // empty: the user's data folder
};

// Takes args[i] when it is one of the shared options (advancing i past a separate value) and returns
// true; sets error when its value is wrong. Returns false for any other argument.
bool TakeBackendOption(const QStringList& args, int& i, BackendOptions& options, QString& error);

// Completes the options once every argument is read: the cable when --simulate names no kind.
// Returns an error text for options that do not go together, empty when they do.
QString FinishBackendOptions(BackendOptions& options);
