#pragma once
// What the program says when the settings file or the lists are not kept:
// at the start what no save could write, after a save what it did not
// write. Each names the files one a line, in one "信息:" box.

#include "platform/core/Text.h"

class CenWuPeiZhiLei;

// What the start-up says when settings or lists cannot be saved, one line for
// each: "软件配置无法保存，选项的改动不会保留：<settings file>", then
// "列表文件无法保存，列表的改动不会保留：<side file or ini folder>"; empty when
// everything can be saved. Tries as a save would and leaves nothing behind.
Text UnsavedFilesText(const CenWuPeiZhiLei& config);

// What the last save did not keep, one line for each:
// "软件配置保存失败，选项的改动没有保留：<settings file>" when the settings
// file's last save failed, then "列表文件保存失败，列表的改动没有保留：<side
// file>" for each side file whose last write failed; empty when all was kept.
Text NotSavedFilesText(const CenWuPeiZhiLei& config);

// Shows the text in a "信息:" box with a warning icon and waits for it;
// nothing for an empty text. True when a box was shown.
bool SayFilesNotKept(void* owner, const Text& text);
