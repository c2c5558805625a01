#pragma once
// Lists the entries of one folder that match a wildcard pattern, the way the
// Windows file search does: "*" any run, "?" one character, letters compared
// without regard to ASCII case, "*.*" (any pattern ending in ".*") also matching
// names without a dot, "*." only names without a dot. ".", ".." and hidden (dot)
// entries are skipped. Entries come sorted by name.

#include "platform/core/Text.h"

#include <cstdint>
#include <vector>

// True when the name matches the pattern (Windows rules above).
bool WildcardMatch(const Text& pattern, const Text& name);

class FileFinder {
public:
    // Attribute filters for FindNext.
    static constexpr int kAllEntries = 0;
    static constexpr int kFoldersOnly = 16;  // the directory attribute
    static constexpr int kFilesOnly = -1;

    // A non-empty pattern (folder + "/" + wildcard name) starts a new search; an
    // empty pattern continues the current one. Returns the next entry's name
    // (not its path), the empty text when there are no more. Files-only lists
    // regular files (links to them included), never pipes or devices. A link to
    // a folder is neither file nor folder, so callers that recurse never follow
    // one.
    Text FindNext(const Text& pattern, int attributeFilter = kAllEntries);
    // About the entry FindNext returned last.
    bool IsDirectory() const { return current_.isDirectory; }
    bool IsLink() const { return current_.isLink; }
    int64_t FileSize() const { return current_.size; }
    Text FullPath() const;
    // Ends the search.
    void Close();

private:
    struct Entry {
        Text name;
        bool isDirectory = false;
        bool isLink = false;
        bool isFolderLink = false;
        bool isRegular = false;
        int64_t size = 0;
    };
    void Start(const Text& pattern);

    Text folder_;
    std::vector<Entry> entries_;
    size_t next_ = 0;
    Entry current_;
};
