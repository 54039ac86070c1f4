#include "ui/dialog_input.h"

#include "ui/dlg_base.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>

// --- hooks ---------------------------------------------------------------------------------------

int DialogInputHooks::AddKeyHook(KeyHook hook) {
    m_keyHooks.push_back({m_nextId, std::move(hook)});
    return m_nextId++;
}

int DialogInputHooks::AddMouseHook(MouseHook hook) {
    m_mouseHooks.push_back({m_nextId, std::move(hook)});
    return m_nextId++;
}

void DialogInputHooks::RemoveHook(int id) {
    std::erase_if(m_keyHooks, [id](const auto& e) { return e.id == id; });
    std::erase_if(m_mouseHooks, [id](const auto& e) { return e.id == id; });
}

bool DialogInputHooks::RunKey(const KeyMessage& key) const {
    // A copy: a hook may change the list.
    const auto hooks = m_keyHooks;
    return std::any_of(hooks.begin(), hooks.end(), [&key](const auto& e) { return e.hook && e.hook(key); });
}

bool DialogInputHooks::RunMouse(const MouseMessage& mouse) const {
    const auto hooks = m_mouseHooks;
    return std::any_of(hooks.begin(), hooks.end(),
                       [&mouse](const auto& e) { return e.hook && e.hook(mouse); });
}

bool CDlgBase::PreTranslateKey(const KeyMessage& key) {
    return m_inputHooks.RunKey(key);
}

bool CDlgBase::PreTranslateMouse(const MouseMessage& mouse) {
    return m_inputHooks.RunMouse(mouse);
}

// --- the window filter ---------------------------------------------------------------------------

namespace {

// Watches the dialog for its window being created or re-created (a changed window flag makes a new
// one) and filters that window's input events: every key and mouse event of the dialog, its edit
// boxes included, passes through the window once, before Qt hands it to a widget.
class DialogInputFilter : public QObject {
public:
    explicit DialogInputFilter(CDlgBase* dialog)
        : QObject(dialog), m_dialog(dialog), m_alive(dialog->InputHooks().AliveToken()) {
        dialog->installEventFilter(this);
        Attach();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Nothing once the dialog's own destructor has run (its QWidget part may still get events).
        if (m_alive.expired() || !m_dialog)
            return false;
        if (watched == m_dialog) {
            if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange)
                Attach();
            return false;
        }
        if (watched != m_window)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            // Keys belong to an open popup. A compositor that keeps the keyboard on the dialog's
            // surface (Wayland) hands them to the dialog's window, and Qt passes them on to the popup
            // only if the dialog's rules (Escape swallowed by the main window) leave them alone.
            if (QWidget* popup = QApplication::activePopupWidget(); popup && popup != m_dialog)
                return false;
            // The focus keys come first: a dialog's rule that swallows Enter only keeps it open, and
            // must not keep Enter from the focused control. Keys being recorded never get here.
            const KeyMessage key = ToKeyMessage(*static_cast<QKeyEvent*>(event));
            if (m_dialog->HandleFocusKey(key))
                return true;
            return m_dialog->PreTranslateKey(key);
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return m_dialog->PreTranslateMouse(ToMouseMessage(*static_cast<QMouseEvent*>(event)));
        case QEvent::Wheel:
            return m_dialog->PreTranslateMouse(ToMouseMessage(*static_cast<QWheelEvent*>(event)));
        default:
            return false;
        }
    }

private:
    void Attach() {
        QWindow* window = m_dialog->windowHandle();
        if (!window || window == m_window)
            return;
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = window;
        window->installEventFilter(this);
    }

    KeyMessage ToKeyMessage(const QKeyEvent& event) const {
        KeyMessage key;
        key.down = event.type() == QEvent::KeyPress;
        key.key = event.key();
        key.modifiers = event.modifiers();
        key.text = event.text();
        key.autoRepeat = event.isAutoRepeat();
        key.nativeScanCode = event.nativeScanCode();
        key.timestamp = event.timestamp();
        QWidget* focus = m_dialog->focusWidget();
        key.target = focus ? focus : m_dialog.data();
        return key;
    }

    static MouseMessage::Kind KindOf(QEvent::Type type) {
        switch (type) {
        case QEvent::MouseButtonPress:
            return MouseMessage::Press;
        case QEvent::MouseButtonRelease:
            return MouseMessage::Release;
        case QEvent::MouseButtonDblClick:
            return MouseMessage::DoubleClick;
        default:
            return MouseMessage::Move;
        }
    }

    MouseMessage ToMouseMessage(const QMouseEvent& event) const {
        MouseMessage mouse;
        mouse.kind = KindOf(event.type());
        mouse.button = event.button();
        mouse.buttons = event.buttons();
        // The dialog is the window's widget: window coordinates are client coordinates.
        mouse.point = event.position().toPoint();
        mouse.global = event.globalPosition().toPoint();
        mouse.timestamp = event.timestamp();
        return mouse;
    }

    MouseMessage ToMouseMessage(const QWheelEvent& event) const {
        MouseMessage mouse;
        mouse.kind = MouseMessage::Wheel;
        mouse.buttons = event.buttons();
        mouse.point = event.position().toPoint();
        mouse.global = event.globalPosition().toPoint();
        mouse.wheelDelta = event.angleDelta().y();
        mouse.timestamp = event.timestamp();
        return mouse;
    }

    QPointer<CDlgBase> m_dialog;
    std::weak_ptr<int> m_alive;
    QPointer<QWindow> m_window;
};

} // namespace

void InstallDialogInputFilter(CDlgBase* dialog) {
    if (dialog)
        new DialogInputFilter(dialog);
}
