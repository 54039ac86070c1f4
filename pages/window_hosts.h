#pragma once

#include "app/write_progress.h"
#include "device/roles/section_host.h"
#include "device/roles/window_roles.h"
#include "ui/attention_dlg.h"

#include <QPointer>

#include <functional>
#include <memory>

struct AppState;
class CKorvexDlg;
class CProgressBarDlg;
class TextTable;
class Timer;

// The device layer's roles, each handled by the part of the window it concerns. What the mouse tells
// of itself reaches the status area, the tray and the on-screen display on the change hub.

// The window on the desktop. Without a notification area a hidden window could not be reached again,
// so hiding becomes minimising there.
class WindowPresenceHost final : public WindowPresence {
public:
    WindowPresenceHost(CKorvexDlg& window, std::function<bool()> trayAvailable, std::function<void()> quit);

    void ShowWindowNormal() override;
    void MinimiseWindow() override;
    void HideWindow() override;
    void CloseSubDialogs() override;
    void QuitProgram() override;

private:
    CKorvexDlg& m_window;
    std::function<bool()> m_trayAvailable;
    std::function<void()> m_quit;
    // Hiding without a tray minimises once, so the user can still restore the window by hand.
    bool m_minimisedForHide = false;
};

// Notices: the attention notice (one at a time, modeless and topmost), the progress display of long
// writes and the factory reset question.
class NoticesHost final : public UserNotices {
public:
    NoticesHost(CKorvexDlg& window, const AppState& state, Timer& progressTimer);
    ~NoticesHost() override;

    void ShowAttention(int textNumber) override;
    void ShowProgress(int textNumber, uint64_t batch) override;
    void ShowAccessProblem(const QString& message) override;
    bool ConfirmFactoryReset() override;

    // A notice with a message of the program's own.
    void ShowMessage(const QString& message) { ShowNotice(message); }

    // The notice on screen, if any, and the message it shows.
    CAttentionDlg* Attention() const { return m_attention.data(); }
    const QString& LastMessage() const { return m_lastMessage; }

    // Told of the device I/O thread's transactions, for the progress display.
    TransactionListener& WriteListener() { return m_progress; }
    // The progress display on screen, if any.
    CProgressBarDlg* ProgressDialog() const { return m_progressDialog.get(); }

private:
    void ShowNotice(const QString& message);

    CKorvexDlg& m_window;
    const AppState& m_state;
    // Owned by the dialog it was shown over: gone with it.
    QPointer<CAttentionDlg> m_attention;
    QString m_lastMessage;
    std::unique_ptr<CProgressBarDlg> m_progressDialog;
    WriteProgress m_progress;
};

// The window around its sections: notices over it, changes announced on the hub, and its header
// clicks.
class WindowSectionHost final : public SectionHost {
public:
    WindowSectionHost(CKorvexDlg& window, ChangeHub& changes, const TextTable& texts)
        : m_window(window), m_changes(changes), m_texts(texts) {}

    void Tell(const QString& message) override;
    void Changed(ModelGroups groups) override { m_changes.Announce(groups); }
    void CloseSection(unsigned header) override;

private:
    CKorvexDlg& m_window;
    ChangeHub& m_changes;
    const TextTable& m_texts;
};
