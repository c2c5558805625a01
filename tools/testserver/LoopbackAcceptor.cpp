#include "tools/testserver/LoopbackAcceptor.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// How often a wait looks whether the acceptor stops.
constexpr int kPollMs = 50;

}  // namespace

LoopbackAcceptor::~LoopbackAcceptor() { Stop(); }

bool LoopbackAcceptor::Start(std::function<void(int client)> serve, bool listen) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0) return false;
    int one = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // The port is left at zero so that bind takes a free one; getsockname then reads the chosen
    // port back.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // Without listen, the socket stays bound but never listens, so the port is held while connects
    // to it are refused.
    if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || (listen && ::listen(fd_, 16) != 0) ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        close(fd_);
        fd_ = -1;
        return false;
    }
    port_ = ntohs(addr.sin_port);
    stopping_ = false;
    serve_ = std::move(serve);
    if (listen) acceptThread_ = std::thread([this] { AcceptLoop(); });
    return true;
}

void LoopbackAcceptor::Stop() {
    stopping_ = true;
    // The accept thread is joined first, so served_ can no longer grow once it is swapped out.
    if (acceptThread_.joinable()) acceptThread_.join();
    std::vector<std::thread> served;
    {
        std::lock_guard lock(mutex_);
        served.swap(served_);
    }
    for (auto& t : served) t.join();
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

void LoopbackAcceptor::AcceptLoop() {
    while (!stopping_) {
        pollfd p{fd_, POLLIN, 0};
        // The timeout lets the loop recheck stopping_ every 50 ms even when no client connects.
        if (poll(&p, 1, kPollMs) <= 0) continue;
        const int client = accept(fd_, nullptr, nullptr);
        if (client < 0) continue;
        ++accepted_;
        std::lock_guard lock(mutex_);
        // Stored under mutex_ because Stop swaps the vector out from another thread.
        served_.emplace_back([this, client] { serve_(client); });
    }
}

std::string ReadRequestHead(int client, const LoopbackAcceptor& acceptor, size_t maxBytes) {
    std::string head;
    char buf[16384];
    // A single recv can overshoot the blank line, or maxBytes, by up to one buffer.
    while (!acceptor.Stopping() && head.find("\r\n\r\n") == std::string::npos && head.size() < maxBytes) {
        pollfd p{client, POLLIN, 0};
        if (poll(&p, 1, kPollMs) <= 0) continue;
        const ssize_t n = recv(client, buf, sizeof buf, 0);
        if (n <= 0) break;
        head.append(buf, static_cast<size_t>(n));
    }
    return head;
}
