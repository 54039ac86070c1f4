/*
 * Connects the udev monitor to the Qt event loop: when its descriptor becomes readable, the
 * backend empties the event queue on the notifier's thread.
 */
#include "platform/hotplug_notifier.h"

#include "platform/hidraw_backend.h"

#include <QDebug>

HotplugNotifier::HotplugNotifier(HidrawBackend& backend) : m_backend(backend) {
    const int fd = m_backend.HotplugFd();
    if (fd < 0) {
        qWarning("No udev monitor: mouse arrivals and removals are not noticed");
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { m_backend.DispatchHotplug(); });
}
