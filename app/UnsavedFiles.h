#pragma once
// What the program says when the settings file or the lists are not kept:
// at the start what no save could write, after a save what it did not
// write. Each names the files one a line, in one "信息:" box. A run's start
// leaves out what an earlier box has named; the close names all it lost.

#include "platform/core/Arrays.h"
#include "platform/core/Text.h"

class CenWuPeiZhiLei;

// The settings file and the lists (their files, or the "ini" folder they
// lie in) that a box names.
struct UnsavedFiles {
    // Empty: not named.
    Text Settings;
    TextArray Lists;

    bool IsEmpty() const { return Settings.IsEmpty() && Lists.Count() == 0; }
    // Every place named, the settings file first.
    TextArray Paths() const;
    // Leaves out each place that said names, or that lies in a folder it names.
    UnsavedFiles Without(const TextArray& said) const;
};

// What no save could write, as the start-up finds it: the settings file, then
// each side file read at start that could not be replaced, or the "ini" folder
// alone when it takes no file at all. Tries as a save would and leaves nothing
// behind.
UnsavedFiles FilesNoSaveCanWrite(const CenWuPeiZhiLei& config);
// What the last save did not keep: the settings file when its last save
// failed, then each side file whose last write failed.
UnsavedFiles FilesTheLastSaveLost(const CenWuPeiZhiLei& config);

// The start-up's text, one line for each: "软件配置无法保存，选项的改动不会保留：
// <settings file>", then "列表文件无法保存，列表的改动不会保留：<side file or ini
// folder>"; empty when nothing is named.
Text StartCannotSaveText(const UnsavedFiles& files);
// The text after a save (a run's start, the close), one line for each:
// "软件配置保存失败，选项的改动没有保留：<settings file>", then "列表文件保存失败，
// 列表的改动没有保留：<side file>"; empty when nothing is named.
Text LastSaveLostText(const UnsavedFiles& files);

// Shows the text in a "信息:" box with a warning icon and waits for it;
// nothing for an empty text. True when a box was shown.
bool SayFilesNotKept(void* owner, const Text& text);
