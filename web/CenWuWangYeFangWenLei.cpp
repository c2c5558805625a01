#include "web/CenWuWangYeFangWenLei.h"

#include "foundation/files/Charsets.h"
#include "foundation/files/FilePaths.h"
#include "foundation/GlobalObjects.h"
#include "foundation/text/TextFunctions.h"
#include "platform/core/Limits.h"
#include "platform/core/Streams.h"
#include "platform/os/Charsets.h"
#include "platform/net/TransferCancel.h"
#include "platform/os/MessagePump.h"
#include "web/RedirectDetection.h"
#include "web/UrlEncoding.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <system_error>
#include <thread>

CENWU_IMPLEMENT_CLASS(CenWuWangYeFangWenLei, u"CenWu_MingLingJi.CenWuWangYeFangWenLei")

struct CenWuWangYeFangWenLei::TransferJob {
    NetAccess net;  // shares the object's network handle
    NetRequest request;
    // Done after the transfer, on the same thread: -1 keeps the bytes, else the
    // charset selector of PerformRequest. keepRaw keeps a copy as received.
    int32_t selector = -1;
    bool keepRaw = false;
    bool asText = false;  // the page goes to text, not to the body's bytes
    WebResponse response;
    bool received = false;  // the reply had a body (before any conversion)
    ByteBlock raw;
    Text charset;
    Text text;
    std::atomic<int32_t> done{0};
};

namespace {

// Reads the body as a page in the job's charset (the raw copy kept first when
// asked for). The worker does this, so a big page never holds up the window.
void DecodeReply(CenWuWangYeFangWenLei::TransferJob& job) {
    ByteBlock& data = job.response.Body;
    job.received = !data.IsEmpty();
    if (job.keepRaw) job.raw = data;
    if (job.selector == -1) {
        if (job.asText) {
            job.text = Text::FromAnsiBytes(data);
            data = ByteBlock();
        }
        return;
    }
    if (job.selector == 0) {
        // The reply's own word on its charset comes first; without one, or when
        // it names a charset nobody knows, the bytes are guessed (ending in GBK,
        // the marketplace's charset).
        job.charset = HeaderCharset(job.response.HeaderLines);
        if (!job.charset.IsEmpty() && !IsCharsetKnown(job.charset)) job.charset.Clear();
        int32_t bomLength = 0;
        if (job.charset.IsEmpty()) job.charset = DetectCharset(data, true, bomLength, Text());
    } else {
        job.charset = CharsetNameByIndex(job.selector);
    }
    const Text upper = job.charset.ToUpperAscii();
    const bool converted = upper != u"UTF-16" && upper != u"UTF-16LE";
    Text from = job.charset;
    if (job.asText) {
        job.text = converted ? ConvertCharsetToText(data, from, Text()) : Text::FromBytes(data);
        data = ByteBlock();
    } else if (converted) {
        data = ConvertCharsetToUtf16Bytes(data, from, Text());
    }
}

// The start of the page as text, as far as a page redirect can stand in it.
Text RedirectSearchText(const ByteBlock& data, bool utf16) {
    if (utf16) {
        const int units = std::min(data.Size() / 2, kMaxRedirectSearchChars);
        return Text::FromBytes(data.Data(), static_cast<size_t>(units) * 2);
    }
    return Text::FromAnsiBytes(data.Size() <= kMaxRedirectSearchChars ? data : data.Mid(0, kMaxRedirectSearchChars));
}

// The target of a page-level redirect at the start of the job's page, read
// against base; empty when there is none.
Text PageRedirectTarget(const CenWuWangYeFangWenLei::TransferJob& job, const Text& base) {
    const Text searched = job.asText ? Text(job.text.View().substr(0, static_cast<size_t>(kMaxRedirectSearchChars)))
                                     : RedirectSearchText(job.response.Body, job.selector != -1);
    return FindPageRedirectTarget(searched, base);
}

// The address completed: "//x" gets "https:", a bare one "http://"; "a#b"
// keeps its "#" and loses what follows.
Text CompleteUrl(const Text& url) {
    Text u = FixSchemeRelativeUrl(url);
    if (!u.Contains(u"://")) u = u"http://" + u;
    const int hash = u.FindChar(u'#');
    return hash >= 0 ? u.Left(hash + 1) : u;
}

// What goes on the wire for a request to the completed address url, proxy
// aside. The header names sought carry ": ", as callers write them.
NetRequest TransferRequest(const WebRequest& request, const Text& url, const Text& site) {
    Text h = request.extraHeaders;
    if (!request.contentType.IsEmpty() && !h.Contains(u"Content-Type: ", true))
        h += u"\r\nContent-Type: " + request.contentType;
    if (!h.Contains(u"User-Agent: ", true) && request.userAgent != u"-1")
        h += u"\r\nUser-Agent: " + (request.userAgent.IsEmpty() ? DefaultUserAgent() : request.userAgent);
    const Text r = request.referer == u"-1" ? Text() : (request.referer.IsEmpty() ? url : request.referer);
    if (!r.IsEmpty() && !h.Contains(u"Referer: ", true)) h += u"\r\nReferer: " + r;
    NetRequest transfer;
    transfer.url = url;
    transfer.method = request.body ? NetAccess::Post : NetAccess::Get;
    transfer.body = request.body;
    transfer.headerLines = h.Split(u"\r\n", true, true);
    transfer.cookies = NetAccess::SameRegistrableDomain(site, NetAccess::HostOfUrl(url)) ? request.cookies : Text();
    transfer.timeoutMs = request.timeoutMs;
    return transfer;
}

}  // namespace

CenWuWangYeFangWenLei::CenWuWangYeFangWenLei() = default;

CenWuWangYeFangWenLei::~CenWuWangYeFangWenLei() = default;

void CenWuWangYeFangWenLei::CopyFrom(const CenWuWangYeFangWenLei& o) {
    NetAccess::CopyFrom(o);
    CopyFields(Fields(), *this, o);
}

bool CenWuWangYeFangWenLei::SameAs(const CenWuWangYeFangWenLei& o) const {
    return NetAccess::SameAs(o) && SameFields(Fields(), *this, o);
}

void CenWuWangYeFangWenLei::Save(OutputStream& out) const {
    NetAccess::Save(out);
    SaveFields(Fields(), out, *this);
}

void CenWuWangYeFangWenLei::Load(InputStream& in) {
    NetAccess::Load(in);
    LoadFields(Fields(), in, *this);
}

void CenWuWangYeFangWenLei::OptionalBodyForm::Save(OutputStream& out, const std::optional<ByteBlock>& body) {
    out.WriteBlock(body ? *body : ByteBlock());
}

void CenWuWangYeFangWenLei::OptionalBodyForm::Load(InputStream& in, std::optional<ByteBlock>& body) {
    ByteBlock read = in.ReadBlock();
    if (!in.Good()) return;
    if (read.IsEmpty())
        body.reset();
    else
        body = std::move(read);
}

Text HeaderCharset(const TextArray& headerLines) {
    // Only the last response counts: earlier ones are redirects.
    Text charset;
    for (const Text& line : headerLines) {
        if (line.StartsWith(u"HTTP/", true)) charset.Clear();
        if (!line.StartsWith(u"Content-Type:", true)) continue;
        const int at = line.Find(u"charset=", 0, true);
        if (at < 0) continue;
        Text value = line.Mid(at + 8);
        const int end = value.FindAnyOf(u"; ");
        if (end >= 0) value = value.Left(end);
        value = value.Replace(u"\"", Text()).Replace(u"'", Text()).Trimmed();
        // A plain name only: it is handed to the converter.
        bool plain = !value.IsEmpty() && value.Length() <= 40;
        for (int i = 0; plain && i < value.Length(); ++i) {
            const char16_t c = value.At(i);
            plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
                    c == u'_' || c == u'.' || c == u':';
        }
        charset = plain ? value : Text();
    }
    return charset;
}

Text CharsetNameByIndex(int32_t index) {
    switch (index) {
    case 1: return u"GB2312";
    case 2: return u"UTF-8";
    case 3: return u"UTF-16";
    case 4: return u"GBK";
    case 5: return u"GB18030";
    case 6: return u"BIG5";
    case 7:
    case 8: return u"BIG5-HKSCS";
    default: return {};
    }
}

std::optional<ByteBlock> PostTextToAnsiBytes(const std::optional<Text>& text) {
    if (!text) return std::nullopt;
    return ByteBlock::FromTextAnsi(*text);
}

int CenWuWangYeFangWenLei::RequestThreadEntry(std::shared_ptr<TransferJob> job) {
    RunThreadRequest(*job);
    return 0;
}

void CenWuWangYeFangWenLei::RunThreadRequest(TransferJob& job) {
    job.net.SendRequest(job.response, job.request);
    DecodeReply(job);
    // The waiting thread reads the reply only after it sees the flag.
    job.done.store(1, std::memory_order_release);
    WakeUserInterfaceThread();
}

void CenWuWangYeFangWenLei::RecordThreadRequest(const NetRequest& request) {
    ThreadUrl = request.url;
    ThreadBody = request.body;
    ThreadHeaderLines = request.headerLines;
    ThreadCookies = request.cookies;
    ThreadProxy = request.proxy;
    ThreadProxyUser = request.proxyUser;
    ThreadProxyPassword = request.proxyPassword;
    ThreadTimeout = request.timeoutMs;
    ThreadHeadOnly = request.method == NetAccess::Head ? 1 : 0;
}

void CenWuWangYeFangWenLei::NextProxy(const Text& proxy, Text& address, Text& user, Text& password) {
    address.Clear();
    user.Clear();
    password.Clear();
    if (proxy == u"IE") {
        address = NetAccess::ProxyFromEnvironment();
        return;
    }
    // The user's list holds one proxy per line; each transfer takes the next.
    TextArray lines = proxy.SplitByChars(u"\r\n", true, true);
    if (lines.IsEmpty()) return;
    int turn = proxyTurn_++ % lines.Count();
    if (turn < 0) turn += lines.Count();
    TextArray parts = lines[turn].Split(u",", true, true);
    address = parts.Get(0);
    user = parts.Get(1);
    password = parts.Get(2);
    if (!address.IsEmpty() && !address.Contains(u"://")) address = u"http://" + address;
}

namespace {

// The request of the positional forms.
WebRequest RequestOf(const Text& url, const std::optional<ByteBlock>& body, int32_t selector, int32_t timeoutMs,
                     const Text& cookies, const Text& proxy, const Text& referer, const Text& contentType,
                     const Text& userAgent, const Text& extraHeaders, int32_t follow) {
    return {url, body, selector, timeoutMs, cookies, proxy, referer, contentType, userAgent, extraHeaders, follow != 0, {}};
}

}  // namespace

ByteBlock& CenWuWangYeFangWenLei::SendRequest(ByteBlock& result, const Text& url, const std::optional<Text>& postText,
                                             int32_t timeoutMs, const Text& cookies, const Text& proxy,
                                             const Text& referer, const Text& contentType, const Text& userAgent,
                                             const Text& extraHeaders, Text* /*charsetName*/, ByteBlock* rawBody) {
    WebRequest request = RequestOf(url, PostTextToAnsiBytes(postText), -1, timeoutMs, cookies, proxy, referer,
                                   contentType, userAgent, extraHeaders, 0);
    return PerformRequest(result, request, nullptr, rawBody);
}

ByteBlock& CenWuWangYeFangWenLei::PerformRequest(ByteBlock& result, const WebRequest& request, Text* charsetName,
                                                ByteBlock* rawBody) {
    Perform(request, {&result, nullptr, charsetName, rawBody}, 0, Text());
    return result;
}

ByteBlock& CenWuWangYeFangWenLei::PerformRequest(ByteBlock& result, const Text& url,
                                                const std::optional<ByteBlock>& body, int32_t selector,
                                                int32_t timeoutMs, const Text& cookies, const Text& proxy,
                                                const Text& referer, const Text& contentType, const Text& userAgent,
                                                const Text& extraHeaders, Text* charsetName, ByteBlock* rawBody,
                                                int32_t follow, int32_t depth) {
    Perform(RequestOf(url, body, selector, timeoutMs, cookies, proxy, referer, contentType, userAgent, extraHeaders,
                      follow),
            {&result, nullptr, charsetName, rawBody}, depth, Text());
    return result;
}

Text& CenWuWangYeFangWenLei::PerformPageRequest(Text& page, const WebRequest& request, Text* charsetName,
                                               ByteBlock* rawBody) {
    ByteBlock unused;
    Perform(request, {&unused, &page, charsetName, rawBody}, 0, Text());
    return page;
}

void CenWuWangYeFangWenLei::Perform(const WebRequest& request, const Outputs& out, int32_t depth,
                                    const Text& cookieSite) {
    const Liveness::Token alive = liveness_.GetToken();
    // A handler that destroyed this object ends the request without a reply.
    auto abandon = [&out] {
        *out.bytes = ByteBlock();
        if (out.text) out.text->Clear();
    };
    const Text url = CompleteUrl(request.url);
    // The cookie text stays with the site of the first address.
    const Text site = cookieSite.IsEmpty() ? NetAccess::HostOfUrl(url) : cookieSite;
    RecordRequest(url, request);
    lastTimedOut_ = false;
    lastCancelled_ = false;
    lastUnanswered_ = false;
    const std::shared_ptr<TransferJob> job = Send(request, TransferRequest(request, url, site), out, alive);
    if (!job) return abandon();

    ReplyCookies = job->response.SetCookies.Join(u"; ");
    if (out.rawBody) *out.rawBody = std::move(job->raw);
    if (request.selector != -1 && out.charsetName) *out.charsetName = job->charset;

    if (request.follow && depth < kMaxPageRedirectDepth) {
        const Text target = PageRedirectTarget(*job, request.url);
        // The parser processes messages too; its handlers may destroy this object.
        if (!*alive) return abandon();
        if (!target.IsEmpty()) {
            // This level's page goes before the next one is fetched.
            job->response.Clear();
            job->text = Text();
            if (out.rawBody) *out.rawBody = ByteBlock();
            WebRequest next = request;
            next.url = target;
            return Perform(next, out, depth + 1, site);
        }
    }

    if (WantFileName) RecordFileName(job->response.HeaderLines);
    *out.bytes = std::move(job->response.Body);
    if (out.text) *out.text = std::move(job->text);
}

void CenWuWangYeFangWenLei::RecordRequest(const Text& url, const WebRequest& request) {
    RequestUrl = url;
    const std::optional<ByteBlock>& body = request.body;
    if (!body || body->IsEmpty()) {
        PostedText.Clear();
    } else if (request.selector == 1) {
        PostedText = Text::FromAnsiBytes(*body);
    } else if (request.selector == 2) {
        PostedText = Text::FromUtf8(body->View());
    } else if (request.selector == 4) {
        ByteBlock swapped = *body;
        swapped.Resize(swapped.Size() & ~1);
        for (int i = 0; i + 1 < swapped.Size(); i += 2) std::swap(swapped.Data()[i], swapped.Data()[i + 1]);
        PostedText = Text::FromBytes(swapped);
    } else {
        PostedText = Text::FromBytes(*body);
    }
}

std::shared_ptr<CenWuWangYeFangWenLei::TransferJob> CenWuWangYeFangWenLei::Send(const WebRequest& request,
                                                                                const NetRequest& transfer,
                                                                                const Outputs& out,
                                                                                const Liveness::Token& alive) {
    // The path depends only on the calling thread.
    const bool viaWorker = IsUserInterfaceThread();
    std::shared_ptr<TransferJob> job;
    // Judged over both tries: a host that answered either is no silent one,
    // and a read that ran out of time on either cost that time.
    bool answered = false;
    bool ranOutOfTime = false;
    const auto noteTry = [&](const TransferJob& done) {
        answered = answered || !done.response.Unanswered();
        ranOutOfTime = ranOutOfTime || done.response.TimedOut();
    };
    for (int tries = 0; tries < 2 && (tries == 0 || !job->received); ++tries) {
        if (job) noteTry(*job);
        if (request.cancelled && request.cancelled()) {
            lastCancelled_ = true;
            return nullptr;
        }
        job = std::make_shared<TransferJob>();
        job->net = static_cast<const NetAccess&>(*this);
        // A page is read whole into memory and converted: it gets the page limit.
        if (request.selector != -1 || request.follow)
            job->net.SetMaxBodyBytes(std::min(MaxBodyBytes(), kMaxPageBodyBytes));
        job->request = transfer;
        NextProxy(request.proxy, job->request.proxy, job->request.proxyUser, job->request.proxyPassword);
        // The job also reads the body, on the thread that made the transfer.
        job->selector = request.selector;
        job->keepRaw = out.rawBody != nullptr;
        job->asText = out.text != nullptr;
        if (!viaWorker) {
            RunThreadRequest(*job);
            continue;
        }
        // Only a request that can be cancelled carries a token for its transfer.
        if (request.cancelled) job->request.cancel = std::make_shared<TransferCancel>();
        const WorkerWait wait = TransferOnWorker(job, request.cancelled, alive);
        if (wait == WorkerWait::Destroyed) return nullptr;
        if (wait == WorkerWait::Cancelled) {
            lastCancelled_ = true;
            return nullptr;
        }
        // The record keeps the reply without its body, which moves on to the result.
        ByteBlock body = std::move(job->response.Body);
        ThreadResponse.Assign(job->response);
        job->response.Body = std::move(body);
        TransferDone = 1;
    }
    noteTry(*job);
    lastUnanswered_ = !answered;
    lastTimedOut_ = ranOutOfTime && job->response.Failed();
    return job;
}

CenWuWangYeFangWenLei::WorkerWait CenWuWangYeFangWenLei::TransferOnWorker(const std::shared_ptr<TransferJob>& job,
                                                                           const std::function<bool()>& cancelled,
                                                                           const Liveness::Token& alive) {
    Mutex lock = TransferLock;  // our own share: a Reset may replace the field meanwhile
    MutexLocker held(lock);
    RecordThreadRequest(job->request);
    TransferDone = 0;
    bool started = false;
    try {
        std::thread(&CenWuWangYeFangWenLei::RequestThreadEntry, job).detach();
        started = true;
    } catch (const std::system_error&) {
    }
    if (!started) {
        RunThreadRequest(*job);  // no thread to be had: transfer here
        return *alive ? WorkerWait::Done : WorkerWait::Destroyed;
    }
    // The window keeps its messages; between them the thread sleeps until
    // the worker wakes it. A stop clicked meanwhile is a message too. The
    // check is the caller's and outlives a handler that destroys this object.
    bool cancel = false;
    WaitWithMessagesUntil([&] {
        if (job->done.load(std::memory_order_acquire) != 0) return true;
        cancel = cancelled && cancelled();
        return cancel;
    });
    if (cancel) {
        // The worker ends its transfer at once and drops the job; its reply is
        // never read.
        job->request.cancel->Cancel();
        return *alive ? WorkerWait::Cancelled : WorkerWait::Destroyed;
    }
    return *alive ? WorkerWait::Done : WorkerWait::Destroyed;
}

void CenWuWangYeFangWenLei::RecordFileName(const TextArray& headerLines) {
    FileName.Clear();
    for (const Text& line : headerLines) {
        if (!line.Contains(u"Content-Disposition:", true)) continue;
        FileName = ValueAfterKey(line, u"filename=", u'"', UnquotedValue::None);
        break;
    }
    if (!FileName.IsEmpty()) return;
    // HTTP/2 sends header names in lower case.
    for (const Text& line : headerLines) {
        const int at = line.Find(u"Location:", 0, true);
        if (at < 0) continue;
        FileName = GetFileName(line.Mid(at + 9).Trimmed(), true);
        PercentDecode(FileName);
        break;
    }
}
