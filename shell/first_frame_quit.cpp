#include "shell/first_frame_quit.h"

#include "ui/dlg_base.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <ctime>

namespace {

long long RealTimeNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

// Pixels only, in one format: the render and the window's picture may differ in format and ratio.
QImage Comparable(const QImage& image) {
    QImage copy = image.convertToFormat(QImage::Format_ARGB32);
    copy.setDevicePixelRatio(1);
    return copy;
}

} // namespace

FirstFrameQuit::FirstFrameQuit(CDlgBase& window) : QObject(&window), m_window(window) {
    const QString reference = qEnvironmentVariable("KORVEX_FIRST_FRAME_REFERENCE");
    if (!reference.isEmpty()) {
        m_referenceGiven = true;
        m_reference = Comparable(QImage(reference));
        if (m_reference.isNull())
            std::fprintf(stderr, "korvex: cannot read the first frame's reference %s\n",
                         qPrintable(reference));
    }
    window.installEventFilter(this);
    // The window system's requests to draw: the toolkit paints and hands the frame over inside them.
    if (QWindow* handle = window.windowHandle())
        handle->installEventFilter(this);
}

bool FirstFrameQuit::IsTheFrame() const {
    return !m_referenceGiven || Comparable(m_window.PaintedPicture()) == m_reference;
}

bool FirstFrameQuit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_window) {
        if (event->type() == QEvent::Paint)
            m_painted = true;
        return false;
    }
    const QEvent::Type type = event->type();
    if (m_done || (type != QEvent::Expose && type != QEvent::UpdateRequest))
        return false;
    // The window's own handling runs here, so that what follows sees the frame handed over.
    m_painted = false;
    watched->event(event);
    if (!m_painted)
        return true;
    const long long paintedNs = RealTimeNs();
    if (!IsTheFrame())
        return true;
    m_done = true;
    const QByteArray launch = qgetenv("KORVEX_LAUNCH_NS");
    if (!launch.isEmpty()) {
        std::printf("first frame after %lld ms\n", (paintedNs - launch.toLongLong()) / 1000000);
        std::fflush(stdout);
    }
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    return true;
}
