#include "pages/tray_icon.h"

#include "settings/text_table.h"

#include <QAction>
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

} // namespace

TrayIcon::TrayIcon(const TextTable& texts, const QIcon& icon) {
    struct Entry {
        int command;
        int textNumber;
    };
    const Entry entries[] = {{kOpenCommand, 1}, {0, 0}, {kExitCommand, 2}};
    for (const Entry& entry : entries) {
        if (entry.command == 0) {
            m_menu.addSeparator();
            continue;
        }
        QAction* action = m_menu.addAction(texts.Text(entry.textNumber));
        action->setData(entry.command);
        const int command = entry.command;
        QObject::connect(action, &QAction::triggered, &m_menu, [this, command] { RunCommand(command); });
    }
    m_tray.setIcon(icon);
    m_tray.setToolTip(QString::fromLatin1(kToolTip));
    m_tray.setContextMenu(&m_menu);
    QObject::connect(&m_tray, &QSystemTrayIcon::activated, &m_menu,
                     [this](QSystemTrayIcon::ActivationReason reason) { Activate(reason); });
}

bool TrayIcon::Available() {
    return QSystemTrayIcon::isSystemTrayAvailable();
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
    action->setChecked(checked);
    QObject::connect(action, &QAction::toggled, &m_menu, [run = std::move(onToggled)](bool on) {
        if (run)
            run(on);
    });
    const QList<QAction*> actions = m_menu.actions();
    m_menu.insertAction(actions.size() > 1 ? actions[1] : nullptr, action);
    return action;
}

void TrayIcon::SetStatusLine(const QString& line) {
    const QString tip = QString::fromLatin1(kToolTip);
    m_tray.setToolTip(line.isEmpty() ? tip : tip + QLatin1Char('\n') + line);
}

void TrayIcon::Activate(QSystemTrayIcon::ActivationReason reason) {
    if (OpensWindow(reason))
        RunCommand(kOpenCommand);
}

void TrayIcon::RunCommand(int command) {
    const std::function<void()>& run = command == kOpenCommand ? onOpen : onExit;
    if (run)
        run();
}
