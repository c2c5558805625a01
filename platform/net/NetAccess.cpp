#include "platform/net/NetAccess.h"

#include "platform/core/Limits.h"
#include "platform/core/WebAddress.h"
#include "platform/net/WebResponse.h"

#include <curl/curl.h>
#include <libpsl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <mutex>
#include <string>
#include <vector>

CENWU_IMPLEMENT_CLASS(NetAccess, u"CenWu_MingLingJi.NetAccess")

// The easy handle is made on first use, so objects that never send cost nothing.
struct NetAccess::Handle {
    std::mutex lock;
    CURL* easy = nullptr;
    // The cookie engine outlives option resets, so it is switched on once.
    bool cookieEngineOn = false;

    ~Handle() {
        if (easy) curl_easy_cleanup(easy);
    }
    CURL* Get() {
        static std::once_flag globalInit;
        std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        if (!easy) easy = curl_easy_init();
        return easy;
    }
};

namespace {

constexpr const char16_t* kEnvironmentProxy = u"<environment>";

struct TransferState {
    WebResponse* reply = nullptr;
    CURL* easy = nullptr;
    std::vector<uint8_t> body;
    int64_t maxBody = 0;
    int64_t headerBytes = 0;
    bool tooLarge = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* state = static_cast<TransferState*>(user);
    const size_t n = size * count;
    const size_t need = state->body.size() + n;
    if (static_cast<int64_t>(need) > state->maxBody) {
        state->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    if (need > state->body.capacity()) {
        // Room for the announced length at once; else doubling, but never past
        // the limit, so a large reply costs no more than the limit to receive.
        size_t room = std::max(need, state->body.capacity() * 2);
        curl_off_t announced = -1;
        if (state->body.empty() && curl_easy_getinfo(state->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK &&
            announced > 0)
            room = std::max(need, static_cast<size_t>(announced));
        state->body.reserve(std::min(room, static_cast<size_t>(state->maxBody)));
    }
    state->body.insert(state->body.end(), data, data + n);
    return n;
}

size_t WriteHeader(char* data, size_t size, size_t count, void* user) {
    auto* state = static_cast<TransferState*>(user);
    size_t n = size * count;
    state->headerBytes += static_cast<int64_t>(n);
    if (state->headerBytes > kMaxResponseHeaderBytes) {
        state->tooLarge = true;
        return 0;  // ends the transfer
    }
    std::string line(data, n);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (line.empty() || state->reply->HeaderLines.Count() >= kMaxResponseHeaderLines) return n;
    Text text = Text::FromUtf8(line);
    state->reply->HeaderLines.Add(text);
    if (text.StartsWith(u"Set-Cookie:", true)) state->reply->SetCookies.Add(text.Mid(11).Trimmed());
    return n;
}

bool IsHttpUrl(const std::string& url) { return HasWebScheme(Text::FromUtf8(url)); }

bool IsIpAddress(const Text& host) {
    if (host.FindChar(u':') >= 0 || host.StartsWith(u"[")) return true;
    for (char16_t c : host.View())
        if (!(c == u'.' || (c >= u'0' && c <= u'9'))) return false;
    return !host.IsEmpty();
}

// The Public Suffix List: the newer of libpsl's built-in list and the system's
// copy (the publicsuffix package). Loaded once; read-only use is thread-safe.
const psl_ctx_t* SuffixList() {
    static const psl_ctx_t* const list = [] {
        const psl_ctx_t* latest = psl_latest(nullptr);
        return latest ? latest : psl_builtin();
    }();
    return list;
}

// The registrable domain of a lower-case host ("jd.com" for "item.jd.com",
// "alice.github.io" for itself); empty when the host is a public suffix.
std::string RegistrableDomain(const std::string& host) {
    const psl_ctx_t* list = SuffixList();
    const char* domain = list ? psl_registrable_domain(list, host.c_str()) : nullptr;
    return domain ? std::string(domain) : std::string();
}

}  // namespace

NetAccess::NetAccess()
    : handle_(std::make_shared<Handle>()), maxBodyBytes_(kMaxResponseBodyBytes), maxRedirects_(kMaxHttpRedirects) {}

NetAccess::~NetAccess() = default;

void NetAccess::CopyFrom(const NetAccess& o) {
    ObjectBase::CopyFrom(o);
    handle_ = o.handle_;
    maxBodyBytes_ = o.maxBodyBytes_;
    maxRedirects_ = o.maxRedirects_;
    caFile_ = o.caFile_;
}

bool NetAccess::SameAs(const NetAccess& o) const {
    return ObjectBase::SameAs(o) && handle_ == o.handle_ && maxBodyBytes_ == o.maxBodyBytes_ &&
           maxRedirects_ == o.maxRedirects_ && caFile_ == o.caFile_;
}

Text NetAccess::ProxyFromEnvironment() { return ConstText(kEnvironmentProxy); }

Text NetAccess::HostOfUrl(const Text& url) { return ::HostOfUrl(url); }

bool NetAccess::SameRegistrableDomain(const Text& hostA, const Text& hostB) {
    auto normal = [](const Text& host) {
        Text h = host.ToLowerAscii();
        while (h.EndsWith(u".")) h = h.Left(h.Length() - 1);
        return h;
    };
    const Text a = normal(hostA), b = normal(hostB);
    if (a.IsEmpty() || b.IsEmpty()) return false;
    if (a == b) return true;
    if (IsIpAddress(a) || IsIpAddress(b)) return false;
    // A public suffix (com.cn, github.io, bj.cn) is no site: it matches only itself.
    const std::string domain = RegistrableDomain(a.ToUtf8());
    return !domain.empty() && domain == RegistrableDomain(b.ToUtf8());
}

void NetAccess::ClearCookies() {
    std::lock_guard guard(handle_->lock);
    if (CURL* easy = handle_->Get()) curl_easy_setopt(easy, CURLOPT_COOKIELIST, "ALL");
}

bool NetAccess::SendRequest(WebResponse& reply, const Text& url, int method, const ByteBlock* body,
                            const TextArray& headerLines, const Text& cookies, const Text& acceptEncoding,
                            const Text& proxy, const Text& proxyUser, const Text& proxyPassword, int timeoutMs) {
    NetRequest request;
    request.url = url;
    request.method = method;
    if (body) request.body = *body;
    request.headerLines = headerLines;
    request.cookies = cookies;
    request.acceptEncoding = acceptEncoding;
    request.proxy = proxy;
    request.proxyUser = proxyUser;
    request.proxyPassword = proxyPassword;
    request.timeoutMs = timeoutMs;
    return SendRequest(reply, request);
}

bool NetAccess::SendRequest(WebResponse& reply, const NetRequest& request) {
    const Text& url = request.url;
    const int method = request.method;
    const ByteBlock* body = request.body ? &*request.body : nullptr;
    const TextArray& headerLines = request.headerLines;
    const Text& proxy = request.proxy;
    const int timeoutMs = request.timeoutMs;
    reply.Clear();
    std::lock_guard guard(handle_->lock);
    CURL* easy = handle_->Get();
    if (!easy) {
        reply.ErrorCode = CURLE_FAILED_INIT;
        reply.ErrorText = u"no network handle";
        return false;
    }

    curl_slist* headers = nullptr;
    bool callerSetsExpect = false;
    for (const Text& line : headerLines) {
        headers = curl_slist_append(headers, line.ToUtf8().c_str());
        if (line.StartsWith(u"Expect:", true)) callerSetsExpect = true;
    }
    // No 100-continue round trip for posted bodies.
    if (!callerSetsExpect) headers = curl_slist_append(headers, "Expect:");

    const std::string cookieText = request.cookies.ToUtf8();
    const std::string encoding = request.acceptEncoding.ToUtf8();
    const std::string proxyText = proxy.ToUtf8();
    const std::string user = request.proxyUser.ToUtf8();
    const std::string password = request.proxyPassword.ToUtf8();
    const std::string caFile = caFile_.ToUtf8();
    const Text originalHost = HostOfUrl(url);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);

    std::string hopUrl = url.ToUtf8();
    int hopMethod = method;
    bool sendBody = body != nullptr;
    TransferState state;
    state.reply = &reply;
    state.easy = easy;
    state.maxBody = maxBodyBytes_;
    char errorBuffer[CURL_ERROR_SIZE];
    CURLcode result = CURLE_OK;

    for (int hop = 0;; ++hop) {
        state.body = {};  // a redirect's body is not kept
        errorBuffer[0] = 0;
        curl_easy_reset(easy);
        curl_easy_setopt(easy, CURLOPT_URL, hopUrl.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);  // followed below, to keep cookies home
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, caFile.c_str());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        if (!handle_->cookieEngineOn) {
            // A comment line starts the engine with no cookie added. The usual
            // switch (an empty cookie file name) leaves a file list that libcurl
            // 7.88 loses at the next option reset.
            curl_easy_setopt(easy, CURLOPT_COOKIELIST, "# cookie engine on");
            handle_->cookieEngineOn = true;
        }
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, encoding.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBodyBytes_));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &state);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, WriteHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &state);
        curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);

        if (proxy != kEnvironmentProxy) curl_easy_setopt(easy, CURLOPT_PROXY, proxyText.c_str());  // "" = direct
        if (!user.empty()) curl_easy_setopt(easy, CURLOPT_PROXYUSERNAME, user.c_str());
        if (!password.empty()) curl_easy_setopt(easy, CURLOPT_PROXYPASSWORD, password.c_str());

        if (timeoutMs >= 1) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() < 1) {
                result = CURLE_OPERATION_TIMEDOUT;
                snprintf(errorBuffer, sizeof errorBuffer, "time-out while following redirects");
                break;
            }
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
        }

        if (!cookieText.empty() && SameRegistrableDomain(originalHost, HostOfUrl(Text::FromUtf8(hopUrl))))
            curl_easy_setopt(easy, CURLOPT_COOKIE, cookieText.c_str());

        static const char* const kMethodNames[] = {"GET", "POST", "HEAD", "PUT", "OPTIONS",
                                                   "DELETE", "TRACE", "CONNECT", "PATCH"};
        switch (hopMethod) {
        case Get:
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
            break;
        case Head:
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
            break;
        case Post:
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(sendBody ? body->Size() : 0));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, sendBody && body->Size() ? reinterpret_cast<const char*>(body->Data()) : "");
            break;
        default:
            if (hopMethod < 0 || hopMethod > Patch) {
                result = CURLE_UNSUPPORTED_PROTOCOL;
                snprintf(errorBuffer, sizeof errorBuffer, "unknown method %d", hopMethod);
                break;
            }
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, kMethodNames[hopMethod]);
            if (sendBody) {
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->Size()));
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body->Size() ? reinterpret_cast<const char*>(body->Data()) : "");
            }
            break;
        }
        if (result != CURLE_OK) break;

        result = curl_easy_perform(easy);
        if (result != CURLE_OK) break;

        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        reply.StatusCode = static_cast<int>(status);
        char* effective = nullptr;
        curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective);
        reply.FinalUrl = Text::FromUtf8(effective ? effective : hopUrl.c_str());

        char* location = nullptr;
        bool redirect = (status == 301 || status == 302 || status == 303 || status == 307 || status == 308);
        if (redirect) curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location);
        if (!redirect || !location || !*location) break;

        if (hop >= maxRedirects_) {
            result = CURLE_TOO_MANY_REDIRECTS;
            snprintf(errorBuffer, sizeof errorBuffer, "more than %d redirects", maxRedirects_);
            break;
        }
        if (!IsHttpUrl(location)) {
            result = CURLE_UNSUPPORTED_PROTOCOL;
            snprintf(errorBuffer, sizeof errorBuffer, "redirect to a scheme other than http or https");
            break;
        }
        hopUrl = location;
        // What browsers do: a 303, and a 301 or 302 after a POST, continue as GET.
        if (hopMethod != Head && (status == 303 || ((status == 301 || status == 302) && hopMethod == Post))) {
            hopMethod = Get;
            sendBody = false;
        }
    }

    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, nullptr);
    curl_slist_free_all(headers);

    if (result != CURLE_OK) {
        reply.Body.Clear();
        reply.ErrorCode = static_cast<int>(result);
        if (state.tooLarge) snprintf(errorBuffer, sizeof errorBuffer, "reply larger than the limits allow");
        reply.ErrorText = Text::FromUtf8(errorBuffer[0] ? errorBuffer : curl_easy_strerror(result));
        return false;
    }
    reply.Body.Bytes() = std::move(state.body);
    return true;
}
