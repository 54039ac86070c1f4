#pragma once

#include "settings/save_scope.h"

// How the device layer has the model saved. The owner's deferred save implements it: the settings
// files are saved when 10 s have passed since the last change without a write pass still sending, and
// a few changes are written at once.
class Saving {
public:
    virtual ~Saving() = default;
    // A change to save that sends nothing (a write pass with nothing to send, a change the mouse made
    // itself): the wait starts anew now.
    virtual void Restart() = 0;
    // A write pass's packets are going out: no deferred save runs until the pass has ended.
    virtual void PassStarted() = 0;
    // The pass's last packet is done (acknowledged or not): the wait starts anew now.
    virtual void PassEnded() = 0;
    // Writes these files now. The owner tells the user when they could not be written.
    virtual void SaveNow(SaveScope scope) = 0;
};
