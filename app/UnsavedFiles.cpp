#include "app/UnsavedFiles.h"

#include "foundation/settings/CenWuPeiZhiLei.h"
#include "platform/os/ShellServices.h"

namespace {

// The settings file's line (when it is named), then a line for each list.
Text FileLines(bool settings, const Text& settingsPath, const TextArray& lists, const char16_t* settingsLine,
               const char16_t* listLine) {
    TextArray lines;
    if (settings) lines.Add(settingsLine + settingsPath);
    for (const Text& path : lists) lines.Add(listLine + path);
    return lines.Join(u"\r\n");
}

}  // namespace

Text UnsavedFilesText(const CenWuPeiZhiLei& config) {
    return FileLines(!config.CanSaveToFile(), config.FilePath(), config.SideFilesThatCannotBeSaved(),
                     u"软件配置无法保存，选项的改动不会保留：", u"列表文件无法保存，列表的改动不会保留：");
}

Text NotSavedFilesText(const CenWuPeiZhiLei& config) {
    return FileLines(config.LastSaveFailed(), config.FilePath(), config.SideFilesNotSaved(),
                     u"软件配置保存失败，选项的改动没有保留：", u"列表文件保存失败，列表的改动没有保留：");
}

bool SayFilesNotKept(void* owner, const Text& text) {
    if (text.IsEmpty()) return false;
    MessageBoxW(owner, text, u"信息:", MB_OK | MB_ICONWARNING);
    return true;
}
