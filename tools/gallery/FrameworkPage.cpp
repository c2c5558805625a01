// The window framework's parts: painter, edit boxes, label, link.

#include "GalleryPage.h"

#include "platform/os/DpiScale.h"
#include "controls/TextMetrics.h"
#include "platform/core/ByteBlock.h"
#include "platform/ui/BitmapObject.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/HyperlinkControl.h"
#include "platform/ui/LabelControl.h"
#include "platform/ui/PainterControl.h"
#include "platform/ui/RichEditControl.h"
#include "platform/ui/SvgRenderer.h"
#include "platform/ui/TimerControl.h"
#include "platform/ui/WinForm.h"

#include <cstring>
#include <string_view>

namespace {

// Rendered to a 32 by 32 image at the end of Paint.
const char kIcon[] =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'>"
    "<circle cx='12' cy='12' r='10' fill='#2d8cf0'/>"
    "<path d='M7 12l3 3 7-7' stroke='white' stroke-width='2.5' fill='none'/></svg>";

// Controls are placed in CreateComponents, and Paint draws every shape on the hidden canvas before
// copying the result to surface, both on first show and after each press.
class FrameworkPage : public WinForm {
public:
    PainterControl canvas;   // hidden: everything is drawn here
    PainterControl surface;  // shows the finished image
    EditControl edit;
    LabelControl label;
    LabelControl status;
    RichEditControl notes;
    HyperlinkControl link;
    // Counts left-button presses on surface; the count goes into the status text.
    int clicks = 0;

    FrameworkPage() {
        SetText(u"岑雾 gallery");
        SetStartCentered(true);
    }
    int DesignWidth() const override { return ScaleByDpi(520); }
    int DesignHeight() const override { return ScaleByDpi(330); }

    void CreateComponents() override {
        // canvas and surface share the rectangle 10,10,300,200, so the copied image fills surface
        // exactly.
        canvas.SetVisible(false);
        canvas.SetBufferMode(1);
        canvas.CreateAt(this, 10, 10, 300, 200, 101);
        surface.SetBufferMode(1);
        surface.CreateAt(this, 10, 10, 300, 200, 102);
        label.SetText(u"关键词：");
        label.SetFontText(u"微软雅黑, 11, 0, 0, 0, 0, 0");
        label.CreateAt(this, 320, 12, 70, 24, 103);
        edit.SetText(u"手机 5G");
        edit.SetFontText(u"微软雅黑, 11, 0, 0, 0, 0, 0");
        edit.CreateAt(this, 390, 10, 120, 26, 104);
        notes.SetText(u"第一行\r\n第二行：多行编辑框\r\nthird line");
        notes.SetFontText(u"微软雅黑, 10, 0, 0, 0, 0, 0");
        notes.CreateAt(this, 320, 46, 190, 110, 105);
        link.SetText(u"软件主页");
        link.SetUrl(u"https://example.com/");
        link.CreateAt(this, 320, 166, 100, 22, 106);
        status.SetText(u"点击画板");
        status.SetTextColor(0x008000);
        status.CreateAt(this, 10, 220, 500, 24, 107);
    }

    void BindEvents() override {
        // Both input bindings are tied to surface's liveness token.
        Liveness::Token owner = surface.GetLivenessToken();
        // Arg1 and Arg2 are shown as the press position; each press also repaints the whole image.
        surface.LeftButtonDown.Bind([this](ObjectBase*, intptr_t, EventArgs& a) {
            ++clicks;
            status.SetText(Text(u"按下 ") + Text::FromInt(a.Arg1) + u", " + Text::FromInt(a.Arg2) +
                           u"  次数 " + Text::FromInt(clicks));
            Paint();
            return 0;
        }, 0, owner);
        edit.KeyDown.Bind([this](ObjectBase*, intptr_t, EventArgs& a) {
            // 13 is the Enter key code, so only Enter copies the edit text into status.
            if (a.Arg1 == 13) status.SetText(Text(u"回车：") + edit.GetText());
            return 0;
        }, 0, owner);
        // Without this, surface would stay empty until the first click.
        Shown.Bind([this](ObjectBase*, intptr_t, EventArgs&) {
            Paint();
            return 0;
        });
    }

    void Paint() {
        canvas.SetBackColor(0xFFFFFF);
        canvas.Clear();
        canvas.SetPen(0x996633);
        canvas.SetBrush(0xFFEEDD);
        canvas.DrawRect(5, 5, 295, 195);
        canvas.SetPen(0x0000FF);
        canvas.DrawLine(10, 180, 290, 180);
        // Anti-aliasing is on only for the rounded rectangle and the triangle, then turned off for
        // the text.
        canvas.SetAntiAlias(true);
        canvas.SetPen(0x00A000, 2);
        canvas.SetBrush(0xCCFFCC);
        canvas.DrawRoundRect(20, 110, 140, 170, 16, 16);
        canvas.DrawPolygon({{170, 170}, {230, 110}, {285, 170}});
        canvas.SetAntiAlias(false);
        canvas.SetFontText(u"微软雅黑, 13, 1, 0, 0, 0, 0");
        canvas.SetTextColor(0x333333);
        canvas.DrawText(60, 20, u"岑雾·鹭禾 画板");
        canvas.SetFontText(u"微软雅黑, 9, 0, 0, 0, 0, 0");
        Text longText = u"很长的一段文字会被截断到指定的宽度以内显示";
        // longText is drawn as FitTextToWidth leaves it; 230 from x=60 ends near 290, inside the
        // 300-wide canvas.
        FitTextToWidth(canvas, longText, 230, 0, 9);
        canvas.DrawText(60, 55, longText);
        // DT_RIGHT right-aligns both lines within x 150 to 290.
        canvas.DrawTextInRect(u"居中\r\n两行", RectInfo{150, 20, 290, 60}, DT_RIGHT);
        ByteBlock png = SvgRenderer::RenderToImage(ByteBlock(std::string_view(kIcon)), 32, 32, 0, 0);
        // The 32-pixel icon at (20,20) ends at x=52, clear of the title drawn from x=60.
        canvas.DrawBitmap(BitmapObject::FromBytes(png), 20, 20);
        // Nothing drawn above is visible until this copy, so it must stay the last step.
        canvas.CopyToWindow(&surface);
    }
};

}  // namespace

// Registered as "framework", the page main opens when no --page is given.
CENWU_GALLERY_PAGE("framework", FrameworkPage);
