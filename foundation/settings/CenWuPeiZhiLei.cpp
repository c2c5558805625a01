#include "foundation/settings/CenWuPeiZhiLei.h"

#include "foundation/files/Digests.h"
#include "foundation/files/FilePaths.h"
#include "foundation/files/ListFileText.h"
#include "foundation/text/TextFunctions.h"
#include "platform/core/ByteBlock.h"
#include "platform/core/Streams.h"
#include "platform/os/Files.h"

#include <algorithm>
#include <limits>

CENWU_IMPLEMENT_CLASS(CenWuPeiZhiLei, u"CenWu_MingLingJi::CenWuPeiZhiLei")

namespace {

const char16_t* const TrueWord = u"真";
const char16_t* const FalseWord = u"假";

}  // namespace

// The leading integer, clamped to 32 bits.
int32_t CenWuPeiZhiLei::ParseInt(const Text& value) {
    return LeadingInt32(value);
}

Text CenWuPeiZhiLei::GetText(const Text& key, const Text& defaultValue) const {
    return GetValue(CurrentSection, key, defaultValue).Replace(MakeUnitSeparatorText(), u"\r\n");
}

bool CenWuPeiZhiLei::SetText(const Text& key, const Text& value) {
    SetValue(CurrentSection, key, value.Replace(u"\r\n", MakeUnitSeparatorText()));
    return true;
}

int32_t CenWuPeiZhiLei::GetInt(const Text& key, int32_t defaultValue) const {
    const Text* value = FindValue(CurrentSection, key);
    return value ? ParseInt(*value) : defaultValue;
}

bool CenWuPeiZhiLei::SetInt(const Text& key, int32_t value) {
    SetValue(CurrentSection, key, Text::FromInt(value));
    return true;
}

bool CenWuPeiZhiLei::GetBool(const Text& key, bool defaultValue) const {
    const Text* value = FindValue(CurrentSection, key);
    return value ? *value == TrueWord : defaultValue;
}

bool CenWuPeiZhiLei::SetBool(const Text& key, bool value) {
    SetValue(CurrentSection, key, value ? TrueWord : FalseWord);
    return true;
}

Text CenWuPeiZhiLei::SideFilePrefix() const {
    Text base = GetFileBaseName(FilePath());
    return base == u"软件配置" ? Text() : base;
}

Text CenWuPeiZhiLei::SideFileKey(const Text& name) const {
    Text key = SideFilePrefix();
    key += u'[';
    key += CurrentSection;
    key += u']';
    key += name;
    return key;
}

Text CenWuPeiZhiLei::SideFilePath(const Text& name) const { return SideFilePathOf(SideFileKey(name)); }

Text CenWuPeiZhiLei::SideFolder() const {
    Text folder = GetFolderPart(FilePath());
    return (folder.IsEmpty() ? Text() : folder + NativePathSeparator) + u"ini";
}

Text CenWuPeiZhiLei::SideFilePathOf(const Text& key) const { return SideFolder() + NativePathSeparator + key; }

Text CenWuPeiZhiLei::ListRecordPath() const {
    // Side-file keys put "[" after the prefix: this name is never one of theirs.
    return SideFolder() + NativePathSeparator + SideFilePrefix() + u"列表记录";
}

ListRecords& CenWuPeiZhiLei::OpenListRecords() {
    listRecords_.Open(ListRecordPath());
    return listRecords_;
}

void CenWuPeiZhiLei::LoadBesideFile() { listRecords_ = ListRecords(); }

void CenWuPeiZhiLei::SaveBesideFile() {
    // Records that reads made: a list that changed since is told next time too.
    listRecords_.Save();
}

TextArray CenWuPeiZhiLei::SideFilesThatCannotBeSaved() const {
    TextArray paths;
    if (sideFileDigests_.IsEmpty()) return paths;
    // A folder that takes no file (a read-only place, a dangling link, a link
    // to itself) fails every side file: it is named once, for all of them.
    if (!CanAddFileToFolder(SideFolder())) {
        paths.Add(SideFolder());
        return paths;
    }
    for (const auto& [key, digest] : sideFileDigests_)
        if (!CanWriteBytesToFile(SideFilePathOf(key), true)) paths.Add(SideFilePathOf(key));
    std::sort(paths.begin(), paths.end());
    return paths;
}

namespace {

// A key is used as one file name: a separator or a zero unit in it would name another
// file, so such keys are refused as the file system would refuse them.
bool UsableAsFileName(const Text& key) {
    return key.FindChar(NativePathSeparator) < 0 && key.FindChar(u'\0') < 0;
}

}  // namespace

void CenWuPeiZhiLei::KeepSideText(const Text& key, const Text& text) {
    sideFileDigests_.Set(key, BlockHash(ByteBlock::FromText(text)));
    sideFileTexts_.Set(key, text);
}

bool CenWuPeiZhiLei::IsSideText(const Text& key, const Text& text) const {
    if (const Text* known = sideFileTexts_.Find(key)) return *known == text;
    // A digest without its text (read from a stream): compared as digests.
    const int32_t* digest = sideFileDigests_.Find(key);
    return digest && *digest == BlockHash(ByteBlock::FromText(text));
}

Text CenWuPeiZhiLei::GetFileText(const Text& name, const Text& defaultValue) {
    Text key = SideFileKey(name);
    if (!UsableAsFileName(key)) return defaultValue;
    Text path = SideFilePathOf(key);
    if (!PathExists(path)) {
        // An empty list is written at the first save, so that its file exists
        // from then on; any other default stands for the missing file.
        if (defaultValue.IsEmpty()) {
            sideFileDigests_.Remove(key);
            sideFileTexts_.Remove(key);
        } else {
            KeepSideText(key, defaultValue);
        }
        return defaultValue;
    }
    ByteBlock bytes;
    // Owner-only from the first read, like the settings file (an older version
    // or another program may have left it readable to others).
    if (bytes.LoadFile(path)) {
        SetOwnerOnly(path);
        SetOwnerOnly(GetFolderPart(path));
    } else if (PathExists(path)) {
        // Unreadable: its bytes are not known, nor is its record changed.
        KeepSideText(key, Text());
        return Text();
    }
    // What the program last wrote or read there tells whether the bytes are
    // the ones it knows (their form then stands) or changed since.
    ListRecords& records = OpenListRecords();
    const bool depends = ListReadingDependsOnHistory(bytes);
    const Text digest = depends ? Sha1Hex(bytes) : Text();
    ListForm form;
    // The text, not the bytes, stands for the file: bytes that are not the
    // program's form (UTF-8 from an editor, an odd last byte read as nothing)
    // are rewritten only once the list itself changes, never merely shortened.
    Text text = ListFileText(bytes, records.HistoryOf(key, depends, digest), &form);
    records.Found(key, depends, digest, form);
    KeepSideText(key, text);
    return text;
}

void CenWuPeiZhiLei::TakeShownFileText(const Text& name, const Text& shown) {
    Text key = SideFileKey(name);
    if (sideFileDigests_.Contains(key)) KeepSideText(key, shown);
}

bool CenWuPeiZhiLei::SetFileText(const Text& name, const Text& value) {
    Text key = SideFileKey(name);
    if (IsSideText(key, value)) {
        unsavedSideFiles_.Remove(key);
        return true;
    }
    if (!UsableAsFileName(key)) return false;
    // Side files hold cookies and passwords: owner-only, like the settings file.
    Text path = SideFilePathOf(key);
    if (!WriteBytesToFile(path, ListFileBytes(value), true)) {
        // An empty list that has no file yet loses nothing: it reads as empty.
        if (!value.IsEmpty() || PathExists(path)) unsavedSideFiles_.Add(key);
        return false;
    }
    OpenListRecords().Wrote(key);
    unsavedSideFiles_.Remove(key);
    SetOwnerOnly(GetFolderPart(path));  // an "ini" folder made by an older version
    KeepSideText(key, value);
    return true;
}

TextArray CenWuPeiZhiLei::SideFilesNotSaved() const {
    TextArray paths;
    for (const Text& key : unsavedSideFiles_) paths.Add(SideFilePathOf(key));
    std::sort(paths.begin(), paths.end());
    return paths;
}

void CenWuPeiZhiLei::CopyFrom(const CenWuPeiZhiLei& o) {
    CenWuNeiCunPeiZhiJiLei::CopyFrom(o);
    CopyFields(Fields(), *this, o);
}

bool CenWuPeiZhiLei::SameAs(const CenWuPeiZhiLei& o) const {
    return CenWuNeiCunPeiZhiJiLei::SameAs(o) && SameFields(Fields(), *this, o);
}

void CenWuPeiZhiLei::Save(OutputStream& out) const {
    CenWuNeiCunPeiZhiJiLei::Save(out);
    SaveFields(Fields(), out, *this);
}

void CenWuPeiZhiLei::Load(InputStream& in) {
    // Staged, so that a short stream changes nothing.
    CenWuPeiZhiLei read;
    read.CenWuNeiCunPeiZhiJiLei::Load(in);
    LoadFields(Fields(), in, read);
    if (!in.Good()) return;
    CopyTableFrom(read);
    TakeLoadedFields(Fields(), *this, read);
    // The digests read stand alone: texts kept for earlier ones would outvote them.
    sideFileTexts_.Clear();
}

void SaveField(OutputStream& out, const TextToIntMap& digests) {
    out.WriteInt32(digests.Count());
    for (const auto& [key, hash] : digests) {
        out.WriteText(key);
        out.WriteInt32(hash);
    }
}

void LoadField(InputStream& in, TextToIntMap& digests) {
    TextToIntMap read;
    const int32_t count = in.ReadInt32();
    for (int32_t i = 0; i < count && in.Good(); ++i) {
        Text key = in.ReadText();
        read.Set(key, in.ReadInt32());
    }
    if (in.Good()) digests = std::move(read);
}
