#pragma once

#include "device/roles/saving.h"
#include "device/roles/window_roles.h"
#include "tool_model.h"

#include <functional>
#include <optional>

// The window's part in a profile reset from the terminal (the reset command, and the one that follows
// a firmware update): notices go to the session's window, the question to the given answer, and the
// current profile is saved at once, since the tool ends before a deferred save would run.
class ResetRoles final : public UserNotices, public Saving {
public:
    ResetRoles(ToolModel& model, UserNotices& window, std::function<bool()> confirm)
        : m_model(model), m_window(window), m_confirm(std::move(confirm)) {}

    // UserNotices
    void ShowAttention(int textNumber) override { m_window.ShowAttention(textNumber); }
    void ShowProgress(int textNumber, uint64_t batch) override { m_window.ShowProgress(textNumber, batch); }
    void ShowAccessProblem(const QString& message) override { m_window.ShowAccessProblem(message); }
    bool ConfirmFactoryReset() override { return m_confirm(); }
    // Saving
    void Restart() override {}
    void PassStarted() override {}
    void PassEnded() override {}
    void SaveNow(SaveScope scope) override { saved = m_model.Store().Save(scope); }

    // What the reset's save of the current profile did; empty until it ran.
    std::optional<SaveResult> saved;

private:
    ToolModel& m_model;
    UserNotices& m_window;
    std::function<bool()> m_confirm;
};
