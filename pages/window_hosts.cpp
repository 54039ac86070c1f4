/*
 * Carries out what the device layer asks of the window: showing and hiding it, notices and
 * progress over it, and closing a section. Texts are looked up by number when a notice is shown,
 * so they follow the language of that moment. At most one notice and one progress dialog exist at
 * a time, both held by NoticesHost.
 */
#include "pages/window_hosts.h"

#include "app/app_state.h"
#include "pages/main_window.h"
#include "pages/write_progress_dlg.h"
#include "settings/text_numbers.h"
#include "ui/attention_dlg.h"
#include "ui/notice.h"
#include "ui/ui_globals.h"

namespace {

constexpr int kTextResetQuestion = 140;

} // namespace

WindowPresenceHost::WindowPresenceHost(CKorvexDlg& window, std::function<bool()> trayAvailable,
                                       std::function<void()> quit)
    : m_window(window), m_trayAvailable(std::move(trayAvailable)), m_quit(std::move(quit)) {}

void WindowPresenceHost::ShowWindowNormal() {
    // Showing the window ends the hidden state, so the next hide without a tray may minimise
    // again.
    m_minimisedForHide = false;
    m_window.showNormal();
    m_window.raise();
    m_window.activateWindow();
}

void WindowPresenceHost::MinimiseWindow() {
    m_window.showMinimized();
}

void WindowPresenceHost::HideWindow() {
    // Asked at each call, because a notification area can come or go while the program runs.
    if (m_trayAvailable && m_trayAvailable()) {
        if (m_window.isVisible())
            m_window.hide();
        return;
    }
    // The first call minimises and sets the flag. If the user then restores the window by hand,
    // further calls leave it alone until ShowWindowNormal clears the flag.
    if (!m_minimisedForHide && !m_window.isMinimized()) {
        m_minimisedForHide = true;
        m_window.showMinimized();
    }
}

void WindowPresenceHost::CloseSubDialogs() {
    CloseOpenDialogs();
}

void WindowPresenceHost::QuitProgram() {
    if (m_quit)
        m_quit();
}

NoticesHost::NoticesHost(CKorvexDlg& window, const AppState& state, Timer& progressTimer)
    : m_window(window), m_state(state),
      m_progress(progressTimer, {[this](int textNumber) {
                                     m_progressDialog = std::make_unique<CProgressBarDlg>(
                                         m_state.texts.Text(textNumber), &m_window);
                                     m_progressDialog->ShowModeless(false);
                                 },
                                 [this](int percent) {
                                     if (m_progressDialog)
                                         m_progressDialog->SetPercent(percent);
                                 },
                                 [this] {
                                     if (m_progressDialog)
                                         m_progressDialog->EndDialog(IDOK);
                                     m_progressDialog.reset();
                                 }}) {}

NoticesHost::~NoticesHost() {
    // The pointer is null if the notice already went with its owner, and deleting null does
    // nothing.
    delete m_attention.data();
}

void NoticesHost::ShowNotice(const QString& message) {
    // A new notice replaces the one on screen. It belongs to the dialog in front (the pairing dialog
    // that asked the receiver, say), which would otherwise block it.
    m_lastMessage = message;
    delete m_attention.data();
    m_attention = ShowModelessNotice(&m_window,
                                     {m_state.texts.Text(kTextNotice), m_state.texts.Text(kTextOk)}, message);
}

void NoticesHost::ShowAttention(int textNumber) {
    ShowNotice(m_state.texts.Text(textNumber));
}

void NoticesHost::ShowProgress(int textNumber, uint64_t batch) {
    // The write goes on in the background and the window stays usable; a write that takes a while
    // shows its progress.
    m_progress.Follow(textNumber, batch);
}

void NoticesHost::ShowAccessProblem(const QString& message) {
    ShowNotice(message);
}

bool NoticesHost::ConfirmFactoryReset() {
    const TextTable& texts = m_state.texts;
    // The leading :: selects the free function, since the member ShowNotice hides it inside the
    // class.
    return ::ShowNotice(&m_window, {texts.Text(kTextNotice), texts.Text(kTextOk), texts.Text(kTextCancel)},
                        texts.Text(kTextResetQuestion));
}

void WindowSectionHost::Tell(const QString& message) {
    ::ShowNotice(&m_window, {m_texts.Text(kTextNotice), m_texts.Text(kTextOk)}, message);
}

void WindowSectionHost::CloseSection(unsigned header) {
    const auto id = SectionId(header);
    // Checked first, so no click reaches the header of a section that is already closed.
    if (m_window.Sections().IsOpen(id))
        m_window.ClickHeader(id);
}
