#pragma once
// The web access object: every HTTP request of the program goes through it.
// On top of NetAccess it completes bare addresses, adds the default request
// headers, takes a proxy from a list, retries once when a reply has no body,
// keeps the reply's cookies, converts the reply to UTF-16, follows page-level
// redirects and names downloaded files.
//
// A request made on the user-interface thread runs its transfer on a
// short-lived worker thread while that thread keeps processing messages, so
// handlers (pause, stop, close) run inside the wait. Each transfer has a job of
// its own that the worker fills, so a handler that resets or destroys this
// object never has a worker write into it. Other threads transfer directly.

#include "foundation/containers/ValueArrayStream.h"
#include "platform/core/Arrays.h"
#include "platform/core/ByteBlock.h"
#include "platform/core/EventConnection.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Mutex.h"
#include "platform/core/Text.h"
#include "platform/net/NetAccess.h"
#include "platform/net/WebResponse.h"
#include "web/WebRequest.h"

#include <cstdint>
#include <memory>
#include <optional>

class CenWuWangYeFangWenLei : public NetAccess {
    CENWU_DECLARE_CLASS(CenWuWangYeFangWenLei, NetAccess)

public:
    CenWuWangYeFangWenLei();
    ~CenWuWangYeFangWenLei() override;

    // Set-Cookie values of the last reply joined with "; " (empty when none).
    Text ReplyCookies;
    // The completed address of the last request.
    Text RequestUrl;
    // The last request's body as text (by the selector); empty without bytes.
    Text PostedText;
    // Nonzero: after a transfer the download's file name goes to FileName.
    int32_t WantFileName = 0;
    Text FileName;
    // 0 while a worker transfer runs, 1 once its reply is stored.
    int32_t TransferDone = 0;
    // Held by the user-interface thread for a whole worker transfer; shared by copies.
    Mutex TransferLock;
    // The last worker request and its reply (for inspection; the worker itself
    // works on a job of its own). The reply's body is not kept here: it moves
    // on to the result, so a page is held once.
    Text ThreadUrl;
    std::optional<ByteBlock> ThreadBody;
    TextArray ThreadHeaderLines;
    Text ThreadCookies;
    Text ThreadProxy;
    Text ThreadProxyUser;
    Text ThreadProxyPassword;
    int32_t ThreadTimeout = 0;
    WebResponse ThreadResponse;
    int32_t ThreadHeadOnly = 0;

    // Whether the last request brought no whole reply and one of its two tries
    // ran out of time (a server that accepts and never answers, or a reply
    // that stalls), whatever the other try met.
    bool LastRequestTimedOut() const { return lastTimedOut_; }
    // Whether the last request was ended by its cancelled check
    // (WebRequest::cancelled) before its reply came; it then brought nothing.
    bool LastRequestCancelled() const { return lastCancelled_; }
    // Whether the last request got no reply at all (WebResponse::Unanswered)
    // on either of its tries: refused, reset, a name that did not resolve, or
    // a time-out before the reply. A host that answered one try and was
    // silent on the other did answer. A cancelled request is not unanswered.
    bool LastRequestUnanswered() const { return lastUnanswered_; }

    // The full request; returns result. With a selector other than -1 the
    // result is UTF-16LE and the charset used goes to charsetName (when given);
    // rawBody (when given) receives the reply as received.
    // A page (selector other than -1, or follow) larger than kMaxPageBodyBytes
    // fails like a failed transfer.
    // A failed transfer is tried once more; then the result is empty. Nothing
    // else is reported.
    ByteBlock& PerformRequest(ByteBlock& result, const WebRequest& request, Text* charsetName = nullptr,
                              ByteBlock* rawBody = nullptr);
    // The same with the request's parts one by one (see WebRequest); follow is
    // nonzero to follow page redirects, depth 0 from every caller.
    ByteBlock& PerformRequest(ByteBlock& result, const Text& url, const std::optional<ByteBlock>& body,
                              int32_t selector, int32_t timeoutMs, const Text& cookies, const Text& proxy,
                              const Text& referer, const Text& contentType, const Text& userAgent,
                              const Text& extraHeaders, Text* charsetName = nullptr, ByteBlock* rawBody = nullptr,
                              int32_t follow = 0, int32_t depth = 0);

    // PerformRequest for a page wanted as text: the converted reply goes to
    // page, decoded on the worker straight into the text, so the page is never
    // held as UTF-16 bytes and as text at once. Selector -1 reads the reply in
    // the system code page.
    Text& PerformPageRequest(Text& page, const WebRequest& request, Text* charsetName = nullptr,
                             ByteBlock* rawBody = nullptr);

    // A raw request: GET without post text, POST (in the system code page) with
    // one, even an empty one; no conversion, no page-level redirects.
    // charsetName is never written (the reply is not converted).
    ByteBlock& SendRequest(ByteBlock& result, const Text& url, const std::optional<Text>& postText = std::nullopt,
                           int32_t timeoutMs = 60000, const Text& cookies = {}, const Text& proxy = {},
                           const Text& referer = {}, const Text& contentType = {}, const Text& userAgent = {},
                           const Text& extraHeaders = {}, Text* charsetName = nullptr, ByteBlock* rawBody = nullptr);

    // One transfer as handed to a worker thread.
    struct TransferJob;
    // Worker thread start: runs the job, then publishes it as done.
    static int RequestThreadEntry(std::shared_ptr<TransferJob> job);
    static void RunThreadRequest(TransferJob& job);

    void Load(InputStream& in) override;
    void Save(OutputStream& out) const override;

protected:
    void CopyFrom(const CenWuWangYeFangWenLei& o);
    bool SameAs(const CenWuWangYeFangWenLei& o) const;

private:
    // Where a request's reply goes: the bytes (always given) and, when given,
    // the page as text, the charset used and the reply as received.
    struct Outputs {
        ByteBlock* bytes = nullptr;
        Text* text = nullptr;
        Text* charsetName = nullptr;
        ByteBlock* rawBody = nullptr;
    };
    // The request at a page-redirect depth; cookieSite is the site of the
    // first address (empty at depth 0).
    void Perform(const WebRequest& request, const Outputs& out, int32_t depth, const Text& cookieSite);
    // RequestUrl and PostedText of a request to the completed address url.
    void RecordRequest(const Text& url, const WebRequest& request);
    // At most two transfers, the second only when the first brought no body;
    // sets lastUnanswered_ and lastTimedOut_ from both. The last job; null
    // when the request was cancelled (lastCancelled_) or a handler destroyed
    // this object during a wait.
    std::shared_ptr<TransferJob> Send(const WebRequest& request, const NetRequest& transfer, const Outputs& out,
                                      const Liveness::Token& alive);
    // How a worker transfer's wait ended.
    enum class WorkerWait { Done, Cancelled, Destroyed };
    // Runs the job on a worker thread while this thread keeps its messages,
    // until it is done or cancelled (the transfer is then abandoned to end
    // on its own) or a handler run inside the wait destroyed this object.
    WorkerWait TransferOnWorker(const std::shared_ptr<TransferJob>& job, const std::function<bool()>& cancelled,
                                const Liveness::Token& alive);
    // FileName from the reply's header lines.
    void RecordFileName(const TextArray& headerLines);
    // The worker's request, kept in the Thread fields.
    void RecordThreadRequest(const NetRequest& request);
    // The proxy line for the next transfer: address, user, password.
    void NextProxy(const Text& proxy, Text& address, Text& user, Text& password);

    // Which line of a proxy list the next transfer uses.
    int32_t proxyTurn_ = 0;
    bool lastTimedOut_ = false;
    bool lastCancelled_ = false;
    bool lastUnanswered_ = false;
    Liveness liveness_;

    // No body is written as an empty block, and an empty block read back as
    // no body.
    struct OptionalBodyForm {
        static void Save(OutputStream& out, const std::optional<ByteBlock>& body);
        static void Load(InputStream& in, std::optional<ByteBlock>& body);
    };
    // Copies share the lock: equal while they hold the same one.
    struct SharedLockForm {
        static bool Same(const Mutex& a, const Mutex& b) { return &a.Native() == &b.Native(); }
    };
    // After the network access part (which streams nothing). The lock is
    // copied and compared, never streamed; the proxy turn is only copied;
    // the time-out, cancel and no-reply flags and the liveness record are each object's own.
    static constexpr auto Fields() {
        return FieldList(Field(&ThisClass::ReplyCookies),
                         Field(&ThisClass::RequestUrl),
                         Field(&ThisClass::PostedText),
                         Field(&ThisClass::WantFileName),
                         Field(&ThisClass::FileName),
                         Field(&ThisClass::TransferDone),
                         FieldWithForm<SharedLockForm, kFieldCopied | kFieldCompared>(&ThisClass::TransferLock),
                         Field(&ThisClass::ThreadUrl),
                         FieldWithForm<OptionalBodyForm>(&ThisClass::ThreadBody),
                         Field(&ThisClass::ThreadHeaderLines),
                         Field(&ThisClass::ThreadCookies),
                         Field(&ThisClass::ThreadProxy),
                         Field(&ThisClass::ThreadProxyUser),
                         Field(&ThisClass::ThreadProxyPassword),
                         Field(&ThisClass::ThreadTimeout),
                         Field(&ThisClass::ThreadResponse),
                         Field(&ThisClass::ThreadHeadOnly),
                         Field<kFieldCopied>(&ThisClass::proxyTurn_),
                         Field<kFieldUnused>(&ThisClass::lastTimedOut_),
                         Field<kFieldUnused>(&ThisClass::lastCancelled_),
                         Field<kFieldUnused>(&ThisClass::lastUnanswered_),
                         Field<kFieldUnused>(&ThisClass::liveness_));
    }
};

// The charset named by the Content-Type of the last response among the header
// lines (redirects come first); empty when it names none or an odd name.
Text HeaderCharset(const TextArray& headerLines);

// 1 "GB2312", 2 "UTF-8", 3 "UTF-16", 4 "GBK", 5 "GB18030", 6 "BIG5",
// 7 and 8 "BIG5-HKSCS"; anything else "".
Text CharsetNameByIndex(int32_t index);

// nullopt for no text, else the text in the system code page, no terminator.
std::optional<ByteBlock> PostTextToAnsiBytes(const std::optional<Text>& text);
