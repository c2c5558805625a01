// Tab strips: four tabs hosting pages in a frame, one tab highlighted, and a
// strip of headers only in another style.

#include "GalleryPage.h"

#include "controls/CenWuXuanZeGa2.h"
#include "platform/core/ByteBlock.h"
#include "platform/os/DpiScale.h"
#include "platform/ui/AppInstance.h"
#include "platform/ui/LabelControl.h"
#include "platform/ui/WinForm.h"

#include <string_view>

namespace {

// Two tab icons, registered as resources as the program's own are.
constexpr int kHomeIcon = 9500, kWebIcon = 9501;
// Icon markup kept as text. The constructor wraps each in a ByteBlock and registers it under
// kHomeIcon and kWebIcon.
const char kHomeSvg[] =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'>"
    "<path d='M3 11l9-8 9 8v10h-6v-6h-6v6H3z' fill='#ff0090'/></svg>";
const char kWebSvg[] =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'>"
    "<circle cx='12' cy='12' r='9' fill='none' stroke='#2d8cf0' stroke-width='2'/>"
    "<path d='M3 12h18M12 3c4 4 4 14 0 18M12 3c-4 4-4 14 0 18' fill='none' stroke='#2d8cf0' stroke-width='2'/></svg>";

// Gallery page with two instances of one tab control. The first hosts four label pages inside a
// frame, opens on its second tab, highlights its last and shows icons on its first two tabs. The
// second shows headers only, in style 2. A status label reports left and right clicks.
class TabStripPage : public WinForm {
public:
    CenWuXuanZeGa2 tabs;
    CenWuXuanZeGa2 headersOnly;
    // The labels used as page contents. tabs.pages keeps pointers to them, so they are members
    // that live as long as the form.
    LabelControl pageTexts[4];
    LabelControl status;

    TabStripPage() {
        SetText(u"岑雾 gallery: 选择夹");
        SetStartCentered(true);
        // Registration happens in the constructor, so both ids exist before SetTabIcon names them
        // in CreateComponents.
        AppInstance::RegisterResource(kHomeIcon, ByteBlock(std::string_view(kHomeSvg)));
        AppInstance::RegisterResource(kWebIcon, ByteBlock(std::string_view(kWebSvg)));
    }
    int DesignWidth() const override { return ScaleByDpi(560); }
    int DesignHeight() const override { return ScaleByDpi(330); }

    void CreateComponents() override {
        const char16_t* texts[4] = {u"关键词商品信息页面", u"浏览器页面", u"导出设置页面", u"关于本软件"};
        // Each label gets a white back and centred text and goes into the pages slot with the same
        // index, so tab i shows texts[i].
        for (int i = 0; i < 4; ++i) {
            pageTexts[i].SetText(texts[i]);
            pageTexts[i].SetBackColor(0xFFFFFF);
            pageTexts[i].SetAlignment(LabelControl::AlignCenter);
            tabs.pages[i] = &pageTexts[i];
        }
        // These fields are set before SetTabTitles and CreateAt. currentIndex 1 opens the strip on
        // the second tab, "浏览器".
        tabs.hostPages = 1;
        tabs.showFrame = 1;
        tabs.currentIndex = 1;
        // Titles are separated by "|"; there are four, one for each hosted page.
        tabs.SetTabTitles(u"关键词商品信息|浏览器|导出设置|关于");
        tabs.SetTabNames(u"第[序号]页");
        tabs.repeatFirstTip = 1;
        // Index 3 is the fourth and last tab.
        tabs.HighlightTab(3);
        // Icons go on tabs 0 and 1 only; tabs 2 and 3 show none.
        tabs.SetTabIcon(kHomeIcon, 0);
        tabs.SetTabIcon(kWebIcon, 1);
        // Positions and sizes are scaled by DPI, as the design size is.
        tabs.CreateAt(this, ScaleByDpi(10), ScaleByDpi(10), ScaleByDpi(540), ScaleByDpi(200));
        // The header-only strip hosts no pages; it gets its own style and a header height of 30.
        headersOnly.tabStyle = 2;
        headersOnly.headerHeight = 30;
        headersOnly.SetTabTitles(u"甲|乙|丙|丁");
        headersOnly.CreateAt(this, ScaleByDpi(10), ScaleByDpi(225), ScaleByDpi(540), ScaleByDpi(60));
        status.SetText(u"点击选项卡");
        status.CreateAt(this, ScaleByDpi(10), ScaleByDpi(300), ScaleByDpi(540), ScaleByDpi(24));
    }

    void BindEvents() override {
        Liveness::Token owner = GetLivenessToken();
        // a.Arg1 carries the selected index; for example, clicking the third tab shows "已选择 2".
        tabs.Selected.Bind([this](ObjectBase*, intptr_t, EventArgs& a) {
            status.SetText(Text(u"已选择 ") + Text::FromInt(a.Arg1));
            return 0;
        }, 0, owner);
        // The right button asks first and refuses the last tab.
        tabs.rightClickSelects = 0;
        // The handler's return value decides a right click. It returns 1 only for index 3, the
        // last tab, which is the refusal. For index 2 it returns 0, and the status still shows "右键
        // 2".
        tabs.RightSelecting.Bind([this](ObjectBase*, intptr_t, EventArgs& a) {
            status.SetText(Text(u"右键 ") + Text::FromInt(a.Arg1));
            return a.Arg1 == 3 ? 1 : 0;
        }, 0, owner);
    }
};

}  // namespace

CENWU_GALLERY_PAGE("tabstrip", TabStripPage);
