#pragma once
// The fast paths of the text conversions. Pages are nearly all ASCII, so the
// converters copy ASCII runs eight or sixteen units at a time (SSE2 where
// there is one) and convert only the rest character by character.

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
// With doubleQuotes every '"' is written twice (the body of a CSV cell), in
// the same pass. Bytes of out past the count may have been written too.
size_t EncodeUtf8(const char16_t* in, size_t n, uint8_t* out, bool doubleQuotes = false);

// Copies the leading units below 0x80 (and, with kStopAtQuote, other than
// '"') into out as bytes and returns how many. Writes at most n bytes, some
// past the count. Inline: the encoders call it for every run, and text from
// pages mixes short ASCII runs with CJK.
template <bool kStopAtQuote>
inline size_t NarrowAsciiPrefix(const char16_t* in, size_t n, uint8_t* out) {
    size_t i = 0;
#if defined(__SSE2__)
    // Eight units a step: narrowed and stored whole, then the step's count is
    // cut at its first unit that is no plain ASCII.
    const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i quote = _mm_set1_epi16('"');
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        __m128i plain = _mm_cmpeq_epi16(_mm_and_si128(v, high), _mm_setzero_si128());
        if (kStopAtQuote) plain = _mm_andnot_si128(_mm_cmpeq_epi16(v, quote), plain);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(v, v));
        const unsigned other = static_cast<unsigned>(_mm_movemask_epi8(plain)) ^ 0xFFFFu;
        if (other != 0) return i + static_cast<size_t>(__builtin_ctz(other)) / 2;
    }
#endif
    for (; i < n && in[i] < 0x80 && (!kStopAtQuote || in[i] != u'"'); ++i) out[i] = static_cast<uint8_t>(in[i]);
    return i;
}
