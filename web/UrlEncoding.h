#pragma once
// Web addresses and text taken from pages and scripts: percent-encoding and
// decoding, script escapes and HTML character references, address completion,
// and opening an address with the system's browser.

#include "platform/core/Arrays.h"
#include "platform/core/Text.h"

#include <cstdint>

// "https:" in front of an address that begins with "//"; any other unchanged.
Text FixSchemeRelativeUrl(const Text& address);

// The text ending in "/" ("" gives "/").
Text EnsureTrailingSlash(const Text& text);

// Opens an http or https address in the system's browser (true). Anything else
// is refused: the address goes to the clipboard, the user is told where to
// paste it, and the result is false. parameters are not used for addresses.
bool OpenUrlInBrowser(const Text& address, const Text& parameters);

// Escapes a text for a query string: UTF-8 bytes; every byte from 0x80 up, the
// ASCII control characters and space, "#", "%", "&", "+", "=" and "?" become
// "%" and two upper-case hexadecimal digits; every other ASCII character stays.
void PercentEncodeInPlace(Text& text);
Text PercentEncode(const Text& text);

// Undoes "%xx" escapes (either case of digits) over UTF-8; other characters stay
// in place, a "%" without two digits and "+" stay as they are. The text ends at
// an escaped zero byte; bytes that are not UTF-8 become U+FFFD.
void PercentDecode(Text& text);

// Mode 0: script escapes ("\uXXXX", "%uXXXX", "\n" as CR LF, "\r", "\t", "\"
// before any other character). Mode 1: HTML character references ("&#65;",
// "&#x41;", "&name;" from HtmlEntityTable). One pass; what cannot be read stays
// as written. Any other mode leaves the text alone.
void UnescapeText(Text& text, int32_t mode);

// UnescapeText in mode 1 on a copy.
Text DecodeHtmlEntities(const Text& text);

// Upper-case hexadecimal digits of the value, most significant first, at least
// two ("00", "0A", "FF", "100"); a negative value gives none.
CharArray ByteToHexChars(int32_t value);
