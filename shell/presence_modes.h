#pragma once

#include "device/roles/window_roles.h"

// A screenshot run renders the window without showing it: the device layer's requests to show,
// minimise or hide the window change nothing on a screen (its flags follow the mouse all the same).
class UnseenPresence final : public WindowPresence {
public:
    explicit UnseenPresence(WindowPresence& window) : m_window(window) {}
    void ShowWindowNormal() override {}
    void MinimiseWindow() override {}
    void HideWindow() override {}
    void CloseSubDialogs() override { m_window.CloseSubDialogs(); }
    void QuitProgram() override { m_window.QuitProgram(); }

private:
    WindowPresence& m_window;
};

// Started with --hidden the program lives in the tray: the device layer's wish to show the window
// when a mouse answers waits until the user asked for the window (from the tray or by a second
// start), and the loss of the last mouse hides the window and waits for the next one instead of
// ending the program.
class TrayPresence final : public WindowPresence {
public:
    explicit TrayPresence(WindowPresence& window) : m_window(window) {}
    void UserAsked() { m_asked = true; }
    void ShowWindowNormal() override {
        if (m_asked)
            m_window.ShowWindowNormal();
    }
    void MinimiseWindow() override {
        if (m_asked)
            m_window.MinimiseWindow();
    }
    void HideWindow() override { m_window.HideWindow(); }
    void CloseSubDialogs() override { m_window.CloseSubDialogs(); }
    void QuitProgram() override { m_asked = false; }

private:
    WindowPresence& m_window;
    bool m_asked = false;
};
