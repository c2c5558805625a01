#include "platform/core/AsciiRuns.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

size_t AsciiPrefix(const uint8_t* p, size_t n) {
    size_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16) {
        const int high = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)));
        if (high != 0) return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(high)));
    }
#endif
    while (i < n && p[i] < 0x80) ++i;
    return i;
}

size_t AsciiPrefix(const char16_t* p, size_t n) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i mask = _mm_set1_epi16(static_cast<short>(0xFF80));
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const int high = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, mask), _mm_setzero_si128())) ^ 0xFFFF;
        if (high != 0) return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(high))) / 2;
    }
#endif
    while (i < n && p[i] < 0x80) ++i;
    return i;
}

void WidenAscii(const uint8_t* in, size_t n, char16_t* out) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(v, zero));
    }
#endif
    for (; i < n; ++i) out[i] = in[i];
}

void NarrowAscii(const char16_t* in, size_t n, uint8_t* out) {
    size_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(a, b));
    }
#endif
    for (; i < n; ++i) out[i] = static_cast<uint8_t>(in[i]);
}

size_t DecodeUtf8(const char* text, size_t n, char16_t* out) {
    const auto* in = reinterpret_cast<const uint8_t*>(text);
    size_t i = 0, o = 0;
    auto cont = [&](size_t k) { return k < n && (in[k] & 0xC0) == 0x80; };
    while (i < n) {
        if (in[i] < 0x80) {
#if defined(__SSE2__)
            // ASCII widened while it is checked: 32 bytes a step while the run
            // lasts, then 16. Units written past the run's end are written again
            // by what follows; out has room for them, as o never passes i.
            const __m128i zero = _mm_setzero_si128();
            while (i + 32 <= n) {
                const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
                const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 16));
                if (_mm_movemask_epi8(_mm_or_si128(a, b)) != 0) break;
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o), _mm_unpacklo_epi8(a, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o + 8), _mm_unpackhi_epi8(a, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o + 16), _mm_unpacklo_epi8(b, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o + 24), _mm_unpackhi_epi8(b, zero));
                i += 32;
                o += 32;
            }
            while (i + 16 <= n) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o), _mm_unpacklo_epi8(v, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o + 8), _mm_unpackhi_epi8(v, zero));
                const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v));
                const size_t run = high == 0 ? 16 : static_cast<size_t>(__builtin_ctz(high));
                i += run;
                o += run;
                if (run < 16) break;
            }
#endif
            while (i < n && in[i] < 0x80) out[o++] = in[i++];
            continue;
        }
        const uint8_t c = in[i];
        // Pages are mostly ASCII with runs of CJK: valid three-byte characters
        // are read in a loop of their own.
        if ((c & 0xF0) == 0xE0 && i + 2 < n && (in[i + 1] & 0xC0) == 0x80 && (in[i + 2] & 0xC0) == 0x80) {
            do {
                const char32_t cp = ((in[i] & 0x0F) << 12) | ((in[i + 1] & 0x3F) << 6) | (in[i + 2] & 0x3F);
                out[o++] = (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) ? char16_t(0xFFFD) : char16_t(cp);
                i += 3;
            } while (i + 2 < n && (in[i] & 0xF0) == 0xE0 && (in[i + 1] & 0xC0) == 0x80 && (in[i + 2] & 0xC0) == 0x80);
            continue;
        }
        char32_t cp = 0xFFFD;
        size_t len = 1;
        if (c >= 0xC2 && c < 0xE0 && cont(i + 1)) {
            cp = ((c & 0x1F) << 6) | (in[i + 1] & 0x3F);
            len = 2;
        } else if (c >= 0xE0 && c < 0xF0 && cont(i + 1) && cont(i + 2)) {
            cp = ((c & 0x0F) << 12) | ((in[i + 1] & 0x3F) << 6) | (in[i + 2] & 0x3F);
            len = 3;
            if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
        } else if (c >= 0xF0 && c < 0xF5 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
            cp = ((c & 0x07) << 18) | ((in[i + 1] & 0x3F) << 12) | ((in[i + 2] & 0x3F) << 6) | (in[i + 3] & 0x3F);
            len = 4;
            if (cp < 0x10000 || cp > 0x10FFFF) cp = 0xFFFD;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out[o++] = char16_t(0xD800 + (cp >> 10));
            out[o++] = char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            out[o++] = char16_t(cp);
        }
        i += len;
    }
    return o;
}

namespace {

template <bool kDoubleQuotes>
size_t EncodeUtf8Units(const char16_t* in, size_t n, uint8_t* out) {
    size_t i = 0, o = 0;
    while (i < n) {
        // out has room for what the prefix writes: o <= 3 * i.
        const size_t run = NarrowAsciiPrefix<kDoubleQuotes>(in + i, n - i, out + o);
        i += run;
        o += run;
        // Then every unit up to the next plain ASCII one (a run of CJK).
        while (i < n) {
            char32_t cp = in[i];
            if (cp < 0x80) {
                if (!kDoubleQuotes || cp != u'"') break;
                out[o++] = '"';
                out[o++] = '"';
                ++i;
                continue;
            }
            ++i;
            if (cp < 0x800) {
                out[o++] = static_cast<uint8_t>(0xC0 | (cp >> 6));
                out[o++] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
                continue;
            }
            if (cp >= 0xD800 && cp <= 0xDFFF) {
                if (cp <= 0xDBFF && i < n && in[i] >= 0xDC00 && in[i] <= 0xDFFF) {
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i++] - 0xDC00);
                    out[o++] = static_cast<uint8_t>(0xF0 | (cp >> 18));
                    out[o++] = static_cast<uint8_t>(0x80 | ((cp >> 12) & 0x3F));
                    out[o++] = static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F));
                    out[o++] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
                    continue;
                }
                cp = 0xFFFD;  // a lone surrogate has no UTF-8 form
            }
            out[o++] = static_cast<uint8_t>(0xE0 | (cp >> 12));
            out[o++] = static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F));
            out[o++] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
        }
    }
    return o;
}

}  // namespace

size_t EncodeUtf8(const char16_t* in, size_t n, uint8_t* out, bool doubleQuotes) {
    return doubleQuotes ? EncodeUtf8Units<true>(in, n, out) : EncodeUtf8Units<false>(in, n, out);
}
