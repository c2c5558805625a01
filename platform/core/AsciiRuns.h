#pragma once
// The fast paths of the text conversions. Pages are nearly all ASCII, so the
// converters copy ASCII runs sixteen bytes at a time (SSE2 where there is
// one) and decode only the rest character by character.

#include <cstddef>
#include <cstdint>

// Number of leading bytes below 0x80.
size_t AsciiPrefix(const uint8_t* p, size_t n);
// Number of leading UTF-16 units below 0x80.
size_t AsciiPrefix(const char16_t* p, size_t n);
// out[i] = in[i] for n ASCII bytes or units.
void WidenAscii(const uint8_t* in, size_t n, char16_t* out);
void NarrowAscii(const char16_t* in, size_t n, uint8_t* out);

// Decodes UTF-8 into out, which has room for n units (never more are
// needed); returns the units decoded. Units of out past that count may have
// been written too. Each byte that starts no valid sequence
// (and each encoded surrogate or overlong form) becomes U+FFFD.
size_t DecodeUtf8(const char* in, size_t n, char16_t* out);
// Encodes UTF-16 as UTF-8 into out, which has room for 3 * n bytes (never
// more are needed); returns the bytes written. A lone surrogate becomes U+FFFD.
size_t EncodeUtf8(const char16_t* in, size_t n, uint8_t* out);
