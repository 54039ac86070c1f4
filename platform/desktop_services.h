#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The desktop's own mouse settings program, started without a shell.
struct MouseSettingsCommand {
    QString program; // the absolute path found on PATH
    QStringList arguments;
};

// The mouse settings program to start: the first candidate of the desktop named in currentDesktop
// (XDG_CURRENT_DESKTOP, a colon-separated list, matched without case and without an "X-" prefix)
// that is found on pathVariable; failing that, the first candidate of any desktop found there.
// Empty when none is installed.
std::optional<MouseSettingsCommand> ChooseMouseSettingsCommand(const QString& currentDesktop,
                                                               const QString& pathVariable);

// Every program name tried, in the order of the fallback (for the message when none is found).
QStringList MouseSettingsProgramNames();

// Opens the desktop's mouse settings. Nothing is read back from it.
class MouseSettingsLauncher {
public:
    virtual ~MouseSettingsLauncher() = default;
    // Empty on success, else a message for the user.
    virtual QString Open() = 0;
};

// The launcher of this session: XDG_CURRENT_DESKTOP and PATH of the environment, a detached process.
class DesktopMouseSettingsLauncher final : public MouseSettingsLauncher {
public:
    QString Open() override;
};
