#include "foundation/settings/CenWuNeiCunPeiZhiJiLei.h"

#include "foundation/files/Charsets.h"
#include "foundation/files/Digests.h"
#include "foundation/files/FilePaths.h"
#include "foundation/GlobalObjects.h"
#include "platform/core/ByteBlock.h"
#include "platform/core/Streams.h"
#include "platform/os/Files.h"
#include "platform/os/Folders.h"

CENWU_IMPLEMENT_CLASS(CenWuNeiCunPeiZhiJiLei, u"CenWu_MingLingJi::CenWuNeiCunPeiZhiJiLei")

namespace {

// Bytes of any charset to UTF-16LE without a byte-order mark.
void DetectAndConvertToUtf16(ByteBlock& bytes) {
    int32_t bomLength = 0;
    Text from = DetectCharset(bytes, false, bomLength, Text());
    Text to = u"UTF-16";
    ConvertCharset(bytes, from, to, bomLength, Text());
    if (StartsWithBytes(bytes, kUtf16LeMark)) bytes.RemoveFront(static_cast<int>(kUtf16LeMark.size()));
}

// The line separator of a text: CR LF when it has one, else CR, else LF.
Text LineSeparatorOf(const Text& text) {
    if (text.Contains(u"\r\n")) return u"\r\n";
    if (text.FindChar(u'\r') >= 0) return u"\r";
    return u"\n";
}

// Whether a reading of the file can be settings: blank, or with a section line.
// A U+0000 marks a wrong reading (UTF-16 read as UTF-8) unless the mark said so.
bool LooksLikeSettings(const Text& text, bool zeroAllowed) {
    if (!zeroAllowed && text.FindChar(u'\0') >= 0) return false;
    bool blank = true;
    for (const Text& line : text.Split(LineSeparatorOf(text))) {
        if (line.Length() >= 2 && line.First() == u'[' && line.Last() == u']') return true;
        for (char16_t c : line.View())
            if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n') blank = false;
    }
    return blank;
}

// The settings file's bytes as UTF-16LE without a byte-order mark. The program
// writes UTF-16LE after FF FE; another editor may have saved the file as UTF-8,
// with or without EF BB BF, or left the mark out. A mark decides; without one
// the reading that is valid and looks like settings, UTF-16LE first. False when
// no reading does: the bytes are no settings.
bool SettingsBytesToUtf16(ByteBlock& bytes) {
    if (StartsWithBytes(bytes, kUtf16LeMark)) {
        bytes.RemoveFront(static_cast<int>(kUtf16LeMark.size()));
        return LooksLikeSettings(Text::FromBytes(bytes), true);
    }
    const bool utf8Mark = StartsWithBytes(bytes, kUtf8Mark);
    if (!utf8Mark && bytes.Size() % 2 == 0 && LooksLikeSettings(Text::FromBytes(bytes), false)) return true;
    Text text;
    if (!DecodeValidUtf8(bytes.View().substr(utf8Mark ? kUtf8Mark.size() : 0), text) ||
        !LooksLikeSettings(text, false))
        return false;
    bytes = ByteBlock::FromText(text);
    return true;
}

// A settings file that cannot be read is kept under a name that says so,
// owner-only (it may hold cookies), so the defaults saved later never replace it.
void KeepDamagedFileAside(const Text& path) {
    for (int n = 1; n < 1000; ++n) {
        const Text aside = path + u".damaged" + (n == 1 ? Text() : u"-" + Text::FromInt(n));
        if (MoveFileNoReplace(path, aside)) {
            SetOwnerOnly(aside);
            return;
        }
        if (!PathExists(aside)) return;  // not a name clash: the move itself failed
    }
}

}  // namespace

void CenWuNeiCunPeiZhiJiLei::Clear() {
    sections_.clear();
    index_.clear();
}

CenWuNeiCunPeiZhiJiLei::Section& CenWuNeiCunPeiZhiJiLei::SectionFor(const Text& name) {
    auto it = index_.find(name);
    if (it != index_.end()) return sections_[static_cast<size_t>(it->second)];
    index_.emplace(name, static_cast<int32_t>(sections_.size()));
    sections_.emplace_back();
    return sections_.back();
}

int32_t CenWuNeiCunPeiZhiJiLei::LoadFromFile(const Text& path, int32_t mode) {
    Clear();
    filePath_ = path;

    // Settings hold cookies and passwords: a file some other program left readable
    // to others is made owner-only now, not only when its text next changes.
    ByteBlock bytes;
    if (mode == 2 && !PathExists(path)) {
        // Settings live in the settings folder (the program folder in a portable install).
        Text folder = GetSettingsFolder();
        const Text fallback = folder + NativePathSeparator + ProgramTitle() + u".ini";
        if (!folder.IsEmpty() && bytes.LoadFile(fallback)) {
            SetOwnerOnly(fallback);
            DetectAndConvertToUtf16(bytes);
        }
    } else if (mode == 1) {
        if (bytes.LoadFile(path)) SetOwnerOnly(path);
        DetectAndConvertToUtf16(bytes);
    } else {
        const bool read = bytes.LoadFile(path);
        if (read) SetOwnerOnly(path);
        const bool unreadable = !read && PathExists(path) && !IsDirectory(path);
        if (unreadable || !SettingsBytesToUtf16(bytes)) {
            KeepDamagedFileAside(path);
            bytes.Clear();
        }
    }

    ParseText(Text::FromBytes(bytes));
    KeepFileText(std::move(bytes));
    LoadBesideFile();
    return 1;
}

void CenWuNeiCunPeiZhiJiLei::KeepFileText(ByteBlock text) {
    fileText_ = std::move(text);
    fileTextKnown_ = true;
    textDigest_.Clear();
    digestOwed_ = true;
}

bool CenWuNeiCunPeiZhiJiLei::IsFileText(const ByteBlock& text) const {
    // Equal texts are what equal digests stood for; the bytes answer without one.
    if (fileTextKnown_) return text == fileText_;
    // A digest without its text (read from a stream): compared as digests. No
    // digest yet (none loaded or saved) matches no text.
    if (textDigest_.IsEmpty()) return false;
    const Text digest = Sha1Hex(text);
    return !digest.IsEmpty() && digest == textDigest_;
}

void CenWuNeiCunPeiZhiJiLei::SettleDigest() const {
    if (!digestOwed_) return;
    textDigest_ = Sha1Hex(fileText_);
    digestOwed_ = false;
}

const Text& CenWuNeiCunPeiZhiJiLei::TextDigest() const {
    SettleDigest();
    return textDigest_;
}

void CenWuNeiCunPeiZhiJiLei::ParseText(const Text& text) {
    Section* current = nullptr;
    for (const Text& line : text.Split(LineSeparatorOf(text))) {
        if (line.IsEmpty()) continue;
        if (line.First() == u'[' && line.Last() == u']' && line.Length() >= 2) {
            current = &SectionFor(line.Mid(1, line.Length() - 2));
            continue;
        }
        if (!current) continue;
        int eq = line.FindChar(u'=');
        if (eq < 0) continue;
        (*current)[line.Left(eq)] = line.Mid(eq + 1);
    }
}

Text CenWuNeiCunPeiZhiJiLei::BuildText() {
    std::vector<Text> names = SectionNames();
    Text out;
    out.Reserve(static_cast<int>(names.size()) * 50);
    for (const Text& name : names) {
        auto it = index_.find(name);
        if (it == index_.end()) continue;
        const Section& section = sections_[static_cast<size_t>(it->second)];
        if (section.empty()) continue;
        out += u'[';
        out += name;
        out += u"]\r\n";
        for (const auto& [key, value] : section) {
            out += key;
            out += u'=';
            out += value;
            out += u"\r\n";
        }
    }
    return out;
}

bool CenWuNeiCunPeiZhiJiLei::SaveToFile(Text& path) {
    SaveBesideFile();
    ByteBlock body = ByteBlock::FromText(BuildText());
    lastSaveFailed_ = false;
    if (IsFileText(body)) return true;

    if (path.IsEmpty()) path = filePath_;
    if (path.IsEmpty()) return false;

    ByteBlock out;
    out.AppendByte(0xFF);
    out.AppendByte(0xFE);
    out.Append(body);
    // Only a written text counts as saved, so a failed save is tried again next time.
    if (!WriteBytesToFile(path, out, true)) {
        lastSaveFailed_ = true;
        return false;
    }
    KeepFileText(std::move(body));
    return true;
}

bool CenWuNeiCunPeiZhiJiLei::CanSaveToFile() const {
    return !filePath_.IsEmpty() && CanWriteBytesToFile(filePath_, true);
}

int32_t CenWuNeiCunPeiZhiJiLei::SetValue(const Text& section, const Text& key, const Text& value) {
    SectionFor(section)[key] = value;
    return 0;
}

Text CenWuNeiCunPeiZhiJiLei::GetValue(const Text& section, const Text& key, const Text& defaultValue) const {
    const Text* value = FindValue(section, key);
    return value ? *value : defaultValue;
}

const Text* CenWuNeiCunPeiZhiJiLei::FindValue(const Text& section, const Text& key) const {
    auto it = index_.find(section);
    if (it == index_.end()) return nullptr;
    const Section& s = sections_[static_cast<size_t>(it->second)];
    auto kv = s.find(key);
    return kv == s.end() ? nullptr : &kv->second;
}

std::vector<Text> CenWuNeiCunPeiZhiJiLei::SectionNames() const {
    std::vector<Text> names;
    names.reserve(index_.size());
    for (const auto& entry : index_) names.push_back(entry.first);
    return names;
}

bool CenWuNeiCunPeiZhiJiLei::IndexFitsSections() const {
    for (const auto& [name, at] : index_)
        if (at < 0 || at >= static_cast<int32_t>(sections_.size())) return false;
    return true;
}

void CenWuNeiCunPeiZhiJiLei::CopyFrom(const CenWuNeiCunPeiZhiJiLei& o) {
    ObjectBase::CopyFrom(o);
    CopyTableFrom(o);
}

void CenWuNeiCunPeiZhiJiLei::CopyTableFrom(const CenWuNeiCunPeiZhiJiLei& o) { CopyFields(Fields(), *this, o); }

bool CenWuNeiCunPeiZhiJiLei::SameAs(const CenWuNeiCunPeiZhiJiLei& o) const {
    SettleDigest();
    o.SettleDigest();
    return ObjectBase::SameAs(o) && SameFields(Fields(), *this, o);
}

void CenWuNeiCunPeiZhiJiLei::Save(OutputStream& out) const {
    SettleDigest();
    SaveFields(Fields(), out, *this);
}

void CenWuNeiCunPeiZhiJiLei::Load(InputStream& in) {
    if (!in.Good()) return;
    CenWuNeiCunPeiZhiJiLei read;
    LoadFields(Fields(), in, read);
    // An index that points outside its sections would break the invariant.
    if (in.Good() && read.IndexFitsSections()) CopyTableFrom(read);
}

namespace {

// A count, then each key and value; the map is replaced only by a whole read.
template <class Map> void SaveMap(OutputStream& out, const Map& map) {
    out.WriteInt32(static_cast<int32_t>(map.size()));
    for (const auto& [key, value] : map) {
        SaveField(out, key);
        SaveField(out, value);
    }
}

template <class Map> void LoadMap(InputStream& in, Map& map) {
    Map read;
    const int32_t count = in.ReadInt32();
    for (int32_t i = 0; i < count && in.Good(); ++i) {
        typename Map::key_type key;
        LoadField(in, key);
        LoadField(in, read[key]);
    }
    if (in.Good()) map = std::move(read);
}

}  // namespace

void SaveField(OutputStream& out, const std::map<Text, Text>& section) { SaveMap(out, section); }
void LoadField(InputStream& in, std::map<Text, Text>& section) { LoadMap(in, section); }
void SaveField(OutputStream& out, const std::map<Text, int32_t>& index) { SaveMap(out, index); }
void LoadField(InputStream& in, std::map<Text, int32_t>& index) { LoadMap(in, index); }

void SaveField(OutputStream& out, const std::vector<std::map<Text, Text>>& sections) {
    out.WriteInt32(static_cast<int32_t>(sections.size()));
    for (const auto& section : sections) SaveField(out, section);
}

void LoadField(InputStream& in, std::vector<std::map<Text, Text>>& sections) {
    std::vector<std::map<Text, Text>> read;
    const int32_t count = in.ReadInt32();
    for (int32_t i = 0; i < count && in.Good(); ++i) LoadField(in, read.emplace_back());
    if (in.Good()) sections = std::move(read);
}
