#pragma once
// UTF-16 text, the program's one string type.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class ByteBlock;
class TextArray;

// A UTF-16 string in char16_t code units. Positions are 0-based code-unit
// indices; searches return -1 when absent. Case changes and case-insensitive
// comparisons touch the ASCII letters A-Z only.
class Text {
public:
    Text() = default;
    Text(const char16_t* s);                 // null gives the empty text
    Text(const char16_t* s, int length);
    Text(std::u16string s) : str_(std::move(s)) {}
    Text(std::u16string_view s) : str_(s) {}
    Text(int count, char16_t c) : str_(count > 0 ? count : 0, c) {}

    // Conversions at the borders. Invalid UTF-8 becomes U+FFFD.
    static Text FromUtf8(std::string_view utf8);
    static Text FromAscii(const char* ascii);
    std::string ToUtf8() const;
    // UTF-16LE bytes; a trailing odd byte is dropped.
    static Text FromBytes(const ByteBlock& bytes);
    static Text FromBytes(const void* data, size_t size);
    // Bytes in the system code page (GBK); invalid bytes become U+FFFD.
    static Text FromAnsiBytes(const ByteBlock& bytes);
    static Text FromInt(long long value);

    int Length() const { return static_cast<int>(str_.size()); }
    bool IsEmpty() const { return str_.empty(); }
    const char16_t* Data() const { return str_.c_str(); }  // always terminated
    char16_t* MutableData() { return str_.data(); }
    // The code unit at i, or 0 outside the text.
    char16_t At(int i) const { return (i >= 0 && i < Length()) ? str_[i] : u'\0'; }
    char16_t operator[](int i) const { return At(i); }
    char16_t First() const { return At(0); }
    char16_t Last() const { return At(Length() - 1); }

    // Searches: from is clamped to 0; -1 when absent. An empty needle is found at from
    // (when from <= Length()).
    int Find(const Text& what, int from = 0, bool ignoreCase = false) const;
    int FindChar(char16_t c, int from = 0) const;
    int FindAnyOf(const Text& chars, int from = 0) const;
    // Last occurrence starting at or before from (-1 = from the end).
    int FindLast(const Text& what, int from = -1, bool ignoreCase = false) const;
    int FindLastChar(char16_t c, int from = -1) const;
    bool Contains(const Text& what, bool ignoreCase = false) const { return Find(what, 0, ignoreCase) >= 0; }
    bool StartsWith(const Text& what, bool ignoreCase = false) const;
    bool EndsWith(const Text& what, bool ignoreCase = false) const;
    bool EqualsNoCase(const Text& other) const;
    // <0, 0, >0 like wcscmp; the NoCase form folds A-Z.
    int Compare(const Text& other) const;
    int CompareNoCase(const Text& other) const;

    // Pieces; arguments are clamped, never out of range.
    Text Mid(int start, int count = -1) const;
    Text Left(int count) const { return Mid(0, count); }
    Text Right(int count) const;

    Text ToUpperAscii() const;
    Text ToLowerAscii() const;
    // Removes U+0000..U+0020 at both ends (or at one end).
    Text Trimmed() const;
    Text TrimmedLeft() const;
    Text TrimmedRight() const;
    // Every occurrence of from (non-empty) replaced, left to right, not rescanned.
    Text Replace(const Text& from, const Text& to, bool ignoreCase = false) const;

    // Splits at each occurrence of separator. trim trims each piece (U+0000..U+0020),
    // dropEmpty leaves out empty pieces (after trimming). The empty text gives no pieces.
    TextArray Split(const Text& separator, bool trim = false, bool dropEmpty = false) const;
    // Splits at any one of the characters in chars.
    TextArray SplitByChars(const Text& chars, bool trim = false, bool dropEmpty = false) const;

    void Clear() { str_.clear(); }
    void Reserve(int n) { if (n > 0) str_.reserve(static_cast<size_t>(n)); }
    void Resize(int n) { str_.resize(n > 0 ? static_cast<size_t>(n) : 0); }
    Text& Append(const Text& t) { str_ += t.str_; return *this; }
    Text& Append(const char16_t* s, int length);
    Text& Append(char16_t c) { str_ += c; return *this; }
    Text& Insert(int pos, const Text& t);
    Text& Remove(int pos, int count);
    Text& operator+=(const Text& t) { return Append(t); }
    Text& operator+=(const char16_t* s) { if (s) str_ += s; return *this; }
    Text& operator+=(char16_t c) { return Append(c); }

    const std::u16string& Str() const { return str_; }
    std::u16string& Str() { return str_; }
    std::u16string_view View() const { return str_; }
    operator std::u16string_view() const { return str_; }

    friend Text operator+(Text a, const Text& b) { a += b; return a; }
    friend Text operator+(Text a, const char16_t* b) { a += b; return a; }
    friend Text operator+(const char16_t* a, const Text& b) { Text r(a); r += b; return r; }
    friend Text operator+(Text a, char16_t c) { a += c; return a; }
    friend bool operator==(const Text& a, const Text& b) { return a.str_ == b.str_; }
    friend bool operator==(const Text& a, const char16_t* b) { return a.str_ == (b ? b : u""); }
    friend auto operator<=>(const Text& a, const Text& b) { return a.str_ <=> b.str_; }

private:
    std::u16string str_;
};

// A text made from a literal. Kept as a function so call sites read as the
// literal they are; the text owns its copy.
inline Text ConstText(const char16_t* literal) { return Text(literal); }

// ASCII-only case folding of one code unit.
inline char16_t FoldAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

// The value of a hexadecimal digit (either case), or -1 for any other unit.
inline int HexDigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// UTF-8 text as bytes; used at the borders (file names, Qt, libcurl).
class Utf8Text {
public:
    Utf8Text() = default;
    explicit Utf8Text(const Text& t) : str_(t.ToUtf8()) {}
    explicit Utf8Text(std::string s) : str_(std::move(s)) {}
    Text ToText() const { return Text::FromUtf8(str_); }
    const char* Data() const { return str_.c_str(); }
    int Length() const { return static_cast<int>(str_.size()); }
    const std::string& Str() const { return str_; }
private:
    std::string str_;
};

template <>
struct std::hash<Text> {
    size_t operator()(const Text& t) const noexcept { return std::hash<std::u16string>()(t.Str()); }
};
