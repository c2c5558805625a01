#include "platform/ui/MessagePump.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <atomic>

namespace {
std::atomic<bool> g_quitRequested{false};
// Longest time one ProcessPendingMessages call keeps dispatching.
constexpr qint64 kMaxDrainMs = 20;
std::atomic<int> g_exitCode{0};

class QuitWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Quit && watched == QCoreApplication::instance()) RequestQuit(0);
        return false;
    }
};

QPointer<QuitWatcher> g_watcher;
}  // namespace

void WatchQuitEvents() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || g_watcher) return;
    g_watcher = new QuitWatcher(app);
    app->installEventFilter(g_watcher);
}

void ProcessPendingMessages() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return;
    if (g_quitRequested.load()) return;
    // Like a PeekMessage loop: events that handlers post while they run are
    // dispatched too, until the queue is empty. The browser engine runs its
    // work as chains of posted events; one round per call made page loads in
    // waits with sleeps take seconds instead of milliseconds. Bounded so that a
    // source that always has work cannot hold the caller.
    QAbstractEventDispatcher* dispatcher = QThread::currentThread()->eventDispatcher();
    if (!dispatcher) return;
    QElapsedTimer clock;
    clock.start();
    while (dispatcher->processEvents(QEventLoop::AllEvents)) {
        if (g_quitRequested.load() || clock.elapsed() >= kMaxDrainMs) break;
    }
}

bool IsUserInterfaceThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

bool IsQuitRequested() { return g_quitRequested.load(); }

int RequestedExitCode() { return g_quitRequested.load() ? g_exitCode.load() : 0; }

void RequestQuit(int exitCode) {
    g_exitCode.store(exitCode);
    g_quitRequested.store(true);
}

void ClearQuitRequest() {
    g_quitRequested.store(false);
    g_exitCode.store(0);
}
