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

// True when the eight units at in are all below 0x80 (and, with
// kStopAtQuote, none is '"'); out[0..8) then holds their bytes. out gets
// eight bytes either way. Inline: the encoders call it for every step.
template <bool kStopAtQuote>
inline bool NarrowAsciiStep(const char16_t* in, uint8_t* out) {
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    __m128i plain = _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(static_cast<short>(0xFF80))), _mm_setzero_si128());
    if (kStopAtQuote) plain = _mm_andnot_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('"')), plain);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(v, v));
    return _mm_movemask_epi8(plain) == 0xFFFF;
#else
    bool plain = true;
    for (int k = 0; k < 8; ++k) {
        plain = plain && in[k] < 0x80 && (!kStopAtQuote || in[k] != u'"');
        out[k] = static_cast<uint8_t>(in[k]);
    }
    return plain;
#endif
}
