#pragma once

#include <QString>

// The XDG autostart entry that starts the window hidden, in the tray, when the user logs in. It is the
// one file kept outside the data folder, so an entry is changed or removed only when it carries our
// mark; an entry someone else wrote under the same name is left as it is.
namespace autostart {

// The key that marks an entry as written by this program.
inline constexpr const char* kMarkLine = "X-Korvex-Autostart=true";

enum class State {
    Off,     // no entry
    On,      // our entry
    Foreign, // an entry this program did not write
};

enum class Result {
    Done,
    Foreign, // an entry this program did not write is there; it was left as it is
    Failed,  // the entry could not be written or removed (message says why)
};

// ${XDG_CONFIG_HOME}/autostart/korvex.desktop, with ~/.config when XDG_CONFIG_HOME is unset, empty or
// not an absolute path.
QString EntryPath();

// The entry's text: runs program with --hidden.
QString EntryText(const QString& program);

State Read(const QString& path);

// On writes (or rewrites) our entry for program; off removes our entry. A missing entry is already off.
Result Set(const QString& path, const QString& program, bool on, QString* message = nullptr);

} // namespace autostart
