#pragma once
// Loopback HTTP server for tests: scripted replies per route, every request
// recorded for the test to assert. Listens on 127.0.0.1 on a free port.
// It also takes proxy-form requests ("GET http://host/path"), so a test can
// name it as an HTTP proxy and see which host each request was meant for.
//
// Routes are looked up by (host, path): a route added with a host answers only
// proxy-form requests (or Host headers) naming that host; one without a host
// answers any. Unknown routes get 404 "not found".

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class TestCertificate;

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// One request as the server saw it.
struct TestRequest {
    std::string Method;
    std::string Target;  // the request line's target, as sent
    std::string Host;    // host (and port) the request was meant for
    std::string Path;    // path without query, not decoded
    std::string Query;   // raw text after "?", "" when none
    bool ProxyForm = false;
    HeaderList Headers;  // in the order httplib hands them over (grouped by name)
    std::string Body;

    // First value of the header (name without regard to case); "" when absent.
    std::string Header(const std::string& name) const;
    int HeaderCount(const std::string& name) const;
    bool HasHeader(const std::string& name) const { return HeaderCount(name) > 0; }
};

// A piece of a streamed reply: sent once the gate of that name is open ("" at once).
struct StreamPiece {
    std::string Gate;
    std::string Bytes;
};

// A scripted reply.
struct TestReply {
    int Status = 200;
    std::string ContentType = "text/html";
    HeaderList Headers;   // sent as given (Set-Cookie may repeat)
    std::string Body;
    int DelayMs = 0;      // wait before answering (cut short when the server stops)
    bool Gzip = false;    // body sent gzip-compressed with Content-Encoding: gzip
    // When not empty, the body is sent in these pieces (its length announced
    // first), each once its gate is open, and Body is not used. A piece whose
    // gate never opens holds the rest of the reply until the server stops.
    std::vector<StreamPiece> Stream;
    // Set by LargePage in place of Body.
    std::shared_ptr<const std::string> SharedBody;

    static TestReply Page(std::string body, std::string contentType = "text/html");
    // A page of megabytes, served as it is with its Content-Length: never copied
    // per request, and never compressed (the server compresses other text
    // bodies itself for a client that accepts gzip, which takes it seconds for
    // such a page).
    static TestReply LargePage(std::string body, std::string contentType = "text/html");
    static TestReply Redirect(int status, std::string location);
    TestReply& WithHeader(std::string name, std::string value);
    TestReply& WithDelay(int ms) { DelayMs = ms; return *this; }
};

class TestServer {
public:
    using Handler = std::function<TestReply(const TestRequest&)>;

    TestServer();
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // Starts listening on 127.0.0.1 with a free port; false when it cannot.
    bool Start();
    // The same over TLS with the given certificate.
    bool StartTls(const TestCertificate& certificate);
    void Stop();

    int Port() const { return port_; }
    // "http://127.0.0.1:<port>" (https for a TLS server).
    std::string BaseUrl() const;
    std::string Url(const std::string& pathAndQuery) const { return BaseUrl() + pathAndQuery; }
    // "127.0.0.1:<port>", for use as a proxy address.
    std::string HostPort() const;

    // Routes. A later route for the same (host, path) replaces the earlier one.
    void On(const std::string& path, TestReply reply);
    void On(const std::string& path, Handler handler);
    void OnHost(const std::string& host, const std::string& path, Handler handler);
    void OnHost(const std::string& host, const std::string& path, TestReply reply);
    // Answers every request that no route takes (in place of the 404).
    void OnUnrouted(Handler handler);

    // Recorded requests, oldest first.
    std::vector<TestRequest> Requests() const;
    std::vector<TestRequest> RequestsTo(const std::string& path) const;
    int RequestCount() const;
    void ClearRequests();
    // Waits (bounded) until at least count requests have arrived.
    bool WaitForRequests(int count, int timeoutMs) const;
    // The same for the requests that match. A client that gave up on a request
    // may finish before the server has read it: count after this, not before.
    bool WaitForRequests(const std::function<bool(const TestRequest&)>& match, size_t count, int timeoutMs) const;
    bool WaitForRequestsTo(const std::string& path, size_t count, int timeoutMs) const;

    // Gates of streamed replies: open for good once opened.
    void OpenGate(const std::string& name);
    bool GateOpen(const std::string& name) const;

    // Called on the connection's thread when a reply is held: before its delay,
    // and when a streamed reply waits at a gate that is not open, once the
    // client holds every byte sent before it. A test that moves the transfers'
    // clock there runs the client out of time at that point.
    void OnStall(std::function<void()> stalled);

private:
    struct Impl;
    TestReply Dispatch(const TestRequest& request) const;
    bool Listen();
    void SleepUnlessStopped(int ms);
    // The stall hook, once the client holds every byte sent on its connection
    // (the server's port, the client's port).
    void Stalled(int localPort, int remotePort);

    std::unique_ptr<Impl> impl_;
    std::map<std::pair<std::string, std::string>, Handler> routes_;
    Handler fallback_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<TestRequest> requests_;
    std::set<std::string> openGates_;
    std::thread thread_;
    int port_ = 0;
    bool tls_ = false;
    bool stopping_ = false;
    std::function<void()> stalled_;
};
