#pragma once

#include "device/discovery/connection_kind.h"

#include <QString>
#include <QStringList>

#include <vector>

// The tool's own options, accepted before or after the command: --simulate[=KINDS], --trace FILE,
// --data-dir DIR, --json, --yes, --help, --version, and firmware's --images DIR. After "--" every argument
// belongs to the command (a profile named "-Fast").
struct CliOptions {
    bool simulate = false;
    std::vector<ConnectionKind> simKinds; // wired when --simulate names none
    QString traceFile;
    QString dataDir;
    QString imagesFolder; // firmware --images DIR: the folder of the firmware images
    bool json = false;
    bool yes = false;
    bool help = false;
    bool version = false;
    QStringList command; // the command and its arguments
};

// Fills options from the arguments (without the program name). Returns a usage error, empty when the
// arguments are well-formed.
QString ParseCliOptions(const QStringList& args, CliOptions& options);
