// The input box in its two modes: input (with the command list row) and
// information (read-only text, 关闭 only).
//
// "inputbox-places" prints where the input box's controls are, as it lays
// them out in input mode without a command list (a list's edit) for a client
// area of the size given, in the lines of "mainwindow-places": "edit",
// "restore", "clear", "paste", "ok" (确定) and "cancel" (取消).
//   cenwu_gallery --page inputbox-places --size 884x610

#include "GalleryPage.h"
#include "SceneSupport.h"

#include "grid/CenWuShuRuKuangLei.h"
#include "platform/ui/Application.h"

namespace {

class InputBoxPage : public CenWuShuRuKuangLei {
public:
    InputBoxPage() {
        PrepareShow(u"127.0.0.1:8080\r\n192.168.1.20:3128,用户,密码", u"每行一个代理，格式：地址:端口[,用户名[,密码]]",
                    u"", false, u"常用代理一\r\n常用代理二", u"选择常用指令", Text());
    }
};

class InformationBoxPage : public CenWuShuRuKuangLei {
public:
    InformationBoxPage() {
        PrepareShow(u"岑雾出品鹭禾。\r\n\r\n【提示】\r\n1、每行输入一个关键词。\r\n2、采集时可以暂停、继续或停止。",
                    u"", u"疑点说明", true);
    }
};

int PrintInputBoxPlaces(int& argc, char** argv, const char*) {
    int width = 0, height = 0;
    if (!gallery::ReadSizeArgument(argc, argv, width, height)) return 2;
    Application::Create(argc, argv);
    int rc = 0;
    {
        // The buttons keep to the box's bottom right whatever the prompt.
        CenWuShuRuKuangLei box;
        box.PrepareShow(Text(), u"每行一个", Text(), false);
        if (!box.CreateForm(nullptr)) {
            rc = 1;
        } else {
            if (width > 0 && height > 0) box.Move(box.GetLeft(), box.GetTop(), width, height);
            for (int i = 0; i < 20; ++i) ProcessPendingMessages();
            const RectInfo client = box.GetScreenRect(false);
            const struct {
                const char* name;
                const WinControl& control;
            } places[] = {{"edit", box.EditArea},   {"restore", box.RestoreButton}, {"clear", box.ClearButton},
                          {"paste", box.PasteButton}, {"ok", box.OkButton},           {"cancel", box.CloseButton}};
            for (const auto& p : places) gallery::PrintPlace(p.name, p.control, client);
            box.DestroyWindow();
        }
    }
    Application::Destroy();
    return rc;
}

}  // namespace

CENWU_GALLERY_SCENE("inputbox-places", PrintInputBoxPlaces);
CENWU_GALLERY_PAGE("inputbox", InputBoxPage);
CENWU_GALLERY_PAGE("infobox", InformationBoxPage);
