/*
 * Keeps, per side-file key, the digest and the form (UTF-16LE or UTF-8) of a list as last written
 * or read, in one record file. Open reads that file once per path. HistoryOf and Found serve a
 * list read: the first compares the bytes' digest with the record, the second stores what the read
 * found. Wrote marks a written list. Save writes the file only when its text changed.
 */
#include "foundation/settings/ListRecords.h"

#include "foundation/files/Charsets.h"
#include "foundation/files/FilePaths.h"

#include <algorithm>

namespace {

// The file: this line, then one line per list, "<digest> <form> <key>", the
// digest 40 lower-case hex digits or "-"; UTF-8, each line ending in LF.
constexpr std::string_view kFirstLine = "CenWu list records 1";
constexpr std::string_view kUtf16Word = "UTF-16LE";
constexpr std::string_view kUtf8Word = "UTF-8";
constexpr size_t kSha1HexLength = 40;

bool IsDigestWord(std::string_view word) {
    if (word == "-") return true;
    return word.size() == kSha1HexLength &&
           std::all_of(word.begin(), word.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// A key on a line of its own: no line break in it.
bool FitsOnALine(const Text& key) { return !key.IsEmpty() && key.FindChar(u'\n') < 0 && key.FindChar(u'\r') < 0; }

}  // namespace

void ListRecords::Open(const Text& path) {
    // Reopening the same path keeps the entries, including changes not yet saved.
    if (opened_ && path == path_) return;
    path_ = path;
    opened_ = true;
    entries_.clear();
    fileText_.clear();
    ByteBlock bytes;
    if (!bytes.LoadFile(path, kMaxListRecordBytes)) return;
    if (Parse(bytes.View())) {
        fileText_ = std::string(bytes.View());
    } else {
        // Parse may have added entries before failing; a file with any bad line counts as empty.
        entries_.clear();
    }
}

bool ListRecords::Parse(std::string_view text) {
    size_t lineStart = 0;
    bool first = true;
    while (lineStart < text.size()) {
        const size_t end = text.find('\n', lineStart);
        // A last line without its LF rejects the whole file.
        if (end == std::string_view::npos) return false;  // a cut file
        const std::string_view line = text.substr(lineStart, end - lineStart);
        lineStart = end + 1;
        if (first) {
            if (line != kFirstLine) return false;
            first = false;
            continue;
        }
        const size_t space1 = line.find(' ');
        // The key is everything after the second space, so it may hold spaces; for "- UTF-8 a b"
        // the digest is "-", the form "UTF-8", the key "a b".
        const size_t space2 = space1 == std::string_view::npos ? space1 : line.find(' ', space1 + 1);
        if (space2 == std::string_view::npos) return false;
        const std::string_view digest = line.substr(0, space1), form = line.substr(space1 + 1, space2 - space1 - 1);
        Text key;
        if (!IsDigestWord(digest) || (form != kUtf16Word && form != kUtf8Word) ||
            !DecodeValidUtf8(line.substr(space2 + 1), key) || !FitsOnALine(key))
            return false;
        // "-" is kept as an empty digest, and BuildText writes an empty digest back as "-".
        const Entry entry{Text::FromUtf8(digest == "-" ? std::string_view() : digest),
                          form == kUtf8Word ? ListForm::Utf8 : ListForm::Utf16};
        // A key listed twice rejects the file.
        if (!entries_.emplace(key, entry).second) return false;
    }
    // An empty text has no first line and is rejected.
    return !first;
}

std::string ListRecords::BuildText() const {
    std::string text(kFirstLine);
    text += '\n';
    for (const auto& [key, e] : entries_) {
        // An empty key or one with a line break is skipped, so the written file still parses.
        if (!FitsOnALine(key)) continue;
        text += e.digest.IsEmpty() ? std::string("-") : e.digest.ToUtf8();
        text += ' ';
        text += e.form == ListForm::Utf8 ? kUtf8Word : kUtf16Word;
        text += ' ';
        text += key.ToUtf8();
        text += '\n';
    }
    return text;
}

bool ListRecords::Save() {
    if (!opened_) return false;
    std::string text = BuildText();
    // No file is made to say that nothing is known.
    if (text == fileText_ || (fileText_.empty() && entries_.empty())) return true;
    // Owner-only, like the lists it speaks of.
    if (!WriteBytesToFile(path_, ByteBlock(text), true)) return false;
    fileText_ = std::move(text);
    return true;
}

ListHistory ListRecords::HistoryOf(const Text& key, bool depends, const Text& digest) const {
    auto it = entries_.find(key);
    // No history is given when the reading does not depend on it, the digest is empty, or the key
    // has no record.
    if (!depends || digest.IsEmpty() || it == entries_.end()) return {};
    if (it->second.digest == digest) return {ListHistory::Unchanged, it->second.form};
    return {ListHistory::Changed};
}

void ListRecords::Found(const Text& key, bool depends, const Text& digest, ListForm form) {
    // A reading that depends on history but has no digest forgets the key.
    if (depends && digest.IsEmpty()) {
        entries_.erase(key);
        return;
    }
    entries_[key] = Entry{depends ? digest : Text(), depends ? form : ListForm::Utf16};
}

void ListRecords::Wrote(const Text& key) { entries_[key] = Entry{}; }
