#include "platform/os/MessagePump.h"

#include "platform/os/MessagePumpService.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

std::atomic<bool> g_quitRequested{false};
std::atomic<int> g_exitCode{0};
std::atomic<int> g_holds{0};

}  // namespace

PendingMessagesHold::PendingMessagesHold() { ++g_holds; }
PendingMessagesHold::~PendingMessagesHold() { --g_holds; }

void ProcessPendingMessages() {
    if (g_quitRequested.load() || g_holds.load() > 0) return;
    MessagePumpService::Current().ProcessPendingMessages();
}

void WaitWithMessagesUntil(const std::function<bool()>& done) {
    while (!done()) {
        if (g_quitRequested.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        else
            MessagePumpService::Current().WaitForMessages();
    }
}

void WakeUserInterfaceThread() { MessagePumpService::Current().WakeUp(); }

bool IsUserInterfaceThread() { return MessagePumpService::Current().IsUserInterfaceThread(); }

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
