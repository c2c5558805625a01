#pragma once
// A socket on 127.0.0.1 with a free port, for the tests' raw hosts: each
// connection it accepts is served on a thread of its own, and Stop joins them.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackAcceptor {
public:
    LoopbackAcceptor() = default;
    ~LoopbackAcceptor();
    LoopbackAcceptor(const LoopbackAcceptor&) = delete;
    LoopbackAcceptor& operator=(const LoopbackAcceptor&) = delete;

    // Binds a free port. With listen, every connection is handed to serve (which
    // owns the socket) on a thread of its own; without, the port stays bound and
    // every connect is refused. False when the port cannot be had.
    bool Start(std::function<void(int client)> serve, bool listen = true);
    // Stops accepting, waits for every connection's serve to return, frees the port.
    void Stop();

    int Port() const { return port_; }
    // True once Stop began: a serve that waits should end.
    bool Stopping() const { return stopping_; }
    // Connections accepted so far.
    int Accepted() const { return accepted_; }

private:
    void AcceptLoop();

    std::function<void(int)> serve_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> accepted_{0};
    std::thread acceptThread_;
    std::mutex mutex_;
    std::vector<std::thread> served_;
};

// What the client sent up to and with the blank line that ends its request
// head, and any bytes after it that came in the same reads; less when the
// client stopped sending, the acceptor stopped, or maxBytes were read.
std::string ReadRequestHead(int client, const LoopbackAcceptor& acceptor, size_t maxBytes = 16 * 1024);
