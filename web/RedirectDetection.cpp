#include "web/RedirectDetection.h"

#include "foundation/CenWuZhengZeBiaoDaShiLei.h"
#include "foundation/GlobalObjects.h"
#include "foundation/TextFunctions.h"
#include "web/CenWuWangYeJieXiLei.h"
#include "web/TagAttributes.h"
#include "web/UrlEncoding.h"
#include "platform/core/WebAddress.h"

namespace {

// Deletes each occurrence of what, the scan going on where the deleted text began.
void DeleteEach(Text& text, const Text& what) {
    for (int at = text.Find(what); at >= 0; at = text.Find(what, at)) text.Remove(at, what.Length());
}

// Page content chooses the target: only web addresses are followed, never
// file:// or other schemes. A target without any scheme (against a bare base
// address) is completed to http by the request that follows it.
Text WebTargetOrNothing(const Text& base, Text target) {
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

Text FindPageRedirectTarget(const Text& pageText, const Text& pageAddress) {
    CenWuWangYeJieXiLei parser;
    Text clean = pageText;
    RemoveHtmlComments(clean);
    Text withoutNoscript = clean;
    parser.RemoveElements(withoutNoscript, u"noscript", Text());
    Text area = parser.Find(withoutNoscript, u"head", 0, 0, false, false);
    if (area.IsEmpty()) area = clean;

    Text meta = parser.Find(area, u"meta,http-equiv=refresh", 0, 0, false, false);
    if (!meta.IsEmpty()) {
        Text content = GetTagAttribute(meta, u"content");
        int pos = 0;
        Text target = TextBetween(content, u"URL='", u"'", pos, true);
        if (target.IsEmpty()) {
            pos = 0;
            target = TextBetween(content, u"URL=\"", u"\"", pos, true);
        }
        if (target.IsEmpty()) {
            pos = 0;
            target = TextBetween(content, u"URL=", Text(), pos, true);
        }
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
