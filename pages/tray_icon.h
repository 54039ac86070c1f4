#pragma once

#include "pages/tray_battery.h"

#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>

#include <functional>

class QAction;
class TextTable;

// The program's icon in the notification area, through which the user opens the window or ends the
// program. Its menu holds text #1 (open), a separator and text #2 (exit).
class TrayIcon {
public:
    static constexpr int kOpenCommand = 2075;
    static constexpr int kExitCommand = 2076;

    TrayIcon(const TextTable& texts, const QIcon& icon);
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // Whether the desktop has a notification area to show the icon in.
    static bool Available();

    void Show();
    void Hide();

    // Runs what an activation of the icon does: a single or double click opens the window; the
    // context click shows the menu (the system tray does that itself); anything else does nothing.
    void Activate(QSystemTrayIcon::ActivationReason reason);

    // Adds a check item right after the open item (our own settings); onToggled gets the new state.
    QAction* AddCheckItem(const QString& text, bool checked, std::function<void(bool)> onToggled);
    // The tooltip (TrayToolTip builds it); "Gaming Mouse" until the first status.
    void SetToolTip(const QString& toolTip);
    // The battery drawn over the program's icon (not shown: the program's icon alone). The drawn
    // states are read from the program icon folder; without them the program's icon stays.
    void SetBattery(const TrayBattery& battery);
    const TrayBattery& Battery() const { return m_battery; }
    // A desktop notification through the tray.
    void Notify(const QString& title, const QString& message);

    std::function<void()> onOpen;
    std::function<void()> onExit;

    QMenu& Menu() { return m_menu; }
    QSystemTrayIcon& Icon() { return m_tray; }

private:
    void RunCommand(int command);

    QMenu m_menu;
    QSystemTrayIcon m_tray;
    QIcon m_programIcon;
    TrayBattery m_battery;
};
