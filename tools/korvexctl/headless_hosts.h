#pragma once

#include "device/roles/change_hub.h"
#include "device/roles/program_launcher.h"
#include "device/roles/saving.h"
#include "device/roles/window_roles.h"
#include "timing/idle_timer.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The window's side of the device layer for a program without a window. The tool runs one command
// and ends, so timers never fire, nothing is shown, and what the window would show is recorded for
// the command to report.

// The window's roles: records access problems and attention notices; nothing else is shown.
class HeadlessWindow final : public UserNotices, public WindowPresence {
public:
    // UserNotices
    void ShowAttention(int textNumber) override { attentions.push_back(textNumber); }
    void ShowProgress(int, uint64_t) override {}
    void ShowAccessProblem(const QString& message) override { accessProblems << message; }
    // The commands that need an answer ask it themselves (factory reset: RunReset).
    bool ConfirmFactoryReset() override { return false; }
    // WindowPresence
    void ShowWindowNormal() override {}
    void MinimiseWindow() override {}
    void HideWindow() override {}
    void CloseSubDialogs() override {}
    void QuitProgram() override {}

    // Nothing shows the model: announcements reach no one.
    ChangeHub changes;
    QStringList accessProblems;
    std::vector<int> attentions;
};

// Device reports may change the model while the tool runs; the tool writes files only in the
// commands that own them, so these saves are left to the window's next start. Nothing is deferred:
// the tool ends after its command.
class NoSaving final : public Saving {
public:
    void Restart() override {}
    void PassStarted() override {}
    void PassEnded() override {}
    void SaveNow(SaveScope) override {}
};

// A launch key pressed on the mouse starts nothing from the tool.
class NoLauncher final : public ProgramLauncher {
public:
    bool Launch(const QString&) override { return false; }
};
