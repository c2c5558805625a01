/*
 * Accepts connections through a LoopbackAcceptor and reads each request head. It records the head
 * and its CONNECT target under mutex_, for tests to read while connection threads write. For a
 * loopback target it connects to that port, answers 200 and relays bytes both ways until either
 * end closes, a send fails or the proxy stops.
 */
#include "tools/testserver/TestConnectProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace {

// How often the tunnel looks whether the proxy stops.
constexpr int kPollMs = 50;

// Returns false on the first zero or failed send.
bool SendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

int ConnectLoopback(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

bool TestConnectProxy::Start() { return acceptor_.Start([this](int client) { Serve(client); }); }

void TestConnectProxy::Stop() { acceptor_.Stop(); }

void TestConnectProxy::Serve(int client) {
    std::string head = ReadRequestHead(client, acceptor_);
    size_t end = head.find("\r\n\r\n");
    // A head with no blank line (client gave up, proxy stopping, or too long) is closed without a
    // reply or a record.
    if (end == std::string::npos) {
        close(client);
        return;
    }
    // Bytes the client sent after the head in the same read, such as the start of a TLS handshake.
    // They are forwarded upstream once the tunnel is up.
    std::string extra = head.substr(end + 4);
    head.resize(end + 4);
    std::string target;
    if (head.rfind("CONNECT ", 0) == 0) target = head.substr(8, head.find(' ', 8) - 8);
    {
        std::lock_guard lock(mutex_);
        heads_.push_back(head);
        targets_.push_back(target);
    }
    size_t colon = target.rfind(':');
    std::string host = target.substr(0, colon);
    // "localhost:8443" gives host "localhost" and port 8443. A target without a colon, or with a
    // non-numeric port, gives port 0 and a 403.
    int port = colon == std::string::npos ? 0 : atoi(target.c_str() + colon + 1);
    int upstream = (host == "127.0.0.1" || host == "localhost") && port > 0 ? ConnectLoopback(port) : -1;
    if (upstream < 0) {
        const char refused[] = "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        SendAll(client, refused, sizeof refused - 1);
        close(client);
        return;
    }
    const char ok[] = "HTTP/1.1 200 Connection established\r\n\r\n";
    // The tunnel only runs when the 200 and the forwarded extra bytes were both sent.
    bool alive = SendAll(client, ok, sizeof ok - 1) && SendAll(upstream, extra.data(), extra.size());
    char buf[16384];
    while (alive && !acceptor_.Stopping()) {
        pollfd p[2] = {{client, POLLIN, 0}, {upstream, POLLIN, 0}};
        // The timeout lets the loop notice a stop within kPollMs.
        if (poll(p, 2, kPollMs) <= 0) continue;
        for (int i = 0; i < 2 && alive; ++i) {
            // POLLHUP and POLLERR also lead to a recv, which then returns 0 or -1 and ends the
            // tunnel.
            if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            ssize_t n = recv(p[i].fd, buf, sizeof buf, 0);
            // Index 0 is the client, so its bytes go upstream; index 1 goes back to the client.
            alive = n > 0 && SendAll(i == 0 ? upstream : client, buf, static_cast<size_t>(n));
        }
    }
    close(upstream);
    close(client);
}

std::vector<std::string> TestConnectProxy::Targets() const {
    std::lock_guard lock(mutex_);
    return targets_;
}

std::vector<std::string> TestConnectProxy::RequestHeads() const {
    std::lock_guard lock(mutex_);
    return heads_;
}
