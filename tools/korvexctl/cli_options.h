#pragma once

#include "app/backend_options.h"

#include <QString>
#include <QStringList>

#include <vector>

// The tool's own options, accepted before or after the command: the window program's --simulate[=KINDS],
// --sim-control FIFO, --trace FILE and --data-dir DIR, and --json, --yes, --help, --version, and
// firmware's --images DIR. After "--" every argument belongs to the command (a profile named "-Fast").
struct CliOptions : BackendOptions {
    bool json = false;
    bool yes = false;
    bool help = false;
    bool version = false;
    QString imagesFolder; // firmware --images DIR: the folder of the firmware images
    QStringList command;  // the command and its arguments
};

// Fills options from the arguments (without the program name). Returns a usage error, empty when the
// arguments are well-formed.
QString ParseCliOptions(const QStringList& args, CliOptions& options);
