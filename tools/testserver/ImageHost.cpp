/*
 * Serves a fixed JPEG over raw sockets on a LoopbackAcceptor, and gives requests for slow paths
 * one of a rotating list of misbehaviours instead. Each accepted connection runs Serve on its own
 * thread, which reads the request head, records the path under mutex_, picks a way, writes that
 * way's bytes and closes the socket. Long pauses go through Wait, so Stop (which raises the
 * acceptor's stopping flag and joins the connection threads) ends every pending reply within one
 * slice. Before a reply goes quiet, Stalled waits for the kernel send queue to drain and only then
 * runs the test's hook.
 */
#include "tools/testserver/ImageHost.h"

#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <thread>

namespace {

// Granularity of Wait: a stop is seen within this many milliseconds, and every wait is rounded up
// to whole slices.
constexpr int kWaitSliceMs = 20;
// Sent in 3 KiB pieces, 2 MiB makes 683 pieces, and at 100 ms of waiting before each that is about
// 68 s.
constexpr size_t kSlowBodyBytes = 2 * 1024 * 1024;
// 30 KB a second in ten pieces.
constexpr size_t kSlowBodyPieceBytes = 3 * 1024;
constexpr int kSlowBodyPieceMs = 100;
// Body length of the trickling and stalling replies; at one byte per Wait(1000) a full trickle
// takes about 1000 s.
constexpr size_t kTrickleBytes = 1000;

// Loops because send may take fewer bytes than offered. MSG_NOSIGNAL turns a vanished peer into an
// error return instead of SIGPIPE. Returns false on the first zero or failed send.
bool SendAll(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// Content-Length always announces the full intended body, so a way that sends less leaves the
// client short.
std::string Head(size_t length) {
    return "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nContent-Length: " + std::to_string(length) +
           "\r\nConnection: close\r\n\r\n";
}

// The path of the request line ("GET /a.jpg HTTP/1.1"), without its query.
std::string PathOf(const std::string& head) {
    // For "GET /slow/a.jpg?x=1 HTTP/1.1", start is the first space and end is the '?', which gives
    // "/slow/a.jpg". A head with no space, including an empty one, gives an empty path.
    const size_t start = head.find(' ');
    if (start == std::string::npos) return std::string();
    const size_t end = head.find_first_of(" ?", start + 1);
    return head.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
}

// The JPEG padded to length bytes.
std::string JpegOf(size_t length) {
    // Pads with 'x' after the image bytes; a length at or below the image's size returns the image
    // unchanged.
    std::string bytes = ImageHost::Jpeg();
    if (bytes.size() < length) bytes.resize(length, 'x');
    return bytes;
}

}  // namespace

ImageHost::ImageHost(std::vector<Way> slowWays, std::function<bool(const std::string& path)> isSlow)
    : slowWays_(std::move(slowWays)),
      isSlow_(isSlow ? std::move(isSlow) : std::function<bool(const std::string&)>([](const std::string& path) {
          // rfind at position 0 is a prefix test: "/slow/a.jpg" matches, "/a/slow" does not.
          return path.rfind("/slow", 0) == 0;
      })) {}

std::string ImageHost::Jpeg() { return std::string("\xFF\xD8\xFF\xE0", 4) + "JFIF image"; }

bool ImageHost::Start() { return acceptor_.Start([this](int client) { Serve(client); }); }

void ImageHost::Stop() { acceptor_.Stop(); }

std::string ImageHost::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(acceptor_.Port()); }

// Returns a copy under the lock, because connection threads append concurrently.
std::vector<std::string> ImageHost::Paths() const {
    std::lock_guard lock(mutex_);
    return paths_;
}

// Polls every 5 ms. Returns true at once when count is already reached, including a count of zero.
bool ImageHost::WaitForRequests(size_t count, int timeoutMs) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Paths().size() < count) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Wait(1000) sleeps 50 slices of 20 ms and checks the stop flag before each one; even Wait(1)
// sleeps a full slice. Returns false as soon as stopping is seen.
bool ImageHost::Wait(int ms) const {
    for (int waited = 0; waited < ms; waited += kWaitSliceMs) {
        if (acceptor_.Stopping()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(kWaitSliceMs));
    }
    return !acceptor_.Stopping();
}

void ImageHost::Stalled(int client) const {
    // Without a hook nothing waits, so the reply continues immediately.
    if (!stalled_) return;
    // The send queue keeps what the peer has not acknowledged: empty, the
    // bytes are in the client's receive buffer.
    int unacknowledged = 0;
    // The wait ends when the queue is empty or ioctl fails (for example on a dead socket). If the
    // host stops first, Stalled returns without calling the hook.
    while (ioctl(client, SIOCOUTQ, &unacknowledged) == 0 && unacknowledged > 0)
        if (!Wait(1)) return;
    stalled_();
}

void ImageHost::Serve(int client) {
    // The path is recorded even when the head is incomplete, as an empty string.
    const std::string path = PathOf(ReadRequestHead(client, acceptor_));
    Way way = Way::Whole;
    {
        std::lock_guard lock(mutex_);
        paths_.push_back(path);
        // slowServed_ counts slow requests only. With ways {Hangs, Whole}, the first slow request
        // hangs, the second gets the image and the third hangs again. The lock matters because
        // connections pick their way concurrently.
        if (!slowWays_.empty() && isSlow_(path)) way = slowWays_[slowServed_++ % slowWays_.size()];
    }
    switch (way) {
    case Way::Whole:
        SendAll(client, Head(Jpeg().size()) + Jpeg());
        break;
    case Way::ErrorPage: {
        const std::string page = "<html><body>502 Bad Gateway</body></html>";
        SendAll(client, "HTTP/1.1 502 Bad Gateway\r\nContent-Type: text/html\r\nContent-Length: " +
                            std::to_string(page.size()) + "\r\nConnection: close\r\n\r\n" + page);
        break;
    }
    case Way::Trickles: {
        const std::string body = JpegOf(kTrickleBytes);
        // Each way gives up on its first failed send, so a client that goes away ends the reply
        // early.
        if (!SendAll(client, Head(body.size()))) break;
        Stalled(client);
        for (char byte : body)
            if (!Wait(1000) || !SendAll(client, std::string(1, byte))) break;
        break;
    }
    case Way::StallsAfterHeaders:
        if (!SendAll(client, Head(Jpeg().size()))) break;
        Stalled(client);
        // Blocks until Stop, then the socket closes with only the headers sent.
        Wait(INT32_MAX);
        break;
    case Way::StallsInBody: {
        const std::string body = JpegOf(kTrickleBytes);
        // Sends headers plus 500 of the 1000 announced body bytes, leaving the client 500 bytes
        // short.
        if (!SendAll(client, Head(body.size()) + body.substr(0, body.size() / 2))) break;
        Stalled(client);
        Wait(INT32_MAX);
        break;
    }
    case Way::SlowBody: {
        const std::string body = JpegOf(kSlowBodyBytes);
        if (!SendAll(client, Head(body.size()))) break;
        Stalled(client);
        for (size_t at = 0; at < body.size(); at += kSlowBodyPieceBytes)
            if (!Wait(kSlowBodyPieceMs) || !SendAll(client, body.substr(at, kSlowBodyPieceBytes))) break;
        break;
    }
    case Way::Hangs:
        // Nothing is written. The send queue is already empty, so the hook runs right after the
        // request is read.
        Stalled(client);
        Wait(INT32_MAX);
        break;
    case Way::Resets: {
        // With a zero linger time a close sends a reset rather than a FIN.
        linger l{1, 0};
        // The reset happens at the close after the switch.
        setsockopt(client, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        break;
    }
    case Way::ClosesSilently:
        // The close below gives the client an orderly end of stream with no status line.
        break;
    }
    // Every way ends here; Serve owns the client socket.
    close(client);
}
