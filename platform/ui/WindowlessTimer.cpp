/*
 * Serves the TimerService interface with Qt timers, only on the application's thread. QtTimers
 * forwards each call to one TimerHost, created on first use as a child of the application object.
 * TimerHost hands out its own nonzero ids and keeps two maps between them and Qt's timer ids. When
 * a Qt timer fires, timerEvent maps it back and calls that timer's procedure with the service id.
 */
#include "platform/ui/WindowlessTimer.h"

#include "platform/os/TimerService.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimerEvent>

#include <map>
#include <memory>

namespace {

// Shorter intervals are raised to this, so asking for 0 or 5 ms starts a 10 ms timer.
constexpr int kMinimumIntervalMs = 10;

struct Entry {
    int qtId = 0;
    std::shared_ptr<std::function<void(uintptr_t)>> procedure;
};

// Owns the Qt timers; lives on the user-interface thread as a child of the
// application object, so it goes away with it.
class TimerHost : public QObject {
public:
    explicit TimerHost(QObject* parent) : QObject(parent) {}

    uintptr_t Start(int intervalMs, std::function<void(uintptr_t)> procedure) {
        int qtId = startTimer(intervalMs < kMinimumIntervalMs ? kMinimumIntervalMs : intervalMs);
        // Qt gives 0 when no timer could start, and 0 is also the failure value for callers, since
        // NextId never returns it.
        if (qtId == 0) return 0;
        uintptr_t id = NextId();
        byId_[id] = Entry{qtId, std::make_shared<std::function<void(uintptr_t)>>(std::move(procedure))};
        byQt_[qtId] = id;
        return id;
    }

    bool Kill(uintptr_t id) {
        auto it = byId_.find(id);
        if (it == byId_.end()) return false;
        killTimer(it->second.qtId);
        byQt_.erase(it->second.qtId);
        byId_.erase(it);
        return true;
    }

    int Count() const { return static_cast<int>(byId_.size()); }

protected:
    void timerEvent(QTimerEvent* e) override {
        auto q = byQt_.find(e->timerId());
        if (q == byQt_.end()) return;
        uintptr_t id = q->second;
        // Hold the procedure: it may kill its own timer while it runs.
        auto procedure = byId_[id].procedure;
        if (procedure && *procedure) (*procedure)(id);
    }

private:
    // Skips 0 and any id still in use, so a wrapped counter cannot hand out a live id twice.
    uintptr_t NextId() {
        do {
            ++lastId_;
        } while (lastId_ == 0 || byId_.count(lastId_));
        return lastId_;
    }

    std::map<uintptr_t, Entry> byId_;
    std::map<int, uintptr_t> byQt_;
    uintptr_t lastId_ = 0;
};

QPointer<TimerHost> g_host;

// Gives null with no application or off its thread, so Start returns 0, Kill false and Count 0.
// The QPointer clears when the application deletes the host, and the next call makes a new one.
TimerHost* Host() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return nullptr;
    if (!g_host) g_host = new TimerHost(app);
    return g_host;
}

class QtTimers final : public TimerService {
public:
    uintptr_t Start(int intervalMs, std::function<void(uintptr_t)> procedure) override {
        TimerHost* host = Host();
        return host ? host->Start(intervalMs, std::move(procedure)) : 0;
    }
    bool Kill(uintptr_t id) override {
        TimerHost* host = Host();
        return host && host->Kill(id);
    }
    int Count() override {
        TimerHost* host = Host();
        return host ? host->Count() : 0;
    }
};

QtTimers g_qtTimers;

}  // namespace

void UseQtTimers(bool on) { TimerService::SetSystem(on ? &g_qtTimers : nullptr); }
