#include "platform/os/MessagePump.h"

#include "platform/os/MessagePumpService.h"

#include <atomic>

namespace {

std::atomic<bool> g_quitRequested{false};
std::atomic<int> g_exitCode{0};

class NoUserInterface final : public MessagePumpService {
public:
    void ProcessPendingMessages() override {}
    bool IsUserInterfaceThread() override { return false; }
};

NoUserInterface g_none;
std::atomic<MessagePumpService*> g_system{nullptr};
std::atomic<MessagePumpService*> g_installed{nullptr};

}  // namespace

MessagePumpService& MessagePumpService::Current() {
    if (MessagePumpService* s = g_installed.load()) return *s;
    if (MessagePumpService* s = g_system.load()) return *s;
    return g_none;
}

void MessagePumpService::Install(MessagePumpService* service) { g_installed.store(service); }

void MessagePumpService::SetSystem(MessagePumpService* service) { g_system.store(service); }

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
