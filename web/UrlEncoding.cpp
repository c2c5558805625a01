/*
 * Converts text between the forms pages use and plain text: percent-encoding over UTF-8 bytes,
 * decoding of percent escapes, script escapes and HTML character references, plus small address
 * helpers and handing an address to the shell. The unescape routines write into a fresh output
 * text and then move it into place, so their read indices always refer to the unchanged input.
 * Named references are looked up in a map that is built once, on first use, from HtmlEntityTable.
 */
#include "web/UrlEncoding.h"

#include "foundation/GlobalObjects.h"
#include "platform/core/ByteBlock.h"
#include "platform/core/Utf16Units.h"
#include "platform/os/ShellServices.h"

#include <string>
#include <unordered_map>

namespace {

bool IsAsciiAlnum(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool NeedsEscape(uint8_t b) {
    // Every UTF-8 lead and continuation byte is 0x80 or above, so a multi-byte character is always
    // escaped whole.
    if (b >= 0x80 || b <= 0x20 || b == 0x7F) return true;
    switch (b) {
    case '#': case '%': case '&': case '+': case '=': case '?':
        return true;
    default:
        return false;
    }
}

// Name -> number of the lines "&name; &#number;" of the entity table.
const std::unordered_map<std::u16string, int>& EntityNumbers() {
    // Built once on first call. A line must start with "&" and have a name before "; &#", as in
    // "&amp; &#38;" (name "amp", number 38). For a repeated name, emplace keeps the first line.
    static const std::unordered_map<std::u16string, int> numbers = [] {
        std::unordered_map<std::u16string, int> m;
        for (const Text& line : HtmlEntityTable().Split(u"\r\n")) {
            int semi = line.Find(u"; &#");
            if (!line.StartsWith(u"&") || semi < 2) continue;
            int value = 0;
            for (int i = semi + 4; i < line.Length() && line[i] != u';'; ++i) value = value * 10 + (line[i] - u'0');
            m.emplace(line.Mid(1, semi - 1).Str(), value);
        }
        return m;
    }();
    return numbers;
}

// Appends the character of a numeric reference. 0 and values past Unicode are
// not characters and leave the reference as written (false).
bool AppendCodePoint(Text& out, uint32_t value) {
    // Example: 0x1F600 less 0x10000 is 0xF600, giving the units 0xD800 + 0x3D = 0xD83D and 0xDC00
    // + 0x200 = 0xDE00.
    if (value == 0 || value > 0x10FFFF) return false;
    if (value <= 0xFFFF) {
        out += static_cast<char16_t>(value);
    } else {
        value -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (value >> 10));
        out += static_cast<char16_t>(0xDC00 + (value & 0x3FF));
    }
    return true;
}

// The reference at text[i] ("&..."); on success appends its character and
// returns the index after it, else returns -1.
int DecodeReference(const Text& text, int i, Text& out) {
    int n = text.Length();
    int p = i + 1;
    // Only a lower-case "x" marks hexadecimal; in "&#X41;" the "X" is no decimal digit, so the
    // reference stays as written.
    if (text[p] == u'#') {
        bool hex = text[p + 1] == u'x';
        int digitsStart = p + (hex ? 2 : 1);
        int end = digitsStart;
        uint32_t value = 0;
        while (end < n && text[end] != u';') {
            int d = hex ? HexDigitValue(text[end]) : (text[end] >= u'0' && text[end] <= u'9' ? text[end] - u'0' : -1);
            if (d < 0) return -1;
            // Growth stops once the value passes 0x10FFFF, so it cannot wrap around and
            // AppendCodePoint rejects it.
            if (value <= 0x10FFFF) value = value * (hex ? 16 : 10) + static_cast<uint32_t>(d);
            ++end;
        }
        // "&#;" and "&#x;" hold no digits and are left alone.
        if (end == digitsStart) return -1;
        if (!AppendCodePoint(out, value)) return -1;
        // A reference that runs to the end of the text without ";" is still accepted.
        return end < n ? end + 1 : end;
    }
    int end = p;
    while (end < n && text[end] != u';') {
        // A name holds only ASCII letters and digits, so "&a b;" stays as written.
        if (!IsAsciiAlnum(text[end])) return -1;
        ++end;
    }
    if (end == p) return -1;
    auto found = EntityNumbers().find(text.Mid(p, end - p).Str());
    if (found == EntityNumbers().end()) return -1;
    out += static_cast<char16_t>(found->second);
    return end < n ? end + 1 : end;
}

void UnescapeScript(const Text& text, Text& out) {
    int n = text.Length();
    for (int i = 0; i < n;) {
        char16_t c = text[i];
        if ((c == u'\\' || c == u'%') && text[i + 1] == u'u' && i + 6 <= n) {
            int value = 0;
            bool ok = true;
            for (int k = 2; k < 6; ++k) {
                int d = HexDigitValue(text[i + k]);
                if (d < 0) ok = false;
                value = value * 16 + d;
            }
            if (ok) {
                out += static_cast<char16_t>(value);
                i += 6;
                continue;
            }
            // Not an escape after all: written as it stands.
            out += c;
            ++i;
            continue;
        }
        if (c == u'\\' && i + 1 < n) {
            char16_t next = text[i + 1];
            if (next == u'r') {
                // "\r" followed by "\n" writes nothing itself, so the pair gives a single CR LF.
                if (!(text[i + 2] == u'\\' && text[i + 3] == u'n')) out += u'\r';
            } else if (next == u'n') {
                out += u"\r\n";
            } else if (next == u't') {
                out += u'\t';
            } else if (next == u'u') {
                out += c;  // a "\u" too short to hold four digits
                ++i;
                continue;
            } else {
                // Any other escaped character is written without its backslash: "\'" gives "'" and
                // "\\" gives "\".
                out += next;
            }
            i += 2;
            continue;
        }
        out += c;
        ++i;
    }
}

void UnescapeReferences(const Text& text, Text& out) {
    int n = text.Length();
    for (int i = 0; i < n;) {
        if (text[i] == u'&') {
            // A failed reference returns -1, so its "&" is copied and the scan goes on after it.
            int next = DecodeReference(text, i, out);
            if (next > i) {
                i = next;
                continue;
            }
        }
        out += text[i];
        ++i;
    }
}

}  // namespace

Text FixSchemeRelativeUrl(const Text& address) {
    return address.StartsWith(u"//") ? u"https:" + address : address;
}

Text EnsureTrailingSlash(const Text& text) { return text.EndsWith(u"/") ? text : text + u"/"; }

bool OpenUrlInBrowser(const Text& address, const Text& parameters) {
    // Addresses come from pages: only web addresses go to the browser, never a
    // path or another scheme that the desktop would open with some program.
    if (IsWebAddress(address)) {
        // The search engine's "www." host only redirects to the bare one.
        Text target = address.Replace(u"://www.baidu.com/", u"://baidu.com/");
        OpenInShell(target, 1);
        return true;
    }
    // The address is put on the clipboard before the message, so it is ready to paste as soon as
    // the user reads it.
    SetClipboardText(address);
    MessageBoxW(nullptr, u"打开失败：" + address + u"\r\n\r\n已将该地址复制，请手动到" + u"我的电脑" + u"粘贴打开！",
                u"信息:", MB_OK | MB_ICONINFORMATION);
    return false;
}

void PercentEncodeInPlace(Text& text) {
    ByteBlock bytes = ByteBlock::FromTextUtf8(text);
    Text out;
    // Each byte becomes at most three units ("%" and two digits).
    out.Reserve(bytes.Size() * 3);
    for (uint8_t b : bytes.Bytes()) {
        if (!NeedsEscape(b)) {
            out += static_cast<char16_t>(b);
            continue;
        }
        out += u'%';
        // Bytes 0..255 always give exactly two digits here.
        for (char16_t d : ByteToHexChars(b)) out += d;
    }
    text = std::move(out);
}

Text PercentEncode(const Text& text) {
    Text copy = text;
    PercentEncodeInPlace(copy);
    return copy;
}

void PercentDecode(Text& text) {
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.Length()));
    int n = text.Length();
    for (int i = 0; i < n; ++i) {
        char16_t c = text[i];
        // Both digits must be hexadecimal, in either case: "%2f" gives "/", while "%2" and "%zz"
        // are copied as they stand.
        if (c == u'%' && HexDigitValue(text[i + 1]) >= 0 && HexDigitValue(text[i + 2]) >= 0) {
            bytes += static_cast<char>(HexDigitValue(text[i + 1]) * 16 + HexDigitValue(text[i + 2]));
            i += 2;
        } else if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else {
            // The character's own UTF-8 bytes (a surrogate pair kept together).
            const int len = IsSurrogatePairAt(text.View(), static_cast<size_t>(i)) ? 2 : 1;
            bytes += text.Mid(i, len).ToUtf8();
            i += len - 1;
        }
    }
    // "a%00b" decodes to "a": everything from the first zero byte on is dropped.
    size_t zero = bytes.find('\0');
    if (zero != std::string::npos) bytes.resize(zero);
    text = Text::FromUtf8(bytes);
}

void UnescapeText(Text& text, int32_t mode) {
    // Any other mode returns before the output is built, leaving the text as it was.
    if (mode != 0 && mode != 1) return;
    Text out;
    out.Reserve(text.Length());
    if (mode == 0)
        UnescapeScript(text, out);
    else
        UnescapeReferences(text, out);
    text = std::move(out);
}

Text DecodeHtmlEntities(const Text& text) {
    Text copy = text;
    UnescapeText(copy, 1);
    return copy;
}

CharArray ByteToHexChars(int32_t value) {
    CharArray digits;
    if (value < 0) return digits;
    static const char16_t kDigits[] = u"0123456789ABCDEF";
    uint32_t v = static_cast<uint32_t>(value);
    do {
        // Each digit is inserted at the front, so the most significant ends up first: 256 gives
        // "1", "0", "0" in turn, that is "100".
        digits.Insert(0, kDigits[v & 0xF]);
        v >>= 4;
    } while (v);
    // A single digit gets one leading zero: 10 gives "0A" and 0 gives "00".
    if (digits.Count() < 2) digits.Insert(0, u'0');
    return digits;
}
