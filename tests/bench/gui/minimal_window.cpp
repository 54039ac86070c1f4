// The yardstick of the start-up benchmark: a frameless 1127 x 740 Qt window that paints one scaled
// picture and ends after its first frame. It reports the moment the window program reports: the end
// of the first paint, after the toolkit has handed it to the window system. Usage: minimal_window
// PICTURE
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <ctime>

namespace {

// As the window program does with KORVEX_LAUNCH_NS: the time from launch to this first frame.
void PrintTimeSinceLaunch() {
    const QByteArray launch = qgetenv("KORVEX_LAUNCH_NS");
    if (launch.isEmpty())
        return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const long long nowNs = (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
    std::printf("first frame after %lld ms\n", (nowNs - launch.toLongLong()) / 1000000);
    std::fflush(stdout);
}

class MinimalWindow : public QWidget {
public:
    explicit MinimalWindow(QImage picture) : m_picture(std::move(picture)) {
        setWindowFlags(Qt::FramelessWindowHint);
        setFixedSize(1127, 740);
    }

    // The window system's requests to draw, handled here so that the end of the paint inside them is
    // seen: the frame has then been handed over.
    void WatchFrames() { windowHandle()->installEventFilter(this); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), m_picture);
        m_painted = true;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (m_done || (event->type() != QEvent::Expose && event->type() != QEvent::UpdateRequest))
            return false;
        m_painted = false;
        watched->event(event);
        if (m_painted) {
            m_done = true;
            PrintTimeSinceLaunch();
            QTimer::singleShot(0, [] { QCoreApplication::quit(); });
        }
        return true;
    }

private:
    QImage m_picture;
    bool m_painted = false;
    bool m_done = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    MinimalWindow window(QImage(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString()));
    window.show();
    window.WatchFrames();
    return QApplication::exec();
}
