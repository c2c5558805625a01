/*
 * Keeps a list of the profile's cookies, updated from the engine's add and remove notifications,
 * and answers which of them a browser would send to an address. Each entry carries a sequence
 * number taken from seq_, which rises on every add, so that cookies of equal path length go out
 * oldest first. Adding and loading both keep at most one entry per name, path and domain. SaveKept
 * and LoadKept turn the cookies with a future expiry into a byte stream and back. DeleteAllCookies
 * clears the list and then calls the hook that empties the engine's store.
 */
#include "platform/browser/WebViewCookieManager.h"

#include "platform/core/Limits.h"
#include "platform/core/Streams.h"
#include "platform/ui/QtConvert.h"

#include <QString>
#include <QUrl>

#include <algorithm>
#include <ctime>

CENWU_IMPLEMENT_CLASS(WebViewCookieManager, u"CenWu_Platform.WebViewCookieManager")

void WebViewCookieManager::CopyFrom(const WebViewCookieManager& o) {
    ObjectBase::CopyFrom(o);
    CopyFields(Fields(), *this, o);
}

bool WebViewCookieManager::SameAs(const WebViewCookieManager& o) const {
    return ObjectBase::SameAs(o) && SameFields(Fields(), *this, o);
}

namespace {

// Name and path compare case-sensitively, domain case-insensitively; value, flags and expiry are
// ignored, so a removal that reports another value still removes the entry.
bool SameKey(const BrowserCookie& a, const BrowserCookie& b) {
    return a.Name == b.Name && a.Path == b.Path && a.Domain.EqualsNoCase(b.Domain);
}

// Without a leading dot the host must equal the domain. With one, ".example.com" matches
// "example.com" and "a.example.com", but not "badexample.com", whose last twelve characters are
// "dexample.com".
bool DomainMatches(const Text& host, const Text& domain) {
    if (domain.IsEmpty()) return false;
    if (domain.First() != u'.') return host.EqualsNoCase(domain);
    Text bare = domain.Mid(1);
    if (host.EqualsNoCase(bare)) return true;
    return host.Length() > domain.Length() && host.EndsWith(domain, true);
}

// A request path matches a cookie path when they are equal, or the cookie path
// is a prefix that ends with "/" or is followed by "/" in the request path.
bool PathMatches(const Text& requestPath, const Text& cookiePath) {
    // A cookie with an empty path matches every request path.
    if (cookiePath.IsEmpty() || requestPath == cookiePath) return true;
    if (!requestPath.StartsWith(cookiePath)) return false;
    // The index is in range because the request path starts with the cookie path and differs from
    // it, so it is longer. For example, "/docs" matches "/docs/a" but not "/docsx".
    return cookiePath.Last() == u'/' || requestPath.At(cookiePath.Length()) == u'/';
}

// Leads the kept-cookie bytes; a file of another kind or version is ignored.
constexpr int32_t kKeptMagic = 0x4B435743;  // "CWCK"
// LoadKept refuses bytes whose version differs from this one.
constexpr int32_t kKeptVersion = 1;

// Negative means the current time; zero or a positive value is used as given.
int64_t NowOr(int64_t nowUnix) { return nowUnix < 0 ? static_cast<int64_t>(std::time(nullptr)) : nowUnix; }

}  // namespace

void WebViewCookieManager::OnCookieAdded(const BrowserCookie& cookie) {
    // Removing first keeps the key unique and gives the replacement a higher sequence, so it sorts
    // as the newer cookie.
    OnCookieRemoved(cookie);
    cookies_.push_back({cookie, ++seq_});
}

void WebViewCookieManager::OnCookieRemoved(const BrowserCookie& cookie) {
    cookies_.erase(std::remove_if(cookies_.begin(), cookies_.end(),
                                  [&](const Entry& e) { return SameKey(e.Cookie, cookie); }),
                   cookies_.end());
}

void WebViewCookieManager::ClearMirror() { cookies_.clear(); }

Text WebViewCookieManager::GetCookies(const Text& address, int64_t nowUnix) const {
    QUrl url(ToQString(address.Trimmed()));
    QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) return Text();
    Text host = FromQString(url.host().toLower());
    if (host.IsEmpty()) return Text();
    Text path = FromQString(url.path(QUrl::FullyEncoded));
    if (path.IsEmpty() || path.First() != u'/') path = ConstText(u"/");
    bool secure = scheme == QLatin1String("https");
    nowUnix = NowOr(nowUnix);

    std::vector<const Entry*> sent;
    for (const Entry& e : cookies_) {
        const BrowserCookie& c = e.Cookie;
        // Expires 0 is a session cookie and is always sent; any other cookie is sent only while
        // its expiry is later than now.
        if (c.Expires != 0 && c.Expires <= nowUnix) continue;
        if (c.Secure && !secure) continue;
        if (!DomainMatches(host, c.Domain) || !PathMatches(path, c.Path)) continue;
        sent.push_back(&e);
    }
    // Longer paths come first: "/a/b" goes before "/". Equal lengths go by sequence, lower first.
    std::stable_sort(sent.begin(), sent.end(), [](const Entry* a, const Entry* b) {
        if (a->Cookie.Path.Length() != b->Cookie.Path.Length())
            return a->Cookie.Path.Length() > b->Cookie.Path.Length();
        return a->Seq < b->Seq;
    });
    Text out;
    for (const Entry* e : sent) {
        if (!out.IsEmpty()) out += u"; ";
        // A cookie without a name is sent as its bare value.
        if (!e->Cookie.Name.IsEmpty()) out += e->Cookie.Name + u"=";
        out += e->Cookie.Value;
    }
    return out;
}

ByteBlock WebViewCookieManager::SaveKept(int64_t nowUnix) const {
    nowUnix = NowOr(nowUnix);
    std::vector<const BrowserCookie*> kept;
    for (const Entry& e : cookies_)
        if (e.Cookie.Expires > nowUnix) kept.push_back(&e.Cookie);
    MemoryOutputStream out;
    out.WriteInt32(kKeptMagic);
    out.WriteInt32(kKeptVersion);
    // After the count, each record holds four texts, two one-byte flags and a 64-bit expiry, which
    // LoadKept reads back in the same order.
    out.WriteInt32(static_cast<int32_t>(kept.size()));
    for (const BrowserCookie* c : kept) {
        out.WriteText(c->Name);
        out.WriteText(c->Value);
        out.WriteText(c->Domain);
        out.WriteText(c->Path);
        out.WriteInt8(c->Secure ? 1 : 0);
        out.WriteInt8(c->HttpOnly ? 1 : 0);
        out.WriteInt64(c->Expires);
    }
    return out.TakeBlock();
}

bool WebViewCookieManager::LoadKept(const ByteBlock& bytes, int64_t nowUnix) {
    nowUnix = NowOr(nowUnix);
    MemoryInputStream in(bytes);
    if (in.ReadInt32() != kKeptMagic || in.ReadInt32() != kKeptVersion) return false;
    int32_t count = in.ReadInt32();
    // A negative count, or one above kMaxKeptBrowserCookies, is refused before any record is read.
    if (!in.Good() || count < 0 || count > kMaxKeptBrowserCookies) return false;
    std::vector<BrowserCookie> read;
    for (int32_t i = 0; i < count && in.Good(); ++i) {
        BrowserCookie c;
        c.Name = in.ReadText();
        c.Value = in.ReadText();
        c.Domain = in.ReadText();
        c.Path = in.ReadText();
        c.Secure = in.ReadInt8() != 0;
        c.HttpOnly = in.ReadInt8() != 0;
        c.Expires = in.ReadInt64();
        read.push_back(std::move(c));
    }
    // Records are added only when the whole stream reads cleanly with no bytes left over. A short
    // read or trailing bytes add nothing.
    if (!in.Good() || in.Remaining() != 0) return false;
    for (BrowserCookie& c : read) {
        // Expired records, session ones (Expires 0) and records without a domain are skipped.
        if (c.Expires <= nowUnix || c.Domain.IsEmpty()) continue;
        bool held = std::any_of(cookies_.begin(), cookies_.end(), [&](const Entry& e) { return SameKey(e.Cookie, c); });
        // An entry the mirror already holds keeps its own value. A loaded cookie gets a higher
        // sequence than every entry already present.
        if (!held) cookies_.push_back({std::move(c), ++seq_});
    }
    return true;
}

void WebViewCookieManager::DeleteAllCookies() {
    // The mirror is cleared even when no hook is set.
    ClearMirror();
    if (deleteAll_) deleteAll_();
}
