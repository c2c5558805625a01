/*
 * Measures UTF-16 text in UTF-8 bytes, one character at a time. NextCharUtf8Length steps past one
 * unit or one surrogate pair, and both public functions walk the text through it.
 */
#include "platform/core/Utf16Units.h"

#include <cstdint>

namespace {

// The UTF-8 bytes of the character at unit i; moves i past its units.
size_t NextCharUtf8Length(std::u16string_view text, size_t& i) {
    const char16_t c = text[i];
    if (IsSurrogatePairAt(text, i)) {
        i += 2;
        return 4;
    }
    ++i;
    // A lone surrogate is at least 0x800, so it counts as three bytes.
    return c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
}

}  // namespace

size_t Utf8Length(std::u16string_view text) {
    size_t bytes = 0;
    for (size_t i = 0; i < text.size();) bytes += NextCharUtf8Length(text, i);
    return bytes;
}

std::u16string_view Utf8Prefix(std::u16string_view text, int maxBytes) {
    int64_t room = maxBytes;
    for (size_t i = 0; i < text.size();) {
        const size_t start = i;
        room -= static_cast<int64_t>(NextCharUtf8Length(text, i));
        // Cutting at start keeps a pair whole: "aé" with maxBytes 2 leaves room -1 after "é" and
        // gives "a".
        if (room < 0) return text.substr(0, start);
    }
    return text;
}
