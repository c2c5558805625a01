#pragma once
// Page-level redirects (meta refresh, script assignments to the location) and
// the resolution of the links they name.

#include "platform/core/Text.h"
#include "platform/core/WebAddress.h"  // UrlHostPart

#include <string_view>

// The absolute http or https address a page sends the browser to, or "" when
// it does not redirect (or names any other scheme: "javascript:", "file:",
// ...). Against a base without a scheme the target has none either. The meta
// refresh of the page's head is tried first, then the page's first script,
// unless that script decides anything with "if". Commented-out markup is never
// followed. Only RedirectSearchLength(pageText) units are searched.
Text FindPageRedirectTarget(const Text& pageText, const Text& pageAddress);

// Length of the part of a page where a redirect can stand: up to the end of
// the head and of the first script, whichever ends later (HTML comments
// skipped), or the whole page while either is missing; never more than
// kMaxRedirectSearchChars, and never ending inside a comment, a tag or that
// script.
int RedirectSearchLength(std::u16string_view page);

// Deletes every HTML comment ("<!--" to the nearest "-->", across lines).
void RemoveHtmlComments(Text& text);

// The link made absolute against base. link is trimmed in place and loses what
// follows its "#"; "//host/..." becomes https; "../" leaves one folder however
// many it holds. A base without a path counts as its host's root; the base's
// query and fragment never make a folder.
Text ResolveRelativeUrl(const Text& base, Text& link);
