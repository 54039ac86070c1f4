#pragma once

#include "ui/ui_globals.h"

class CDlgBase;

// Watches what one mouse event or keyboard action changes in a dialog: on leaving its scope, every
// drawn control reading a shared word that changed is repainted (not only the control under the
// mouse), and a listening screen reader is told what changed.
class DialogChangeWatch {
public:
    explicit DialogChangeWatch(CDlgBase& dialog) : m_dialog(dialog) {}
    ~DialogChangeWatch();
    DialogChangeWatch(const DialogChangeWatch&) = delete;
    DialogChangeWatch& operator=(const DialogChangeWatch&) = delete;

private:
    CDlgBase& m_dialog;
    SharedWords m_before;
};
