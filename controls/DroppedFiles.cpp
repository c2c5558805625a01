/*
 * Turns a drop of paths into CR LF-separated file entries. ReadDroppedFiles reads Ctrl once and
 * starts the shared folder choice, then ExpandDroppedPaths walks each level and recurses into
 * folders. The choice is passed by reference, so the user's answer at the first folder holds for
 * the rest of the drop, nested levels included.
 */
#include "controls/DroppedFiles.h"

#include "controls/WindowHelpers.h"
#include "foundation/files/FilePaths.h"
#include "platform/os/Files.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/ShellServices.h"
#include "platform/ui/UiTypes.h"

namespace {

// Room reserved per dropped path, so appending lines rarely reallocates.
constexpr int kReservedCharsPerDroppedPath = 50;

void AppendEntry(Text& output, const Text& path, bool namesOnly) {
    if (!output.IsEmpty()) output += u"\r\n";
    output += namesOnly ? GetFileBaseName(path) : path;
}

int32_t AskAboutFolders(WinControl* owner) {
    // Yes reads files only, No reads whole trees; Cancel or a closed box ignores folders.
    switch (MessageBoxW(owner, DroppedFolderQuestion(), u"信息:", MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        return DroppedFoldersFilesOnly;
    case IDNO:
        return DroppedFoldersWithSubfolders;
    default:
        return DroppedFoldersIgnored;
    }
}

}  // namespace

Text DroppedFolderQuestion() {
    return u"你的拖放中存在目录，请选择操作：\r\n\r\n选【是】读取目录下的文件\r\n选【否】读取目录及子目录下文件\r\n选【取消】忽略目录";
}

Text DroppedFolderStatus(const Text& folder) { return Text(u"正在读取子目录：") + folder; }

void ReadDroppedFiles(Text& output, const TextArray& paths, const Text& patterns, WinControl* owner,
                      const DroppedFolderProgress& progress) {
    output.Reserve(output.Length() + kReservedCharsPerDroppedPath * paths.Count());
    // Ctrl is sampled once, so every entry of the drop uses the same form.
    const bool namesOnly = IsKeyDown(VK_CONTROL);
    int32_t choice = DroppedFoldersNotAsked;
    ExpandDroppedPaths(choice, paths, output, patterns, owner, namesOnly, progress);
}

void ExpandDroppedPaths(int32_t& choice, const TextArray& paths, Text& output, const Text& patterns,
                        WinControl* owner, bool namesOnly, const DroppedFolderProgress& progress) {
    // Each level pumps messages before its loop, so other handlers can run between levels.
    ProcessPendingMessages();
    for (const Text& path : paths) {
        // Cutting such a path at the first bad unit would name another file.
        if (!IsNativePathText(path)) continue;
        if (!IsDirectory(path)) {
            AppendEntry(output, path, namesOnly);
            continue;
        }
        // The question comes only at the first folder met; a drop of files alone never asks.
        if (choice == DroppedFoldersNotAsked) choice = AskAboutFolders(owner);
        // With folders ignored, each later folder is skipped without a question.
        if (choice != DroppedFoldersFilesOnly && choice != DroppedFoldersWithSubfolders) continue;
        if (progress) progress(path);
        TextArray entries;
        // Files only: a link to a folder is neither listed here nor among the
        // folders below, so a link cycle is never entered.
        if (ListFiles(path, patterns, entries, false) > 0)
            ExpandDroppedPaths(choice, entries, output, patterns, owner, namesOnly, progress);
        // After the folder's own files, its subfolders are read the same way, giving depth-first
        // order.
        if (choice == DroppedFoldersWithSubfolders && ListFiles(path, u"*.*", entries, true) > 0)
            ExpandDroppedPaths(choice, entries, output, patterns, owner, namesOnly, progress);
    }
}
