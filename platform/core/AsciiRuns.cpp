#include "platform/core/AsciiRuns.h"

#include <bit>
#include <cstring>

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

// The encoders store words of bytes, first byte lowest.
static_assert(std::endian::native == std::endian::little);

namespace {

// The UTF-8 bytes of a unit that is no surrogate as a word (first byte
// lowest), and their count; with kDoubleQuotes a quote is two quotes.
template <bool kDoubleQuotes>
inline uint32_t Utf8Word(uint32_t c, size_t& length) {
    const bool quote = kDoubleQuotes && c == u'"';
    length = 1 + (c >= 0x80) + (c >= 0x800) + quote;
    // All three forms, then a choice by masks: the kinds change too often
    // for a branch.
    const uint32_t one = c | (quote ? 0x2200u : 0u);
    const uint32_t two = (0xC0 | c >> 6) | (0x80 | (c & 0x3F)) << 8;
    const uint32_t three = (0xE0 | c >> 12) | (0x80 | ((c >> 6) & 0x3F)) << 8 | (0x80 | (c & 0x3F)) << 16;
    const uint32_t atLeast80 = 0u - (c >= 0x80), atLeast800 = 0u - (c >= 0x800);
    return (one & ~atLeast80) | (two & atLeast80 & ~atLeast800) | (three & atLeast800);
}

// Unit i (with the unit after it when they are a pair) written at out + o,
// byte by byte; returns the new o and moves i past what it read.
template <bool kDoubleQuotes>
size_t EncodeUtf8One(const char16_t* in, size_t& i, size_t n, uint8_t* out, size_t o) {
    char32_t cp = in[i++];
    if (cp >= 0xD800 && cp <= 0xDFFF) {
        if (cp <= 0xDBFF && i < n && in[i] >= 0xDC00 && in[i] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i++] - 0xDC00);
            out[o++] = static_cast<uint8_t>(0xF0 | (cp >> 18));
            out[o++] = static_cast<uint8_t>(0x80 | ((cp >> 12) & 0x3F));
            out[o++] = static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F));
            out[o++] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
            return o;
        }
        cp = 0xFFFD;  // a lone surrogate has no UTF-8 form
    }
    size_t length = 0;
    const uint32_t word = Utf8Word<kDoubleQuotes>(cp, length);
    for (size_t k = 0; k < length; ++k) out[o++] = static_cast<uint8_t>(word >> (8 * k));
    return o;
}

#if defined(__SSE2__)
// Utf8Word for four units in 32-bit lanes, from the masks of the units at or
// above 0x80 and 0x800 and of the quotes.
inline __m128i Utf8Words(__m128i c, __m128i atLeast80, __m128i atLeast800, __m128i quote) {
    const __m128i six = _mm_set1_epi32(0x3F);
    const __m128i follow = _mm_set1_epi32(0x80);
    const __m128i low = _mm_or_si128(_mm_and_si128(c, six), follow);
    const __m128i middle = _mm_or_si128(_mm_and_si128(_mm_srli_epi32(c, 6), six), follow);
    const __m128i three = _mm_or_si128(_mm_or_si128(_mm_srli_epi32(c, 12), _mm_set1_epi32(0xE0)),
                                       _mm_or_si128(_mm_slli_epi32(middle, 8), _mm_slli_epi32(low, 16)));
    const __m128i two = _mm_or_si128(_mm_or_si128(_mm_srli_epi32(c, 6), _mm_set1_epi32(0xC0)), _mm_slli_epi32(low, 8));
    const __m128i one = _mm_or_si128(c, _mm_and_si128(quote, _mm_set1_epi32(0x2200)));
    return _mm_or_si128(_mm_and_si128(atLeast800, three),
                        _mm_or_si128(_mm_andnot_si128(atLeast800, _mm_and_si128(atLeast80, two)),
                                     _mm_andnot_si128(atLeast80, one)));
}
#endif

// Text from pages mixes ASCII, CJK and quotes in short runs: a branch on
// each unit's kind would miss at every change. Units go eight a step: a step
// of plain ASCII is narrowed whole; any other step without surrogates is
// made into eight words of bytes at once, each stored as four bytes and
// followed by the next at its length. The room of 3 bytes a unit holds the
// fourth byte as long as one more unit follows (o <= 3 * i throughout).
template <bool kDoubleQuotes>
size_t EncodeUtf8Units(const char16_t* in, size_t n, uint8_t* out) {
    size_t i = 0, o = 0;
    bool lastStepAscii = false;
    while (i + 8 <= n) {
        lastStepAscii = NarrowAsciiStep<kDoubleQuotes>(in + i, out + o);
        if (lastStepAscii) {
            i += 8;
            o += 8;
            continue;
        }
#if defined(__SSE2__)
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i surrogate = _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(static_cast<short>(0xF800))),
                                                  _mm_set1_epi16(static_cast<short>(0xD800)));
        if (i + 9 <= n && _mm_movemask_epi8(surrogate) == 0) {
            const __m128i zero = _mm_setzero_si128();
            const __m128i atLeast80 = _mm_xor_si128(
                _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(static_cast<short>(0xFF80))), zero), _mm_set1_epi16(-1));
            const __m128i atLeast800 = _mm_cmpgt_epi16(_mm_xor_si128(v, _mm_set1_epi16(static_cast<short>(0x8000))),
                                                       _mm_set1_epi16(static_cast<short>(0x07FF ^ 0x8000)));
            const __m128i quote = kDoubleQuotes ? _mm_cmpeq_epi16(v, _mm_set1_epi16('"')) : zero;
            // 1 + each mask (a mask is -1) is the unit's byte count.
            const __m128i lengths = _mm_sub_epi16(
                _mm_sub_epi16(_mm_sub_epi16(_mm_set1_epi16(1), atLeast80), atLeast800), quote);
            alignas(16) uint8_t length[16];
            alignas(16) uint32_t word[8];
            _mm_store_si128(reinterpret_cast<__m128i*>(length), _mm_packus_epi16(lengths, lengths));
            _mm_store_si128(reinterpret_cast<__m128i*>(word),
                            Utf8Words(_mm_unpacklo_epi16(v, zero), _mm_unpacklo_epi16(atLeast80, atLeast80),
                                      _mm_unpacklo_epi16(atLeast800, atLeast800), _mm_unpacklo_epi16(quote, quote)));
            _mm_store_si128(reinterpret_cast<__m128i*>(word + 4),
                            Utf8Words(_mm_unpackhi_epi16(v, zero), _mm_unpackhi_epi16(atLeast80, atLeast80),
                                      _mm_unpackhi_epi16(atLeast800, atLeast800), _mm_unpackhi_epi16(quote, quote)));
            for (int k = 0; k < 8; ++k) {
                std::memcpy(out + o, &word[k], 4);
                o += length[k];
            }
            i += 8;
            continue;
        }
#endif
        for (const size_t end = i + 8; i < end;) o = EncodeUtf8One<kDoubleQuotes>(in, i, n, out, o);
    }
    // Under eight units left. After plain ASCII they may end the text as one
    // more step that overlaps the last, whose bytes it writes again unchanged.
    if (lastStepAscii && i < n && NarrowAsciiStep<kDoubleQuotes>(in + n - 8, out + o - (i - (n - 8)))) return o + (n - i);
    // Else plain ASCII byte by byte (short cells are mostly that), other
    // units as words while another unit follows.
    while (i < n) {
        const uint32_t c = in[i];
        if (c < 0x80 && (!kDoubleQuotes || c != u'"')) {
            out[o++] = static_cast<uint8_t>(c);
            ++i;
            continue;
        }
        if (c >= 0xD800 && c <= 0xDFFF) {
            o = EncodeUtf8One<kDoubleQuotes>(in, i, n, out, o);
            continue;
        }
        size_t length = 0;
        const uint32_t word = Utf8Word<kDoubleQuotes>(c, length);
        // The last unit has room for its three bytes (it takes two or three).
        if (i + 1 < n) std::memcpy(out + o, &word, 4);
        else std::memcpy(out + o, &word, 3);
        o += length;
        ++i;
    }
    return o;
}

}  // namespace

size_t EncodeUtf8(const char16_t* in, size_t n, uint8_t* out, bool doubleQuotes) {
    return doubleQuotes ? EncodeUtf8Units<true>(in, n, out) : EncodeUtf8Units<false>(in, n, out);
}
