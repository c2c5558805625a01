// The button and the check box: icon and text in the four states, a
// multi-line button, square and round check marks.

#include "GalleryPage.h"

#include "controls/CenWuAnNiu1.h"
#include "controls/CenWuXuanZhongKuang1.h"
#include "platform/os/DpiScale.h"
#include "platform/ui/LabelControl.h"
#include "platform/ui/WinForm.h"

#include <string_view>

namespace {

// A static array, so the view wrapped in ByteBlock points at storage that lives for the whole
// program; each of the four state buttons gets it as its first SVG source.
const char kIcon[] =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'>"
    "<circle cx='12' cy='12' r='10' fill='#2d8cf0'/>"
    "<path d='M7 12l3 3 7-7' stroke='white' stroke-width='2.5' fill='none'/></svg>";

class ButtonsPage : public WinForm {
public:
    CenWuAnNiu1 states[4];
    CenWuAnNiu1 twoLines;
    CenWuAnNiu1 plain;
    CenWuXuanZhongKuang1 boxes[4];
    LabelControl status;

    ButtonsPage() {
        SetText(u"岑雾 gallery: buttons");
        SetStartCentered(true);
    }
    int DesignWidth() const override { return ScaleByDpi(560); }
    int DesignHeight() const override { return ScaleByDpi(250); }

    void CreateComponents() override {
        // Captions index with the loop variable, so entry i labels the button whose state is i.
        const char16_t* captions[4] = {u"开始采集", u"悬停状态", u"按下状态", u"已禁用"};
        for (int i = 0; i < 4; ++i) {
            CenWuAnNiu1& b = states[i];
            b.SetText(captions[i]);
            b.svgSources[0] = ByteBlock(std::string_view(kIcon));
            b.hoverBrightness = 40;
            // The loop index becomes the state, so the row shows the values 0, 1, 2 and 3 side by
            // side.
            b.state = i;
            // Buttons are 125 wide on a 135 step, leaving a 10 gap: i=3 starts at 10+405=415 and
            // ends at 540, inside the 560 design width.
            b.CreateAt(this, ScaleByDpi(10 + i * 135), ScaleByDpi(10), ScaleByDpi(125), ScaleByDpi(36), 200 + i);
            // The icon size is a fixed 16, not passed through ScaleByDpi like the geometry.
            b.SetIconSize(16);
        }
        // The \r\n splits the caption over two lines, which is why this button is 56 high against
        // 36 for the row above.
        twoLines.SetText(u"导出全部结果\r\n(CSV 格式)");
        twoLines.CreateAt(this, ScaleByDpi(10), ScaleByDpi(60), ScaleByDpi(170), ScaleByDpi(56), 210);
        plain.SetText(u"左对齐的按钮");
        plain.centreContent = 0;
        plain.SetFontText(u"微软雅黑, 9, 1, 0, 0, 0, 0");
        plain.CreateAt(this, ScaleByDpi(190), ScaleByDpi(60), ScaleByDpi(170), ScaleByDpi(56), 211);

        const char16_t* boxCaptions[4] = {u"采集商品参数", u"采集详情内容", u"检测已验证时自动继续", u"圆形标记"};
        for (int i = 0; i < 4; ++i) {
            CenWuXuanZhongKuang1& c = boxes[i];
            c.SetText(boxCaptions[i]);
            // Only boxes 1 and 3 start checked, only box 2 gets state 1, and only box 3 the
            // anti-aliased mark.
            c.checked = i == 1 || i == 3;
            c.state = i == 2 ? 1 : 0;
            c.antiAliasedMark = i == 3;
            // i%2 picks the column and i/2 the row: box 0 at (10,130), 1 at (270,130), 2 at
            // (10,164), 3 at (270,164).
            c.CreateAt(this, ScaleByDpi(10 + (i % 2) * 260), ScaleByDpi(130 + (i / 2) * 34), ScaleByDpi(250),
                       ScaleByDpi(28), 220 + i);
        }
        status.SetText(u"点击按钮或选中框");
        status.SetTextColor(0x008000);
        status.CreateAt(this, ScaleByDpi(10), ScaleByDpi(210), ScaleByDpi(540), ScaleByDpi(24), 230);
    }

    void BindEvents() override {
        // The handlers write to status, so their bindings are tied to its liveness token.
        Liveness::Token owner = status.GetLivenessToken();
        // Makes one handler per action word; what is captured by value, so each binding keeps its
        // own copy.
        auto report = [this](const Text& what) {
            return [this, what](ObjectBase* sender, intptr_t, EventArgs&) {
                // Every sender is read as a button; the check boxes are cast to the same type in
                // the list below.
                auto* b = static_cast<CenWuAnNiu1*>(sender);
                // The \r\n in the two-line caption becomes a space, giving one status line; only
                // toggle-style senders get the checked or unchecked suffix.
                status.SetText(what + u"：" + b->GetCaption().Replace(u"\r\n", u" ") +
                               (b->toggleStyle ? Text(b->checked ? u"（选中）" : u"（未选中）") : Text()));
                return 0;
            };
        };
        // All ten controls get the same three handlers.
        for (CenWuAnNiu1* b : {&states[0], &states[1], &states[2], &states[3], &twoLines, &plain,
                               static_cast<CenWuAnNiu1*>(&boxes[0]), static_cast<CenWuAnNiu1*>(&boxes[1]),
                               static_cast<CenWuAnNiu1*>(&boxes[2]), static_cast<CenWuAnNiu1*>(&boxes[3])}) {
            b->Click.Bind(report(u"单击"), 0, owner);
            b->RightClick.Bind(report(u"右击"), 0, owner);
            b->DoubleClick.Bind(report(u"双击"), 0, owner);
        }
    }
};

}  // namespace

CENWU_GALLERY_PAGE("buttons", ButtonsPage);
