// The custom-drawn caption label: bar, lines, caption place and guide line.
#include "controls/CenWuBiaoQian.h"
#include "controls/TextMetrics.h"
#include "platform/core/Streams.h"
#include "platform/ui/WinForm.h"
#include "tests/support/input/TestInput.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The bar colour of a default label, as read back from the surfaces.
constexpr uint32_t kBar = 0x663399;

// A shown form holding one 200 x 100 label whose line height is set to 20, as
// in the worked examples.
struct LabelFixture {
    WinForm form;
    CenWuBiaoQian label;

    LabelFixture() {
        form.Move(0, 0, 300, 200);
        EXPECT_TRUE(form.CreateForm());
        EXPECT_TRUE(label.CreateAt(&form, 0, 0, 200, 100));
        TestInput::ShowAndActivate(form);
        // A fixed line height of 20 makes the geometry independent of the font; Relayout paints
        // again with it.
        label.LineHeight = 20;
        label.Relayout();
    }
    // At reads the displayed surface. Background samples the drawing surface at x 198, clear of
    // the bar, the lines, the caption and the guide line at x 199.
    uint32_t At(int x, int y) const { return label.DisplaySurface.GetPixel(x, y); }
    uint32_t Background() const { return label.DrawingSurface.GetPixel(198, 98); }
    // The smallest x and y of pixels other than the background inside the box.
    std::pair<int, int> InkTopLeft(int left, int top, int right, int bottom) const {
        // The search starts at the right and bottom edges, so a box with no ink returns (right,
        // bottom).
        int minX = right, minY = bottom;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (At(x, y) != Background()) {
                    minX = std::min(minX, x);
                    minY = std::min(minY, y);
                }
        return {minX, minY};
    }
};

TEST(LabelTest, DefaultLabelWorkedExample) {
    LabelFixture f;
    EXPECT_EQ(f.label.Shown, 1);
    // The bar (0, 0)-(4, 26), GDI-style: the right and bottom edges left out.
    EXPECT_EQ(f.At(0, 0), kBar);
    EXPECT_EQ(f.At(3, 25), kBar);
    EXPECT_NE(f.At(4, 10), kBar);
    // The underline at y 26 across the whole width.
    EXPECT_EQ(f.At(0, 26), kBar);
    EXPECT_EQ(f.At(199, 26), kBar);
    EXPECT_NE(f.At(100, 27), kBar);
    // The caption starts at (8, 4).
    auto [x, y] = f.InkTopLeft(4, 0, 200, 26);
    EXPECT_GE(x, 8);
    EXPECT_LE(x, 10);
    EXPECT_GE(y, 4);
    EXPECT_LT(y, 26);
}

TEST(LabelTest, ThinBarWithDottedGuideLine) {
    LabelFixture f;
    f.label.BarWidth = 1;
    f.label.GuideLine = 0;
    f.label.Relayout();
    EXPECT_EQ(f.At(0, 25), kBar);
    EXPECT_NE(f.At(1, 10), kBar);
    // Dotted at x 0 from y 33 (26 + trunc(0.3 x 26)) down to the bottom.
    EXPECT_EQ(f.At(0, 32), f.Background());
    EXPECT_EQ(f.At(0, 33), 0xC0C0C0u);
    EXPECT_EQ(f.At(0, 35), 0xC0C0C0u);
    EXPECT_EQ(f.At(0, 36), f.Background());
    EXPECT_EQ(f.At(0, 39), 0xC0C0C0u);
}

TEST(LabelTest, BarWidthAndLineStyleCases) {
    // A BarWidth of -1 removes the bar and moves the caption to 4. Negative values such as -5 fall
    // back to the default 4-pixel bar with the caption at 8, and a 10-pixel bar moves the caption
    // to 14. LineStyle 0 draws the underline, 1 the top line, 2 both, and 3 neither.
    struct Case {
        const char* name;
        int barWidth, lineStyle;
        int captionX;  // where the caption starts
        bool bar, underline, topLine;
    } cases[] = {
        {"no bar", -1, 0, 4, false, true, false},
        {"-5 is taken as 0", -5, 0, 8, true, true, false},
        {"wide bar", 10, 0, 14, true, true, false},
        {"top line only", 0, 1, 8, true, false, true},
        {"both lines", 0, 2, 8, true, true, true},
        {"neither line", 0, 3, 8, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LabelFixture f;
        f.label.BarWidth = c.barWidth;
        f.label.LineStyle = c.lineStyle;
        f.label.Relayout();
        EXPECT_EQ(f.At(0, 10) == kBar, c.bar);
        EXPECT_EQ(f.At(150, 26) == kBar, c.underline);
        EXPECT_EQ(f.At(150, 0) == kBar, c.topLine);
        // The left edge of the search skips the bar: its width when positive, 4 for the default
        // bar, 0 when there is none. Starting at y 1 skips a top line at y 0.
        auto [x, y] = f.InkTopLeft(c.barWidth > 0 ? c.barWidth : c.bar ? 4 : 0, 1, 200, 26);
        EXPECT_GE(x, c.captionX);
        EXPECT_LE(x, c.captionX + 2);
    }
}

TEST(LabelTest, TopLineEndsAfterTheCaption) {
    LabelFixture f;
    f.label.LineStyle = 1;
    f.label.TopLineToText = 1;
    f.label.SetCaption(u"搜索");
    Text font;
    // The top line ends at the caption's right edge: its measured width plus the 4-pixel bar and
    // the 4-pixel gap, since the caption starts at 8.
    const int end = MeasureLineWidth(f.label.DrawingSurface, u"搜索", font) + 4 + 4;
    ASSERT_LT(end, 199);
    EXPECT_EQ(f.At(end - 1, 0), kBar);
    EXPECT_EQ(f.At(end, 0), f.Background());
}

TEST(LabelTest, SolidGuideLineAlongTheRightEdge) {
    LabelFixture f;
    f.label.GuideLine = 1;
    f.label.GuideColor = 0x00FF00;
    f.label.Relayout();
    // The guide line starts below the underline at y 26, so y 25 has none and y 27 has it, down to
    // the last row.
    EXPECT_NE(f.At(199, 25), 0x00FF00u);
    EXPECT_EQ(f.At(199, 27), 0x00FF00u);
    EXPECT_EQ(f.At(199, 99), 0x00FF00u);
    EXPECT_NE(f.At(198, 50), 0x00FF00u);
}

TEST(LabelTest, TextColourFollowsTheBarOnlyWhenUnset) {
    LabelFixture f;
    f.label.SetCaption(u"■■■■");
    auto hasInk = [&](uint32_t colour) {
        for (int y = 4; y < 26; ++y)
            for (int x = 8; x < 100; ++x)
                if (f.At(x, y) == colour) return true;
        return false;
    };
    // While TextColor is unset, the caption takes the bar colour; once TextColor is set, a new bar
    // colour no longer reaches the text.
    f.label.BarColor = 0x0000FF;
    f.label.Relayout();
    EXPECT_TRUE(hasInk(0x0000FF));
    f.label.TextColor = 0xFF0000;
    f.label.BarColor = 0x00FF00;
    f.label.Relayout();
    EXPECT_TRUE(hasInk(0xFF0000));
    EXPECT_FALSE(hasInk(0x00FF00));
}

TEST(LabelTest, NothingIsPaintedBeforeTheFirstShow) {
    WinForm form;
    form.Move(0, 0, 300, 200);
    form.SetVisible(false);
    ASSERT_TRUE(form.CreateForm());
    CenWuBiaoQian label;
    ASSERT_TRUE(label.CreateAt(&form, 0, 0, 200, 100));
    EXPECT_GT(label.LineHeight, 0);  // measured at creation
    label.SetCaption(u"扩展查询");
    // The form is hidden, so the caption change paints nothing and Shown stays 0 until the first
    // show.
    EXPECT_EQ(label.Shown, 0);
    EXPECT_NE(label.DisplaySurface.GetPixel(0, 0), kBar);
    TestInput::ShowAndActivate(form);
    EXPECT_EQ(label.Shown, 1);
    EXPECT_EQ(label.DisplaySurface.GetPixel(0, 0), kBar);
}

TEST(LabelTest, ZeroSizeKeepsTheSurfaces) {
    LabelFixture f;
    // A zero width is ignored, so both surfaces keep their 200 x 100 size.
    f.label.OnSizeChanged(0, 40);
    EXPECT_EQ(f.label.DisplaySurface.GetClientWidth(), 200);
    EXPECT_EQ(f.label.DrawingSurface.GetClientHeight(), 100);
}

TEST(LabelTest, FontTextMeasuresTheLineAgain) {
    LabelFixture f;
    f.label.SetFontText(u"微软雅黑, 16, 0, 0, 0, 0, 0");
    const int big = f.label.LineHeight;
    f.label.SetFontText(u"微软雅黑, 9, 0, 0, 0, 0, 0");
    EXPECT_LT(f.label.LineHeight, big);
}

TEST(LabelTest, PressAndMoveEvents) {
    LabelFixture f;
    std::string log;
    f.label.Pressed.Bind([&](ObjectBase* s, intptr_t, EventArgs& a) {
        log += (s == &f.label ? "pressed(" : "other(") + std::to_string(a.Arg1) + "," + std::to_string(a.Arg2) + ") ";
        return 0;
    });
    f.label.MouseMoved.Bind([&](ObjectBase*, intptr_t, EventArgs& a) {
        log += "moved(" + std::to_string(a.Arg1) + "," + std::to_string(a.Arg3) + ") ";
        return 0;
    });
    // A press and release at (12, 7) raises one Pressed event with x in Arg1 and y in Arg2.
    // MouseMoved carries the key flags in Arg3.
    TestInput::MouseDown(f.label.DisplaySurface, TestInput::Left, 12, 7);
    TestInput::MouseUp(f.label.DisplaySurface, TestInput::Left, 12, 7);
    TestInput::MouseMove(f.label.DisplaySurface, 30, 5, 0, KeyFlagCtrl);
    f.label.OnSurfaceMouseMove(&f.label.DrawingSurface, 1, 1, 0);  // the hidden surface raises nothing
    EXPECT_EQ(log, "pressed(12,7) moved(30," + std::to_string(KeyFlagCtrl) + ") ");
}

TEST(LabelTest, BindPressEventFollowsItsOwner) {
    LabelFixture f;
    int first = 0, second = 0;
    Liveness owner;
    f.label.BindPressEvent([&](ObjectBase*, intptr_t, EventArgs&) { return ++first; }, owner.GetToken());
    // The same owner again keeps the first binding.
    f.label.BindPressEvent([&](ObjectBase*, intptr_t, EventArgs&) { return ++second; }, owner.GetToken());
    TestInput::MouseDown(f.label.DisplaySurface, TestInput::Left, 3, 3);
    TestInput::MouseUp(f.label.DisplaySurface, TestInput::Left, 3, 3);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    // A null handler with a null token removes the binding, so a later click calls nothing.
    f.label.BindPressEvent(nullptr, nullptr);
    TestInput::MouseDown(f.label.DisplaySurface, TestInput::Left, 3, 3);
    TestInput::MouseUp(f.label.DisplaySurface, TestInput::Left, 3, 3);
    EXPECT_EQ(first, 1);
    EXPECT_FALSE(f.label.Pressed.IsBound());
}

TEST(LabelTest, CopyCompareAndStream) {
    CenWuBiaoQian a;
    a.Caption = u"搜索参数";
    a.BarColor = 0xFF;
    a.GuideLine = 0;
    std::unique_ptr<ObjectBase> b(a.Clone());
    auto* copy = static_cast<CenWuBiaoQian*>(b.get());
    EXPECT_EQ(copy->Caption, Text(u"搜索参数"));
    EXPECT_EQ(copy->BarColor, 0xFF);
    EXPECT_TRUE(a.Equals(a));
    // Equals compares identity, not content.
    EXPECT_FALSE(a.Equals(*copy));
    MemoryOutputStream out;
    a.Save(out);
    ByteBlock bytes = out.Block();
    CenWuBiaoQian c;
    MemoryInputStream in(bytes);
    c.Load(in);
    EXPECT_TRUE(in.Good());
    EXPECT_EQ(c.Caption, Text(u"搜索参数"));
    EXPECT_EQ(c.GuideLine, 0);
    // Reset brings back the default caption.
    copy->Reset();
    EXPECT_EQ(copy->Caption, Text(u"岑雾标签"));
}

}  // namespace
