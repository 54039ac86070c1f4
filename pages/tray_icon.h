#pragma once

#include "pages/tray_battery.h"

#include <QIcon>
#include <QMenu>
#include <QStringList>
#include <QSystemTrayIcon>

#include <functional>

class QAction;
class TextTable;

// The program's icon in the notification area, through which the user opens the window or ends the
// program. Its menu holds text #1 (open), the program's own items in the order they are added, a
// separator and text #2 (exit).
class TrayIcon {
public:
    static constexpr int kOpenCommand = 2075;
    static constexpr int kExitCommand = 2076;

    TrayIcon(const TextTable& texts, const QIcon& icon);
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    void Show();
    void Hide();

    // Runs what an activation of the icon does: a single or double click opens the window; the
    // context click shows the menu (the system tray does that itself); anything else does nothing.
    void Activate(QSystemTrayIcon::ActivationReason reason);

    // Adds a check item after the items added before it (our own settings); onToggled gets the new
    // state.
    QAction* AddCheckItem(const QString& text, bool checked, std::function<void(bool)> onToggled);
    // Adds a submenu of exclusive check items after the items added before it, the one at checked
    // checked; onChosen gets the index of the item the user chose.
    QMenu* AddChoiceMenu(const QString& title, const QStringList& items, int checked,
                         std::function<void(int)> onChosen);
    // Gives the open and exit items the texts of another language.
    void SetTexts(const TextTable& texts);
    // The tooltip (TrayToolTip builds it); "Gaming Mouse" until the first status.
    void SetToolTip(const QString& toolTip);
    // The battery drawn over the program's icon (not shown: the program's icon alone). The drawn
    // states are read from the program icon folder; without them the program's icon stays.
    void SetBattery(const TrayBattery& battery);
    const TrayBattery& Battery() const { return m_battery; }

    std::function<void()> onOpen;
    std::function<void()> onExit;

    QMenu& Menu() { return m_menu; }
    QSystemTrayIcon& Icon() { return m_tray; }

private:
    void RunCommand(int command);
    // Inserts an item of our own before the separator above the exit item.
    void InsertOwnItem(QAction* action);

    QMenu m_menu;
    QSystemTrayIcon m_tray;
    QIcon m_programIcon;
    TrayBattery m_battery;
};
