/*
 * Implements Text over a std::u16string, and TextArray's join. Forward searches return unit
 * indices or -1 and clamp a negative start to 0. Case-insensitive matching compares units through
 * FoldAscii, with EqualAt doing the check at each position. Conversions read UTF-8, ASCII,
 * little-endian UTF-16 bytes and integers. Split and SplitByChars cut on matches from Find and
 * FindAnyOf and hand each piece to AddPiece, which can trim it and drop it when empty.
 */
#include "platform/core/Text.h"

#include "platform/core/Arrays.h"
#include "platform/core/AsciiRuns.h"
#include "platform/core/ByteBlock.h"
#include "platform/core/StringGrowth.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// Units up to 0x20, the ASCII control characters and space, are what the Trimmed functions strip.
bool IsTrimmable(char16_t c) { return c <= 0x20; }

// The case-folding branch indexes hay without bounds checks, so callers keep pos + needle.size()
// within hay.
bool EqualAt(const std::u16string& hay, size_t pos, const std::u16string& needle, bool ignoreCase) {
    if (!ignoreCase) return hay.compare(pos, needle.size(), needle) == 0;
    for (size_t i = 0; i < needle.size(); ++i)
        if (FoldAscii(hay[pos + i]) != FoldAscii(needle[i])) return false;
    return true;
}

}  // namespace

Text::Text(const char16_t* s) {
    if (s) str_ = s;
}

Text::Text(const char16_t* s, int length) {
    if (s && length > 0) str_.assign(s, static_cast<size_t>(length));
}

Text Text::FromUtf8(std::string_view in) {
    // Never more units than bytes: decoded straight into the text's buffer,
    // which is not cleared first.
    std::u16string out;
    // The decoder writes into the uncleared buffer, and the count DecodeUtf8 returns becomes the
    // text's length.
    ResizeAndOverwrite(out, in.size(), [in](char16_t* units, size_t) { return DecodeUtf8(in.data(), in.size(), units); });
    return Text(std::move(out));
}

Text Text::FromAscii(const char* ascii) {
    std::u16string out;
    if (ascii)
        for (; *ascii; ++ascii) out += char16_t(static_cast<unsigned char>(*ascii));
    return Text(std::move(out));
}

std::string Text::ToUtf8() const {
    // Sized at three bytes per unit, then cut to the byte count EncodeUtf8 returns.
    std::string out(str_.size() * 3, '\0');
    out.resize(EncodeUtf8(str_.data(), str_.size(), reinterpret_cast<uint8_t*>(out.data())));
    return out;
}

Text Text::FromBytes(const ByteBlock& bytes) { return FromBytes(bytes.Data(), static_cast<size_t>(bytes.Size())); }

Text Text::FromBytes(const void* data, size_t size) {
    // An odd trailing byte is dropped, so 5 bytes give 2 units.
    std::u16string out(size / 2, u'\0');
    if constexpr (std::endian::native == std::endian::little) {
        if (!out.empty()) std::memcpy(out.data(), data, out.size() * 2);
    } else {
        const auto* p = static_cast<const uint8_t*>(data);
        // Big-endian hosts assemble each unit from its low byte first.
        for (size_t i = 0; i < out.size(); ++i) out[i] = char16_t(p[2 * i] | (p[2 * i + 1] << 8));
    }
    return Text(std::move(out));
}

Text Text::FromInt(long long value) { return FromAscii(std::to_string(value).c_str()); }

int Text::Find(const Text& what, int from, bool ignoreCase) const {
    if (from < 0) from = 0;
    const auto& n = what.str_;
    if (static_cast<size_t>(from) > str_.size()) return -1;
    // An empty needle matches at from itself, including a from equal to the length.
    if (n.empty()) return from;
    if (!ignoreCase) {
        size_t p = str_.find(n, static_cast<size_t>(from));
        return p == std::u16string::npos ? -1 : static_cast<int>(p);
    }
    if (n.size() > str_.size()) return -1;
    const char16_t first = FoldAscii(n[0]);
    // The folded first unit is checked before the full comparison, and the loop bound keeps every
    // EqualAt inside the text.
    for (size_t i = static_cast<size_t>(from); i + n.size() <= str_.size(); ++i)
        if (FoldAscii(str_[i]) == first && EqualAt(str_, i, n, true)) return static_cast<int>(i);
    return -1;
}

int Text::FindChar(char16_t c, int from) const {
    if (from < 0) from = 0;
    if (static_cast<size_t>(from) >= str_.size()) return -1;
    size_t p = str_.find(c, static_cast<size_t>(from));
    return p == std::u16string::npos ? -1 : static_cast<int>(p);
}

int Text::FindAnyOf(const Text& chars, int from) const {
    if (from < 0) from = 0;
    if (static_cast<size_t>(from) >= str_.size() || chars.IsEmpty()) return -1;
    size_t p = str_.find_first_of(chars.str_, static_cast<size_t>(from));
    return p == std::u16string::npos ? -1 : static_cast<int>(p);
}

int Text::FindLast(const Text& what, int from, bool ignoreCase) const {
    const auto& n = what.str_;
    if (n.size() > str_.size()) return -1;
    long long start = static_cast<long long>(str_.size() - n.size());
    // A negative from, or one past the last start, searches from the last place the needle fits.
    // In abcabc for bc, start is 4; from = 3 lowers it and finds 1.
    if (from >= 0 && from < start) start = from;
    for (long long i = start; i >= 0; --i)
        if (EqualAt(str_, static_cast<size_t>(i), n, ignoreCase)) return static_cast<int>(i);
    return -1;
}

int Text::FindLastChar(char16_t c, int from) const {
    if (str_.empty()) return -1;
    size_t start = (from < 0 || static_cast<size_t>(from) >= str_.size()) ? std::u16string::npos : static_cast<size_t>(from);
    size_t p = str_.rfind(c, start);
    return p == std::u16string::npos ? -1 : static_cast<int>(p);
}

bool Text::StartsWith(const Text& what, bool ignoreCase) const {
    return what.str_.size() <= str_.size() && EqualAt(str_, 0, what.str_, ignoreCase);
}

bool Text::EndsWith(const Text& what, bool ignoreCase) const {
    return what.str_.size() <= str_.size() && EqualAt(str_, str_.size() - what.str_.size(), what.str_, ignoreCase);
}

bool Text::EqualsNoCase(const Text& other) const {
    return str_.size() == other.str_.size() && EqualAt(str_, 0, other.str_, true);
}

int Text::Compare(const Text& other) const {
    int r = str_.compare(other.str_);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int Text::CompareNoCase(const Text& other) const {
    size_t n = std::min(str_.size(), other.str_.size());
    for (size_t i = 0; i < n; ++i) {
        char16_t a = FoldAscii(str_[i]), b = FoldAscii(other.str_[i]);
        if (a != b) return a < b ? -1 : 1;
    }
    if (str_.size() == other.str_.size()) return 0;
    // When one text is a prefix of the other, the shorter sorts first.
    return str_.size() < other.str_.size() ? -1 : 1;
}

Text Text::Mid(int start, int count) const {
    if (start < 0) start = 0;
    if (static_cast<size_t>(start) >= str_.size() || count == 0) return Text();
    // A negative count takes everything to the end, and substr clips a count that runs past it.
    size_t n = count < 0 ? std::u16string::npos : static_cast<size_t>(count);
    return Text(str_.substr(static_cast<size_t>(start), n));
}

Text Text::Right(int count) const {
    if (count <= 0) return Text();
    if (static_cast<size_t>(count) >= str_.size()) return *this;
    return Text(str_.substr(str_.size() - static_cast<size_t>(count)));
}

Text Text::ToUpperAscii() const {
    Text r(*this);
    for (auto& c : r.str_)
        if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
    return r;
}

Text Text::ToLowerAscii() const {
    Text r(*this);
    for (auto& c : r.str_) c = FoldAscii(c);
    return r;
}

Text Text::Trimmed() const { return TrimmedLeft().TrimmedRight(); }

Text Text::TrimmedLeft() const {
    size_t i = 0;
    while (i < str_.size() && IsTrimmable(str_[i])) ++i;
    return Text(str_.substr(i));
}

Text Text::TrimmedRight() const {
    size_t n = str_.size();
    while (n > 0 && IsTrimmable(str_[n - 1])) --n;
    return Text(str_.substr(0, n));
}

Text Text::Replace(const Text& from, const Text& to, bool ignoreCase) const {
    if (from.IsEmpty() || str_.empty()) return *this;
    std::u16string out;
    int pos = 0;
    for (;;) {
        int hit = Find(from, pos, ignoreCase);
        if (hit < 0) break;
        out.append(str_, static_cast<size_t>(pos), static_cast<size_t>(hit - pos));
        out += to.str_;
        // The search resumes after the matched text, so matches never overlap and replacements are
        // never searched again: aaa with aa replaced by b gives ba.
        pos = hit + from.Length();
    }
    // pos stays 0 only when nothing matched, since every match moves it past a non-empty from.
    if (pos == 0) return *this;
    out.append(str_, static_cast<size_t>(pos), std::u16string::npos);
    return Text(std::move(out));
}

namespace {

void AddPiece(TextArray& out, Text piece, bool trim, bool dropEmpty) {
    if (trim) piece = piece.Trimmed();
    if (dropEmpty && piece.IsEmpty()) return;
    out.Add(std::move(piece));
}

}  // namespace

TextArray Text::Split(const Text& separator, bool trim, bool dropEmpty) const {
    TextArray out;
    if (str_.empty()) return out;
    // An empty separator yields the whole text as the only piece.
    if (separator.IsEmpty()) {
        AddPiece(out, *this, trim, dropEmpty);
        return out;
    }
    int pos = 0;
    for (;;) {
        int hit = Find(separator, pos);
        if (hit < 0) break;
        AddPiece(out, Mid(pos, hit - pos), trim, dropEmpty);
        pos = hit + separator.Length();
    }
    // The remainder is always added, so a,,b gives a, empty, b. A trailing separator leaves an
    // empty last piece unless dropEmpty is set.
    AddPiece(out, Mid(pos), trim, dropEmpty);
    return out;
}

TextArray Text::SplitByChars(const Text& chars, bool trim, bool dropEmpty) const {
    TextArray out;
    if (str_.empty()) return out;
    int pos = 0;
    for (;;) {
        int hit = FindAnyOf(chars, pos);
        if (hit < 0) break;
        AddPiece(out, Mid(pos, hit - pos), trim, dropEmpty);
        pos = hit + 1;
    }
    AddPiece(out, Mid(pos), trim, dropEmpty);
    return out;
}

Text& Text::Append(const char16_t* s, int length) {
    if (s && length > 0) str_.append(s, static_cast<size_t>(length));
    return *this;
}

Text& Text::Insert(int pos, const Text& t) {
    // Positions outside the text are clamped, so -5 inserts at the start and a large one appends.
    pos = std::clamp(pos, 0, Length());
    str_.insert(static_cast<size_t>(pos), t.str_);
    return *this;
}

Text& Text::Remove(int pos, int count) {
    if (pos < 0 || pos >= Length() || count <= 0) return *this;
    str_.erase(static_cast<size_t>(pos), static_cast<size_t>(count));
    return *this;
}

Text TextArray::Join(const Text& separator) const {
    Text out;
    for (int i = 0; i < Count(); ++i) {
        // The separator goes only between items, and an empty array gives an empty text.
        if (i) out += separator;
        out += (*this)[i];
    }
    return out;
}
