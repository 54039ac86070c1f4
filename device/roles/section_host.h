#pragma once

#include "device/roles/change_hub.h"

#include <QString>

// What a section of the main window asks of the window around it: tell the user something, say which
// model groups it changed (whoever shows them refreshes), and close its own section.
class SectionHost {
public:
    virtual ~SectionHost() = default;
    // A modal notice over the window, under the notice title.
    virtual void Tell(const QString& message) = 0;
    // The section changed these groups of the model.
    virtual void Changed(ModelGroups groups) = 0;
    // Closes the right column's section under header (its id) when it is open, as a click would.
    virtual void CloseSection(unsigned header) = 0;
};
