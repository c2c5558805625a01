// Caption labels and both scroll bars.

#include "GalleryPage.h"

#include "controls/CenWuBiaoQian.h"
#include "controls/CenWuGunDongTiao1.h"
#include "platform/os/DpiScale.h"
#include "platform/ui/LabelControl.h"
#include "platform/ui/WinForm.h"

namespace {

// A window with three differently styled caption labels, a horizontal and a vertical scroll bar,
// and a status label that reports whichever bar moved last.
class LabelScrollBarPage : public WinForm {
public:
    CenWuBiaoQian group;   // group header: thin bar, underline, dotted guide
    CenWuBiaoQian title;   // list title: default bar and underline
    CenWuBiaoQian framed;  // top line to the text and a solid right guide
    CenWuGunDongTiao1 horizontal;
    CenWuGunDongTiao1 vertical;
    LabelControl status;

    LabelScrollBarPage() {
        SetText(u"岑雾 gallery: 标签与滚动条");
        SetStartCentered(true);
    }
    // The client size is scaled by the display's DPI, as are all the coordinates in
    // CreateComponents, so the fixed layout keeps fitting at any scale.
    int DesignWidth() const override { return ScaleByDpi(520); }
    int DesignHeight() const override { return ScaleByDpi(330); }

    void CreateComponents() override {
        // Each control's properties are assigned before its CreateAt call; the three labels differ
        // only in the values set here.
        group.FontText = u"微软雅黑, 13, 0, 0, 0, 0, 0";
        group.Caption = u"搜索参数";
        group.BarColor = 0xFF;
        group.BarWidth = 1;
        group.TopLineToText = 1;
        group.GuideLine = 0;
        group.SetToolTip(u"点击浏览器打开第一个关键词的搜索结果");
        group.CreateAt(this, ScaleByDpi(10), ScaleByDpi(10), ScaleByDpi(230), ScaleByDpi(140));
        title.FontText = u"微软雅黑, 16, 0, 0, 0, 0, 0";
        title.Caption = u"关键词列表";
        title.BarColor = 0xFF0090;
        title.CreateAt(this, ScaleByDpi(260), ScaleByDpi(10), ScaleByDpi(220), ScaleByDpi(50));
        framed.Caption = u"导出设置";
        framed.LineStyle = 2;
        framed.TopLineToText = 1;
        framed.GuideLine = 1;
        framed.GuideColor = -2;
        framed.CreateAt(this, ScaleByDpi(260), ScaleByDpi(70), ScaleByDpi(220), ScaleByDpi(80));
        // The horizontal bar sets no Orientation and keeps its default, while the vertical one
        // below sets Orientation to 1 and gives an ItemCount besides its Maximum.
        horizontal.Maximum = 241;
        horizontal.SmallStep = 10;
        horizontal.Position = 100;
        horizontal.CreateAt(this, ScaleByDpi(10), ScaleByDpi(170), ScaleByDpi(440), ScaleByDpi(17));
        vertical.Orientation = 1;
        vertical.Maximum = 980;
        vertical.ItemCount = 1000;
        vertical.Position = 300;
        vertical.CreateAt(this, ScaleByDpi(480), ScaleByDpi(160), ScaleByDpi(17), ScaleByDpi(160));
        status.SetText(u"滚动条位置");
        status.CreateAt(this, ScaleByDpi(10), ScaleByDpi(200), ScaleByDpi(440), ScaleByDpi(24));
    }

    void BindEvents() override {
        // Every handler below is bound with this token, which ties its lifetime to this page.
        Liveness::Token owner = GetLivenessToken();
        // One handler serves both bars: it compares the sender with the vertical bar to pick the
        // caption, then appends the event's Arg1 as a number.
        auto report = [this](ObjectBase* sender, intptr_t, EventArgs& a) {
            status.SetText(Text(sender == &vertical ? u"竖向位置 " : u"横向位置 ") + Text::FromInt(a.Arg1));
            return 0;
        };
        horizontal.PositionChanged.Bind(report, 0, owner);
        vertical.PositionChanged.Bind(report, 0, owner);
        // The thumb shows its pressed look, as it does during a drag.
        Shown.Bind([this](ObjectBase*, intptr_t, EventArgs&) {
            vertical.Paint(CenWuGunDongTiao1::PartThumb, 1, 0);
            horizontal.Paint(CenWuGunDongTiao1::PartEndBox, 1, 0);
            return 0;
        }, 0, owner);
    }
};

}  // namespace

// Registers the page under the name "label-scrollbar".
CENWU_GALLERY_PAGE("label-scrollbar", LabelScrollBarPage);
