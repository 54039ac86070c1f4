/*
 * The destructor queues repaints for changed shared words, then notifies accessibility.
 */
#include "ui/dialog_observer.h"

#include "ui/accessible_dialog.h"
#include "ui/dlg_base.h"

DialogChangeWatch::~DialogChangeWatch() {
    m_dialog.InvalidateReaders(SharedWords().ChangedFrom(m_before));
    NotifyAccessibleChanges(m_dialog);
}
