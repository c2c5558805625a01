#include "platform/ui/MessagePump.h"

#include "platform/os/Clock.h"
#include "platform/os/MessagePumpService.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <mutex>

namespace {

// Rounds one ProcessPendingMessages call always dispatches (while there is
// work and no quit request), and the time after which it stops taking more.
// The rounds come first: on a busy machine the clock runs on while this thread
// waits for a processor, and a short chain of posted work must not be cut by that.
constexpr int kMinDrainRounds = 100;
constexpr qint64 kMaxDrainMs = 20;
// Longest sleep of one WaitForMessages round.
constexpr int kMaxWaitMs = 100;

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

QEventLoop::ProcessEventsFlags FlagsFor(MessagePumpService::UserInput input) {
    // Qt keeps the input it leaves out queued, in order, for a round that takes it.
    return input == MessagePumpService::UserInput::Held ? QEventLoop::ExcludeUserInputEvents
                                                        : QEventLoop::AllEvents;
}

// Pending events are dispatched at once; with none, sleeps until one arrives
// (a wake-up is a posted call) or boundMs have passed. The bound is the
// dispatcher's child meanwhile, named kWaitRoundBoundName.
void SleepUntilAnEvent(QAbstractEventDispatcher& dispatcher, int boundMs, Qt::TimerType type,
                       MessagePumpService::UserInput input) {
    QTimer bound(&dispatcher);
    bound.setObjectName(QLatin1StringView(kWaitRoundBoundName));
    bound.setSingleShot(true);
    bound.setTimerType(type);
    bound.start(boundMs);
    dispatcher.processEvents(QEventLoop::WaitForMoreEvents | FlagsFor(input));
}

class QtMessagePump final : public MessagePumpService {
public:
    void ProcessPendingMessages(UserInput input) override {
        if (!IsUserInterfaceThread()) return;
        // Like a PeekMessage loop: events that handlers post while they run are
        // dispatched too, until the queue is empty. The browser engine runs its
        // work as chains of posted events; one round per call made page loads in
        // waits with sleeps take seconds instead of milliseconds. Bounded so that a
        // source that always has work cannot hold the caller.
        QAbstractEventDispatcher* dispatcher = QThread::currentThread()->eventDispatcher();
        if (!dispatcher) return;
        QElapsedTimer clock;
        clock.start();
        const QEventLoop::ProcessEventsFlags flags = FlagsFor(input);
        for (int round = 1; dispatcher->processEvents(flags); ++round) {
            if (IsQuitRequested() || (round >= kMinDrainRounds && clock.elapsed() >= kMaxDrainMs)) break;
        }
    }

    void WaitForMessages() override {
        if (!IsUserInterfaceThread()) return;
        QAbstractEventDispatcher* dispatcher = QThread::currentThread()->eventDispatcher();
        if (!dispatcher) return;
        // The bound ends a wait whose wake-up went astray.
        SleepUntilAnEvent(*dispatcher, kMaxWaitMs, Qt::CoarseTimer, UserInput::Dispatched);
    }

    void WaitForMessagesFor(uint32_t ms, UserInput input) override {
        // Qt's timers run on the system clock: a test's clock passes its time
        // the plain way, in slices, with what arrived dispatched after each.
        QAbstractEventDispatcher* dispatcher =
            IsUserInterfaceThread() ? QThread::currentThread()->eventDispatcher() : nullptr;
        if (!dispatcher || &Clock::Current() != &Clock::System()) {
            MessagePumpService::WaitForMessagesFor(ms, input);
            return;
        }
        SleepUntilAnEvent(*dispatcher, static_cast<int>(std::min<uint32_t>(ms, INT_MAX)), Qt::PreciseTimer, input);
    }

    void WakeDispatcher() override {
        QAbstractEventDispatcher* dispatcher =
            IsUserInterfaceThread() ? QThread::currentThread()->eventDispatcher() : nullptr;
        if (dispatcher) dispatcher->wakeUp();
    }

    void WakeUp() override {
        // A worker may wake the thread while the application object goes: the
        // lock keeps it until the post is made, and after the pump's withdrawal
        // nothing is posted.
        std::lock_guard guard(wakeLock_);
        QCoreApplication* app = QCoreApplication::instance();
        if (wakeable_ && app) QMetaObject::invokeMethod(app, [] {}, Qt::QueuedConnection);
    }

    void SetWakeable(bool on) {
        std::lock_guard guard(wakeLock_);
        wakeable_ = on;
    }

    bool IsUserInterfaceThread() override {
        QCoreApplication* app = QCoreApplication::instance();
        return app && QThread::currentThread() == app->thread();
    }

private:
    std::mutex wakeLock_;
    bool wakeable_ = false;
};

QtMessagePump g_qtPump;

}  // namespace

void WatchQuitEvents() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || g_watcher) return;
    g_watcher = new QuitWatcher(app);
    app->installEventFilter(g_watcher);
}

void UseQtMessagePump(bool on) {
    g_qtPump.SetWakeable(on);
    MessagePumpService::SetSystem(on ? &g_qtPump : nullptr);
}

namespace {

void RunOutsideHeldDispatchAfter(QObject* context, int delayMs, std::function<void()> action) {
    QTimer::singleShot(delayMs, context, [context, action = std::move(action)]() mutable {
        if (IsInsideHeldDispatch()) {
            RunOutsideHeldDispatchAfter(context, kHeldDispatchRetryMs, std::move(action));
            return;
        }
        action();
    });
}

}  // namespace

void RunOutsideHeldDispatch(QObject* context, std::function<void()> action) {
    RunOutsideHeldDispatchAfter(context, 0, std::move(action));
}
