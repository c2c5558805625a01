// The input box in its two modes: input (with the command list row) and
// information (read-only text, 关闭 only).

#include "GalleryPage.h"

#include "grid/CenWuShuRuKuangLei.h"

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

}  // namespace

CENWU_GALLERY_PAGE("inputbox", InputBoxPage);
CENWU_GALLERY_PAGE("infobox", InformationBoxPage);
