#include "tools/testserver/DeadHost.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace {

constexpr int kPollMs = 50;
constexpr size_t kMaxHead = 16 * 1024;

// With a zero linger time a close sends a reset rather than a FIN.
void Reset(int fd) {
    linger l{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    close(fd);
}

}  // namespace

DeadHost::~DeadHost() { Stop(); }

bool DeadHost::Start() {
    if (kind_ == Kind::Unresolvable) return true;
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0) return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // A refusing host keeps its port bound, so no other socket takes it meanwhile.
    if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        (kind_ != Kind::Refuses && listen(fd_, 16) != 0) ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        close(fd_);
        fd_ = -1;
        return false;
    }
    port_ = ntohs(addr.sin_port);
    stopping_ = false;
    if (kind_ != Kind::Refuses) acceptThread_ = std::thread([this] { AcceptLoop(); });
    return true;
}

void DeadHost::Stop() {
    stopping_ = true;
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

std::string DeadHost::BaseUrl() const {
    if (kind_ == Kind::Unresolvable) return "http://" + std::string(64, 'a') + ".invalid";
    return "http://127.0.0.1:" + std::to_string(port_);
}

bool DeadHost::WaitForConnections(int count, int timeoutMs) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (connections_ < count) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void DeadHost::AcceptLoop() {
    while (!stopping_) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, kPollMs) <= 0) continue;
        const int client = accept(fd_, nullptr, nullptr);
        if (client < 0) continue;
        ++connections_;
        std::lock_guard lock(mutex_);
        served_.emplace_back([this, client] { Serve(client); });
    }
}

void DeadHost::Serve(int client) {
    // The request head, up to the blank line: the client has asked before the host fails.
    std::string head;
    char buf[4096];
    while (!stopping_ && head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxHead) {
        pollfd p{client, POLLIN, 0};
        if (poll(&p, 1, kPollMs) <= 0) continue;
        const ssize_t n = recv(client, buf, sizeof buf, 0);
        if (n <= 0) break;
        head.append(buf, static_cast<size_t>(n));
    }
    if (kind_ == Kind::ClosesSilently) {
        close(client);
        return;
    }
    if (kind_ == Kind::BreaksOffReply) {
        const char begun[] = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 1000\r\n\r\n<html>";
        send(client, begun, sizeof begun - 1, MSG_NOSIGNAL);
        // A reset may drop what the client has not read yet: let it read the start first.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    Reset(client);
}
