#pragma once

#include <QString>

// korvexctl's exit codes, apart by cause so that a script can tell them apart. Listed in --help and
// in the manual page's EXIT STATUS.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;        // any other failure (a file, a refused change, cancelled)
inline constexpr int kExitUsage = 2;         // the command line is wrong
inline constexpr int kExitNoMouse = 3;       // no mouse connected, or the receiver has no mouse linked
inline constexpr int kExitNoPermission = 4;  // the mouse is there but this user may not open it
inline constexpr int kExitRefused = 5;       // the mouse dropped or refused packets
inline constexpr int kExitInterrupted = 130; // SIGINT or SIGTERM: stopped after the step under way

// The name of an exit code in the "code" field of a JSON error ("usage", "noMouse", ...).
QString ExitCodeName(int code);
