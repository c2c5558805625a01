#pragma once
// Bounded waits for the browser tests.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>

// Processes events until done() holds or timeoutMs have passed; the result of done().
inline bool PumpUntil(int timeoutMs, const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return done();
}

inline void PumpFor(int ms) {
    PumpUntil(ms, [] { return false; });
}
