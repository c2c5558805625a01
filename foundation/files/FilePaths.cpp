#include "foundation/files/FilePaths.h"

#include "platform/core/Maps.h"
#include "platform/core/Utf16Units.h"
#include "platform/os/FileFinder.h"
#include "platform/os/Files.h"
#include "platform/os/Folders.h"

namespace {

constexpr int MaxFileNameUnits = 200;

char16_t SeparatorFor(bool useSlash) { return useSlash ? u'/' : NativePathSeparator; }

}  // namespace

Text GetFolderPart(const Text& path, bool useSlash) {
    int pos = path.FindLastChar(SeparatorFor(useSlash));
    return pos < 0 ? Text() : path.Left(pos);
}

Text GetFileName(const Text& path, bool useSlash) {
    int pos = path.FindLastChar(SeparatorFor(useSlash));
    return pos < 0 ? path : path.Mid(pos + 1);
}

Text GetFileBaseName(const Text& path) {
    Text name = GetFileName(path);
    int dot = name.FindLastChar(u'.');
    return dot < 0 ? name : name.Left(dot);
}

Text GetFileExtension(const Text& path) {
    Text name = GetFileName(path);
    int dot = name.FindLastChar(u'.');
    return dot < 0 ? Text() : name.Mid(dot + 1);
}

Text ReplaceFileBaseName(const Text& path, const Text& name) {
    // Up to and with the last separator, so that a file in the root folder stays there.
    int separator = path.FindLastChar(NativePathSeparator);
    Text extension = GetFileExtension(path);
    Text result = separator < 0 ? name : path.Left(separator + 1) + name;
    if (!extension.IsEmpty()) result += Text(u".") + extension;
    return result;
}

void SanitizeFileNameInPlace(Text& name) {
    static constexpr char16_t refused[] = u"\\/:*?|<>\"";
    std::u16string& s = name.Str();
    for (char16_t& c : s)
        for (const char16_t* r = refused; *r; ++r)
            if (c == *r) c = char16_t(c + 0xFEE0);  // the full-width form of the same character
    // Control characters: U+0000 would end the name where the file system reads
    // it, and Windows refuses the others.
    std::erase_if(s, [](char16_t c) { return c < 0x20 || c == 0x7F; });
    if (s.size() > MaxFileNameUnits) s.resize(MaxFileNameUnits);
    // A lone surrogate has no UTF-8 form (a pair cut by the limit leaves one):
    // the file system would see U+FFFD, so the name says so too.
    for (size_t i = 0; i < s.size(); ++i) {
        if (IsSurrogatePairAt(s, i)) ++i;
        else if (IsSurrogate(s[i])) s[i] = 0xFFFD;
    }
}

Text SanitizeFileName(const Text& name) {
    Text copy = name;
    SanitizeFileNameInPlace(copy);
    return copy;
}

bool WriteBytesToFile(const Text& path, const ByteBlock& bytes, bool ownerOnly) {
    Text folder = GetFolderPart(path);
    if (!folder.IsEmpty() && !PathExists(folder)) CreateDirectoryTree(folder, ownerOnly);
    // The old file is never deleted first: a failed write must leave it whole.
    bool written = WriteFileAtomic(path, bytes, ownerOnly) || WriteFileAtomic(path, bytes, ownerOnly);
    // An existing file keeps its mode through the rename; tighten it here.
    if (written && ownerOnly) SetOwnerOnly(path);
    return written;
}

bool CanWriteBytesToFile(const Text& path, bool ownerOnly) {
    const Text folder = GetFolderPart(path);
    if (folder.IsEmpty() || IsDirectory(folder)) return CanReplaceFile(path, ownerOnly);
    // The file would be new, in folders made first.
    return CanAddFileToFolder(folder);
}

Text JoinPath(const Text& folder, const Text& name) {
    return folder.IsEmpty() ? name : folder + NativePathSeparator + name;
}

int ListFiles(const Text& folder, const Text& patterns, TextArray& names, bool foldersOnly) {
    names.Clear();
    TextArray wanted = patterns.Split(u"|", true, true);
    if (folder.IsEmpty()) return 0;
    Text dir = folder;
    if (dir.Last() != NativePathSeparator) dir += NativePathSeparator;

    FileFinder finder;
    TextSet seen;
    const bool deduplicate = wanted.Count() >= 2;
    const int filter = foldersOnly ? FileFinder::kFoldersOnly : FileFinder::kFilesOnly;
    for (const Text& pattern : wanted) {
        for (Text name = finder.FindNext(dir + pattern, filter); !name.IsEmpty(); name = finder.FindNext(Text(), filter)) {
            if (deduplicate && !seen.Add(name)) continue;
            names.Add(dir + name);
        }
    }
    return names.Count();
}

Text GetProgramFolder() {
    Text folder = GetModulePath();
    if (folder.Last() == NativePathSeparator) folder.Resize(folder.Length() - 1);
    return folder;
}
