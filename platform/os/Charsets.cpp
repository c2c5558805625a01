#include "platform/os/Charsets.h"

#include "platform/core/AsciiRuns.h"
#include "platform/core/StringGrowth.h"
#include "platform/core/Utf16Units.h"
#include "platform/os/Memory.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <mutex>
#include <type_traits>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

constexpr char kUtf16[] = "UTF-16LE";
// Names handled here rather than by iconv.
constexpr char kHz[] = "#HZ";
constexpr char kJapaneseAuto[] = "#JA-AUTO";

struct Alias {
    const char* name;    // upper case
    const char* target;  // converter name
};

// Names glibc lacks or would read differently from Windows and browsers.
const Alias kAliases[] = {
    {"UTF-8", "UTF-8"}, {"UTF8", "UTF-8"}, {"UNICODE-1-1-UTF-8", "UTF-8"}, {"X-UNICODE20UTF8", "UTF-8"},
    {"UTF-16", kUtf16}, {"UTF-16LE", kUtf16}, {"UNICODE", kUtf16}, {"UCS-2", kUtf16},
    {"ISO-10646-UCS-2", kUtf16}, {"UTF-16BE", "UTF-16BE"}, {"UNICODEFFFE", "UTF-16BE"},
    {"UTF-7", "UTF-7"}, {"X-UNICODE20UTF7", "UTF-7"},
    // Pages labelled gb2312 often hold GBK-only characters such as 喆.
    {"GBK", "CP936"}, {"GB2312", "CP936"}, {"X-GBK", "CP936"}, {"CP936", "CP936"}, {"MS936", "CP936"},
    {"WINDOWS-936", "CP936"}, {"GB_2312-80", "CP936"}, {"GB_2312", "CP936"}, {"CHINESE", "CP936"},
    {"CSGB2312", "CP936"}, {"ISO-IR-58", "CP936"}, {"EUC-CN", "CP936"}, {"X-EUC-CN", "CP936"},
    {"GB18030", "GB18030"}, {"HZ-GB-2312", kHz}, {"HZ", kHz},
    {"BIG5", "CP950"}, {"X-X-BIG5", "CP950"}, {"CN-BIG5", "CP950"}, {"CSBIG5", "CP950"}, {"CP950", "CP950"},
    {"BIG5-HKSCS", "BIG5-HKSCS"},
    {"SHIFT_JIS", "CP932"}, {"SHIFT-JIS", "CP932"}, {"SJIS", "CP932"}, {"X-SJIS", "CP932"},
    {"MS_KANJI", "CP932"}, {"CSSHIFTJIS", "CP932"}, {"WINDOWS-31J", "CP932"}, {"CP932", "CP932"},
    {"EUC-JP", "EUC-JP"}, {"X-EUC-JP", "EUC-JP"}, {"ISO-2022-JP", "ISO-2022-JP"}, {"CSISO2022JP", "ISO-2022-JP"},
    {"_AUTODETECT", kJapaneseAuto}, {"_AUTODETECT_ALL", kJapaneseAuto},
    {"KS_C_5601-1987", "CP949"}, {"KS_C_5601-1989", "CP949"}, {"KS_C_5601", "CP949"}, {"KSC5601", "CP949"},
    {"KSC_5601", "CP949"}, {"EUC-KR", "CP949"}, {"CP949", "CP949"}, {"UHC", "CP949"}, {"KOREAN", "CP949"},
    {"CSKSC56011987", "CP949"}, {"ISO-IR-149", "CP949"},
    // As browsers do: Latin-1 and ASCII labels decode as windows-1252, Latin-5 as windows-1254.
    {"ISO-8859-1", "CP1252"}, {"ISO8859-1", "CP1252"}, {"ISO_8859-1", "CP1252"}, {"LATIN1", "CP1252"},
    {"L1", "CP1252"}, {"CP819", "CP1252"}, {"IBM819", "CP1252"}, {"US-ASCII", "CP1252"}, {"ASCII", "CP1252"},
    {"WINDOWS-1252", "CP1252"}, {"X-CP1252", "CP1252"}, {"CP1252", "CP1252"},
    {"ISO-8859-9", "CP1254"}, {"ISO8859-9", "CP1254"}, {"ISO_8859-9", "CP1254"}, {"LATIN5", "CP1254"},
    {"WINDOWS-1254", "CP1254"}, {"CP1254", "CP1254"},
    {"WINDOWS-1250", "CP1250"}, {"WINDOWS-1251", "CP1251"}, {"WINDOWS-1253", "CP1253"},
    {"WINDOWS-1255", "CP1255"}, {"WINDOWS-1256", "CP1256"}, {"WINDOWS-1257", "CP1257"},
    {"WINDOWS-1258", "CP1258"}, {"WINDOWS-874", "WINDOWS-874"}, {"CP874", "WINDOWS-874"},
    {"TIS-620", "WINDOWS-874"}, {"ASMO-708", "ISO-8859-6"}, {"ISO-8859-8-I", "ISO-8859-8"},
    {"IBM852", "CP852"}, {"CP852", "CP852"}, {"DOS-862", "CP862"}, {"IBM862", "CP862"}, {"CP862", "CP862"},
    {"CP866", "CP866"}, {"IBM866", "CP866"}, {"KOI8-R", "KOI8-R"}, {"KOI8-RU", "KOI8-RU"},
    {"KOI8-U", "KOI8-U"},
};

struct CodePageName {
    unsigned codePage;
    const char16_t* name;
};

const CodePageName kCodePages[] = {
    {708, u"ASMO-708"},      {720, u"DOS-720"},        {28596, u"iso-8859-6"},   {1256, u"windows-1256"},
    {1257, u"windows-1257"}, {852, u"ibm852"},         {28592, u"iso-8859-2"},   {1250, u"windows-1250"},
    {936, u"gbk"},           {950, u"big5"},           {862, u"DOS-862"},        {866, u"cp866"},
    {874, u"windows-874"},   {932, u"shift_jis"},      {949, u"ks_c_5601-1987"}, {1251, u"windows-1251"},
    {1252, u"iso-8859-1"},   {1253, u"windows-1253"},  {1254, u"iso-8859-9"},    {1255, u"windows-1255"},
    {1258, u"windows-1258"}, {20866, u"koi8-r"},       {21866, u"koi8-u"},       {28595, u"iso-8859-5"},
    {28597, u"iso-8859-7"},  {28598, u"iso-8859-8"},   {38598, u"iso-8859-8-i"}, {50932, u"_autodetect"},
    {51932, u"euc-jp"},      {52936, u"hz-gb-2312"},   {65001, u"utf-8"},        {1200, u"utf-16le"},
    {1201, u"utf-16be"},     {65000, u"utf-7"},        {54936, u"gb18030"},      {20127, u"us-ascii"},
    {28591, u"iso-8859-1"},
};

bool SafeName(const std::string& s) {
    if (s.empty() || s.size() > 40) return false;
    for (char c : s) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == ':';
        if (!ok) return false;
    }
    return true;
}

// One converter per direction and name, per thread (iconv descriptors are not
// thread-safe and cost a table load to open).
class ConverterCache {
public:
    ~ConverterCache() {
        for (auto& [k, cd] : map_) iconv_close(cd);
    }
    // nullptr-like (iconv_t)-1 when iconv does not know the pair.
    iconv_t Get(const std::string& to, const std::string& from) {
        std::string key = to + '\n' + from;
        auto it = map_.find(key);
        if (it == map_.end()) {
            // Unknown names are not kept: pages may name any charset, and the cache
            // must not grow with them.
            iconv_t opened = iconv_open(to.c_str(), from.c_str());
            if (opened == reinterpret_cast<iconv_t>(-1)) return opened;
            it = map_.emplace(key, opened).first;
        }
        iconv_t cd = it->second;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        return cd;
    }

private:
    std::unordered_map<std::string, iconv_t> map_;
};

iconv_t GetConverter(const std::string& to, const std::string& from) {
    thread_local ConverterCache cache;
    return cache.Get(to, from);
}

bool Bad(iconv_t cd) { return cd == reinterpret_cast<iconv_t>(-1); }

// Lengthens a container whose new part the converters write; a text's units
// are not cleared first.
void Lengthen(std::u16string& units, size_t size) { GrowUninitialised(units, size); }
void Lengthen(std::vector<uint8_t>& bytes, size_t size) { bytes.resize(size); }

// A growing output buffer (a text's units or a block's bytes) that the
// converters write straight into; Finish cuts it to what was written.
template <class Container, class Unit>
class Sink {
public:
    // Writes after what the container holds, with room for expected units.
    Sink(Container& c, size_t expected) : c_(c), used_(c.size() / kPer) { Lengthen(c_, (used_ + expected) * kPer); }
    // Room for at least units more.
    void Ensure(size_t units) {
        if (Room() < units) Lengthen(c_, (Capacity() + std::max(units, Capacity() / 2 + 64)) * kPer);
    }
    Unit* End() { return reinterpret_cast<Unit*>(c_.data()) + used_; }
    size_t Room() const { return Capacity() - used_; }
    void Advance(size_t units) { used_ += units; }
    void Put(Unit u) {
        Ensure(1);
        *End() = u;
        ++used_;
    }
    void Finish() { c_.resize(used_ * kPer); }

private:
    static constexpr size_t kPer = sizeof(Unit) / sizeof(typename Container::value_type);
    size_t Capacity() const { return c_.size() / kPer; }
    Container& c_;
    size_t used_;
};

using TextSink = Sink<std::u16string, char16_t>;
using ByteSink = Sink<std::vector<uint8_t>, uint8_t>;

// Charsets in which a byte below 0x80 at a character boundary is that ASCII
// character and never part of another: their ASCII runs skip the converter.
bool AsciiCompatible(const std::string& name) {
    static const char* const kNames[] = {"UTF-8", "CP936", "GB18030", "CP950", "BIG5-HKSCS", "CP949", "EUC-JP",
                                         "CP932", "WINDOWS-874", "KOI8-R", "KOI8-U", "KOI8-RU"};
    for (const char* n : kNames)
        if (name == n) return true;
    return name.rfind("CP125", 0) == 0 || name.rfind("ISO-8859-", 0) == 0;
}

// Where the converter's part of the input ends: one byte into the next run of
// sixteen ASCII bytes (that byte may still end a double-byte character; the
// next one cannot), or the end.
const char* EndOfConverterStretch(const char* in, const char* end) {
    int ascii = 0;
    for (const char* p = in; p < end; ++p) {
        ascii = static_cast<uint8_t>(*p) < 0x80 ? ascii + 1 : 0;
        if (ascii == 16) return p - 14;
    }
    return end;
}

// The five bytes windows-1252 leaves undefined read as the C1 controls of the
// same number, as Windows and browsers read them; iconv refuses them.
bool IsUndefinedIn1252(uint8_t b) { return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D; }

// Decodes with U+FFFD for every byte that starts no valid sequence. strict
// stops at the first such byte and returns false. c1Controls: windows-1252.
// asciiRuns: ASCII runs are widened here, the rest goes to iconv.
// consumed: told how far the input has been read, so that a big input's read
// part can go back to the system.
template <class Out>
bool DecodeWith(iconv_t cd, const char* data, size_t size, Out& out, bool strict = false, bool c1Controls = false,
                bool asciiRuns = false, ConsumedPages* consumed = nullptr) {
    char* in = const_cast<char*>(data);
    char* const end = in + size;
    bool clean = true;
    while (in < end) {
        if (consumed) consumed->ReadUpTo(in);
        if (asciiRuns) {
            const size_t run = AsciiPrefix(reinterpret_cast<const uint8_t*>(in), static_cast<size_t>(end - in));
            if (run > 0) {
                out.Ensure(run);
                WidenAscii(reinterpret_cast<const uint8_t*>(in), run, reinterpret_cast<char16_t*>(out.End()));
                out.Advance(run);
                in += run;
                continue;
            }
        }
        char* stop = asciiRuns ? const_cast<char*>(EndOfConverterStretch(in, end)) : end;
        size_t inLeft = static_cast<size_t>(stop - in);
        while (inLeft > 0) {
            out.Ensure(inLeft);  // one unit a byte covers most charsets; E2BIG asks for more
            char* o = reinterpret_cast<char*>(out.End());
            size_t oLeft = out.Room() * sizeof(*out.End());
            size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
            int err = errno;
            out.Advance(static_cast<size_t>(o - reinterpret_cast<char*>(out.End())) / sizeof(*out.End()));
            if (r != size_t(-1)) continue;
            if (err == E2BIG) {
                out.Ensure(out.Room() + inLeft + 16);  // more units than bytes: grow
                continue;
            }
            if (err == EINVAL && stop < end) {
                // A character cut by the stretch's end: give it the bytes that follow.
                stop = std::min(end, stop + 16);
                inLeft = static_cast<size_t>(stop - in);
                continue;
            }
            if (c1Controls && err == EILSEQ && IsUndefinedIn1252(uint8_t(*in))) {
                out.Put(char16_t(uint8_t(*in)));
                ++in;
                --inLeft;
                continue;
            }
            clean = false;
            if (strict) return false;
            out.Put(char16_t(0xFFFD));
            if (err == EINVAL) {  // a sequence cut off by the end of the input
                in = end;
                break;
            }
            ++in;
            --inLeft;
        }
    }
    // What a stateful decoder still holds goes through a small buffer, so a
    // full output does not grow for it.
    char16_t rest[16];
    char* o = reinterpret_cast<char*>(rest);
    size_t oLeft = sizeof rest;
    iconv(cd, nullptr, nullptr, &o, &oLeft);
    for (const char16_t* u = rest; u < reinterpret_cast<char16_t*>(o); ++u) out.Put(*u);
    return clean;
}

bool DecodeWith(iconv_t cd, const char* data, size_t size, Text& out, bool strict = false, bool c1Controls = false,
                bool asciiRuns = false) {
    TextSink sink(out.Str(), size);  // appends to what the text holds
    const bool clean = DecodeWith(cd, data, size, sink, strict, c1Controls, asciiRuns);
    sink.Finish();
    return clean;
}

// Encodes with "?" for every character the target lacks. asciiRuns: ASCII
// runs are narrowed here, the rest goes to iconv.
void EncodeWith(iconv_t cd, const Text& text, ByteBlock& out, bool asciiRuns = false) {
    // iconv reads the text's own UTF-16LE units (on a big-endian machine, a copy).
    ByteBlock swapped;
    const char16_t* units = text.Data();
    if constexpr (std::endian::native != std::endian::little) {
        swapped = ByteBlock::FromText(text);
        units = reinterpret_cast<const char16_t*>(swapped.Data());
        asciiRuns = false;
    }
    out.Clear();
    ByteSink sink(out.Bytes(), static_cast<size_t>(text.Length()) + 16);
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(units));
    char* const end = in + static_cast<size_t>(text.Length()) * 2;
    while (in < end) {
        if (asciiRuns) {
            const auto* u = reinterpret_cast<const char16_t*>(in);
            const size_t run = AsciiPrefix(u, static_cast<size_t>(end - in) / 2);
            if (run > 0) {
                sink.Ensure(run);
                NarrowAscii(u, run, sink.End());
                sink.Advance(run);
                in += run * 2;
                continue;
            }
        }
        // The converter takes everything up to the next ASCII unit (a surrogate
        // pair never spans one).
        size_t inLeft = static_cast<size_t>(end - in);
        if (asciiRuns) {
            const auto* u = reinterpret_cast<const char16_t*>(in);
            size_t k = 0;
            while (k < inLeft / 2 && u[k] >= 0x80) ++k;
            inLeft = k * 2;
        }
        while (inLeft > 0) {
            sink.Ensure(inLeft);  // two bytes a unit covers GBK; E2BIG asks for more
            char* o = reinterpret_cast<char*>(sink.End());
            size_t oLeft = sink.Room();
            size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
            int err = errno;
            sink.Advance(static_cast<size_t>(o - reinterpret_cast<char*>(sink.End())));
            if (r != size_t(-1)) continue;
            if (err == E2BIG) {
                sink.Ensure(sink.Room() + inLeft + 16);  // more bytes than a unit's two: grow
                continue;
            }
            // One character the target cannot hold (or a lone surrogate): "?".
            size_t skip = 2;
            if (inLeft >= 4) {
                uint16_t a = uint16_t(uint8_t(in[0]) | (uint8_t(in[1]) << 8));
                uint16_t b = uint16_t(uint8_t(in[2]) | (uint8_t(in[3]) << 8));
                if (IsHighSurrogate(a) && IsLowSurrogate(b)) skip = 4;
            }
            if (skip > inLeft || err == EINVAL) skip = inLeft;
            in += skip;
            inLeft -= skip;
            char question[2] = {'?', 0};
            char* q = question;
            size_t qLeft = 2;
            sink.Ensure(8);
            o = reinterpret_cast<char*>(sink.End());
            oLeft = sink.Room();
            if (iconv(cd, &q, &qLeft, &o, &oLeft) != size_t(-1))
                sink.Advance(static_cast<size_t>(o - reinterpret_cast<char*>(sink.End())));
            else
                sink.Put('?');
        }
        if (!asciiRuns) break;
    }
    uint8_t rest[16];
    char* o = reinterpret_cast<char*>(rest);
    size_t oLeft = sizeof rest;
    iconv(cd, nullptr, nullptr, &o, &oLeft);
    for (const uint8_t* b = rest; b < reinterpret_cast<uint8_t*>(o); ++b) sink.Put(*b);
    sink.Finish();
}

// HZ (RFC 1843): ASCII with "~{" ... "~}" around GB2312 pairs written with the
// high bits cleared.
void DecodeHz(const uint8_t* p, size_t n, Text& out) {
    iconv_t gbk = GetConverter(kUtf16, "CP936");
    bool gb = false;
    size_t i = 0;
    while (i < n) {
        uint8_t c = p[i];
        if (c == '~' && i + 1 < n) {
            uint8_t d = p[i + 1];
            if (d == '{') { gb = true; i += 2; continue; }
            if (d == '}') { gb = false; i += 2; continue; }
            if (d == '~' && !gb) { out += u'~'; i += 2; continue; }
            if (d == '\n') { i += 2; continue; }
        }
        if (gb) {
            if (c == '\n' || c == '\r') { out += char16_t(c); gb = false; ++i; continue; }
            if (i + 1 < n && c >= 0x21 && c <= 0x7E && p[i + 1] >= 0x21 && p[i + 1] <= 0x7E) {
                char pair[2] = {char(c | 0x80), char(p[i + 1] | 0x80)};
                iconv(gbk, nullptr, nullptr, nullptr, nullptr);
                DecodeWith(gbk, pair, 2, out);
                i += 2;
                continue;
            }
            out += char16_t(0xFFFD);
            ++i;
            continue;
        }
        out += c < 0x80 ? char16_t(c) : char16_t(0xFFFD);
        ++i;
    }
}

void EncodeHz(const Text& text, ByteBlock& out) {
    iconv_t gbk = GetConverter("CP936", kUtf16);
    bool gb = false;
    auto ascii = [&](char c) {
        if (gb) { out.Append("~}", 2); gb = false; }
        if (c == '~') out.AppendByte('~');
        out.AppendByte(uint8_t(c));
    };
    for (int i = 0; i < text.Length(); ++i) {
        char16_t c = text.At(i);
        if (c < 0x80) { ascii(char(c)); continue; }
        ByteBlock one;
        iconv(gbk, nullptr, nullptr, nullptr, nullptr);
        EncodeWith(gbk, Text(std::u16string(1, c)), one);
        // Only GB2312 pairs (both bytes A1..FE) can be written in HZ.
        if (one.Size() == 2 && one.At(0) >= 0xA1 && one.At(0) <= 0xFE && one.At(1) >= 0xA1 && one.At(1) <= 0xFE) {
            if (!gb) { out.Append("~{", 2); gb = true; }
            out.AppendByte(one.At(0) & 0x7F);
            out.AppendByte(one.At(1) & 0x7F);
        } else {
            if (IsSurrogatePairAt(text.View(), static_cast<size_t>(i))) ++i;
            ascii('?');
        }
    }
    if (gb) out.Append("~}", 2);
}

// Japanese with the encoding guessed: escapes mean ISO-2022-JP, else EUC-JP
// when the bytes are valid EUC-JP but not Shift_JIS, else Shift_JIS.
std::string GuessJapanese(const uint8_t* p, size_t n) {
    if (std::memchr(p, 0x1B, n)) return "ISO-2022-JP";
    Text scratch;
    const char* d = reinterpret_cast<const char*>(p);
    if (!DecodeWith(GetConverter(kUtf16, "CP932"), d, n, scratch, true)) {
        scratch.Clear();
        if (DecodeWith(GetConverter(kUtf16, "EUC-JP"), d, n, scratch, true)) return "EUC-JP";
    }
    return "CP932";
}

}  // namespace

unsigned GetACP() { return kSystemCodePage; }

std::string ResolveCharsetName(const Text& charset) {
    std::string upper = charset.Trimmed().ToUpperAscii().ToUtf8();
    for (const Alias& a : kAliases)
        if (upper == a.name) return a.target;
    // Other names iconv knows pass through (restricted to plain name characters so
    // that no "//" option can ride along).
    if (!SafeName(upper)) return {};
    if (Bad(GetConverter(kUtf16, upper)) || Bad(GetConverter(upper, kUtf16))) return {};
    return upper;
}

bool IsCharsetKnown(const Text& charset) { return !ResolveCharsetName(charset).empty(); }

namespace {

// Decodes into a fresh UTF-16 container (a text's units or a block's bytes).
template <class Container>
bool DecodeInto(const Text& charset, const void* data, size_t size, Container& out,
                ConsumedPages* consumed = nullptr) {
    out.clear();
    std::string name = ResolveCharsetName(charset);
    if (name.empty()) return false;
    const auto* p = static_cast<const uint8_t*>(data);
    if (!p || size == 0) return true;
    if (name == kHz) {
        Text text;
        DecodeHz(p, size, text);
        Sink<Container, char16_t> sink(out, static_cast<size_t>(text.Length()));
        std::memcpy(sink.End(), text.Data(), static_cast<size_t>(text.Length()) * 2);
        sink.Advance(static_cast<size_t>(text.Length()));
        sink.Finish();
        return true;
    }
    if (name == kJapaneseAuto) name = GuessJapanese(p, size);
    iconv_t cd = GetConverter(kUtf16, name);
    if (Bad(cd)) return false;
    // Few charsets need more units than bytes; the sink grows when one does.
    Sink<Container, char16_t> sink(out, size);
    DecodeWith(cd, reinterpret_cast<const char*>(p), size, sink, false, name == "CP1252", AsciiCompatible(name),
               consumed);
    sink.Finish();
    return true;
}

}  // namespace

bool DecodeCharset(const Text& charset, const void* data, size_t size, Text& out) {
    return DecodeInto(charset, data, size, out.Str());
}

bool DecodeCharsetToUtf16Bytes(const Text& charset, const void* data, size_t size, ByteBlock& out) {
    static_assert(std::endian::native == std::endian::little, "UTF-16LE units are written as they lie in memory");
    return DecodeInto(charset, data, size, out.Bytes());
}

bool DecodeCharset(const Text& charset, const ByteBlock& bytes, Text& out) {
    return DecodeCharset(charset, bytes.Data(), static_cast<size_t>(bytes.Size()), out);
}

bool DecodeCharsetConsuming(const Text& charset, ByteBlock& bytes, Text& out) {
    ConsumedPages consumed(bytes.Data());
    const bool known = DecodeInto(charset, bytes.Data(), static_cast<size_t>(bytes.Size()), out.Str(), &consumed);
    bytes = ByteBlock();
    return known;
}

namespace {

// Where a UTF-8 slice that may end at stop ends: before an ASCII byte, where
// no character spans the place and the decoder reads the slice's end as it
// reads that byte.
size_t Utf8SliceEnd(const char* in, size_t stop, size_t n) {
    while (stop < n && static_cast<uint8_t>(in[stop]) >= 0x80) ++stop;
    return stop;
}

// Where a GBK slice that may end at stop ends: after an ASCII byte, which
// ends a character whether it stands alone or trails a lead byte (it never
// leads one), so the converter starts the next slice at a character.
size_t GbkSliceEnd(const char* in, size_t stop, size_t n) {
    while (stop < n && static_cast<uint8_t>(in[stop - 1]) >= 0x80) ++stop;
    return stop;
}

// Decodes the n bytes at in one slice at a time into a chunk of units small
// enough to stay in the cache, appending each chunk to out's bytes: the page
// is never held as a text as well, and no part of out is written twice.
// sliceEnd(in, stop, n) moves a slice's end to where the decoding may be cut;
// decode(in, size, chunk) writes a slice's units into the emptied chunk. The
// input's read part goes back to the system as the decoding moves on.
template <class SliceEnd, class Decode>
void DecodeSlicesToUtf16Bytes(const char* in, size_t n, ByteBlock& out, SliceEnd sliceEnd, Decode decode) {
    constexpr size_t kSlice = 64 * 1024;
    ConsumedPages consumed(in);
    std::vector<uint8_t>& bytes = out.Bytes();
    bytes.clear();
    // A unit a byte at most for these charsets; pages are taken as they are written.
    bytes.reserve(n * 2);
    std::u16string chunk;
    for (size_t i = 0; i < n;) {
        const size_t stop = n - i > kSlice ? sliceEnd(in, i + kSlice, n) : n;
        chunk.clear();
        decode(in + i, stop - i, chunk);
        const auto* units = reinterpret_cast<const uint8_t*>(chunk.data());
        bytes.insert(bytes.end(), units, units + chunk.size() * 2);
        i = stop;
        consumed.ReadUpTo(in + i);
    }
}

}  // namespace

Text DecodeUtf8Consuming(ByteBlock& bytes) {
    const char* const in = reinterpret_cast<const char*>(bytes.Data());
    const size_t n = static_cast<size_t>(bytes.Size());
    ConsumedPages consumed(in);
    std::u16string units;
    ResizeAndOverwrite(units, n, [&](char16_t* out, size_t) {
        size_t i = 0, o = 0;
        while (i < n) {
            const size_t stop = n - i > ConsumedPages::kStep ? Utf8SliceEnd(in, i + ConsumedPages::kStep, n) : n;
            o += DecodeUtf8(in + i, stop - i, out + o);
            i = stop;
            consumed.ReadUpTo(in + i);
        }
        return o;
    });
    bytes = ByteBlock();
    return Text(std::move(units));
}

ByteBlock DecodeUtf8ToUtf16BytesConsuming(ByteBlock& bytes) {
    static_assert(std::endian::native == std::endian::little, "UTF-16LE units are written as they lie in memory");
    ByteBlock out;
    DecodeSlicesToUtf16Bytes(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Size()), out,
                             Utf8SliceEnd, [](const char* in, size_t n, std::u16string& chunk) {
                                 ResizeAndOverwrite(chunk, n, [&](char16_t* units, size_t) { return DecodeUtf8(in, n, units); });
                             });
    bytes = ByteBlock();
    return out;
}

bool DecodeCharsetToUtf16BytesConsuming(const Text& charset, ByteBlock& bytes, ByteBlock& out) {
    static_assert(std::endian::native == std::endian::little, "UTF-16LE units are written as they lie in memory");
    out.Clear();
    const char* const in = reinterpret_cast<const char*>(bytes.Data());
    const size_t n = static_cast<size_t>(bytes.Size());
    const std::string name = ResolveCharsetName(charset);
    bool known = !name.empty();
    if (name == "CP936") {
        iconv_t cd = GetConverter(kUtf16, name);
        known = !Bad(cd);
        if (known) {
            DecodeSlicesToUtf16Bytes(in, n, out, GbkSliceEnd, [cd](const char* slice, size_t size, std::u16string& chunk) {
                TextSink sink(chunk, size);
                DecodeWith(cd, slice, size, sink, false, false, true);
                sink.Finish();
            });
        }
    } else if (known) {
        // Other charsets may keep state from one character to the next: one
        // pass straight into the bytes, the read part given back as it goes.
        ConsumedPages consumed(in);
        known = DecodeInto(charset, in, n, out.Bytes(), &consumed);
    }
    bytes = ByteBlock();
    return known;
}

bool EncodeCharset(const Text& charset, const Text& text, ByteBlock& out) {
    out.Clear();
    std::string name = ResolveCharsetName(charset);
    if (name.empty()) return false;
    if (name == kHz) {
        EncodeHz(text, out);
        return true;
    }
    if (name == kJapaneseAuto) name = "CP932";
    iconv_t cd = GetConverter(name, kUtf16);
    if (Bad(cd)) return false;
    EncodeWith(cd, text, out, AsciiCompatible(name));
    return true;
}

Text CodePageCharsetName(unsigned codePage) {
    if (codePage == 0) codePage = kSystemCodePage;
    for (const CodePageName& c : kCodePages)
        if (c.codePage == codePage) return Text(c.name);
    return Text();
}

Text MultiByteToWideChar(unsigned codePage, const void* data, size_t size) {
    Text out;
    DecodeCharset(CodePageCharsetName(codePage), data, size, out);
    return out;
}

ByteBlock WideCharToMultiByte(unsigned codePage, const Text& text) {
    ByteBlock out;
    EncodeCharset(CodePageCharsetName(codePage), text, out);
    return out;
}

namespace {

// The bytes of each BMP unit in the system code page, read from the converter
// one block of 256 units at a time, when a text first needs a unit of the
// block: converting all of them at once costs the converter a restart at each
// of the 40,000 units GBK lacks (some 200 ms, at the first width estimate of
// the program's start), a block costs it tens of microseconds. Each unit has
// a word: its bytes (first byte lowest) with kPlaced and the byte count (bits
// 16-17) above; 0 (no kPlaced) for a surrogate, and for any unit until its
// block is filled. A word read whole needs no ordering with the fill.
class CodePageCodes {
public:
    static constexpr uint32_t kPlaced = 1u << 18;
    // The word as it stands, 0 for a unit not filled yet.
    uint32_t Placed(char16_t unit) const { return words_[unit].load(std::memory_order_relaxed); }
    // The word of a unit that is not a surrogate, its block filled first.
    uint32_t Of(char16_t unit) {
        const uint32_t word = Placed(unit);
        if (word & kPlaced) return word;
        Fill(unit >> 8);
        return Placed(unit);
    }
    static int LengthOf(uint32_t word) { return static_cast<int>((word >> 16) & 3); }

private:
    void Fill(unsigned block) {
        std::lock_guard<std::mutex> hold(fill_);
        if (ready_[block]) return;
        // Every unit gives one character, GBK lead bytes are 0x81 to 0xFE,
        // and a unit GBK lacks gives a single "?".
        const uint32_t first = block << 8;
        std::array<uint16_t, 256> codes;
        Text units;
        for (uint32_t c = first; c < first + 256; ++c) {
            codes[c - first] = c < 0x80 ? static_cast<uint16_t>(c) : uint16_t{'?'};
            if (c >= 0x80 && !IsSurrogate(static_cast<char16_t>(c))) units += static_cast<char16_t>(c);
        }
        ByteBlock bytes = WideCharToMultiByte(kSystemCodePage, units);
        const uint8_t* b = bytes.Data();
        int at = 0;
        for (int i = 0; i < units.Length() && at < bytes.Size(); ++i) {
            const uint8_t lead = b[at];
            const bool pair = lead >= 0x81 && lead <= 0xFE && at + 1 < bytes.Size();
            codes[units[i] - first] = pair ? static_cast<uint16_t>(lead << 8 | b[at + 1]) : lead;
            at += pair ? 2 : 1;
        }
        for (uint32_t c = first; c < first + 256; ++c) {
            // A surrogate is never placed: a pair takes one "?" for two units.
            if (IsSurrogate(static_cast<char16_t>(c))) continue;
            const uint16_t code = codes[c - first];
            const uint32_t word = code >= 0x100 ? (2u << 16) | (code >> 8) | (code & 0xFFu) << 8 : (1u << 16) | code;
            words_[c].store(kPlaced | word, std::memory_order_relaxed);
        }
        ready_[block] = true;
    }

    std::mutex fill_;
    std::array<bool, 256> ready_{};  // under fill_
    std::array<std::atomic<uint32_t>, 0x10000> words_{};
};

CodePageCodes& SystemCodePageCodes() {
    static CodePageCodes codes;
    return codes;
}

}  // namespace

int SystemCodePageLength(std::u16string_view text) {
    CodePageCodes& codes = SystemCodePageCodes();
    // ASCII runs, one byte a unit, are counted in bulk; the CJK ideographs of
    // Unicode 1.1 (U+4E00 to U+9FA5) are all in GBK, two bytes each.
    const char16_t* p = text.data();
    const size_t size = text.size();
    size_t n = 0;
    for (size_t i = 0; i < size;) {
        const size_t run = AsciiPrefix(p + i, size - i);
        n += run;
        for (i += run; i < size && p[i] >= 0x80; ++i) {
            const char16_t c = p[i];
            if (c >= 0x4E00 && c <= 0x9FA5) {
                n += 2;
                continue;
            }
            // Surrogates are left to the converter itself.
            if (IsSurrogate(c)) return ByteBlock::FromTextAnsi(Text(text)).Size();
            n += CodePageCodes::LengthOf(codes.Of(c));
        }
    }
    return static_cast<int>(n);
}

namespace {

// Words of bytes are stored first byte lowest.
static_assert(std::endian::native == std::endian::little);

// Stores the word's two bytes at out + o; returns o moved by its count
// (the second byte of a one-byte word is written over next).
inline size_t PutPlacedWord(uint32_t word, uint8_t* out, size_t o) {
    const auto bytes = static_cast<uint16_t>(word);
    std::memcpy(out + o, &bytes, 2);
    return o + ((word >> 16) & 3);
}

// Unit i (with the unit after it when they are a pair) at out + o; returns
// the new o and moves i past what it read.
template <bool kDoubleQuotes>
inline size_t EncodeSystemCodePageOne(CodePageCodes& codes, const char16_t* in, size_t& i, size_t n, uint8_t* out, size_t o) {
    const char16_t c = in[i++];
    if (IsSurrogate(c)) {
        // The code page holds no character outside the BMP: a pair, like
        // a lone surrogate, is one "?", as the converter writes it.
        if (IsHighSurrogate(c) && i < n && IsLowSurrogate(in[i])) ++i;
        out[o++] = '?';
        return o;
    }
    o = PutPlacedWord(codes.Of(c), out, o);
    if (kDoubleQuotes && c == u'"') out[o++] = '"';
    return o;
}

// Eight units as words from the table: each unit's two bytes are stored and
// the place moves by its count, without a branch on its kind (titles change
// between ASCII, CJK and punctuation every few units, and a branch per unit
// missed at each change). False, with the bytes to be written again, when
// a unit has no word (a surrogate, or a block not filled yet).
template <bool kDoubleQuotes>
inline uint32_t PlacedWord(const CodePageCodes& codes, char16_t c) {
    if (kDoubleQuotes && c == u'"') return CodePageCodes::kPlaced | 2u << 16 | '"' << 8 | '"';
    return codes.Placed(c);
}

template <bool kDoubleQuotes>
inline bool EncodeSystemCodePageStep(const CodePageCodes& codes, const char16_t* in, uint8_t* out, size_t& o) {
    size_t at = o;
    uint32_t placed = CodePageCodes::kPlaced;
    for (int k = 0; k < 8; ++k) {
        const uint32_t word = PlacedWord<kDoubleQuotes>(codes, in[k]);
        placed &= word;
        at = PutPlacedWord(word, out, at);
    }
    if (!placed) return false;
    o = at;
    return true;
}

// A step of eight plain ASCII units is narrowed whole, other steps go
// through EncodeSystemCodePageStep or, when it cannot take them, unit by unit.
template <bool kDoubleQuotes>
size_t EncodeSystemCodePageUnits(const char16_t* in, size_t n, uint8_t* out) {
    CodePageCodes& codes = SystemCodePageCodes();
    size_t i = 0, o = 0;
    bool lastStepAscii = false;
    while (i + 8 <= n) {
        lastStepAscii = NarrowAsciiStep<kDoubleQuotes>(in + i, out + o);
        if (lastStepAscii) {
            i += 8;
            o += 8;
            continue;
        }
        if (EncodeSystemCodePageStep<kDoubleQuotes>(codes, in + i, out, o)) {
            i += 8;
            continue;
        }
        // Surrogates, and units of blocks not filled yet (Of fills them).
        for (const size_t end = i + 8; i < end;) o = EncodeSystemCodePageOne<kDoubleQuotes>(codes, in, i, n, out, o);
    }
    // Under eight units left: as in EncodeUtf8, after plain ASCII one more
    // step may overlap the last; else unit by unit, as words where the table
    // has them (every cell ends so: a branch on each unit's kind missed
    // there too). A word's second byte fits the room: o <= 2 * i throughout.
    if (lastStepAscii && i < n && NarrowAsciiStep<kDoubleQuotes>(in + n - 8, out + o - (i - (n - 8)))) return o + (n - i);
    while (i < n) {
        const uint32_t word = PlacedWord<kDoubleQuotes>(codes, in[i]);
        if (word & CodePageCodes::kPlaced) {
            o = PutPlacedWord(word, out, o);
            ++i;
            continue;
        }
        o = EncodeSystemCodePageOne<kDoubleQuotes>(codes, in, i, n, out, o);
    }
    return o;
}

}  // namespace

size_t EncodeSystemCodePage(const char16_t* in, size_t n, uint8_t* out, bool doubleQuotes) {
    return doubleQuotes ? EncodeSystemCodePageUnits<true>(in, n, out) : EncodeSystemCodePageUnits<false>(in, n, out);
}

// The system code page conversions the core types declare.
Text Text::FromAnsiBytes(const ByteBlock& bytes) {
    return MultiByteToWideChar(kSystemCodePage, bytes.Data(), static_cast<size_t>(bytes.Size()));
}

ByteBlock ByteBlock::FromTextAnsi(const Text& t) { return WideCharToMultiByte(kSystemCodePage, t); }
