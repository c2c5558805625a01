#pragma once
// UTF-16 units as the text conversions read them: surrogates, and the bytes a
// text takes in UTF-8 as EncodeUtf8 writes it (a pair is one character of
// four bytes, a lone surrogate U+FFFD of three).

#include <cstddef>
#include <string_view>

constexpr bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
constexpr bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }
// True when units i and i + 1 of text are a high and a low surrogate.
constexpr bool IsSurrogatePairAt(std::u16string_view text, size_t i) {
    return i + 1 < text.size() && IsHighSurrogate(text[i]) && IsLowSurrogate(text[i + 1]);
}

// The bytes of text in UTF-8.
size_t Utf8Length(std::u16string_view text);
// The longest start of text that takes at most maxBytes in UTF-8 (none when
// maxBytes < 1), never ending between the two units of a pair.
std::u16string_view Utf8Prefix(std::u16string_view text, int maxBytes);
