#pragma once
// Charset detection and conversion of byte buffers. Charset names compare without
// regard to ASCII case; "UTF-16" is little-endian (the same as "UTF-16LE"). In
// ConvertCharset and the functions built on it, "ANSI" stands for the caller's ANSI
// charset (or the system charset, GBK) and "UTF8" for "UTF-8".

#include "platform/core/ByteBlock.h"
#include "platform/core/Text.h"

#include <cstdint>
#include <string_view>

// True when the bytes hold more valid two- and three-byte UTF-8 sequences than
// invalid bytes; false for pure ASCII and for the empty buffer.
bool LooksLikeUtf8(const ByteBlock& bytes);

// The bytes as text when they are valid UTF-8 throughout (no sequence that
// would decode to U+FFFD); false and text left alone otherwise.
bool DecodeValidUtf8(std::string_view bytes, Text& text);

// The byte-order marks, spelt here once for every reader and writer.
inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
inline constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
inline constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

// True when the bytes begin with mark (a byte-order mark, say).
bool StartsWithBytes(const ByteBlock& bytes, std::string_view mark);

// The byte-order mark of "UTF-8", "UTF-16"/"UTF-16LE" or "UTF-16BE"; empty when not
// wanted or for any other charset.
ByteBlock BomForCharset(const Text& charset, bool wanted);

// The charset named by the first meta tag that names one, as written; empty when none.
Text MetaCharset(const Text& html);
// The same for a page in the system code page (or any charset that keeps ASCII
// bytes as they are), read from the bytes: MetaCharset(Text::FromAnsiBytes(bytes))
// without converting the page.
Text MetaCharsetOfBytes(const ByteBlock& bytes);

// Upper-cased charset name of a Windows code page; empty when the table has no row.
Text CodePageToCharsetName(int32_t codePage);

// The system charset name (upper case): that of the system code page.
Text SystemCharsetName();

// True when one of the pieces of list (split at any of separators, trimmed, empty
// pieces dropped) equals text exactly.
bool TextInSeparatedList(const Text& text, const Text& list, const Text& separators);

// Names the charset of the bytes: byte-order marks, zero-byte patterns, a meta tag
// (isHtml), a UTF-8 test, the default, the system charset, then "GBK". bomLength is
// written only when a byte-order mark was found.
Text DetectCharset(const ByteBlock& bytes, bool isHtml, int32_t& bomLength, const Text& defaultCharset);

// In-place converters; no terminator is added. The first four stop at the first zero
// unit of their input.
void SwapUtf16ByteOrder(ByteBlock& bytes);
void AnsiBytesToUtf16(ByteBlock& bytes);
void Utf16BytesToAnsi(ByteBlock& bytes);
void Utf16BytesToUtf8(ByteBlock& bytes);
void Utf8BytesToUtf16(ByteBlock& bytes);

// Converts the bytes in place from one charset to another, first dropping bomLength
// bytes. The two names are normalised in place ("ANSI", "UTF8"). A charset this system
// does not know leaves the buffer empty.
void ConvertCharset(ByteBlock& bytes, Text& fromCharset, Text& toCharset, int32_t bomLength,
                    const Text& ansiCharset);

// The text in a charset (the name normalised in place, as ConvertCharset does),
// no byte-order mark: what ConvertCharset makes of the text's UTF-16 bytes, made
// straight from the text for UTF-8 and the system charset. A charset this system
// does not know gives empty bytes.
ByteBlock ConvertTextToCharset(const Text& text, Text& toCharset, const Text& ansiCharset);

// Text::FromBytes of what ConvertCharset(bytes, fromCharset, "UTF-16", 0,
// ansiCharset) leaves, decoded straight into the text (no UTF-16 bytes in
// between); bytes are emptied, the part already decoded given back to the
// system while the rest is decoded (a big page is not held twice).
Text ConvertCharsetToText(ByteBlock& bytes, Text& fromCharset, const Text& ansiCharset);
// What ConvertCharset(bytes, fromCharset, "UTF-16", 0, ansiCharset) leaves,
// returned as a new block and with bytes emptied as ConvertCharsetToText
// empties them: UTF-8 and the system charset are decoded straight into the
// result, so a big page is held about once.
ByteBlock ConvertCharsetToUtf16Bytes(ByteBlock& bytes, Text& fromCharset, const Text& ansiCharset);
