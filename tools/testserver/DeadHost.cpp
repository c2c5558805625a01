#include "tools/testserver/DeadHost.h"

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

// With a zero linger time a close sends a reset rather than a FIN.
void Reset(int fd) {
    linger l{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    close(fd);
}

}  // namespace

bool DeadHost::Start() {
    if (kind_ == Kind::Unresolvable) return true;
    // A refusing host keeps its port bound, so no other socket takes it meanwhile.
    return acceptor_.Start([this](int client) { Serve(client); }, kind_ != Kind::Refuses);
}

void DeadHost::Stop() { acceptor_.Stop(); }

std::string DeadHost::BaseUrl() const {
    if (kind_ == Kind::Unresolvable) return "http://" + std::string(64, 'a') + ".invalid";
    return "http://127.0.0.1:" + std::to_string(acceptor_.Port());
}

bool DeadHost::WaitForConnections(int count, int timeoutMs) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Connections() < count) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void DeadHost::Serve(int client) {
    // The client has asked before the host fails.
    ReadRequestHead(client, acceptor_);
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
