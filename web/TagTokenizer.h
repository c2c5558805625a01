#pragma once
// The start-tag tokenizer shared by ParseTagAttributes and the page parser's
// matching, which runs it on the lowered page without building pair objects.

#include <string_view>

namespace tag_tokenizer {

inline bool IsSpaceLike(char16_t c) { return c == u' ' || c == u'\r' || c == u'\n'; }

// Removes the code units U+0000..U+0020 at both ends.
inline std::u16string_view Trim(std::u16string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && s[b] <= 0x20) ++b;
    while (e > b && s[e - 1] <= 0x20) --e;
    return s.substr(b, e - b);
}

// Calls onAttribute(name, value) for every attribute written with "=", in
// order; stops when it returns true. CR and LF count as spaces (callers that
// hand the values on replace them in their copy first). A name is recognised
// only after a space or ">"; a bare attribute before a named one is passed
// over; a ">" inside quotes belongs to the value.
template <class OnAttribute>
void Tokenize(std::u16string_view s, OnAttribute&& onAttribute) {
    const int n = static_cast<int>(s.size());
    int token = -1;        // index of the space or ">" that opened the token
    bool pending = false;  // a name is waiting for its value
    std::u16string_view name;
    int valueStart = -1;
    char16_t quote = 0;
    for (int k = 0; k < n; ++k) {
        const char16_t c = s[k];
        const bool space = IsSpaceLike(c);
        if (!pending) {
            if (token < 0) {
                if (space || c == u'>') token = k;
            } else if (c == u'<' || c == u'>') {
                token = -1;
            } else if (c == u'=') {
                name = Trim(s.substr(token + 1, k - token - 1));
                for (size_t i = name.size(); i-- > 0;) {
                    if (IsSpaceLike(name[i])) {
                        name = name.substr(i + 1);
                        break;
                    }
                }
                pending = true;
                token = -1;
                valueStart = -1;
                quote = 0;
            }
        } else if (quote) {
            if (c == quote) {
                std::u16string_view value = s.substr(valueStart, k - valueStart);
                pending = false;
                quote = 0;
                valueStart = -1;
                if (onAttribute(name, value)) return;
            }
        } else if (valueStart < 0) {
            if (c == u'"' || c == u'\'') {
                quote = c;
                valueStart = k + 1;
            } else if (!space && c != u'>') {
                valueStart = k;
            }
        } else if (space || c == u'>' || c == u'<') {
            int end = k;
            // A self-closing "/>" does not belong to an unquoted value.
            if (c == u'>' && s[k - 1] == u'/') end = k - 1;
            std::u16string_view value = s.substr(valueStart, end - valueStart);
            pending = false;
            valueStart = -1;
            token = k;
            if (onAttribute(name, value)) return;
        }
    }
    if (pending && valueStart >= 0) onAttribute(name, s.substr(valueStart));
}

}  // namespace tag_tokenizer
