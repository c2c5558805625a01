#pragma once
// Turning files and folders dropped on a window into a text of one path per
// line (CR LF between lines, none after the last).
//
// Dropped files are taken as they are; for dropped folders the user is asked
// once per drop whether to read the folder's own files, also those of its
// subfolders, or no folders at all. Inside folders only files matching the
// patterns are taken, each once; links to folders inside are never followed
// (so a link cycle is read once), and entries come in name order per pattern.
// A path the file system cannot take unchanged (U+0000, a lone surrogate) is
// skipped.
//
// Pending window messages are processed at every folder level, so handlers of
// other windows run during a long read: the output text and the progress
// callback must outlive the call; the owner may go (the question then has none).

#include "platform/core/Arrays.h"
#include "platform/core/Text.h"

#include <cstdint>
#include <functional>

class WinControl;

// The answer to the folder question, shared by every folder of one drop.
enum DroppedFolderChoice : int32_t {
    DroppedFoldersNotAsked = 0,
    DroppedFoldersFilesOnly = 1,       // "是": files directly inside
    DroppedFoldersWithSubfolders = 2,  // "否": the whole tree, depth-first
    DroppedFoldersIgnored = 3,         // "取消" (or the box closed)
};

// Called with each folder before its files are read (the window title shows
// DroppedFolderStatus of it meanwhile).
using DroppedFolderProgress = std::function<void(const Text& folder)>;

// Appends the entries of a drop to output: full paths, or, when Ctrl is down at
// the start, file names without folder and extension. patterns: "|"-separated
// wildcards for the files inside folders ("*.txt|*.csv"; empty takes nothing).
void ReadDroppedFiles(Text& output, const TextArray& paths, const Text& patterns, WinControl* owner,
                      const DroppedFolderProgress& progress = {});

// One level of the drop: appends the files among paths and reads the folders
// as choice says, asking (and setting choice) at the first folder when it is
// still DroppedFoldersNotAsked.
void ExpandDroppedPaths(int32_t& choice, const TextArray& paths, Text& output, const Text& patterns,
                        WinControl* owner, bool namesOnly, const DroppedFolderProgress& progress = {});

// The question shown at the first folder of a drop.
Text DroppedFolderQuestion();
// The status shown while a folder is read: "正在读取子目录：" + folder.
Text DroppedFolderStatus(const Text& folder);
