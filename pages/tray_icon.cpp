/*
 * Builds the tray menu in the constructor and turns menu clicks and icon activations into the
 * onOpen and onExit callbacks. Both routes meet in RunCommand, which looks at the callbacks only
 * at that moment, so they can be assigned after construction. The menu keeps a fixed end,
 * separator then exit, and InsertOwnItem relies on it to place added items. SetBattery and
 * SetToolTip compare with what is already shown and pass on only a difference.
 */
#include "pages/tray_icon.h"

#include "pages/program_icon.h"
#include "settings/text_table.h"
#include "ui/skin_image.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QIcon>

namespace {

constexpr const char* kToolTip = "Gaming Mouse";

// On Linux desktops a single click is the usual way to open a program from its tray icon, so both
// a single and a double click open the window.
bool OpensWindow(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Trigger:
    case QSystemTrayIcon::DoubleClick:
        return true;
    case QSystemTrayIcon::Context:
    case QSystemTrayIcon::MiddleClick:
    case QSystemTrayIcon::Unknown:
        return false;
    }
    return false;
}

// The battery state's icon from the drawn files of every size; null when none was drawn.
QIcon BatteryIcon(const TrayBattery& battery) {
    const QDir folder(SkinPath(QString::fromLatin1(kProgramIconFolder)));
    QIcon icon;
    for (const int side : kTrayBatteryIconSizes) {
        // Step 0 while charging at 16 pixels looks for tray_battery_0_charging_16.png; a size
        // without a file is skipped and the others still count.
        const QString path = folder.filePath(TrayBatteryIconFile(battery.step, battery.charging, side));
        if (QFileInfo::exists(path))
            icon.addFile(path, QSize(side, side));
    }
    return icon;
}

} // namespace

TrayIcon::TrayIcon(const TextTable& texts, const QIcon& icon) : m_programIcon(icon) {
    struct Entry {
        int command;
        int textNumber;
    };
    // Command 0 marks the separator, so it must not become the number of a real item.
    const Entry entries[] = {{kOpenCommand, 1}, {0, 0}, {kExitCommand, 2}};
    for (const Entry& entry : entries) {
        if (entry.command == 0) {
            m_menu.addSeparator();
            continue;
        }
        QAction* action = m_menu.addAction(texts.Text(entry.textNumber));
        // SetTexts finds the item again by this number, wherever added items have moved it.
        action->setData(entry.command);
        // The handler outlives the loop and the entries array, so it takes a copy of the number.
        const int command = entry.command;
        QObject::connect(action, &QAction::triggered, &m_menu, [this, command] { RunCommand(command); });
    }
    m_tray.setIcon(icon);
    m_tray.setToolTip(QString::fromLatin1(kToolTip));
    m_tray.setContextMenu(&m_menu);
    QObject::connect(&m_tray, &QSystemTrayIcon::activated, &m_menu,
                     [this](QSystemTrayIcon::ActivationReason reason) { Activate(reason); });
}

void TrayIcon::Show() {
    m_tray.show();
}

void TrayIcon::Hide() {
    m_tray.hide();
}

QAction* TrayIcon::AddCheckItem(const QString& text, bool checked, std::function<void(bool)> onToggled) {
    QAction* action = new QAction(text, &m_menu);
    action->setCheckable(true);
    // Set before the handler is connected, so the initial state is not reported as a change.
    action->setChecked(checked);
    QObject::connect(action, &QAction::toggled, &m_menu, [run = std::move(onToggled)](bool on) {
        if (run)
            run(on);
    });
    InsertOwnItem(action);
    return action;
}

QMenu* TrayIcon::AddChoiceMenu(const QString& title, const QStringList& items, int checked,
                               std::function<void(int)> onChosen) {
    auto* menu = new QMenu(title, &m_menu);
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    for (int i = 0; i < items.size(); ++i) {
        QAction* item = menu->addAction(items[i]);
        item->setCheckable(true);
        // An index outside the list, such as -1, leaves the whole group unchecked.
        item->setChecked(i == checked);
        item->setData(i);
        group->addAction(item);
    }
    // This signal follows the user's choice and not setChecked, so code may move the mark without
    // calling onChosen.
    QObject::connect(group, &QActionGroup::triggered, menu, [run = std::move(onChosen)](QAction* item) {
        if (run)
            run(item->data().toInt());
    });
    InsertOwnItem(menu->menuAction());
    return menu;
}

void TrayIcon::SetTexts(const TextTable& texts) {
    for (QAction* action : m_menu.actions()) {
        // Separators and added items carry no number here, which reads as 0, so they keep their
        // texts.
        if (action->data().toInt() == kOpenCommand)
            action->setText(texts.Text(1));
        else if (action->data().toInt() == kExitCommand)
            action->setText(texts.Text(2));
    }
}

void TrayIcon::InsertOwnItem(QAction* action) {
    // The menu ends with the separator and the exit item.
    const QList<QAction*> actions = m_menu.actions();
    // With open, separator and exit the index is 1, the separator; after one added item it is 2,
    // so items keep the order of their calls.
    m_menu.insertAction(actions.size() >= 2 ? actions[actions.size() - 2] : nullptr, action);
}

void TrayIcon::SetToolTip(const QString& toolTip) {
    if (m_tray.toolTip() != toolTip)
        m_tray.setToolTip(toolTip);
}

void TrayIcon::SetBattery(const TrayBattery& battery) {
    // The status comes every second: the icon is set again only when its state changes.
    if (battery == m_battery)
        return;
    // Kept even when no drawing is found, so the folder is searched again only after the next
    // change of state.
    m_battery = battery;
    const QIcon drawn = battery.shown ? BatteryIcon(battery) : QIcon();
    m_tray.setIcon(drawn.isNull() ? m_programIcon : drawn);
}

void TrayIcon::Activate(QSystemTrayIcon::ActivationReason reason) {
    if (OpensWindow(reason))
        RunCommand(kOpenCommand);
}

void TrayIcon::RunCommand(int command) {
    // Whatever is not the open command runs onExit, so a further command needs a branch of its
    // own.
    const std::function<void()>& run = command == kOpenCommand ? onOpen : onExit;
    if (run)
        run();
}
