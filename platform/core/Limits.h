#pragma once
// Limits on buffers and counts fed by outside input (pages, streams, replies).
// They stand together so that they can be read and changed in one place.

#include <cstdint>

// Items of an object array read back from a stream: a damaged count must not
// make the reader allocate without end.
constexpr int32_t kMaxStreamedArrayItems = 1 << 20;

// UTF-16 code units of a page that the HTML page parser searches; the text
// after this is not searched (offsets stay those of the whole page).
constexpr int32_t kMaxParsedPageChars = 64 * 1024 * 1024;

// Deepest nesting of objects and arrays the JSON reader follows; a deeper
// reply is refused as a whole instead of overflowing the stack.
constexpr int32_t kMaxJsonNestingDepth = 512;
// Characters the JSON reader may copy into its tree per character of the
// reply. A well-formed reply copies each character at most once; broken
// quoting can make every piece start at the same old quote, and such a reply
// is refused as a whole instead of growing with the square of its length.
constexpr int32_t kMaxJsonCopiesPerChar = 4;

// Largest HTTP reply body kept; a transfer that goes past it fails.
constexpr int64_t kMaxResponseBodyBytes = 64LL * 1024 * 1024;
// Largest page body the web access class reads as a page (converted to text,
// searched for page redirects); far above any real search or product page.
constexpr int64_t kMaxPageBodyBytes = 16LL * 1024 * 1024;
// UTF-16 code units at the start of a page searched for a page redirect (a
// meta refresh or a redirecting script stands in the head or near the start).
constexpr int32_t kMaxRedirectSearchChars = 512 * 1024;
// HTTP redirects one transfer follows before it fails.
constexpr int32_t kMaxHttpRedirects = 10;
// Page-level redirects (meta refresh, script) one web request follows.
constexpr int32_t kMaxPageRedirectDepth = 5;
// Response header lines kept per transfer (all redirects together), and the
// most header bytes a transfer accepts before it fails.
constexpr int32_t kMaxResponseHeaderLines = 1000;
constexpr int64_t kMaxResponseHeaderBytes = 1024 * 1024;

// Cookies the browser view's cookie mirror reads back from its kept-cookie
// file (a browser keeps a few thousand at most).
constexpr int32_t kMaxKeptBrowserCookies = 100000;

// Bytes of the list-record file beside the lists; a larger one is no record
// at all (a real one holds a line per list).
constexpr int32_t kMaxListRecordBytes = 64 * 1024;
