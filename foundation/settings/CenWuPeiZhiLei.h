#pragma once
// The configuration set: typed values in the current section, and side files
// (long values, one file each in the "ini" folder beside the settings file).

#include "foundation/settings/CenWuNeiCunPeiZhiJiLei.h"
#include "foundation/settings/ListRecords.h"
#include "platform/core/Arrays.h"
#include "platform/core/Maps.h"

#include <cstdint>

// The side-file digests are a container with a stream form of its own, which
// the field table finds by argument-dependent lookup: their count, then each
// key and its hash. A count below 0 reads as none; a short read keeps the
// digests as they were.
void SaveField(OutputStream& out, const TextToIntMap& digests);
void LoadField(InputStream& in, TextToIntMap& digests);

class CenWuPeiZhiLei : public CenWuNeiCunPeiZhiJiLei {
    CENWU_DECLARE_CLASS(CenWuPeiZhiLei, CenWuNeiCunPeiZhiJiLei)
public:
    CenWuPeiZhiLei() = default;

    // The section every typed operation works in; callers assign it before use.
    Text CurrentSection;

    // The value with each U+001E turned back into CR LF (the default too).
    Text GetText(const Text& key, const Text& defaultValue) const;
    // Stores the value with each CR LF as U+001E, so that it stays on its line. True.
    bool SetText(const Text& key, const Text& value);
    // The stored text read as a decimal number (clamped to 32 bits, 0 without digits);
    // the default when the key is missing.
    int32_t GetInt(const Text& key, int32_t defaultValue) const;
    // A value text read as GetInt reads it (also one part of a longer value).
    static int32_t ParseInt(const Text& value);
    bool SetInt(const Text& key, int32_t value);
    // True exactly when the stored text is "真"; the default when the key is missing.
    bool GetBool(const Text& key, bool defaultValue) const;
    // Stores "真" or "假". True.
    bool SetBool(const Text& key, bool value);

    // The side file's content (UTF-16LE, or UTF-8 as ListFileText tells from
    // the file's record: bytes the program last wrote or read there keep that
    // form, bytes changed since are an editor's); the default when the file is
    // missing (or the name cannot be a file name). An existing empty file gives
    // the empty text, an unreadable one too. A file read is made owner-only
    // (0600, its folder 0700) and recorded (the record file is written by the
    // next save). The text given stands for the file from then on (a non-empty
    // default for a missing file too): SetFileText of it writes nothing, so a
    // file whose bytes are not the program's own form (UTF-8, an odd last byte)
    // is left as it is.
    Text GetFileText(const Text& name, const Text& defaultValue);
    // Writes the side file (owner-only, ListFileBytes: the mark FF FE where
    // the bytes could also be UTF-8) unless the value is the content it is
    // known to hold (read, written or shown); an empty value for a missing file
    // makes the file. True when nothing had to be written or the write
    // succeeded; a failed write is tried again by the next call, and its file
    // is among SideFilesNotSaved until then.
    bool SetFileText(const Text& name, const Text& value);
    // The side files whose last write failed, in path order, but for an empty
    // list that has no file (it reads as empty all the same); a later write of
    // the file, or a value it is known to hold, takes it off. Empty when every
    // list written was kept.
    TextArray SideFilesNotSaved() const;
    // The text a control shows for a side file just read, where the control
    // keeps it in a form of its own (an edit box turns a lone LF into CR LF):
    // it stands for the file too, so an unchanged list is not written back in
    // that form. Only for a name read before; others are left unknown.
    void TakeShownFileText(const Text& name, const Text& shown);
    // The side file's path for a name in the current section.
    Text SideFilePath(const Text& name) const;
    // The file in the "ini" folder that records how each list was last written
    // or read ("列表记录", after the settings file's name unless that is
    // "软件配置"); no side file's name.
    Text ListRecordPath() const;
    // The side files read or written so far that a save could not write,
    // found by trying as the save would: the "ini" folder alone when it cannot
    // take files (or be made), else each file that could not be replaced, in
    // path order. Empty when all can be saved, or none is known. Leaves nothing
    // behind.
    TextArray SideFilesThatCannotBeSaved() const;

    // The fields of the in-memory set, then this class's in table order. A
    // short stream changes nothing.
    void Load(InputStream& in) override;
    void Save(OutputStream& out) const override;

protected:
    void CopyFrom(const CenWuPeiZhiLei& o);
    // The list records are read again at the next list read or write (as a
    // new start reads them), and written when reads or writes changed them.
    void LoadBesideFile() override;
    void SaveBesideFile() override;
    // Identity (as for every settings set), the same section and reserved value.
    bool SameAs(const CenWuPeiZhiLei& o) const;

private:
    // The settings file's base name, none for "软件配置": side files of two
    // settings files in one folder keep apart.
    Text SideFilePrefix() const;
    Text SideFileKey(const Text& name) const;
    Text SideFilePathOf(const Text& key) const;
    // The "ini" folder beside the settings file.
    Text SideFolder() const;
    // The side file of the key is known to hold the text (in the program's reading).
    void KeepSideText(const Text& key, const Text& text);
    // Whether the side file of the key is known to hold the text.
    bool IsSideText(const Text& key, const Text& text) const;

    int32_t reservedInt_ = 0;
    // Side-file key -> block hash of the content last read, shown or written; a
    // key without one is unknown, so its next SetFileText writes.
    TextToIntMap sideFileDigests_;
    // The same contents as texts, while known: equal hashes do not make equal
    // lists, and a changed list must never be taken for the old one. Digests
    // read from a stream come without them.
    TextToTextMap sideFileTexts_;
    // Side-file keys whose last write failed.
    TextSet unsavedSideFiles_;
    // Opened at the first side file read or written.
    ListRecords listRecords_;
    ListRecords& OpenListRecords();

    // After the in-memory set's own. The digests are copied and streamed but
    // never compared: they only spare writes; the texts behind them are copied.
    static constexpr auto Fields() {
        return FieldList(Field(&ThisClass::CurrentSection), Field(&ThisClass::reservedInt_),
                         Field<kFieldCopiedStreamed>(&ThisClass::sideFileDigests_),
                         Field<kFieldCopied>(&ThisClass::sideFileTexts_),
                         Field<kFieldCopied>(&ThisClass::unsavedSideFiles_),
                         Field<kFieldCopied>(&ThisClass::listRecords_));
    }
};
