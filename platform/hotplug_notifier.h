#pragma once

#include <QSocketNotifier>

#include <memory>

class HidrawBackend;

// Watches the hidraw backend's udev monitor on the owner thread's event loop and hands every waiting
// arrival or removal to the backend's hotplug listener there.
class HotplugNotifier {
public:
    explicit HotplugNotifier(HidrawBackend& backend);
    // Whether udev gave a monitor to watch; without one no arrival or removal is seen.
    bool Watching() const { return m_notifier != nullptr; }

private:
    HidrawBackend& m_backend;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
