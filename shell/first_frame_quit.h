#pragma once

#include <QImage>
#include <QObject>

class CDlgBase;

// Ends the program once the window's first frame is on the display (the start-up benchmark,
// --quit-after-first-frame): the end of the first paint, after the toolkit has handed it to the window
// system. With KORVEX_FIRST_FRAME_REFERENCE naming a PNG (what --screenshot renders), the frame is the
// first whose pixels equal that picture: a frame painted before start-up is done does not count. With
// KORVEX_LAUNCH_NS (the launch time in nanoseconds of the real-time clock, as `date +%s%N` gives it)
// it prints "first frame after N ms" at that moment.
class FirstFrameQuit final : public QObject {
public:
    explicit FirstFrameQuit(CDlgBase& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // After a paint was handed over: whether it is the frame looked for.
    bool IsTheFrame() const;

    CDlgBase& m_window;
    QImage m_reference;
    bool m_referenceGiven = false;
    bool m_painted = false;
    bool m_done = false;
};
