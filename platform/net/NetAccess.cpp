#include "platform/net/NetAccess.h"

#include "platform/core/Limits.h"
#include "platform/core/WebAddress.h"
#include "platform/net/NetLibraries.h"
#include "platform/net/TransferCancel.h"
#include "platform/net/TransferClock.h"
#include "platform/net/WebResponse.h"

#include <algorithm>
#include <cstdint>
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
    // Where the easy handle transfers: a wait of our own that a cancel can
    // wake. It keeps the open connections between transfers, as the easy
    // handle's own would.
    CURLM* multi = nullptr;
    // The cookie engine outlives option resets, so it is switched on once.
    bool cookieEngineOn = false;

    ~Handle() {
        if (multi) Curl().multi_cleanup(multi);
        if (easy) Curl().easy_cleanup(easy);
    }
    // Null when libcurl cannot be opened or makes no handle.
    CURL* Get() {
        if (!easy && Curl().usable) easy = Curl().easy_init();
        if (easy && !multi) multi = Curl().multi_init();
        return multi ? easy : nullptr;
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
        if (state->body.empty() && Curl().easy_getinfo(state->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK &&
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
    static const psl_ctx_t* const list = []() -> const psl_ctx_t* {
        if (!Psl().usable) return nullptr;
        const psl_ctx_t* latest = Psl().latest(nullptr);
        return latest ? latest : Psl().builtin();
    }();
    return list;
}

// The registrable domain of a lower-case host ("jd.com" for "item.jd.com",
// "alice.github.io" for itself); empty when the host is a public suffix.
std::string RegistrableDomain(const std::string& host) {
    const psl_ctx_t* list = SuffixList();
    const char* domain = list ? Psl().registrable_domain(list, host.c_str()) : nullptr;
    return domain ? std::string(domain) : std::string();
}

}  // namespace

NetAccess::NetAccess()
    : handle_(std::make_shared<Handle>()), maxBodyBytes_(kMaxResponseBodyBytes), maxRedirects_(kMaxHttpRedirects) {}

NetAccess::~NetAccess() = default;

void NetAccess::CopyFrom(const NetAccess& o) {
    ObjectBase::CopyFrom(o);
    CopyFields(Fields(), *this, o);
}

bool NetAccess::SameAs(const NetAccess& o) const { return ObjectBase::SameAs(o) && SameFields(Fields(), *this, o); }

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
    if (CURL* easy = handle_->Get()) Curl().easy_setopt(easy, CURLOPT_COOKIELIST, "ALL");
}

// One call of SendRequest on the locked handle: the options of each hop, the
// hops of HTTP redirects, and the reply at the end.
class NetAccess::Transfer {
public:
    Transfer(const NetAccess& owner, CURL* easy, const NetRequest& request, WebResponse& reply);
    ~Transfer();
    // Hops until a response that is no redirect; true when one arrived.
    bool Run();

private:
    void SetHopOptions();
    bool SetTimeLeft();
    // Milliseconds the whole transfer has left; above 0 while it has time.
    int64_t TimeLeft() const { return deadline_ - clock_->NowMs(); }
    bool SetMethod();
    bool NextHop();
    bool Fail(CURLcode code, const char* text = nullptr);
    // One hop's transfer, ended early by a cancel.
    CURLcode Perform();

    const NetAccess& owner_;
    CURL* const easy_;
    const NetRequest& request_;
    WebResponse& reply_;
    curl_slist* headers_ = nullptr;
    // The request's texts as libcurl takes them; they live as long as the transfer.
    const std::string cookieText_, encoding_, proxyText_, user_, password_, caFile_;
    const Text originalHost_;
    // The time-out is measured here, not by libcurl, so that a test's clock can end it.
    const std::shared_ptr<TransferClock> clock_;
    const int64_t deadline_;
    std::string hopUrl_;
    int hopMethod_;
    bool sendBody_;
    TransferState state_;
    char errorBuffer_[CURL_ERROR_SIZE];
};

NetAccess::Transfer::Transfer(const NetAccess& owner, CURL* easy, const NetRequest& request, WebResponse& reply)
    : owner_(owner), easy_(easy), request_(request), reply_(reply), cookieText_(request.cookies.ToUtf8()),
      encoding_(request.acceptEncoding.ToUtf8()), proxyText_(request.proxy.ToUtf8()),
      user_(request.proxyUser.ToUtf8()), password_(request.proxyPassword.ToUtf8()), caFile_(owner.caFile_.ToUtf8()),
      originalHost_(HostOfUrl(request.url)),
      clock_(TransferClock::Current()), deadline_(clock_->NowMs() + request.timeoutMs),
      hopUrl_(request.url.ToUtf8()), hopMethod_(request.method), sendBody_(request.body.has_value()) {
    bool callerSetsExpect = false;
    for (const Text& line : request.headerLines) {
        headers_ = Curl().slist_append(headers_, line.ToUtf8().c_str());
        if (line.StartsWith(u"Expect:", true)) callerSetsExpect = true;
    }
    // No 100-continue round trip for posted bodies.
    if (!callerSetsExpect) headers_ = Curl().slist_append(headers_, "Expect:");
    state_.reply = &reply;
    state_.easy = easy;
    state_.maxBody = owner.maxBodyBytes_;
}

NetAccess::Transfer::~Transfer() {
    Curl().easy_setopt(easy_, CURLOPT_HTTPHEADER, nullptr);
    Curl().easy_setopt(easy_, CURLOPT_ERRORBUFFER, nullptr);
    Curl().slist_free_all(headers_);
}

bool NetAccess::Transfer::Run() {
    for (int hop = 0;; ++hop) {
        state_.body = {};  // a redirect's body is not kept
        errorBuffer_[0] = 0;
        SetHopOptions();
        if (!SetTimeLeft() || !SetMethod()) return false;
        const CURLcode result = Perform();
        if (result != CURLE_OK) return Fail(result);
        if (!NextHop()) break;
        if (hop >= owner_.maxRedirects_) {
            snprintf(errorBuffer_, sizeof errorBuffer_, "more than %d redirects", owner_.maxRedirects_);
            return Fail(CURLE_TOO_MANY_REDIRECTS, errorBuffer_);
        }
        if (!IsHttpUrl(hopUrl_)) return Fail(CURLE_UNSUPPORTED_PROTOCOL, "redirect to a scheme other than http or https");
        // What browsers do: a 303, and a 301 or 302 after a POST, continue as GET.
        if (hopMethod_ != Head && (reply_.StatusCode == 303 ||
                                   ((reply_.StatusCode == 301 || reply_.StatusCode == 302) && hopMethod_ == Post))) {
            hopMethod_ = Get;
            sendBody_ = false;
        }
    }
    reply_.Body.Bytes() = std::move(state_.body);
    return true;
}

void NetAccess::Transfer::SetHopOptions() {
    Curl().easy_reset(easy_);
    Curl().easy_setopt(easy_, CURLOPT_URL, hopUrl_.c_str());
    Curl().easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    Curl().easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    Curl().easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 0L);  // followed here, to keep cookies home
    Curl().easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    Curl().easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    Curl().easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile_.empty()) Curl().easy_setopt(easy_, CURLOPT_CAINFO, caFile_.c_str());
    Curl().easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
    if (!owner_.handle_->cookieEngineOn) {
        // A comment line starts the engine with no cookie added. The usual
        // switch (an empty cookie file name) leaves a file list that libcurl
        // 7.88 loses at the next option reset.
        Curl().easy_setopt(easy_, CURLOPT_COOKIELIST, "# cookie engine on");
        owner_.handle_->cookieEngineOn = true;
    }
    Curl().easy_setopt(easy_, CURLOPT_ACCEPT_ENCODING, encoding_.c_str());
    Curl().easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
    Curl().easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(owner_.maxBodyBytes_));
    Curl().easy_setopt(easy_, CURLOPT_WRITEFUNCTION, WriteBody);
    Curl().easy_setopt(easy_, CURLOPT_WRITEDATA, &state_);
    Curl().easy_setopt(easy_, CURLOPT_HEADERFUNCTION, WriteHeader);
    Curl().easy_setopt(easy_, CURLOPT_HEADERDATA, &state_);
    Curl().easy_setopt(easy_, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);

    if (request_.proxy != kEnvironmentProxy)
        Curl().easy_setopt(easy_, CURLOPT_PROXY, proxyText_.c_str());  // "" = direct
    if (!user_.empty()) Curl().easy_setopt(easy_, CURLOPT_PROXYUSERNAME, user_.c_str());
    if (!password_.empty()) Curl().easy_setopt(easy_, CURLOPT_PROXYPASSWORD, password_.c_str());

    // The caller's cookie text goes only to the first host's site.
    if (!cookieText_.empty() && SameRegistrableDomain(originalHost_, HostOfUrl(Text::FromUtf8(hopUrl_))))
        Curl().easy_setopt(easy_, CURLOPT_COOKIE, cookieText_.c_str());
}

// False when the whole transfer has no time left for the next hop.
bool NetAccess::Transfer::SetTimeLeft() {
    if (request_.timeoutMs < 1 || TimeLeft() >= 1) return true;
    return Fail(CURLE_OPERATION_TIMEDOUT, "time-out while following redirects");
}

bool NetAccess::Transfer::SetMethod() {
    static const char* const kMethodNames[] = {"GET", "POST", "HEAD", "PUT", "OPTIONS",
                                               "DELETE", "TRACE", "CONNECT", "PATCH"};
    const ByteBlock* body = sendBody_ ? &*request_.body : nullptr;
    switch (hopMethod_) {
    case Get:
        Curl().easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
        return true;
    case Head:
        Curl().easy_setopt(easy_, CURLOPT_NOBODY, 1L);
        return true;
    case Post:
        Curl().easy_setopt(easy_, CURLOPT_POST, 1L);
        Curl().easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body ? body->Size() : 0));
        Curl().easy_setopt(easy_, CURLOPT_POSTFIELDS,
                         body && body->Size() ? reinterpret_cast<const char*>(body->Data()) : "");
        return true;
    default:
        if (hopMethod_ < 0 || hopMethod_ > Patch) {
            snprintf(errorBuffer_, sizeof errorBuffer_, "unknown method %d", hopMethod_);
            return Fail(CURLE_UNSUPPORTED_PROTOCOL, errorBuffer_);
        }
        Curl().easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, kMethodNames[hopMethod_]);
        if (body) {
            Curl().easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->Size()));
            Curl().easy_setopt(easy_, CURLOPT_POSTFIELDS, body->Size() ? reinterpret_cast<const char*>(body->Data()) : "");
        }
        return true;
    }
}

CURLcode NetAccess::Transfer::Perform() {
    TransferCancel* const cancel = request_.cancel.get();
    CURLM* const multi = owner_.handle_->multi;
    if (Curl().multi_add_handle(multi, easy_) != CURLM_OK) return CURLE_FAILED_INIT;
    // Attached before the first look at the flag and the time: a cancel or a
    // test's clock moved after that look wakes the poll.
    if (cancel) cancel->Attach(multi);
    clock_->Attach(multi);
    CURLcode result = CURLE_OK;
    for (;;) {
        if (cancel && cancel->Cancelled()) {
            snprintf(errorBuffer_, sizeof errorBuffer_, "transfer cancelled");
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        // The time is read before the transfer takes what has come, so every
        // byte that arrived before the time ran out counts.
        const int64_t left = request_.timeoutMs >= 1 ? TimeLeft() : INT64_MAX;
        int running = 0;
        CURLMcode code = Curl().multi_perform(multi, &running);
        if (code == CURLM_OK && running == 0) {
            int queued = 0;
            const CURLMsg* message = Curl().multi_info_read(multi, &queued);
            result = message && message->msg == CURLMSG_DONE ? message->data.result : CURLE_RECV_ERROR;
            break;
        }
        if (left < 1) {
            snprintf(errorBuffer_, sizeof errorBuffer_, "time-out after %d ms", request_.timeoutMs);
            result = CURLE_OPERATION_TIMEDOUT;
            break;
        }
        const int pollMs = static_cast<int>(std::min<int64_t>(1000, left));
        // libcurl's own timers shorten the poll.
        if (code == CURLM_OK) code = Curl().multi_poll(multi, nullptr, 0, pollMs, nullptr);
        if (code != CURLM_OK) {
            snprintf(errorBuffer_, sizeof errorBuffer_, "the transfer's wait failed (%d)", static_cast<int>(code));
            result = CURLE_FAILED_INIT;
            break;
        }
    }
    clock_->Detach(multi);
    if (cancel) cancel->Detach();
    Curl().multi_remove_handle(multi, easy_);
    return result;
}

// Records the response that arrived; true when it redirects (hopUrl_ is then
// where to).
bool NetAccess::Transfer::NextHop() {
    long status = 0;
    Curl().easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    reply_.StatusCode = static_cast<int>(status);
    char* effective = nullptr;
    Curl().easy_getinfo(easy_, CURLINFO_EFFECTIVE_URL, &effective);
    reply_.FinalUrl = Text::FromUtf8(effective ? effective : hopUrl_.c_str());

    char* location = nullptr;
    const bool redirect = (status == 301 || status == 302 || status == 303 || status == 307 || status == 308);
    if (redirect) Curl().easy_getinfo(easy_, CURLINFO_REDIRECT_URL, &location);
    if (!redirect || !location || !*location) return false;
    hopUrl_ = location;
    return true;
}

// Ends the transfer without a reply: the body is dropped and the reason kept.
bool NetAccess::Transfer::Fail(CURLcode code, const char* text) {
    if (text && text != errorBuffer_) snprintf(errorBuffer_, sizeof errorBuffer_, "%s", text);
    reply_.Body.Clear();
    reply_.ErrorCode = static_cast<int>(code);
    if (state_.tooLarge) snprintf(errorBuffer_, sizeof errorBuffer_, "reply larger than the limits allow");
    reply_.ErrorText = Text::FromUtf8(errorBuffer_[0] ? errorBuffer_ : Curl().easy_strerror(code));
    return false;
}

bool NetAccess::SendRequest(WebResponse& reply, const NetRequest& request) {
    reply.Clear();
    std::lock_guard guard(handle_->lock);
    CURL* easy = handle_->Get();
    if (!easy) {
        reply.ErrorCode = CURLE_FAILED_INIT;
        reply.ErrorText = Curl().usable ? Text(u"no network handle") : Text::FromUtf8(Curl().error);
        return false;
    }
    return Transfer(*this, easy, request, reply).Run();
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
