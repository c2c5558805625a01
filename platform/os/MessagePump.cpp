#include "platform/os/MessagePump.h"

#include "platform/os/MessagePumpService.h"

#include <atomic>

namespace {

std::atomic<bool> g_quitRequested{false};
std::atomic<int> g_exitCode{0};

}  // namespace

void ProcessPendingMessages() {
    if (g_quitRequested.load()) return;
    MessagePumpService::Current().ProcessPendingMessages();
}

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
