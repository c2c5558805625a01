#pragma once
// A loopback proxy for tests that takes only CONNECT requests and tunnels them
// to 127.0.0.1 or localhost (anything else gets 403), so a test can send HTTPS
// through a proxy. Records the target of every CONNECT.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TestConnectProxy {
public:
    TestConnectProxy() = default;
    ~TestConnectProxy();
    TestConnectProxy(const TestConnectProxy&) = delete;
    TestConnectProxy& operator=(const TestConnectProxy&) = delete;

    // Listens on 127.0.0.1 with a free port; false when it cannot.
    bool Start();
    void Stop();
    int Port() const { return port_; }
    std::string HostPort() const { return "127.0.0.1:" + std::to_string(port_); }

    // "host:port" of each CONNECT, oldest first, and the request heads as sent.
    std::vector<std::string> Targets() const;
    std::vector<std::string> RequestHeads() const;

private:
    void AcceptLoop();
    void Serve(int client);

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptThread_;
    mutable std::mutex mutex_;
    std::vector<std::thread> connections_;
    std::vector<std::string> targets_;
    std::vector<std::string> heads_;
};
