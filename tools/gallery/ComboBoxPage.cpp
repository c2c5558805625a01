// The combo box family: a list with icons and a hint, an editable box with its
// list open, a colour list; and the colour picker on a page of its own.

#include "GalleryPage.h"

#include "controls/CenWuYanSeXuanZeChuangKouLei.h"
#include "controls/CenWuZuGeKuang1.h"
#include "controls/ColourConversions.h"
#include "platform/os/DpiScale.h"
#include "platform/ui/AppInstance.h"
#include "platform/ui/LabelControl.h"
#include "platform/ui/WinForm.h"

#include <string>

namespace {

// Icon resources of the page: a coloured disc each.
constexpr int kFirstIcon = 9800;

void RegisterIcons() {
    const char* colours[] = {"#2d8cf0", "#19be6b", "#ff9900", "#ed4014"};
    for (int i = 0; i < 4; ++i) {
        std::string svg = std::string("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'>"
                                      "<circle cx='12' cy='12' r='9' fill='") +
                          colours[i] + "'/><circle cx='12' cy='12' r='4' fill='white'/></svg>";
        AppInstance::RegisterResource(kFirstIcon + i, ByteBlock(svg));
    }
}

class ComboBoxPage : public WinForm {
public:
    CenWuZuGeKuang1 sortOrder;
    CenWuZuGeKuang1 keywords;
    CenWuZuGeKuang1 colours;
    LabelControl note;

    ComboBoxPage() {
        SetText(u"岑雾 gallery: combo boxes");
        SetStartCentered(true);
        RegisterIcons();
    }
    int DesignWidth() const override { return ScaleByDpi(560); }
    int DesignHeight() const override { return ScaleByDpi(330); }

    void CreateComponents() override {
        sortOrder.SetHintText(u"排序：");
        sortOrder.SetListText(u"综合|0|0\r\n销量|1|1\r\n评论数|2|2\r\n[-]\r\n新品|3|3\r\n价格（不可选）|4|0|-1|1");
        for (int i = 0; i < 4; ++i) sortOrder.SetItemIcon(kFirstIcon + i, i);
        sortOrder.SelectIndex(1);
        sortOrder.CreateAt(this, ScaleByDpi(10), ScaleByDpi(10), ScaleByDpi(200), ScaleByDpi(28), 301);

        colours.ColourList = 1;
        colours.SetListText(u"自定义颜色|-2\r\n红色|255\r\n绿色|65280\r\n蓝色|16711680\r\n黑色|0");
        colours.SelectByValue(0x0080FF);
        colours.CreateAt(this, ScaleByDpi(10), ScaleByDpi(60), ScaleByDpi(200), ScaleByDpi(28), 302);

        keywords.Mode = 1;
        keywords.NumberRows = 1;
        keywords.SetHintText(u"关键词：");
        keywords.SetFirstIcon(kFirstIcon);
        Text list;
        const char16_t* words[] = {u"手机", u"笔记本电脑", u"蓝牙耳机", u"机械键盘", u"显示器", u"移动电源",
                                   u"智能手表", u"路由器", u"固态硬盘", u"电竞椅", u"投影仪", u"扫地机器人"};
        for (const char16_t* w : words) {
            if (!list.IsEmpty()) list += u"\r\n";
            list += w;
        }
        keywords.SetListText(list);
        keywords.SelectIndex(2);
        keywords.CreateAt(this, ScaleByDpi(240), ScaleByDpi(10), ScaleByDpi(300), ScaleByDpi(28), 303);

        note.SetText(u"左：图标列表与颜色列表；右：可编辑组合框，列表已展开");
        note.SetTextColor(0x808080);
        note.CreateAt(this, ScaleByDpi(10), ScaleByDpi(300), ScaleByDpi(540), ScaleByDpi(22), 304);
    }

    void BindEvents() override {
        // The page's own shown event: the combo box's is bound by the combo box.
        Shown.Bind([this](ObjectBase*, intptr_t, EventArgs&) {
            if (!keywords.ListOpen) keywords.ToggleDropDown();
            keywords.HoveredRow = keywords.LastHoveredRow = 4;
            keywords.RedrawFace();
            return 0;
        });
    }
};

// The picker as a page of its own, showing a colour.
class ColourPickerPage : public CenWuYanSeXuanZeChuangKouLei {
public:
    ColourPickerPage() {
        SetText(u"岑雾 gallery: colour picker");
        SetVisible(true);
        SetStartCentered(true);
    }
    void BindEvents() override {
        CenWuYanSeXuanZeChuangKouLei::BindEvents();
        // Losing activation ends a popup; the page stays.
        Deactivated.Unbind();
        Shown.Bind([this](ObjectBase*, intptr_t, EventArgs&) {
            CurrentTriple = RgbToHsl(0x0080FF);
            IntArray scratch;
            ShowColour(scratch, 0x0080FF, GroupNone);
            UpdateCurrentColour();
            return 0;
        });
    }
};

}  // namespace

CENWU_GALLERY_PAGE("combobox", ComboBoxPage);
CENWU_GALLERY_PAGE("colourpicker", ColourPickerPage);
