/*
 * Detects which charset a byte buffer holds and converts buffers and text between charsets.
 * DetectCharset tries byte-order marks, zero-byte patterns, an HTML meta tag read straight from
 * the bytes and a UTF-8 test before falling back to defaults. ConvertCharset normalises both
 * names, then uses UTF-16LE as the pivot for the system charset, UTF-8 and the two UTF-16 orders,
 * with the in-place helpers; any other pair goes through the named decoders and encoders.
 * ConvertTextToCharset, ConvertCharsetToUtf16Bytes and ConvertCharsetToText take direct paths for
 * common charsets and otherwise reach the same converters.
 */
#include "foundation/files/Charsets.h"

#include "foundation/GlobalObjects.h"
#include "foundation/text/TextFunctions.h"
#include "platform/core/Arrays.h"
#include "platform/core/AsciiRuns.h"
#include "platform/os/Charsets.h"

#include <cstring>
#include <string_view>
#include <utility>

namespace {

const char16_t* const Utf8Name = u"UTF-8";
const char16_t* const Utf16Name = u"UTF-16";
const char16_t* const Utf16LeName = u"UTF-16LE";
const char16_t* const Utf16BeName = u"UTF-16BE";

// Expects an upper-cased name; "UTF-16" and "UTF-16LE" both count as little-endian.
bool IsUtf16LeName(const Text& upper) { return upper == Utf16Name || upper == Utf16LeName; }

// "ANSI" and "UTF8" to the names the converters know; other names stay as spelled.
void NormaliseCharsetName(Text& name, const Text& ansiCharset, const Text& system) {
    // Compared upper-cased, so "ansi" or "Utf8" also match; an empty ansiCharset falls back to the
    // system name, and any other name keeps the caller's spelling.
    Text upper = name.ToUpperAscii();
    if (upper == u"ANSI")
        name = ansiCharset.IsEmpty() ? system : ansiCharset;
    else if (upper == u"UTF8")
        name = Utf8Name;
}

// Bytes up to (not including) the first zero byte.
void CutAtFirstZeroByte(ByteBlock& bytes) {
    // memchr runs only on a non-empty block; the block is cut at the offset of the first zero, so
    // bytes 41 00 42 become 41.
    const void* zero = bytes.IsEmpty() ? nullptr : std::memchr(bytes.Data(), 0, static_cast<size_t>(bytes.Size()));
    if (zero) bytes.Resize(static_cast<int>(static_cast<const uint8_t*>(zero) - bytes.Data()));
}

// UTF-16LE text up to (not including) its first U+0000 unit.
Text Utf16UpToFirstZero(const ByteBlock& bytes) {
    Text text = Text::FromBytes(bytes);
    // FindChar gives a negative index when there is no U+0000, and the text is then kept whole.
    int zero = text.FindChar(u'\0');
    if (zero >= 0) text.Resize(zero);
    return text;
}

// The converter's name for a charset: "UTF-16" is little-endian here.
Text ConverterName(const Text& charset) {
    return IsUtf16LeName(charset.ToUpperAscii()) ? Text(Utf16LeName) : charset;
}

// Decodes with one charset name and encodes with the other, no byte-order mark;
// empty when either name is unknown.
ByteBlock ConvertWithNamedCharsets(const ByteBlock& bytes, const Text& from, const Text& to) {
    Text text;
    ByteBlock out;
    // A UTF-16LE target is decoded straight into UTF-16 bytes, skipping the Text and the encoder.
    if (ConverterName(to) == Utf16LeName) {
        DecodeCharsetToUtf16Bytes(ConverterName(from), bytes.Data(), static_cast<size_t>(bytes.Size()), out);
        return out;
    }
    // A failed decode returns the still empty block; a failed encode clears whatever it may have
    // written.
    if (!DecodeCharset(ConverterName(from), bytes, text)) return out;
    if (!EncodeCharset(ConverterName(to), text, out)) out.Clear();
    return out;
}

}  // namespace

bool StartsWithBytes(const ByteBlock& bytes, std::string_view mark) { return bytes.View().starts_with(mark); }

bool LooksLikeUtf8(const ByteBlock& bytes) {
    const uint8_t* p = bytes.Data();
    const int n = bytes.Size();
    int ascii = 0, valid = 0, invalid = 0;
    // isTail tests for a 10xxxxxx continuation byte.
    auto isTail = [&](int k) { return (p[k] & 0xC0) == 0x80; };
    // Only two- and three-byte forms count as valid; every other non-ASCII byte, a four-byte lead
    // included, counts as one invalid byte and is stepped over alone. An ASCII run is counted and
    // skipped in one step.
    for (int i = 0; i < n;) {
        uint8_t c = p[i];
        if (c < 0x80) {
            const int run = static_cast<int>(AsciiPrefix(p + i, static_cast<size_t>(n - i)));
            ascii += run;
            i += run;
        } else if (i + 1 < n && (c & 0xE0) == 0xC0 && isTail(i + 1)) {
            ++valid;
            i += 2;
        } else if (i + 2 < n && (c & 0xF0) == 0xE0 && isTail(i + 1) && isTail(i + 2)) {
            ++valid;
            i += 3;
        } else {
            ++invalid;
            i += 1;
        }
    }
    // Pure ASCII, and the empty buffer (0 == 0), is not called UTF-8. Example: C3 A9 41 gives
    // ascii 1, valid 1, invalid 0, so true.
    if (ascii == n) return false;
    return valid > invalid;
}

bool DecodeValidUtf8(std::string_view bytes, Text& text) {
    Text decoded = Text::FromUtf8(bytes);
    // Invalid sequences come back as U+FFFD, so such bytes do not round-trip.
    if (decoded.ToUtf8() != bytes) return false;
    // The caller's text is changed only after the round-trip check passes.
    text = std::move(decoded);
    return true;
}

ByteBlock BomForCharset(const Text& charset, bool wanted) {
    if (!wanted) return ByteBlock();
    // Upper-cased so the three names match in any ASCII case.
    Text upper = charset.ToUpperAscii();
    if (upper == Utf8Name) return ByteBlock(kUtf8Mark);
    if (IsUtf16LeName(upper)) return ByteBlock(kUtf16LeMark);
    if (upper == Utf16BeName) return ByteBlock(kUtf16BeMark);
    return ByteBlock();
}

namespace {

// The charset value of one meta tag's inner text; empty when it names none.
Text CharsetOfMetaTag(const Text& tag) { return ValueAfterKey(tag, u"charset=", u'"', UnquotedValue::ToDoubleQuote); }

}  // namespace

Text MetaCharset(const Text& html) {
    int position = 0;
    for (;;) {
        Text tag = TextBetween(html, u"<meta", u">", position, true);
        // The loop ends only when position turns negative or a tag names a charset; an empty tag
        // is skipped.
        if (position < 0) return Text();
        if (tag.IsEmpty()) continue;
        Text value = CharsetOfMetaTag(tag);
        if (!value.IsEmpty()) return value;
    }
}

Text MetaCharsetOfBytes(const ByteBlock& bytes) {
    // "<meta" and ">" are ASCII, and no byte below 0x40 is ever part of a
    // double-byte character: the tags are found in the bytes and only they
    // are decoded.
    const std::string_view page = bytes.View();
    size_t at = 0;
    for (;;) {
        // Each '<' is tested for "meta" in any case: OR-ing 0x20 lowercases ASCII letters, and
        // five bytes must remain for "<meta".
        size_t start = page.find('<', at);
        while (start != std::string_view::npos) {
            if (page.size() - start >= 5) {
                bool meta = true;
                for (int i = 0; i < 4 && meta; ++i) meta = (page[start + 1 + i] | 0x20) == "meta"[i];
                if (meta) break;
            }
            start = page.find('<', start + 1);
        }
        if (start == std::string_view::npos) return Text();
        // No '>' after the tag's start means no complete tag, so no charset.
        const size_t end = page.find('>', start + 5);
        if (end == std::string_view::npos) return Text();
        // The next search starts after this '>', so a tag without a charset is passed over.
        at = end + 1;
        if (end == start + 5) continue;
        // Only the inner bytes are decoded; for <META charset="utf-8"> at start 0, end is 21 and
        // the 16 bytes after "<META" are read.
        const Text value = CharsetOfMetaTag(Text::FromAnsiBytes(ByteBlock(page.substr(start + 5, end - start - 5))));
        if (!value.IsEmpty()) return value;
    }
}

Text CodePageToCharsetName(int32_t codePage) {
    int position = 0;
    // The key is CR LF, the decimal code page and a comma, so a row matches only at a line start;
    // 936 gives the key "\r\n936,". The name runs to the next comma.
    Text key = Text(u"\r\n") + Text::FromInt(codePage) + u",";
    return TextBetween(CodePageTable(), key, u",", position, true).ToUpperAscii();
}

Text SystemCharsetName() { return CodePageCharsetName(GetACP()).ToUpperAscii(); }

bool TextInSeparatedList(const Text& text, const Text& list, const Text& separators) {
    for (const Text& piece : list.SplitByChars(separators, true, true))
        if (piece == text) return true;
    return false;
}

Text DetectCharset(const ByteBlock& bytes, bool isHtml, int32_t& bomLength, const Text& defaultCharset) {
    // A UTF-16LE mark gives the name "UTF-16", read as little-endian by the converters here.
    for (const auto& [mark, name] : {std::pair{kUtf8Mark, Utf8Name}, std::pair{kUtf16LeMark, Utf16Name},
                                     std::pair{kUtf16BeMark, Utf16BeName}})
        if (StartsWithBytes(bytes, mark)) {
            // bomLength is written only here.
            bomLength = static_cast<int32_t>(mark.size());
            return name;
        }
    // Without a mark, a zero second byte suggests ASCII in UTF-16LE (41 00) and a zero first byte
    // ASCII in UTF-16BE (00 41); only the first two bytes are looked at.
    if (bytes.Size() >= 2) {
        if (bytes.At(1) == 0) return Utf16Name;
        if (bytes.At(0) == 0) return Utf16BeName;
    }
    if (isHtml) {
        Text meta = MetaCharsetOfBytes(bytes);
        Text upper = meta.ToUpperAscii();
        // Pages that claim GBK are often UTF-8 in fact; trust the bytes then.
        if ((upper == u"GBK" || upper == u"GB2312") && LooksLikeUtf8(bytes)) return Utf8Name;
        // The meta charset is returned as written, not upper-cased.
        if (!meta.IsEmpty()) return meta;
    }
    if (LooksLikeUtf8(bytes)) return Utf8Name;
    if (!defaultCharset.IsEmpty()) return defaultCharset;
    Text system = SystemCharsetName();
    if (!system.IsEmpty()) return system;
    return u"GBK";
}

void SwapUtf16ByteOrder(ByteBlock& bytes) {
    uint8_t* p = bytes.Data();
    const int n = bytes.Size();
    // Bytes are swapped pair by pair; a trailing odd byte has no partner and is set to zero, so 41
    // 00 42 becomes 00 41 00.
    for (int i = 0; i + 1 < n; i += 2) std::swap(p[i], p[i + 1]);
    if (n % 2 == 1) p[n - 1] = 0;
}

void AnsiBytesToUtf16(ByteBlock& bytes) {
    CutAtFirstZeroByte(bytes);
    ByteBlock units;
    // Decoded with the system code page's charset into UTF-16LE bytes that replace the input.
    DecodeCharsetToUtf16Bytes(CodePageCharsetName(GetACP()), bytes.Data(), static_cast<size_t>(bytes.Size()), units);
    bytes = std::move(units);
}

void Utf8BytesToUtf16(ByteBlock& bytes) {
    CutAtFirstZeroByte(bytes);
    // Decoded straight into the new block: never more units than bytes.
    ByteBlock units;
    units.Resize(bytes.Size() * 2);
    const size_t n = DecodeUtf8(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Size()),
                                reinterpret_cast<char16_t*>(units.Data()));
    // n units are 2n bytes: C3 A9 (room for four bytes) gives one unit and the block shrinks to 2
    // bytes.
    units.Resize(static_cast<int>(n * 2));
    bytes = std::move(units);
}

void Utf16BytesToAnsi(ByteBlock& bytes) { bytes = ByteBlock::FromTextAnsi(Utf16UpToFirstZero(bytes)); }

void Utf16BytesToUtf8(ByteBlock& bytes) { bytes = ByteBlock::FromTextUtf8(Utf16UpToFirstZero(bytes)); }

void ConvertCharset(ByteBlock& bytes, Text& fromCharset, Text& toCharset, int32_t bomLength,
                    const Text& ansiCharset) {
    // A negative bomLength is treated as no mark.
    if (bomLength < 0) bomLength = 0;
    const Text system = SystemCharsetName();
    NormaliseCharsetName(fromCharset, ansiCharset, system);
    NormaliseCharsetName(toCharset, ansiCharset, system);
    // Compared upper-cased, while the normalised spelling is what the named converters get in the
    // fallback.
    const Text from = fromCharset.ToUpperAscii();
    const Text to = toCharset.ToUpperAscii();

    // Same charset: only the mark is dropped; the bytes are not checked.
    if (from == to) {
        if (bomLength != 0) bytes.RemoveFront(bomLength);
        return;
    }

    // An empty system name never matches, so on such a system only UTF-8 and the UTF-16 forms take
    // the built-in path.
    auto builtIn = [&system](const Text& upper) {
        return (!system.IsEmpty() && upper == system) || upper == Utf8Name || IsUtf16LeName(upper) ||
               upper == Utf16BeName;
    };
    if (builtIn(from) && builtIn(to)) {
        if (bomLength != 0) bytes.RemoveFront(bomLength);
        // Each source is brought to UTF-16LE, then turned into the target: UTF-8 to UTF-16BE runs
        // Utf8BytesToUtf16, then SwapUtf16ByteOrder. A UTF-16LE target needs no second step.
        if (from == system) {
            AnsiBytesToUtf16(bytes);
            if (to == Utf8Name) Utf16BytesToUtf8(bytes);
            else if (to == Utf16BeName) SwapUtf16ByteOrder(bytes);
        } else if (from == Utf8Name) {
            Utf8BytesToUtf16(bytes);
            if (to == system) Utf16BytesToAnsi(bytes);
            else if (to == Utf16BeName) SwapUtf16ByteOrder(bytes);
        } else if (from == Utf16BeName) {
            SwapUtf16ByteOrder(bytes);
            if (to == Utf8Name) Utf16BytesToUtf8(bytes);
            else if (to == system) Utf16BytesToAnsi(bytes);
        } else if (IsUtf16LeName(from)) {
            // UTF-16 and UTF-16LE are the same bytes, so moving between them leaves the buffer as
            // it is.
            if (to == Utf8Name) Utf16BytesToUtf8(bytes);
            else if (to == system) Utf16BytesToAnsi(bytes);
            else if (to == Utf16BeName) SwapUtf16ByteOrder(bytes);
        }
        return;
    }

    // Any other charset: decode with the source name, encode with the target name,
    // no byte-order mark. A name the converter does not know leaves nothing.
    if (bomLength > 0) bytes.RemoveFront(bomLength);
    bytes = ConvertWithNamedCharsets(bytes, fromCharset, toCharset);
}

ByteBlock ConvertTextToCharset(const Text& text, Text& toCharset, const Text& ansiCharset) {
    const Text system = SystemCharsetName();
    NormaliseCharsetName(toCharset, ansiCharset, system);
    const Text to = toCharset.ToUpperAscii();
    // UTF-8 and the system charset are encoded straight from the text; other targets go through
    // the text's UTF-16 bytes and ConvertCharset.
    if (to == Utf8Name || (!system.IsEmpty() && to == system)) {
        // As from UTF-16 bytes: the text ends at its first U+0000.
        const int zero = text.FindChar(u'\0');
        const Text cut = zero >= 0 ? text.Left(zero) : Text();
        const Text& source = zero >= 0 ? cut : text;
        return to == Utf8Name ? ByteBlock::FromTextUtf8(source) : ByteBlock::FromTextAnsi(source);
    }
    ByteBlock bytes = ByteBlock::FromText(text);
    // Passed as "UTF-16", that is little-endian, with no mark to drop.
    Text from = Utf16Name;
    ConvertCharset(bytes, from, toCharset, 0, ansiCharset);
    return bytes;
}

ByteBlock ConvertCharsetToUtf16Bytes(ByteBlock& bytes, Text& fromCharset, const Text& ansiCharset) {
    const Text system = SystemCharsetName();
    NormaliseCharsetName(fromCharset, ansiCharset, system);
    const Text from = fromCharset.ToUpperAscii();
    ByteBlock out;
    // UTF-16 sources go through ConvertCharset to "UTF-16", which leaves little-endian bytes as
    // they are and swaps big-endian ones in place before the block becomes out.
    if (IsUtf16LeName(from) || from == Utf16BeName) {
        // Kept or swapped where they lie.
        Text to = Utf16Name;
        ConvertCharset(bytes, fromCharset, to, 0, ansiCharset);
        out = std::move(bytes);
    } else if (from == Utf8Name) {
        // As in the in-place converters, UTF-8 and system-charset input stops at the first zero
        // byte.
        CutAtFirstZeroByte(bytes);
        out = DecodeUtf8ToUtf16BytesConsuming(bytes);
    } else if (!system.IsEmpty() && from == system) {
        CutAtFirstZeroByte(bytes);
        DecodeCharsetToUtf16BytesConsuming(CodePageCharsetName(GetACP()), bytes, out);
    } else {
        // Any other charset: a name the converter does not know leaves nothing.
        DecodeCharsetToUtf16BytesConsuming(ConverterName(fromCharset), bytes, out);
    }
    // bytes ends up empty on every path, whatever state the branch left it in.
    bytes = ByteBlock();
    return out;
}

Text ConvertCharsetToText(ByteBlock& bytes, Text& fromCharset, const Text& ansiCharset) {
    const Text system = SystemCharsetName();
    NormaliseCharsetName(fromCharset, ansiCharset, system);
    const Text from = fromCharset.ToUpperAscii();
    Text out;
    if (IsUtf16LeName(from)) {
        // UTF-16LE bytes become the text as they are, with no cut at a zero unit.
        out = Text::FromBytes(bytes);
    } else if (from == Utf16BeName) {
        SwapUtf16ByteOrder(bytes);
        out = Text::FromBytes(bytes);
    } else if (from == Utf8Name) {
        CutAtFirstZeroByte(bytes);
        out = DecodeUtf8Consuming(bytes);
    } else if (!system.IsEmpty() && from == system) {
        CutAtFirstZeroByte(bytes);
        DecodeCharsetConsuming(CodePageCharsetName(GetACP()), bytes, out);
    } else {
        // Any other charset: a name the converter does not know leaves nothing.
        DecodeCharsetConsuming(ConverterName(fromCharset), bytes, out);
    }
    bytes = ByteBlock();
    return out;
}
