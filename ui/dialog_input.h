#pragma once

#include "timing/lifetime_token.h"

#include <QPoint>
#include <QString>
#include <QtCore/qnamespace.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CDlgBase;
class QWidget;

// A key event of a dialog's window as its pre-translation sees it: before the widget with the focus
// (an edit box, or the dialog itself) gets it.
struct KeyMessage {
    bool down = true; // press or release
    int key = 0;      // Qt::Key
    Qt::KeyboardModifiers modifiers;
    QString text; // the characters the key types, if any
    bool autoRepeat = false;
    uint32_t nativeScanCode = 0;
    uint64_t timestamp = 0;
    QWidget* target = nullptr; // where the key would go
};

// A mouse event of a dialog's window, before the dialog routes it to its controls or a child widget.
struct MouseMessage {
    enum Kind { Move, Press, Release, DoubleClick, Wheel };
    Kind kind = Move;
    Qt::MouseButton button = Qt::NoButton; // the button that changed (press, release, double click)
    Qt::MouseButtons buttons;              // the buttons held
    QPoint point;                          // dialog client coordinates
    QPoint global;
    int wheelDelta = 0; // eighths of a degree; positive when the wheel turns away from the user
    uint64_t timestamp = 0;
};

using KeyHook = std::function<bool(const KeyMessage&)>;
using MouseHook = std::function<bool(const MouseMessage&)>;

// The pre-translation hooks of one dialog. They run in the order they were added; the first that
// returns true swallows the event. A hook may add or remove hooks while it runs.
class DialogInputHooks {
public:
    DialogInputHooks() = default;
    DialogInputHooks(const DialogInputHooks&) = delete;
    DialogInputHooks& operator=(const DialogInputHooks&) = delete;

    // Returns an id for RemoveHook.
    int AddKeyHook(KeyHook hook);
    int AddMouseHook(MouseHook hook);
    void RemoveHook(int id);

    bool RunKey(const KeyMessage& key) const;
    bool RunMouse(const MouseMessage& mouse) const;
    // Expires when the hooks (and so the dialog's own part) are destroyed.
    std::weak_ptr<int> AliveToken() const { return m_alive.Watch(); }

private:
    template <class Hook> struct Entry {
        int id;
        Hook hook;
    };
    std::vector<Entry<KeyHook>> m_keyHooks;
    std::vector<Entry<MouseHook>> m_mouseHooks;
    int m_nextId = 1;
    LifetimeToken m_alive;
};

// Hands every key and mouse event that reaches the dialog's window to its PreTranslateKey and
// PreTranslateMouse before Qt routes it, and follows the dialog when its window is re-created.
void InstallDialogInputFilter(CDlgBase* dialog);
