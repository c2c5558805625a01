#pragma once
// Charset conversion over iconv, with the substitutions Windows makes: a byte
// sequence that is not valid in the source becomes U+FFFD and decoding goes on
// (iconv alone stops there and would cut pages short); a character the target
// cannot hold becomes "?". Charset names are matched without regard to ASCII
// case and go through an alias table (gb2312 decodes as GBK, big5 as CP950,
// iso-8859-1 as windows-1252, ...). An unknown name fails with an empty result.

#include "platform/core/ByteBlock.h"
#include "platform/core/Text.h"

#include <cstddef>
#include <string>

// The system code page: 936 (GBK).
constexpr unsigned kSystemCodePage = 936;
constexpr unsigned kCodePageUtf8 = 65001;
unsigned GetACP();

// The converter name a charset name resolves to; "" when the name is unknown.
std::string ResolveCharsetName(const Text& charset);
bool IsCharsetKnown(const Text& charset);

// Bytes in the named charset to text; a byte-order mark is kept as U+FEFF.
// False (and out empty) for an unknown name.
bool DecodeCharset(const Text& charset, const void* data, size_t size, Text& out);
bool DecodeCharset(const Text& charset, const ByteBlock& bytes, Text& out);
// The same, emptying bytes: the part already decoded goes back to the system
// as the decoding moves on (DiscardPages), so a big page is not held whole as
// bytes and as text at once.
bool DecodeCharsetConsuming(const Text& charset, ByteBlock& bytes, Text& out);
// Text::FromUtf8 of the bytes, emptying them in the same way.
Text DecodeUtf8Consuming(ByteBlock& bytes);
// The two above as UTF-16LE bytes, emptying bytes in the same way. UTF-8 and
// GBK are decoded a slice at a time straight into the result (no text of the
// whole page in between); other charsets in one pass, the bytes' read part
// going back to the system as it goes.
ByteBlock DecodeUtf8ToUtf16BytesConsuming(ByteBlock& bytes);
bool DecodeCharsetToUtf16BytesConsuming(const Text& charset, ByteBlock& bytes, ByteBlock& out);
// The same as DecodeCharset, as UTF-16LE bytes written straight into out (a page converted in
// place needs no text in between).
bool DecodeCharsetToUtf16Bytes(const Text& charset, const void* data, size_t size, ByteBlock& out);
// Text to bytes in the named charset, without a byte-order mark.
// False (and out empty) for an unknown name.
bool EncodeCharset(const Text& charset, const Text& text, ByteBlock& out);

// The Windows code-page forms. 0 (the ANSI code page) and 936 are GBK, 65001 is
// UTF-8, 1200/1201 UTF-16LE/BE; other code pages by their charset name. The
// whole input is converted (zeros included). Empty for an unknown code page.
Text MultiByteToWideChar(unsigned codePage, const void* data, size_t size);
ByteBlock WideCharToMultiByte(unsigned codePage, const Text& text);
// The length in bytes of the text in the system code page, as
// ByteBlock::FromTextAnsi would give it, without converting the text.
int SystemCodePageLength(std::u16string_view text);
// The text in the system code page, the bytes ByteBlock::FromTextAnsi would
// give ("?" included), written into out, which has room for 2 * n bytes;
// returns the bytes written. For text encoded in many pieces (the export):
// ASCII runs are copied in bulk and other units looked up in a table of the
// converter's codes, read a block of units at a time when first needed.
// With doubleQuotes every '"' is written twice (the body of a CSV cell), in
// the same pass. Bytes of out past the count may have been written too.
size_t EncodeSystemCodePage(const char16_t* in, size_t n, uint8_t* out, bool doubleQuotes = false);
// The charset name of a Windows code page, "" when unknown.
Text CodePageCharsetName(unsigned codePage);
