// Qt's own dialogs as the program shows them: a message box with Yes, No and
// Cancel, and the export's save dialog, both with Qt's Chinese texts.
//   cenwu_gallery --page qt-dialogs --screenshot /tmp/qt-dialogs.png
// saves the save dialog there and the message box as "-box".

#include "GalleryPage.h"

#include "controls/WindowHelpers.h"
#include "platform/os/ShellServices.h"
#include "platform/ui/Application.h"
#include "tests/support/input/TestInput.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string WithSuffix(const std::string& path, const char* suffix) {
    const size_t dot = path.rfind('.');
    return dot == std::string::npos ? path + suffix : path.substr(0, dot) + suffix + path.substr(dot);
}

int PlayQtDialogs(int& argc, char** argv, const char* shot) {
    const std::string image = shot ? shot : "/tmp/qt-dialogs.png";
    Application::Create(argc, argv);
    int rc = 0;
    auto report = [&rc](const std::string& path) {
        return [&rc, path](bool saved) {
            std::printf("%s %s\n", saved ? "saved" : "NOT SAVED", path.c_str());
            if (!saved) rc = 1;
        };
    };
    const std::string box = WithSuffix(image, "-box");
    TestInput::ShootDialogWhenShown(Text::FromUtf8(box), report(box));
    MessageBoxW(nullptr, u"导出完成，共 120 行。打开所在文件夹吗？", u"岑雾·鹭禾", MB_YESNOCANCEL | MB_ICONQUESTION);
    TestInput::ShootDialogWhenShown(Text::FromUtf8(image), report(image));
    // A folder of its own with a few earlier exports.
    std::string folder = (std::filesystem::temp_directory_path() / "cenwu-dialogs-XXXXXX").string();
    if (!mkdtemp(folder.data())) return 1;
    for (const char* name : {"/手机壳.csv", "/蓝牙耳机.csv", "/记录.txt"}) std::ofstream(folder + name) << "1\n";
    Text path = Text::FromUtf8(folder + "/连衣裙.csv");
    ShowFileDialog(nullptr, path, u"csv文件|*.csv|txt文件|*.txt", Text());
    std::filesystem::remove_all(folder);
    Application::Destroy();
    return rc;
}

}  // namespace

CENWU_GALLERY_SCENE("qt-dialogs", PlayQtDialogs);
