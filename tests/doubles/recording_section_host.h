#pragma once

#include "device/roles/section_host.h"

#include <QString>

#include <functional>
#include <vector>

// The window around a section as tests stand in for it: records what the section asked, and hands
// changes and closes on to the test's window when it says how.
class RecordingSectionHost final : public SectionHost {
public:
    void Tell(const QString& message) override { told.push_back(message); }
    void Changed(ModelGroups groups) override {
        changed.push_back(groups);
        if (onChanged)
            onChanged(groups);
    }
    void CloseSection(unsigned header) override {
        closed.push_back(header);
        if (onClose)
            onClose(header);
    }

    std::vector<QString> told;
    std::vector<ModelGroups> changed;
    std::vector<unsigned> closed;
    std::function<void(ModelGroups)> onChanged;
    std::function<void(unsigned)> onClose;
};
