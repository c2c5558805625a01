#pragma once
// File system services. Program paths are Text in native form ("/" separators);
// the file system sees them as UTF-8.

#include "platform/core/ByteBlock.h"
#include "platform/core/Text.h"

#include <string>

// Program path <-> native (UTF-8) path.
std::string NativePath(const Text& path);
Text PathFromNative(const std::string& native);
// True when the path reaches the file system unchanged: no U+0000 (which would
// end it early) and no lone surrogate (which has no UTF-8 form). The empty
// path is not one.
bool IsNativePathText(const Text& path);

// True when a file or folder (or anything else) exists at the path; a dangling
// link counts as absent. The empty path does not exist.
bool PathExists(const Text& path);
bool IsDirectory(const Text& path);
// Creates the folder and every missing parent; true when the folder exists
// afterwards. ownerOnly creates the new folders with mode 0700.
bool CreateDirectoryTree(const Text& path, bool ownerOnly = false);
// Removes one file (not a folder); true when it was removed.
bool DeleteFileW(const Text& path);

// Reads a whole file; false (and out empty) when it is missing, unreadable, a
// folder or larger than maxBytes (at most 2 GB), which is checked before reading.
bool ReadWholeFile(const Text& path, ByteBlock& out, int64_t maxBytes = INT32_MAX);
// Replaces the file's content atomically: the bytes go to a temporary file in
// the same folder, which is then renamed over the target, so a failure leaves
// the old file whole. A link at the end of the path is written through: the
// file it names is replaced in its own folder and the link stays. An existing
// file keeps its permission bits; a new one gets the usual ones, or 0600 with
// ownerOnly. ownerOnly marks a private file: it never replaces a file of
// another owner nor follows a link of another owner, and a file it replaces
// keeps only its owner's bits unless it was reached through a link. False on
// an empty path, a path that is no native path text (IsNativePathText), a
// target that is no regular file, an immutable or append-only folder (asked
// first: such a folder would keep the temporary file) or any failure. The temporary name is hidden
// and carries the process id (".<name>.tmp-<pid>-<n>"); such files of the
// target left by processes that no longer run are removed first.
bool WriteFileAtomic(const Text& path, const void* data, size_t size, bool ownerOnly = false);
// Whether WriteFileAtomic could replace the file, found by trying what it
// does: the checks above, a temporary file made in the existing folder and
// removed again, and the rename's conditions (neither the file nor its folder
// immutable or append-only, the file not mounted over its name (also from
// the same file system, which shares the device number), a sticky
// folder's owners). Leaves nothing behind.
bool CanReplaceFile(const Text& path, bool ownerOnly = false);
// Whether a new file could be written in the folder the same way; a missing
// folder counts when the nearest existing one above it takes files (the
// missing ones are made there), a dangling link, a link loop or a file at any
// of the names does not. Leaves nothing behind.
bool CanAddFileToFolder(const Text& folder);
inline bool WriteFileAtomic(const Text& path, const ByteBlock& bytes, bool ownerOnly = false) {
    return WriteFileAtomic(path, bytes.Data(), static_cast<size_t>(bytes.Size()), ownerOnly);
}
// Renames a file within its file system, never over an existing name; false
// when the target exists or the rename fails.
bool MoveFileNoReplace(const Text& from, const Text& to);

// WriteFileAtomic in pieces, for content too large to hold at once: Open
// makes the temporary file, Write appends to it, Commit syncs it and renames
// it over the target. A failure anywhere, or a writer that goes without
// Commit, removes the temporary file and leaves the old one whole.
class AtomicFileWriter {
public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter() { Abandon(); }
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // False on a path WriteFileAtomic refuses, or a temporary file that
    // cannot be made.
    bool Open(const Text& path, bool ownerOnly = false);
    // False once anything failed; later writes do nothing.
    bool Write(const void* data, size_t size);
    // Asks the system to start putting what was written so far on the disk,
    // without waiting: Commit's sync then has less left to wait for.
    void StartWriteOut();
    // True when the target now holds every byte written.
    bool Commit();
    // Drops the temporary file; the target stays as it was.
    void Abandon();

private:
    int fd_ = -1;
    bool failed_ = false;
    uint64_t written_ = 0;
    uint64_t writeOutStart_ = 0;
    std::string temp_;
    std::string target_;
};
// Restricts a regular file to its owner (0600) or a folder (0700); true on
// success. Only what the user running the program owns, and never through a
// link at the end of the path: false for a link, another owner's file or
// anything else.
bool SetOwnerOnly(const Text& path);
