#pragma once

#include "macros/gui/macro_manager_dlg.h"

#include <QEvent>
#include <QMouseEvent>
#include <QObject>

// Mouse buttons pressed and released in any window of the program while recording. It sees each
// event once, at the window it arrives at, and passes every event on.
class CMacroManagerDlg::MouseRecorder final : public QObject {
public:
    explicit MouseRecorder(CMacroManagerDlg& dialog) : m_dialog(dialog) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWindowType())
            return false;
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
            type != QEvent::MouseButtonDblClick)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        m_dialog.RecordMouseButton(mouse->button(), type == QEvent::MouseButtonRelease,
                                   uint32_t(mouse->timestamp()), mouse->globalPosition().toPoint());
        return false;
    }

private:
    CMacroManagerDlg& m_dialog;
};
