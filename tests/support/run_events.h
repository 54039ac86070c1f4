#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

// Runs the event loop until done() holds or the time is up (the device I/O thread and the input
// readers hand their results to the window through it). The limit only stops a hung test.
inline bool RunEventsUntil(const std::function<bool()>& done, int milliseconds = 3000) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done() && elapsed.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Runs pending events, then deletes the objects whose deletion was deferred (closed popups and
// dialogs), then runs what their deletion posted.
inline void ProcessDeferred() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}
