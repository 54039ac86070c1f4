#pragma once

#include "device/discovery/device_discovery.h"
#include "platform/hidraw_backend.h"

#include <QString>

#include <string>
#include <vector>

inline constexpr const char* kUdevRuleName = "70-korvex-mouse.rules";

// The message for hidraw nodes of the mouse that could not be opened: each node with its error, and
// for a missing permission the udev rule to install and how to apply it without replugging.
// failedPaths are interface paths; nodes lists what the backend knows about each node.
QString HidrawAccessAdvice(const std::vector<HidrawNodeAccess>& nodes,
                           const std::vector<std::string>& failedPaths);

// AccessAdvisor over the hidraw backend's access report.
class HidrawAccessAdvisor final : public AccessAdvisor {
public:
    explicit HidrawAccessAdvisor(HidrawBackend& backend) : m_backend(backend) {}
    QString Advice(const std::vector<std::string>& paths) override;

private:
    HidrawBackend& m_backend;
};
