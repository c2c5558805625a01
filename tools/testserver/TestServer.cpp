/*
 * Wraps cpp-httplib in a test server on 127.0.0.1. Its one handler turns each request into a
 * TestRequest, records it, looks up a TestReply by host and path, and writes it as a plain,
 * gzip-compressed, shared or gated streamed body. mutex_ guards the routes, request log, open
 * gates, stall hook and stopping flag. The single condition variable changed_ wakes request
 * waiters, gated pieces, delays and stall waits alike. Stop raises stopping_ before stopping
 * httplib, so every blocked handler returns and the thread can be joined.
 */
#include "tools/testserver/TestServer.h"

#include "tools/testserver/TestCertificate.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <httplib.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <strings.h>

namespace {

// windowBits 15+16 selects the gzip wrapper. One Z_FINISH pass into a buffer sized from
// deflateBound, with 32 bytes of margin, then trimmed to total_out. Returns empty when init fails.
std::string Gzip(const std::string& data) {
    z_stream zs{};
    if (deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    std::string out(deflateBound(&zs, data.size()) + 32, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// "a.test:8080" gives "a.test" and "[::1]:8080" gives "[::1]"; a host without a port comes back
// unchanged.
std::string HostWithoutPort(const std::string& host) {
    if (!host.empty() && host[0] == '[') return host.substr(0, host.find(']') + 1);
    return host.substr(0, host.find(':'));
}

}  // namespace

// Case-insensitive and first match wins; a missing header and an empty value both give an empty
// string.
std::string TestRequest::Header(const std::string& name) const {
    for (const auto& [k, v] : Headers)
        if (strcasecmp(k.c_str(), name.c_str()) == 0) return v;
    return {};
}

// Counts repeats, such as two Set-Cookie lines.
int TestRequest::HeaderCount(const std::string& name) const {
    int n = 0;
    for (const auto& [k, v] : Headers)
        if (strcasecmp(k.c_str(), name.c_str()) == 0) ++n;
    return n;
}

TestReply TestReply::Page(std::string body, std::string contentType) {
    TestReply r;
    r.Body = std::move(body);
    r.ContentType = std::move(contentType);
    return r;
}

TestReply TestReply::LargePage(std::string body, std::string contentType) {
    TestReply r;
    // Held by shared_ptr, so every copy of the reply (one per request for fixed routes) shares a
    // single buffer.
    r.SharedBody = std::make_shared<const std::string>(std::move(body));
    r.ContentType = std::move(contentType);
    return r;
}

TestReply TestReply::Redirect(int status, std::string location) {
    TestReply r;
    r.Status = status;
    r.Headers.emplace_back("Location", std::move(location));
    r.Body = "moved";
    return r;
}

// Appends rather than replaces, so a name may repeat; returns *this for chaining.
TestReply& TestReply::WithHeader(std::string name, std::string value) {
    Headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

struct TestServer::Impl {
    // Either a plain or a TLS server, behind the base type.
    std::unique_ptr<httplib::Server> server;
    // Set by the server's thread when its accept loop has returned.
    std::atomic<bool> listenEnded{false};
};

TestServer::TestServer() : impl_(std::make_unique<Impl>()) {}

TestServer::~TestServer() { Stop(); }

bool TestServer::Start() {
    // Each start builds a new httplib server, since Stop discards the old one.
    impl_->server = std::make_unique<httplib::Server>();
    tls_ = false;
    return Listen();
}

bool TestServer::StartTls(const TestCertificate& certificate) {
    if (!certificate.IsValid()) return false;
    auto server = std::make_unique<httplib::SSLServer>(certificate.Certificate(), certificate.PrivateKey());
    // On failure, impl_ and tls_ are left untouched.
    if (!server->is_valid()) return false;
    impl_->server = std::move(server);
    tls_ = true;
    return Listen();
}

bool TestServer::Listen() {
    httplib::Server& server = *impl_->server;
    // Streamed replies held at a gate each keep a worker busy.
    server.new_task_queue = [] { return new httplib::ThreadPool(32); };
    server.set_keep_alive_timeout(1);  // Stop waits for idle kept-alive connections
    // Requests whose bytes stall for five seconds are dropped by httplib.
    server.set_read_timeout(5);
    // Runs on httplib's worker threads, up to 32 at once.
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        TestRequest r;
        r.Method = req.method;
        r.Target = req.target;
        for (const auto& [k, v] : req.headers) {
            // httplib adds these itself; they were not sent.
            if (k == "REMOTE_ADDR" || k == "REMOTE_PORT" || k == "LOCAL_ADDR" || k == "LOCAL_PORT") continue;
            r.Headers.emplace_back(k, v);
        }
        r.Body = req.body;
        std::string target = req.target;
        size_t schemeEnd = target.find("://");
        if (schemeEnd != std::string::npos && target[0] != '/') {
            r.ProxyForm = true;
            size_t authority = schemeEnd + 3;
            size_t pathStart = target.find_first_of("/?", authority);
            r.Host = target.substr(authority, pathStart == std::string::npos ? std::string::npos : pathStart - authority);
            target = pathStart == std::string::npos ? "/" : target.substr(pathStart);
            if (!target.empty() && target[0] == '?') target = "/" + target;
        } else {
            r.Host = r.Header("Host");
        }
        size_t q = target.find('?');
        r.Path = target.substr(0, q);
        r.Query = q == std::string::npos ? std::string() : target.substr(q + 1);
        {
            std::lock_guard lock(mutex_);
            // Recorded before dispatch, so waiters see the request even while its reply is held
            // back.
            requests_.push_back(r);
        }
        changed_.notify_all();

        TestReply reply = Dispatch(r);
        if (reply.DelayMs > 0) {
            // The hook runs before the delay, once the client holds everything sent so far; Stop
            // cuts the sleep short.
            Stalled(req.local_port, req.remote_port);
            SleepUnlessStopped(reply.DelayMs);
        }
        res.status = reply.Status;
        for (const auto& [k, v] : reply.Headers) res.headers.emplace(k, v);
        if (!reply.Stream.empty()) {
            // A gate on the first piece holds even the reply's start: the
            // browser keeps showing the page it had.
            {
                const std::string& gate = reply.Stream.front().Gate;
                // The hook fires only when the gate is still closed, meaning the reply will really
                // pause.
                if (!gate.empty() && !GateOpen(gate)) Stalled(req.local_port, req.remote_port);
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return stopping_ || gate.empty() || openGates_.count(gate); });
                // On stop the handler returns with no body and no provider.
                if (stopping_) return;
            }
            // The provider runs after the handler returns and is called once per piece, so its
            // list and cursor live in shared_ptrs.
            auto pieces = std::make_shared<std::vector<StreamPiece>>(std::move(reply.Stream));
            auto next = std::make_shared<size_t>(0);
            size_t length = 0;
            // The announced length is the sum of all pieces, including the ones behind gates.
            for (const StreamPiece& piece : *pieces) length += piece.Bytes.size();
            // With its length announced, as a page usually comes (the engine
            // holds back a chunked page's start).
            res.set_content_provider(length, reply.ContentType,
                                     [this, pieces, next, localPort = req.local_port,
                                      remotePort = req.remote_port](size_t, size_t, httplib::DataSink& sink) {
                                         // Each call sends exactly one piece and ignores the
                                         // offset httplib passes; returning false ends the body.
                                         if (*next >= pieces->size()) return false;
                                         const StreamPiece& piece = (*pieces)[(*next)++];
                                         if (!piece.Gate.empty() && !GateOpen(piece.Gate)) Stalled(localPort, remotePort);
                                         {
                                             std::unique_lock lock(mutex_);
                                             changed_.wait(lock, [&] {
                                                 return stopping_ || piece.Gate.empty() || openGates_.count(piece.Gate);
                                             });
                                             if (stopping_) return false;
                                         }
                                         // An empty piece only waits for its gate and writes
                                         // nothing.
                                         return piece.Bytes.empty() || sink.write(piece.Bytes.data(), piece.Bytes.size());
                                     });
            return;
        }
        if (reply.SharedBody) {
            // A body of known length from a provider is never compressed.
            std::shared_ptr<const std::string> bytes = reply.SharedBody;
            res.set_content_provider(bytes->size(), reply.ContentType,
                                     [bytes](size_t offset, size_t length, httplib::DataSink& sink) {
                                         // Writes from httplib's offset, capped at what remains.
                                         return sink.write(bytes->data() + offset,
                                                           std::min(length, bytes->size() - offset));
                                     });
            return;
        }
        std::string body = std::move(reply.Body);
        if (reply.Gzip) {
            body = Gzip(body);
            res.set_header("Content-Encoding", "gzip");
        }
        // set_content would drop an empty body's Content-Type; say it anyway.
        res.set_header("Content-Type", reply.ContentType);
        res.body = std::move(body);
    };
    // Every path for these methods goes to the one handler, and routing happens in Dispatch.
    server.Get(".*", handler);
    server.Post(".*", handler);
    server.Put(".*", handler);
    server.Patch(".*", handler);
    server.Delete(".*", handler);
    server.Options(".*", handler);

    {
        std::lock_guard lock(mutex_);
        // Cleared before binding, so a start after Stop does not see the old flag.
        stopping_ = false;
    }
    // The kernel picks the port; a value of zero or less means binding failed.
    port_ = server.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    // The socket listens from here on. Stop ends only a server whose thread has
    // started its accept loop (before that it would wait for a loop that never
    // ends), so Start waits for the loop however long a busy machine takes to
    // run the thread, and no longer once the loop has given up.
    impl_->listenEnded = false;
    // The captured server reference stays valid because Stop joins this thread before resetting
    // impl_->server.
    thread_ = std::thread([this, &server] {
        server.listen_after_bind();
        impl_->listenEnded = true;
    });
    while (!server.is_running() && !impl_->listenEnded) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // False when the accept loop ended before it ever ran.
    return server.is_running();
}

void TestServer::Stop() {
    {
        std::lock_guard lock(mutex_);
        // Raised and broadcast first, so handlers blocked on gates, delays or stall waits return,
        // and the join below does not wait on them.
        stopping_ = true;
    }
    changed_.notify_all();
    if (impl_->server) impl_->server->stop();
    if (thread_.joinable()) thread_.join();
    impl_->server.reset();
}

namespace {

// The server's end of the connection between the two ports on 127.0.0.1,
// found among the process's descriptors (httplib does not hand it over); -1
// when it is gone.
int ServerSocketOf(int localPort, int remotePort) {
    // Scans every open descriptor of the process. Entries "." and ".." give 0 under atoi and are
    // skipped with stdin, stdout and stderr. Descriptors that are not IPv4 sockets fail the checks
    // below.
    DIR* fds = opendir("/proc/self/fd");
    if (!fds) return -1;
    int found = -1;
    while (const dirent* entry = readdir(fds)) {
        const int fd = atoi(entry->d_name);
        if (fd <= 2) continue;
        sockaddr_in local{}, peer{};
        socklen_t localSize = sizeof local, peerSize = sizeof peer;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0 || local.sin_family != AF_INET ||
            getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0)
            continue;
        // Matching by the two ports is enough, because both ends are on 127.0.0.1.
        if (ntohs(local.sin_port) == localPort && ntohs(peer.sin_port) == remotePort) {
            found = fd;
            break;
        }
    }
    closedir(fds);
    return found;
}

}  // namespace

void TestServer::OnStall(std::function<void()> stalled) {
    std::lock_guard lock(mutex_);
    stalled_ = std::move(stalled);
}

void TestServer::Stalled(int localPort, int remotePort) {
    std::function<void()> stalled;
    {
        std::lock_guard lock(mutex_);
        // Copied under the lock and called unlocked, so a hook that calls back into the server
        // (OpenGate, for one) does not deadlock.
        stalled = stalled_;
    }
    if (!stalled) return;
    // The send queue keeps what the client has not acknowledged: empty, the
    // bytes are in the client's receive buffer.
    for (;;) {
        // Looked up again every round, because the connection may close meanwhile. A vanished
        // socket or a failed ioctl ends the wait, and the hook still runs.
        const int fd = ServerSocketOf(localPort, remotePort);
        int unacknowledged = 0;
        if (fd < 0 || ioctl(fd, SIOCOUTQ, &unacknowledged) != 0 || unacknowledged == 0) break;
        std::unique_lock lock(mutex_);
        // Rechecks every millisecond; a stop returns without calling the hook.
        if (changed_.wait_for(lock, std::chrono::milliseconds(1), [this] { return stopping_; })) return;
    }
    stalled();
}

void TestServer::SleepUnlessStopped(int ms) {
    std::unique_lock lock(mutex_);
    // Returns early on Stop; the predicate absorbs spurious wakeups.
    changed_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_; });
}

std::string TestServer::BaseUrl() const { return (tls_ ? "https://" : "http://") + HostPort(); }

std::string TestServer::HostPort() const { return "127.0.0.1:" + std::to_string(port_); }

void TestServer::On(const std::string& path, TestReply reply) {
    // The reply is captured by value, so each request gets a fresh copy and the stream pieces it
    // holds are never shared.
    On(path, [reply](const TestRequest&) { return reply; });
}

// An empty host makes the route match requests to any host.
void TestServer::On(const std::string& path, Handler handler) { OnHost("", path, std::move(handler)); }

void TestServer::OnHost(const std::string& host, const std::string& path, TestReply reply) {
    OnHost(host, path, [reply](const TestRequest&) { return reply; });
}

void TestServer::OnHost(const std::string& host, const std::string& path, Handler handler) {
    std::lock_guard lock(mutex_);
    // Registering the same host and path again replaces the earlier handler.
    routes_[{host, path}] = std::move(handler);
}

TestReply TestServer::Dispatch(const TestRequest& request) const {
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        // Tries the host-specific route first, with its port stripped, then the any-host route. A
        // request for "a.test:8080" and "/x" tries {"a.test","/x"} and then {"","/x"}. Next comes
        // the OnUnrouted fallback, and last a 404.
        auto it = routes_.find({HostWithoutPort(request.Host), request.Path});
        if (it == routes_.end()) it = routes_.find({std::string(), request.Path});
        if (it != routes_.end()) handler = it->second;
        if (!handler) handler = fallback_;
    }
    if (!handler) {
        TestReply notFound = TestReply::Page("not found", "text/plain");
        notFound.Status = 404;
        return notFound;
    }
    // Called outside the lock, so a handler may itself use the server's methods.
    return handler(request);
}

std::vector<TestRequest> TestServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<TestRequest> TestServer::RequestsTo(const std::string& path) const {
    std::lock_guard lock(mutex_);
    std::vector<TestRequest> found;
    for (const auto& r : requests_)
        if (r.Path == path) found.push_back(r);
    return found;
}

int TestServer::RequestCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(requests_.size());
}

void TestServer::ClearRequests() {
    std::lock_guard lock(mutex_);
    // Later waits count only requests recorded after this.
    requests_.clear();
}

bool TestServer::WaitForRequests(int count, int timeoutMs) const {
    std::unique_lock lock(mutex_);
    // Counts every recorded request, including those before the call, and returns true at once
    // when count is already met.
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return static_cast<int>(requests_.size()) >= count; });
}

bool TestServer::WaitForRequests(const std::function<bool(const TestRequest&)>& match, size_t count,
                                 int timeoutMs) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        // match runs under the lock on every recorded request each time changed_ fires.
        return static_cast<size_t>(std::count_if(requests_.begin(), requests_.end(), match)) >= count;
    });
}

bool TestServer::WaitForRequestsTo(const std::string& path, size_t count, int timeoutMs) const {
    return WaitForRequests([&](const TestRequest& r) { return r.Path == path; }, count, timeoutMs);
}

void TestServer::OpenGate(const std::string& name) {
    {
        std::lock_guard lock(mutex_);
        openGates_.insert(name);
    }
    // Wakes every gated piece and held reply to recheck the set of open gates.
    changed_.notify_all();
}

bool TestServer::GateOpen(const std::string& name) const {
    std::lock_guard lock(mutex_);
    return openGates_.count(name) > 0;
}

void TestServer::OnUnrouted(Handler handler) {
    std::lock_guard lock(mutex_);
    // Runs for requests that match no route, instead of the 404.
    fallback_ = std::move(handler);
}
