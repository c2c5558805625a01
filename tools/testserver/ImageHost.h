#pragma once
// An image host on 127.0.0.1 that serves most of its images at once and some
// of them slowly, or not at all, in the ways real hosts do. A request for a
// path the host counts as slow (by default one that begins with "/slow") is
// served the next way of its list, in turn (the list repeats), so that the
// web access's retry of one image can meet another way than its first try;
// every other request gets a small JPEG at once. Each reply closes its
// connection.

#include "tools/testserver/LoopbackAcceptor.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

class ImageHost {
public:
    enum class Way {
        Whole,               // the JPEG at once
        ErrorPage,           // a 502 error page at once
        Trickles,            // a status line and headers, then the body at one byte a second
        StallsAfterHeaders,  // a status line and headers, then nothing
        StallsInBody,        // a status line, headers and half the body, then nothing
        SlowBody,            // 2 MB at 30 KB a second (some 67 s)
        Hangs,               // reads the request and never answers
        Resets,              // reads the request, then resets the connection
        ClosesSilently,      // reads the request, then closes without a byte
    };

    explicit ImageHost(std::vector<Way> slowWays, std::function<bool(const std::string& path)> isSlow = {});
    ~ImageHost() { Stop(); }
    ImageHost(const ImageHost&) = delete;
    ImageHost& operator=(const ImageHost&) = delete;

    // Takes a free port on 127.0.0.1; false when it cannot.
    bool Start();
    void Stop();

    // "http://127.0.0.1:<port>".
    std::string BaseUrl() const;
    std::string Url(const std::string& pathAndQuery) const { return BaseUrl() + pathAndQuery; }
    // The paths asked for so far, in order of arrival (retries included).
    std::vector<std::string> Paths() const;
    // Waits (bounded) until at least count requests have arrived.
    bool WaitForRequests(size_t count, int timeoutMs) const;
    // Called on the connection's thread when a slow reply has sent all it will
    // send for a while and the client holds every byte of it: a host that
    // hangs once it has read the request, one that stalls, trickles or sends
    // slowly once its headers are in. A test that moves the transfers' clock
    // there runs the client out of time at that point. Set before Start.
    void OnStall(std::function<void()> stalled) { stalled_ = std::move(stalled); }

    // The bytes of the whole image.
    static std::string Jpeg();

private:
    void Serve(int client);
    // Sleeps ms unless the host stops first; false when it stopped.
    bool Wait(int ms) const;
    // Sent bytes: waits until the client has every one of them, then calls the stall hook.
    void Stalled(int client) const;

    const std::vector<Way> slowWays_;
    const std::function<bool(const std::string&)> isSlow_;
    LoopbackAcceptor acceptor_;
    mutable std::mutex mutex_;
    std::vector<std::string> paths_;
    size_t slowServed_ = 0;
    std::function<void()> stalled_;
};
