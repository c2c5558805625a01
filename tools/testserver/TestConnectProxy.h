#pragma once
// A loopback proxy for tests that takes only CONNECT requests and tunnels them
// to 127.0.0.1 or localhost (anything else gets 403), so a test can send HTTPS
// through a proxy. Records the target of every CONNECT.

#include "tools/testserver/LoopbackAcceptor.h"

#include <mutex>
#include <string>
#include <vector>

class TestConnectProxy {
public:
    TestConnectProxy() = default;
    TestConnectProxy(const TestConnectProxy&) = delete;
    TestConnectProxy& operator=(const TestConnectProxy&) = delete;

    // Listens on 127.0.0.1 with a free port; false when it cannot.
    bool Start();
    void Stop();
    int Port() const { return acceptor_.Port(); }
    std::string HostPort() const { return "127.0.0.1:" + std::to_string(Port()); }

    // "host:port" of each CONNECT, oldest first, and the request heads as sent.
    std::vector<std::string> Targets() const;
    std::vector<std::string> RequestHeads() const;

private:
    void Serve(int client);

    mutable std::mutex mutex_;
    std::vector<std::string> targets_;
    std::vector<std::string> heads_;
    // Last, so it stops (and joins the connections) before the records go.
    LoopbackAcceptor acceptor_;
};
