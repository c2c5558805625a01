#pragma once
// Taking paths apart and putting them together, safe file names, folder listings,
// the program folder and whole-file writes.
//
// File paths use the native separator ("/" here); URL paths use "/" too, so the
// useSlash arguments choose the separator only where the two differ.

#include "platform/core/Arrays.h"
#include "platform/core/ByteBlock.h"
#include "platform/core/Text.h"

// The separator of file paths on this system.
constexpr char16_t NativePathSeparator = u'/';

// The text before the last separator, without it; empty when there is none.
Text GetFolderPart(const Text& path, bool useSlash = false);
// The text after the last separator; the whole path when there is none.
Text GetFileName(const Text& path, bool useSlash = false);
// The file name up to its last ".", without it; the whole file name when it has no ".".
Text GetFileBaseName(const Text& path);
// The text after the last "." of the file name; empty when it has no ".".
Text GetFileExtension(const Text& path);
// The path with its base name replaced by name; folder and extension kept.
Text ReplaceFileBaseName(const Text& path, const Text& name);
// name inside folder: folder, the separator, name; name alone when folder is empty.
Text JoinPath(const Text& folder, const Text& name);

// Replaces \ / : * ? | < > " by their full-width forms, removes the control
// characters (U+0000 to U+001F and U+007F, CR, LF and tab among them), and cuts
// the rest to 200 code units; a lone surrogate (also one the cut leaves) becomes
// U+FFFD, so the name is what the file system sees.
void SanitizeFileNameInPlace(Text& name);
Text SanitizeFileName(const Text& name);

// Lists the entries of folder matching any of the "|"-separated patterns (files, or
// folders only), as full paths, each once. Hidden entries and "."/".." are skipped;
// subfolders are not searched. Returns the count; 0 for an empty or missing folder.
int ListFiles(const Text& folder, const Text& patterns, TextArray& names, bool foldersOnly);

// The folder of the program file, without a trailing separator; empty when unknown.
Text GetProgramFolder();

// Writes the bytes to the file, creating missing folders. The write goes to a
// temporary file that is renamed over the target, so on failure the old file stays
// whole. ownerOnly creates the file 0600 and missing folders 0700 (files holding
// cookies or passwords) and makes an existing file 0600, as WriteFileAtomic and
// SetOwnerOnly allow. True when the file holds the bytes; an empty block writes
// an empty file.
bool WriteBytesToFile(const Text& path, const ByteBlock& bytes, bool ownerOnly = false);
// Whether WriteBytesToFile could write the file, found by trying as it would
// (CanReplaceFile; CanAddFileToFolder where its folder is still to be made).
// Leaves nothing behind.
bool CanWriteBytesToFile(const Text& path, bool ownerOnly = false);
