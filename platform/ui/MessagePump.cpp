#include "platform/ui/MessagePump.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <atomic>

namespace {
std::atomic<bool> g_quitRequested{false};
std::atomic<int> g_exitCode{0};
}  // namespace

void ProcessPendingMessages() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return;
    if (g_quitRequested.load()) return;
    // processEvents takes what is pending now (posted events, input, due timers)
    // and returns without waiting.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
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
