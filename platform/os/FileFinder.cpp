/*
 * Lists one folder in a single pass: Start reads every matching entry with its kind and size into
 * entries_ and sorts them. FindNext then walks that list with next_, skipping entries the
 * attribute filter rejects, and keeps the returned entry in current_ for the accessors and
 * FullPath. Close empties both, and a new non-empty pattern restarts from the folder.
 */
#include "platform/os/FileFinder.h"

#include "platform/os/Files.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace {

// Example: pattern "a*c" and name "abbc". The "a" matches and "*" records starP 1 and starN 1. The
// "c" fails on "b", so the star takes one more unit and matching resumes at name index 2. It fails
// again, resumes at 3, and "c" matches. Trailing stars are skipped before the final check.
bool GlobMatch(std::u16string_view p, std::u16string_view n) {
    // Iterative "*" matching with one backtrack point.
    size_t pi = 0, ni = 0, starP = std::u16string_view::npos, starN = 0;
    while (ni < n.size()) {
        if (pi < p.size() && (p[pi] == u'?' || FoldAscii(p[pi]) == FoldAscii(n[ni]))) {
            ++pi;
            ++ni;
        } else if (pi < p.size() && p[pi] == u'*') {
            starP = pi++;
            starN = ni;
        } else if (starP != std::u16string_view::npos) {
            pi = starP + 1;
            ni = ++starN;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == u'*') ++pi;
    return pi == p.size();
}

}  // namespace

bool WildcardMatch(const Text& pattern, const Text& name) {
    std::u16string_view p = pattern.View();
    std::u16string_view n = name.View();
    if (p.empty()) return false;
    // "x.*" also matches "x": the extension may be absent.
    if (p.size() >= 2 && p.substr(p.size() - 2) == u".*") {
        // Example: "*.*" against "readme": the name has no dot and "*" matches it, so it counts; a
        // dotted name goes to the full pattern.
        if (n.find(u'.') == std::u16string_view::npos && GlobMatch(p.substr(0, p.size() - 2), n)) return true;
        return GlobMatch(p, n);
    }
    // "x." matches only names without an extension.
    if (p.back() == u'.') {
        if (n.find(u'.') != std::u16string_view::npos) return false;
        return GlobMatch(p.substr(0, p.size() - 1), n);
    }
    return GlobMatch(p, n);
}

void FileFinder::Start(const Text& pattern) {
    entries_.clear();
    next_ = 0;
    int slash = pattern.FindLastChar(u'/');
    folder_ = slash < 0 ? Text(u".") : (slash == 0 ? Text(u"/") : pattern.Left(slash));
    Text wildcard = pattern.Mid(slash + 1);
    std::string dirPath = NativePath(folder_);
    DIR* dir = opendir(dirPath.c_str());
    if (!dir) return;
    while (dirent* d = readdir(dir)) {
        std::string raw = d->d_name;
        if (raw.empty() || raw[0] == '.') continue;  // ".", ".." and hidden entries
        Text name = Text::FromUtf8(raw);
        // A name that is not UTF-8 could not be opened again by its text.
        if (name.ToUtf8() != raw) continue;
        if (!WildcardMatch(wildcard, name)) continue;
        std::string full = dirPath + (dirPath.back() == '/' ? "" : "/") + raw;
        struct stat lst {}, st {};
        // lstat looks at a link itself; stat below follows it, so a link to a file counts as
        // regular with the file's size.
        if (lstat(full.c_str(), &lst) != 0) continue;
        Entry e;
        e.name = name;
        e.isLink = S_ISLNK(lst.st_mode);
        if (e.isLink) {
            if (stat(full.c_str(), &st) != 0) continue;  // a dangling link
            e.isFolderLink = S_ISDIR(st.st_mode);
        } else {
            st = lst;
        }
        // A link to a folder is not marked a directory, which keeps recursing callers from
        // following it.
        e.isDirectory = S_ISDIR(st.st_mode) && !e.isLink;
        e.isRegular = S_ISREG(st.st_mode);
        e.size = S_ISREG(st.st_mode) ? static_cast<int64_t>(st.st_size) : 0;
        entries_.push_back(std::move(e));
    }
    closedir(dir);
    // Names are ordered ignoring case, and exact comparison breaks ties, so "A" and "a" always
    // come out in the same order.
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        int c = a.name.CompareNoCase(b.name);
        return c != 0 ? c < 0 : a.name < b.name;
    });
}

Text FileFinder::FindNext(const Text& pattern, int attributeFilter) {
    current_ = Entry();
    if (!pattern.IsEmpty()) Start(pattern);
    while (next_ < entries_.size()) {
        const Entry& e = entries_[next_++];
        bool wanted = true;
        // Filter values other than these two list every entry.
        if (attributeFilter == kFoldersOnly) wanted = e.isDirectory;
        else if (attributeFilter == kFilesOnly) wanted = e.isRegular;
        if (!wanted) continue;
        current_ = e;
        return e.name;
    }
    return Text();
}

Text FileFinder::FullPath() const {
    if (current_.name.IsEmpty()) return Text();
    return folder_.Last() == u'/' ? folder_ + current_.name : folder_ + u"/" + current_.name;
}

void FileFinder::Close() {
    entries_.clear();
    next_ = 0;
    current_ = Entry();
}
