#pragma once

#include "settings/save_scope.h"

// How the device layer has the model saved. The owner's deferred save implements it: a write pass
// starts its wait anew, a change the mouse made marks it due, and a few changes are written at once.
class Saving {
public:
    virtual ~Saving() = default;
    // A write pass: the save runs when the wait started now ends.
    virtual void Restart() = 0;
    // A change the mouse made itself: the save is due, the wait is not started anew.
    virtual void MarkPending() = 0;
    // Writes these files now; returns whether they were written.
    virtual bool SaveNow(SaveScope scope) = 0;
};
