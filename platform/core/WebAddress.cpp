/*
 * Reads parts of web addresses by text search alone: the scheme, the host, the host part and the
 * folder. UrlHostPart and UrlFolder find the host through HostStart, after the first "//".
 * HostOfUrl, which IsWebAddress also uses, looks for "://".
 */
#include "platform/core/WebAddress.h"

namespace {

// Where the host part begins: after the first "//", or 0.
int HostStart(const Text& address) {
    int slashes = address.Find(u"//");
    return slashes < 0 ? 0 : slashes + 2;
}

}  // namespace

bool HasWebScheme(const Text& address) {
    return address.StartsWith(u"http://", true) || address.StartsWith(u"https://", true);
}

bool IsWebAddress(const Text& address) {
    const Text t = address.Trimmed();
    if (!HasWebScheme(t)) return false;
    const Text host = HostOfUrl(t);
    if (host.IsEmpty()) return false;
    for (char16_t c : host.View())
        if (c <= u' ' || c == 0x7F) return false;
    return true;
}

Text HostOfUrl(const Text& address) {
    int scheme = address.Find(u"://");
    if (scheme < 0) return {};
    int start = scheme + 3;
    int end = address.FindAnyOf(u"/?#", start);
    Text authority = address.Mid(start, end < 0 ? -1 : end - start);
    int at = authority.FindLastChar(u'@');
    if (at >= 0) authority = authority.Mid(at + 1);
    if (authority.StartsWith(u"[")) {
        int close = authority.FindChar(u']');
        return (close < 0 ? authority : authority.Left(close + 1)).ToLowerAscii();
    }
    int colon = authority.FindChar(u':');
    if (colon >= 0) authority = authority.Left(colon);
    while (authority.EndsWith(u".")) authority = authority.Left(authority.Length() - 1);
    return authority.ToLowerAscii();
}

Text UrlHostPart(const Text& address, bool withScheme) {
    int start = HostStart(address);
    int end = address.FindChar(u'/', start);
    if (end < 0) end = address.Length();
    Text host = address.Mid(start, end - start);
    int scheme = address.Find(u"://");
    if (withScheme && scheme >= 0) return address.Left(scheme + 3) + host;
    return host;
}

Text UrlFolder(const Text& address) {
    int pathStart = 0;
    if (address.Contains(u"//")) {
        // A host without a path stands for its root.
        pathStart = address.FindAnyOf(u"/?#", HostStart(address));
        if (pathStart < 0) return address;
        if (address[pathStart] != u'/') return address.Left(pathStart);
    }
    // The path ends at the query or fragment; a "/" there is no folder.
    int end = address.FindAnyOf(u"?#", pathStart);
    int slash = (end < 0 ? address : address.Left(end)).FindLastChar(u'/');
    // A relative "a.html" has no "/" and gives "".
    if (slash < pathStart) return pathStart == 0 ? Text() : address.Left(pathStart);
    return address.Left(slash);
}

Text LinkScheme(const Text& link) {
    auto letter = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    int i = 0;
    for (; i < link.Length(); ++i) {
        const char16_t c = link.At(i);
        // Digits and "+-." count only after a first letter, so "1a:b" names no scheme.
        const bool inName = letter(c) || (i > 0 && ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.'));
        if (!inName) break;
    }
    // "a.html?t=x:y" stops at "?", not ":", so it names none.
    if (i == 0 || i >= link.Length() || link.At(i) != u':') return {};
    return link.Left(i).ToLowerAscii();
}
