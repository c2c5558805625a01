/*
 * Works out which settings and list files were not written and turns them into warning text, one
 * line per file. Without drops files that an earlier box already named, so a later box names only
 * new ones.
 */
#include "app/UnsavedFiles.h"

#include "foundation/files/FilePaths.h"
#include "foundation/settings/CenWuPeiZhiLei.h"
#include "platform/os/ShellServices.h"

namespace {

// The settings file's line (when it is named), then a line for each list.
Text FileLines(const UnsavedFiles& files, const char16_t* settingsLine, const char16_t* listLine) {
    TextArray lines;
    if (!files.Settings.IsEmpty()) lines.Add(settingsLine + files.Settings);
    for (const Text& path : files.Lists) lines.Add(listLine + path);
    // No files give empty text, which SayFilesNotKept shows no box for.
    return lines.Join(u"\r\n");
}

// A path counts as said when it equals a named place or lies inside it: with "ini" named, "ini"
// plus separator plus "a.txt" is said, "ini2" is not.
bool Said(const Text& path, const TextArray& said) {
    for (const Text& place : said)
        if (path == place || path.StartsWith(place + NativePathSeparator)) return true;
    return false;
}

}  // namespace

TextArray UnsavedFiles::Paths() const {
    TextArray paths;
    if (!Settings.IsEmpty()) paths.Add(Settings);
    for (const Text& path : Lists) paths.Add(path);
    return paths;
}

UnsavedFiles UnsavedFiles::Without(const TextArray& said) const {
    UnsavedFiles left;
    if (!Said(Settings, said)) left.Settings = Settings;
    for (const Text& path : Lists)
        if (!Said(path, said)) left.Lists.Add(path);
    return left;
}

UnsavedFiles FilesNoSaveCanWrite(const CenWuPeiZhiLei& config) {
    // A writable settings file leaves Settings empty, so it is not named.
    return {config.CanSaveToFile() ? Text() : config.FilePath(), config.SideFilesThatCannotBeSaved()};
}

UnsavedFiles FilesTheLastSaveLost(const CenWuPeiZhiLei& config) {
    return {config.LastSaveFailed() ? config.FilePath() : Text(), config.SideFilesNotSaved()};
}

Text StartCannotSaveText(const UnsavedFiles& files) {
    return FileLines(files, u"软件配置无法保存，选项的改动不会保留：", u"列表文件无法保存，列表的改动不会保留：");
}

Text LastSaveLostText(const UnsavedFiles& files) {
    return FileLines(files, u"软件配置保存失败，选项的改动没有保留：", u"列表文件保存失败，列表的改动没有保留：");
}

bool SayFilesNotKept(void* owner, const Text& text) {
    // Returns false without a box, so callers note nothing as said.
    if (text.IsEmpty()) return false;
    // Task-modal: at a close nothing may start under it.
    MessageBoxW(owner, text, u"信息:", MB_OK | MB_ICONWARNING | MB_TASKMODAL);
    return true;
}
