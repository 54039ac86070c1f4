// The macro manager's recording: the keys and mouse buttons pressed while it runs go into the selected
// macro.

#include "macros/gui/macro_manager_recording.h"

#include "macros/gui/key_capture.h"
#include "macros/gui/macro_manager_ids.h"
#include "macros/gui/macro_manager_prompts.h"
#include "macros/gui/show_lists.h"
#include "ui/check_button.h"
#include "ui/edit_box.h"
#include "ui/row_scroller.h"
#include "ui/static_controls.h"

#include <QCoreApplication>

namespace {

// Returns 0 for a button that is not recorded; RecordMouseButton drops the event on that value.
uint8_t MouseCode(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return kRecordLeftButton;
    case Qt::RightButton:
        return kRecordRightButton;
    case Qt::MiddleButton:
        return kRecordMiddleButton;
    default:
        return 0;
    }
}

} // namespace

// --- recording -----------------------------------------------------------------------------------

void CMacroManagerDlg::SetRecording(bool on) {
    // Switching off while nothing is recorded does nothing, so the library is saved only when a
    // recording really ends.
    if (!on) {
        if (m_bRecording)
            StopRecording();
        return;
    }
    if (m_bRecording)
        return;
    MacroRecord* macro = SelectedMacro();
    if (!macro) {
        // The click has already checked the button, so the check is taken back before the message
        // opens.
        m_record->SetChecked(false);
        InvalidateAll();
        m_prompts->Tell(kTextNeedMacro);
        return;
    }
    m_record->SetChecked(true);
    m_recorder.Start(*macro);
    m_bRecording = true;
    m_actions->SelectRow(-1);
    m_actionScroller->ScrollTo(0);
    EnableForRecording(true);
    m_keyCapture->Start();
    // Installed on the application object, the filter sees the events of all objects in the main
    // thread, which is why MouseRecorder passes over everything but windows.
    QCoreApplication::instance()->installEventFilter(m_mouseRecorder.get());
    InvalidateAll();
}

// Runs for the record button and also when the macro is full. Both input sources are cut off
// before the controls come back to life.
void CMacroManagerDlg::StopRecording() {
    m_keyCapture->Stop();
    QCoreApplication::instance()->removeEventFilter(m_mouseRecorder.get());
    m_bRecording = false;
    m_record->SetChecked(false);
    EnableForRecording(false);
    InvalidateAll();
    Save();
}

// The record button stays enabled because it is the way to stop, and static texts are left alone.
void CMacroManagerDlg::EnableForRecording(bool recording) {
    for (const auto& layer : m_layers)
        for (const auto& control : layer)
            if (control.get() != m_record && dynamic_cast<CStaticText*>(control.get()) == nullptr)
                control->SetDisabled(recording);
    // The loop above also enabled the count field, so it is set again by its own rule: usable only
    // with a selected macro of type kLoopCount.
    const MacroRecord* macro = SelectedMacro();
    m_loopEdit->setEnabled(!recording && macro && macro->loopType == kLoopCount);
}

void CMacroManagerDlg::RecordEvent(uint8_t code, uint32_t stamp) {
    MacroRecord* macro = SelectedMacro();
    if (!m_bRecording || !macro)
        return;
    switch (m_recorder.Feed(*macro, code, stamp, m_recordDelays->IsChecked())) {
    case MacroRecorder::Outcome::Ignored:
        return;
    case MacroRecorder::Outcome::Full:
        // Recording ends before the message opens; otherwise the click that closes the message
        // would still reach the recorder.
        StopRecording();
        m_prompts->Tell(kTextMacroFull);
        return;
    case MacroRecorder::Outcome::Recorded:
        m_actions->SelectRow(-1);
        m_actionScroller->Sync();
        // Rows count from 0: with 5 valid actions the newest is row 4.
        m_actionScroller->EnsureVisible(int(macro->ValidCount()) - 1);
        InvalidateAll();
        return;
    }
}

// The application filter runs before the event reaches its target, so a press on the record button
// may arrive while its state is still normal; the position test catches that one. The state test
// covers a pointer that has left the rectangle.
void CMacroManagerDlg::RecordMouseButton(Qt::MouseButton button, bool release, uint32_t stamp,
                                         QPoint global) {
    const uint8_t code = MouseCode(button);
    if (!m_bRecording || code == 0)
        return;
    // The left button that works the record button itself is not part of the macro.
    if (code == kRecordLeftButton &&
        (m_record->State() != kStateNormal ||
         m_record->GetRect().Contains(mapFromGlobal(global).x(), mapFromGlobal(global).y())))
        return;
    // Bit 31 is cleared first because the system's time stamp may have it set: 0x80000010 becomes
    // 0x10 for a press, and 0x10 becomes 0x80000010 for a release.
    RecordEvent(code, (stamp & ~kReleaseStampBit) | (release ? kReleaseStampBit : 0));
}
