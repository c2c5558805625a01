#pragma once
// What the program last wrote or read in each list file of a settings set:
// the SHA-1 of the bytes and the form they were read in, kept in one small
// file beside the lists, so that a list an editor changed since can be told
// from one of the program's own.

#include "foundation/files/ListFileText.h"
#include "platform/core/ByteBlock.h"
#include "platform/core/Limits.h"
#include "platform/core/Text.h"

#include <map>
#include <string>
#include <string_view>

class ListRecords {
public:
    // Reads the record file at the path, unless it is the one read last. A
    // missing or unreadable file, one over kMaxListRecordBytes, one with any
    // line this class does not write and one naming a list twice give no
    // records.
    void Open(const Text& path);
    const Text& Path() const { return path_; }

    // What is known of the key's list file now holding bytes whose digest is
    // given (SHA-1 where ListReadingDependsOnHistory, else empty). Bytes whose
    // reading cannot depend on it, a digest that could not be taken and a key
    // without a record have no history.
    ListHistory HistoryOf(const Text& key, bool depends, const Text& digest) const;
    // The key's file holds such bytes (or is missing: no dependence), read in
    // the form given. Without a digest where one was needed the key has no
    // record, so it is read as without one next time too.
    void Found(const Text& key, bool depends, const Text& digest, ListForm form);
    // The program wrote the key's file: its bytes say their form themselves,
    // and the record notes only that the program knows the file, so that an
    // editor's later change is told.
    void Wrote(const Text& key);
    // Writes the record file (owner-only, atomically) when it differs from the
    // one read or last written. True when written or unchanged; false before
    // Open and for a failed write, which the next call tries again.
    bool Save();

private:
    // digest empty: bytes whose reading depends on nothing (or a missing file).
    struct Entry {
        Text digest;
        ListForm form = ListForm::Utf16;
    };
    std::string BuildText() const;
    bool Parse(std::string_view text);

    Text path_;
    bool opened_ = false;
    std::map<Text, Entry> entries_;
    std::string fileText_;  // the text read or last written
};
