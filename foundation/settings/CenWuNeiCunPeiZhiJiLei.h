#pragma once
// An in-memory INI document: named sections of key=value texts, read from and
// written to one UTF-16LE file (FF FE first; UTF-8 is read too), rewritten only
// when its text changed.

#include "platform/core/FieldTable.h"
#include "platform/core/ObjectBase.h"
#include "platform/core/Text.h"

#include <cstdint>
#include <map>
#include <vector>

// The section tables are containers with a stream form of their own, which the
// field table finds by argument-dependent lookup: a section is its key count,
// then each key and value; the sections are their count, then each section; the
// name index is its count, then each name and its section's position. A count
// below 0 reads as none; a short read keeps the container as it was.
void SaveField(OutputStream& out, const std::map<Text, Text>& section);
void LoadField(InputStream& in, std::map<Text, Text>& section);
void SaveField(OutputStream& out, const std::vector<std::map<Text, Text>>& sections);
void LoadField(InputStream& in, std::vector<std::map<Text, Text>>& sections);
void SaveField(OutputStream& out, const std::map<Text, int32_t>& index);
void LoadField(InputStream& in, std::map<Text, int32_t>& index);

class CenWuNeiCunPeiZhiJiLei : public ObjectBase {
    CENWU_DECLARE_CLASS(CenWuNeiCunPeiZhiJiLei, ObjectBase)
public:
    CenWuNeiCunPeiZhiJiLei() = default;

    // Removes every section.
    void Clear();
    // Replaces the content with the file's and remembers the path. Mode 0 and 2 read
    // UTF-16LE or UTF-8, each with or without its byte-order mark (the mark decides,
    // else the reading that is valid and has a section line); a file that is no
    // settings in either (or cannot be read) is renamed to "<path>.damaged" (or
    // ".damaged-2", ...; owner-only) and gives an empty set, so no save replaces it.
    // Mode 1 detects and converts the charset; mode 2 falls back to "<program
    // folder>/<ProgramTitle>.ini" (converted) when the file is missing. A missing
    // file gives an empty set. A file read is made owner-only (0600): it holds
    // cookies and passwords; not a linked file nor another owner's (SetOwnerOnly).
    // Always 1.
    int32_t LoadFromFile(const Text& path, int32_t mode);
    // Adds the sections and keys of an INI text to the present ones.
    void ParseText(const Text& text);
    // The file text: sections with keys in code-unit order, keys in order, each line
    // ending in CR LF.
    Text BuildText();
    // Writes FF FE and the text when it differs from the text last loaded or saved
    // (an empty path means the remembered one and receives it). The file is replaced
    // atomically and created owner-only (it holds cookies and passwords); a link is
    // written through, another owner's file never (WriteFileAtomic). True when
    // written or unchanged; false for an empty path or a failed write, which is tried
    // again by the next save.
    bool SaveToFile(Text& path);
    bool SaveToFile(const Text& path) { Text p = path; return SaveToFile(p); }
    // Whether the last save failed to write its file: false before the first
    // and once a save wrote it or found it unchanged.
    bool LastSaveFailed() const { return lastSaveFailed_; }
    // Whether a save could write the file of the last load, found by trying as
    // the save would (CanWriteBytesToFile): a file of this user's (or none yet,
    // or reached through this user's link) that the kernel lets be replaced, in
    // a folder that takes files. Leaves nothing behind.
    bool CanSaveToFile() const;
    // Creates the section when missing and sets the key. Always 0.
    int32_t SetValue(const Text& section, const Text& key, const Text& value);
    // The stored value, or the default when the section or key is missing.
    Text GetValue(const Text& section, const Text& key, const Text& defaultValue) const;
    // The stored value, or null when the section or key is missing.
    const Text* FindValue(const Text& section, const Text& key) const;

    // Path of the last load; the default target of a save.
    const Text& FilePath() const { return filePath_; }
    // SHA-1 (hex) of the text last loaded or saved; empty before the first. Taken
    // when first asked for, not by the load or save.
    const Text& TextDigest() const;
    // Names of all sections, in code-unit order (also those without keys).
    std::vector<Text> SectionNames() const;

    // The fields in table order. A short stream, or an index that names a
    // section the stream does not hold, changes nothing.
    void Load(InputStream& in) override;
    void Save(OutputStream& out) const override;

protected:
    void CopyFrom(const CenWuNeiCunPeiZhiJiLei& o);
    // Called by every LoadFromFile after the load, and by every SaveToFile
    // before the text is compared or written: a subclass reads (or forgets, to
    // read when needed) and saves what it keeps in files of its own beside
    // this one.
    virtual void LoadBesideFile() {}
    virtual void SaveBesideFile() {}
    // This class's own fields only (not those of the object base).
    void CopyTableFrom(const CenWuNeiCunPeiZhiJiLei& o);
    // The section tables count as equal only by identity.
    bool SameAs(const CenWuNeiCunPeiZhiJiLei& o) const;

private:
    using Section = std::map<Text, Text>;  // u16string order: unsigned code units

    Section& SectionFor(const Text& name);
    bool IndexFitsSections() const;
    // The text is now the one in the file (loaded or saved).
    void KeepFileText(ByteBlock text);
    // Whether the text is the one last loaded or saved.
    bool IsFileText(const ByteBlock& text) const;
    // Takes the digest of the kept text if it is still owed.
    void SettleDigest() const;

    Text filePath_;
    Text reservedText_;
    int32_t reservedInt_ = 0;
    mutable Text textDigest_;
    std::vector<Section> sections_;   // in order of creation
    std::map<Text, int32_t> index_;   // section name -> index in sections_
    // The text last loaded or saved (UTF-16LE, no mark), while known: a save
    // compares the new text with it, and its digest is taken only when asked
    // for, so the start-up takes none (and opens no digest library). A digest
    // read from a stream comes without its text.
    ByteBlock fileText_;
    bool fileTextKnown_ = false;
    mutable bool digestOwed_ = false;
    bool lastSaveFailed_ = false;

    static constexpr auto Fields() {
        return FieldList(Field(&ThisClass::textDigest_), Field(&ThisClass::filePath_),
                         Field(&ThisClass::reservedText_), Field(&ThisClass::reservedInt_),
                         Field<kFieldCopiedStreamed | kFieldSameObjectOnly>(&ThisClass::sections_),
                         Field<kFieldCopiedStreamed | kFieldSameObjectOnly>(&ThisClass::index_),
                         // The kept text stands behind the digest: a copy takes it, the
                         // digest alone is compared and streamed.
                         Field<kFieldCopied>(&ThisClass::fileText_), Field<kFieldCopied>(&ThisClass::fileTextKnown_),
                         Field<kFieldCopied>(&ThisClass::digestOwed_),
                         Field<kFieldCopied>(&ThisClass::lastSaveFailed_));
    }
};
