#include "web/RedirectDetection.h"

#include "foundation/text/CenWuZhengZeBiaoDaShiLei.h"
#include "foundation/GlobalObjects.h"
#include "foundation/text/TextFunctions.h"
#include "platform/core/Limits.h"
#include "web/CenWuWangYeJieXiLei.h"
#include "web/TagAttributes.h"
#include "web/UrlEncoding.h"
#include "platform/core/WebAddress.h"

#include <algorithm>

namespace {

// Deletes each occurrence of what, the scan going on where the deleted text began.
void DeleteEach(Text& text, const Text& what) {
    for (int at = text.Find(what); at >= 0; at = text.Find(what, at)) text.Remove(at, what.Length());
}

bool StartsAt(std::u16string_view text, size_t at, std::u16string_view what) {
    if (at + what.size() > text.size()) return false;
    for (size_t i = 0; i < what.size(); ++i)
        if (FoldAscii(text[at + i]) != what[i]) return false;
    return true;
}

// A tag named name (lower case, with "/" for an end tag) starts at at: the
// name is followed by something that cannot continue it ("</header" is no "</head").
bool TagAt(std::u16string_view text, size_t at, std::u16string_view name) {
    if (!StartsAt(text, at + 1, name)) return false;
    const size_t after = at + 1 + name.size();
    if (after >= text.size()) return true;
    const char16_t c = FoldAscii(text[after]);
    return !((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_' || c == u':');
}

// Page content chooses the target: only web addresses are followed, never
// file:// or other schemes. A target without any scheme (against a bare base
// address) is completed to http by the request that follows it.
Text WebTargetOrNothing(const Text& base, Text target) {
    // "javascript:...", "file:/..." and other schemes are no redirect, not a
    // relative path on the page's host.
    const Text scheme = LinkScheme(target.Trimmed());
    if (!scheme.IsEmpty() && scheme != u"http" && scheme != u"https") return {};
    Text resolved = ResolveRelativeUrl(base, target);
    return (HasWebScheme(resolved) || !resolved.Contains(u"://")) ? resolved : Text();
}

Text ScriptTarget(const Text& script) {
    static const char16_t* const kNames[] = {u"location.href", u"self.location", u"window.location", u"top.location"};
    for (const char16_t* name : kNames) {
        Text t = GetTagAttribute(script, name);
        if (!t.IsEmpty()) return t;
    }
    int pos = 0;
    Text t = TextBetween(script, u"window.location.replace(", u")", pos, true);
    return t.Replace(u"\"", u"").Replace(u"'", u"");
}

}  // namespace

void RemoveHtmlComments(Text& text) {
    CenWuZhengZeBiaoDaShiLei& regex = CommentRegex();
    if (!regex.Created()) regex.Compile(u"<!--[\\s\\S]*?-->");
    text = regex.Replace(text, Text());
}

int RedirectSearchLength(std::u16string_view page) {
    const size_t limit = std::min(page.size(), static_cast<size_t>(kMaxRedirectSearchChars));
    bool headDone = false, scriptDone = false;
    size_t scriptStart = std::u16string_view::npos;
    for (size_t at = page.find(u'<'); at < limit; at = page.find(u'<', at + 1)) {
        if (StartsAt(page, at, u"<!--")) {
            // The comment remover deletes up to the nearest "-->"; without one
            // nothing is deleted and the scan goes on inside.
            const size_t end = page.find(u"-->", at + 4);
            if (end != std::u16string_view::npos) {
                if (end + 3 > limit) return static_cast<int>(at);
                at = end + 2;
            }
            continue;
        }
        if (scriptStart != std::u16string_view::npos) {
            if (!TagAt(page, at, u"/script")) continue;
            const size_t gt = page.find(u'>', at);
            if (gt == std::u16string_view::npos || gt >= limit) break;
            scriptStart = std::u16string_view::npos;
            scriptDone = true;
            if (headDone) return static_cast<int>(gt + 1);
            at = gt;
        } else if (!scriptDone && TagAt(page, at, u"script")) {
            scriptStart = at;
        } else if (!headDone && TagAt(page, at, u"/head")) {
            const size_t gt = page.find(u'>', at);
            if (gt == std::u16string_view::npos || gt >= limit) break;
            headDone = true;
            if (scriptDone) return static_cast<int>(gt + 1);
            at = gt;
        }
    }
    if (limit == page.size()) return static_cast<int>(limit);
    // Cut short: a script that does not end in the part is left out whole, and
    // so is a tag the cut would split.
    if (scriptStart != std::u16string_view::npos) return static_cast<int>(scriptStart);
    const size_t lastOpen = page.rfind(u'<', limit - 1);
    const size_t lastClose = page.rfind(u'>', limit - 1);
    if (lastOpen != std::u16string_view::npos && (lastClose == std::u16string_view::npos || lastClose < lastOpen))
        return static_cast<int>(lastOpen);
    return static_cast<int>(limit);
}

Text FindPageRedirectTarget(const Text& pageText, const Text& pageAddress) {
    CenWuWangYeJieXiLei parser;
    Text clean(pageText.View().substr(0, static_cast<size_t>(RedirectSearchLength(pageText.View()))));
    RemoveHtmlComments(clean);
    Text withoutNoscript = clean;
    parser.RemoveElements(withoutNoscript, u"noscript", Text());
    Text area = parser.Find(withoutNoscript, u"head", 0, 0, false, false);
    if (area.IsEmpty()) area = clean;

    Text meta = parser.Find(area, u"meta,http-equiv=refresh", 0, 0, false, false);
    if (!meta.IsEmpty()) {
        Text content = GetTagAttributeText(meta, u"content");
        const Text target = ValueAfterKey(content, u"URL=", u'\'', UnquotedValue::ToEnd);
        if (!target.IsEmpty()) return WebTargetOrNothing(pageAddress, target);
    }

    Text script = parser.Find(clean, u"script", 0, 0, false, false);
    if (script.IsEmpty()) return {};
    // A conditional redirect is not followed.
    if (FindAnyKeyword(script, u"if(|if (", 0, Text(), u"|")) return {};
    Text target = ScriptTarget(script);
    if (target.IsEmpty() || target == u"//") return {};
    return WebTargetOrNothing(pageAddress, target);
}

Text ResolveRelativeUrl(const Text& base, Text& link) {
    link = link.Trimmed();
    int hash = link.FindChar(u'#');
    if (hash >= 0) link = link.Left(hash);

    if (link.StartsWith(u"//")) return u"https:" + link;
    if (link.Contains(u"://")) return link;
    if (link.StartsWith(u"/")) return UrlHostPart(base, true) + link;

    // Folders are cut from the address's path, never from its host or query.
    if (link.StartsWith(u"./")) {
        DeleteEach(link, u"./");
        return UrlFolder(base) + u"/" + link;
    }
    if (link.StartsWith(u"../")) {
        DeleteEach(link, u"../");
        Text parent = UrlFolder(UrlFolder(base));
        if (parent.Contains(u"://")) return parent + u"/" + link;
        return EnsureTrailingSlash(UrlHostPart(base, true)) + link;
    }
    return UrlFolder(base) + u"/" + link;
}
