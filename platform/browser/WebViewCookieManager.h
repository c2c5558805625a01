#pragma once
// The browser profile's cookies as the rest of the program reads them.

#include "platform/core/ByteBlock.h"
#include "platform/core/FieldTable.h"
#include "platform/core/ObjectBase.h"
#include "platform/core/Text.h"

#include <cstdint>
#include <functional>
#include <vector>

// One cookie as the engine reports it. Domain starts with "." for a domain
// cookie and is the bare host for a host-only cookie.
struct BrowserCookie {
    Text Name;
    Text Value;
    Text Domain;
    Text Path;
    bool Secure = false;
    bool HttpOnly = false;
    int64_t Expires = 0;  // Unix seconds; 0 for a session cookie
};

// A mirror of the profile's cookie store, kept from the store's added and
// removed notifications (HttpOnly cookies included), because the engine has no
// "cookies of an address" query. One manager serves every view of the profile.
class WebViewCookieManager : public ObjectBase {
    CENWU_DECLARE_CLASS(WebViewCookieManager, ObjectBase)
public:
    WebViewCookieManager() = default;

    // Mirror upkeep. An added cookie replaces one of the same name, domain and
    // path (and counts as the newer one).
    void OnCookieAdded(const BrowserCookie& cookie);
    void OnCookieRemoved(const BrowserCookie& cookie);
    void ClearMirror();
    int Count() const { return static_cast<int>(cookies_.size()); }

    // The cookies a browser sends to the http or https address, as "n=v; n2=v2",
    // longer paths first, then older first: domain, path, secure and expiry
    // matched. "" for none, or for an address that is not http or https.
    // nowUnix < 0 means the current time.
    Text GetCookies(const Text& address, int64_t nowUnix = -1) const;

    // The engine does not report the cookies it loads from its own store at
    // start, so the mirror keeps the ones that outlive the program itself.
    // SaveKept: the cookies with an expiry still ahead of nowUnix, oldest
    // first. LoadKept adds them back, skipping expired ones and any the mirror
    // already holds; damaged bytes add nothing and give false.
    ByteBlock SaveKept(int64_t nowUnix = -1) const;
    bool LoadKept(const ByteBlock& bytes, int64_t nowUnix = -1);

    // Deletes every cookie of the profile (the store through the hook, and the mirror).
    virtual void DeleteAllCookies();
    void SetDeleteAllHook(std::function<void()> hook) { deleteAll_ = std::move(hook); }

protected:
    void CopyFrom(const WebViewCookieManager& o);
    bool SameAs(const WebViewCookieManager& o) const;

private:
    struct Entry {
        BrowserCookie Cookie;
        uint64_t Seq;
    };
    std::vector<Entry> cookies_;
    uint64_t seq_ = 0;
    std::function<void()> deleteAll_;

    // A copy takes the mirror but not the hook into another profile's store;
    // two managers are equal only when they are one.
    static constexpr auto Fields() {
        return FieldList(Field<kFieldCopied | kFieldSameObjectOnly>(&ThisClass::cookies_),
                         Field<kFieldCopied | kFieldSameObjectOnly>(&ThisClass::seq_),
                         Field<kFieldUnused>(&ThisClass::deleteAll_));
    }
};
