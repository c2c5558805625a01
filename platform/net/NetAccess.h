#pragma once
// HTTP client over libcurl: one synchronous transfer per call on one reusable
// network handle. Copies share the handle (and its cookie engine); Reset gives
// the object a new one. Transfers on a shared handle are serialised.
//
// Safety: only http and https are spoken, for requests and for redirects;
// certificates and host names are always checked against the system's
// certificate store; the caller's cookie text goes only to the first host of a
// transfer and to hosts of the same registrable domain, never to a foreign host
// named by a redirect.

#include "platform/core/Arrays.h"
#include "platform/core/ByteBlock.h"
#include "platform/core/FieldTable.h"
#include "platform/core/ObjectBase.h"
#include "platform/core/Text.h"
#include "platform/net/NetRequest.h"

#include <cstdint>
#include <memory>

class WebResponse;

class NetAccess : public ObjectBase {
    CENWU_DECLARE_CLASS(NetAccess, ObjectBase)

public:
    enum Method { Get = 0, Post = 1, Head = 2, Put = 3, Options = 4, Delete = 5, Trace = 6, Connect = 7, Patch = 8 };

    NetAccess();
    ~NetAccess() override;

    // One transfer. reply is cleared first and filled with what arrived.
    // HTTP redirects are followed up to MaxRedirects. Returns true when a
    // response arrived (of any status). On failure the body is empty and the
    // reason is in reply.ErrorCode/ErrorText.
    bool SendRequest(WebResponse& reply, const NetRequest& request);
    // The same with the request's parts one by one (body: null = none).
    bool SendRequest(WebResponse& reply, const Text& url, int method, const ByteBlock* body,
                     const TextArray& headerLines, const Text& cookies, const Text& acceptEncoding,
                     const Text& proxy, const Text& proxyUser, const Text& proxyPassword, int timeoutMs);

    // Forgets every cookie the handle's cookie engine holds.
    void ClearCookies();

    // Proxy value that leaves the choice to the environment (http_proxy,
    // https_proxy, no_proxy), which libcurl reads itself.
    static Text ProxyFromEnvironment();

    // Limits of this object (and its copies made afterwards).
    void SetMaxBodyBytes(int64_t bytes) { maxBodyBytes_ = bytes; }
    int64_t MaxBodyBytes() const { return maxBodyBytes_; }
    void SetMaxRedirects(int count) { maxRedirects_ = count; }
    // Trusts the certificates in this PEM file in place of the system store
    // (a private certificate authority); empty = the system store.
    void SetCaFile(const Text& path) { caFile_ = path; }

    // Host name of an absolute http(s) address, lower-cased, without port or
    // user info; empty when there is none.
    static Text HostOfUrl(const Text& url);
    // True when both hosts are equal or share their registrable domain by the
    // Public Suffix List ("search.example.com" and "item.example.com";
    // "a.example.com.cn" and "b.example.com.cn"; not "alice.github.io" and
    // "bob.github.io"). Case and trailing dots do not count. IP addresses and
    // public suffixes match only themselves.
    static bool SameRegistrableDomain(const Text& hostA, const Text& hostB);

protected:
    void CopyFrom(const NetAccess& o);
    bool SameAs(const NetAccess& o) const;

private:
    struct Handle;
    class Transfer;
    std::shared_ptr<Handle> handle_;
    int64_t maxBodyBytes_;
    int maxRedirects_;
    Text caFile_;

    // Nothing is streamed. A copy shares the handle, so it equals its original
    // only until one of them is reset.
    static constexpr auto Fields() {
        constexpr unsigned kCopiedCompared = kFieldCopied | kFieldCompared;
        return FieldList(Field<kCopiedCompared>(&ThisClass::handle_),
                         Field<kCopiedCompared>(&ThisClass::maxBodyBytes_),
                         Field<kCopiedCompared>(&ThisClass::maxRedirects_),
                         Field<kCopiedCompared>(&ThisClass::caFile_));
    }
};
