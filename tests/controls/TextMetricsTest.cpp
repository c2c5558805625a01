// Text metrics with per-font caches, the long-text estimate, cutting to a
// width, the DPI factor and the window helpers.
#include "controls/TextMetrics.h"
#include "controls/WindowHelpers.h"
#include "foundation/GlobalObjects.h"
#include "platform/core/ByteBlock.h"
#include "platform/os/DpiScale.h"
#include "platform/ui/CommonDialog.h"
#include "platform/ui/InputState.h"
#include "platform/ui/PainterControl.h"
#include "platform/ui/WinForm.h"
#include "tests/support/input/FakeInputState.h"
#include "tests/support/input/TestInput.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Each test gets a painter placed at 0,0 and sized 100 by 30 with one font text set, so every
// expected width or height below is taken from that same painter.
struct MetricsFixture : ::testing::Test {
    PainterControl painter;
    void SetUp() override {
        painter.Move(0, 0, 100, 30);
        painter.SetFontText(u"微软雅黑, 11, 0, 0, 0, 0, 0");
    }
};

// An empty font text passed to the width call is filled in with the painter's font text. The
// height call leaves it empty and measures an empty line. The empty key and the font key then hold
// different cache entries, and the width and height cache lists stay the same length.
TEST_F(MetricsFixture, EmptyFontTextIsReplacedForWidthButKeptForHeight) {
    Text font;
    int w = MeasureLineWidth(painter, u"width-line", font);
    EXPECT_EQ(font, Text(u"微软雅黑, 11, 0, 0, 0, 0, 0"));
    EXPECT_EQ(w, painter.MeasureText(u"width-line").Width);
    Text empty;
    int h = MeasureLineHeight(painter, u"height-line", empty);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(h, painter.MeasureText(u"").Height);
    ASSERT_NE(FontCacheIndex().Find(Text()), nullptr);
    EXPECT_NE(*FontCacheIndex().Find(Text()), *FontCacheIndex().Find(Text(u"微软雅黑, 11, 0, 0, 0, 0, 0")));
    EXPECT_EQ(FontWidthCaches().Count(), FontHeightCaches().Count());
}

// Cached values are found by the font text argument, not by the painter's current font. After the
// painter switches to a larger font, the same text under the same key still gives the first width
// and height.
TEST_F(MetricsFixture, CachedValueIsReusedAfterTheFontChanged) {
    Text font = u"cache-test-font";
    int first = MeasureLineWidth(painter, u"岑aA雾 cached", font);
    int firstH = MeasureLineHeight(painter, u"岑aA雾 cached", font);
    painter.SetFontText(u"微软雅黑, 30, 1, 0, 0, 0, 0");
    EXPECT_GT(painter.MeasureText(u"岑aA雾 cached").Width, first);
    EXPECT_EQ(MeasureLineWidth(painter, u"岑aA雾 cached", font), first);
    EXPECT_EQ(MeasureLineHeight(painter, u"岑aA雾 cached", font), firstH);
}

// CR LF splits "a\r\nbb" into three lines with an empty middle one. Each line's height is added to
// total, which starts at 5. The return value is the widest line's width, here that of "bb".
TEST_F(MetricsFixture, TextBlockOfCrLfHasThreeLines) {
    TextArray lines;
    IntArray widths, heights;
    int total = 5;
    int widest = MeasureTextBlock(painter, u"微软雅黑, 11, 0, 0, 0, 0, 0", lines, widths, heights, total, u"a\r\nbb");
    ASSERT_EQ(lines.Count(), 3);
    EXPECT_EQ(lines[0], Text(u"a"));
    EXPECT_EQ(lines[1], Text(u""));
    EXPECT_EQ(lines[2], Text(u"bb"));
    ASSERT_EQ(widths.Count(), 3);
    ASSERT_EQ(heights.Count(), 3);
    EXPECT_EQ(widths[1], 0);
    int lineHeight = painter.MeasureText(u"").Height;
    EXPECT_EQ(total, 5 + 3 * lineHeight);  // added to, never reset
    EXPECT_EQ(widest, painter.MeasureText(u"bb").Width);
    // An empty text leaves the lines alone and measures what is there.
    MeasureTextBlock(painter, u"微软雅黑, 11, 0, 0, 0, 0, 0", lines, widths, heights, total);
    // With no text, the lines already there are measured again and their sizes appended, so the
    // widths grow from 3 to 6 while the lines stay at 3.
    EXPECT_EQ(lines.Count(), 3);
    EXPECT_EQ(widths.Count(), 6);
}

TEST_F(MetricsFixture, LongTextsAreEstimatedFromTheFirst5001Characters) {
    // The DPI factor is kept once read, so it is reset here to be read again before the estimate
    // uses it.
    ResetControlDpiFactor();
    Text at(5000, u'i');
    Text over(5001, u'i');
    // At exactly 5000 characters the painter measures the text; one more switches to the estimate:
    // 5001 x (11 x 0.6 + 0.6 x 3.5) = 5001 x 8.7 = 43508.7, truncated to 43508.
    EXPECT_EQ(MeasureTextWidth(painter, at, 11), painter.MeasureText(at).Width);
    // trunc(11 x 5001 x 0.6 + 0.6 x 3.5 x 5001) at factor 1.
    EXPECT_EQ(MeasureTextWidth(painter, over, 11), static_cast<int>(11 * 5001.0 * 0.6 + 0.6 * 3.5 * 5001.0));
    EXPECT_NE(MeasureTextWidth(painter, over, 11), painter.MeasureText(over).Width);
    // A Chinese character counts two bytes.
    EXPECT_EQ(EstimateTextWidth(u"岑a", 10, 1.0), static_cast<int>(10 * 3.0 + 3.5 * 3.0));
    // Estimates past the int range stay at its ends.
    EXPECT_EQ(EstimateTextWidth(u"ab", INT_MAX, 1.0), INT_MAX);
    EXPECT_EQ(EstimateTextWidth(u"ab", INT_MIN, 1.0), INT_MIN);
}

// When the text fits, the call returns false and the text is unchanged.
TEST_F(MetricsFixture, FitTextToWidth) {
    Text fits = u"short";
    EXPECT_FALSE(FitTextToWidth(painter, fits, 1000, 0, 11));
    EXPECT_EQ(fits, Text(u"short"));

    int dots = painter.MeasureText(u"..").Width;
    Text tiny = u"something long";
    // A width one below that of ".." leaves no room even for the dots, so the text is emptied and
    // the call still returns false.
    EXPECT_FALSE(FitTextToWidth(painter, tiny, dots - 1, 0, 11));
    EXPECT_TRUE(tiny.IsEmpty());

    const Text texts[] = {u"The quick brown fox jumps over the lazy dog", u"岑雾鹭禾关键词采集工具商品信息", u"abcdefghij"};
    for (const Text& original : texts) {
        // Widths run from exactly the dots' width upward. Any text that is cut keeps a prefix of
        // the original, followed by "..", and that prefix fits within max less the dots' width.
        for (int max : {dots, dots + 10, 40, 77}) {
            Text t = original;
            bool cut = FitTextToWidth(painter, t, max, 0, 11);
            SCOPED_TRACE(original.ToUtf8() + " at " + std::to_string(max));
            if (painter.MeasureText(original).Width <= max) {
                EXPECT_FALSE(cut);
                EXPECT_EQ(t, original);
                continue;
            }
            ASSERT_TRUE(cut);
            ASSERT_TRUE(t.EndsWith(u".."));
            Text kept = t.Left(t.Length() - 2);
            EXPECT_TRUE(original.StartsWith(kept));
            EXPECT_LE(painter.MeasureText(kept).Width, max - dots);
        }
    }
    // A given dots width is used as it is.
    Text t = u"abcdefghijklmnop";
    // Passing 30 as the dots width with a max of 40 leaves 10 for the kept part, whatever ".."
    // really measures.
    ASSERT_TRUE(FitTextToWidth(painter, t, 40, 30, 11));
    EXPECT_LE(painter.MeasureText(t.Left(t.Length() - 2)).Width, 10);
}

TEST(ControlDpiTest, ScaleIsReadOnceAndNeverBelowOne) {
    double saved = GetDpiScale();
    SetDpiScale(1.25);
    ResetControlDpiFactor();
    // 15 x 1.25 = 18.75 comes back as 18, so scaled sizes are truncated.
    EXPECT_EQ(ScaleByDpi(15), 18);
    SetDpiScale(2.0);
    EXPECT_EQ(ScaleByDpi(15), 18);  // fixed at first use
    SetDpiScale(2.0);
    ResetControlDpiFactor();
    EXPECT_EQ(ScaleByDpi(INT_MAX), INT_MAX);  // sizes from a settings file may be huge
    EXPECT_EQ(ScaleByDpi(INT_MIN), INT_MIN);
    SetDpiScale(0.75);
    ResetControlDpiFactor();
    // A scale below 1 is raised to 1, so 15 stays 15.
    EXPECT_EQ(ScaleByDpi(15), 15);
    // The saved scale is restored and the factor reset, so later tests read the scale they set.
    SetDpiScale(saved);
    ResetControlDpiFactor();
}

TEST(WindowHelpersTest, MakeLongAndKeys) {
    // The first value fills the low 16 bits and the second the high 16. Bits above 16 are dropped:
    // 0x12345 keeps 0x2345, 0x1ABCD keeps 0xABCD, and -1 becomes 0xFFFF.
    EXPECT_EQ(MakeLong(0x1234, 0x5678), 0x56781234);
    EXPECT_EQ(MakeLong(-1, 0), 0xFFFF);
    EXPECT_EQ(static_cast<uint32_t>(MakeLong(0x12345, 0x1ABCD)), 0xABCD2345u);
    ScopedFakeInputState input;
    // Control counts as down when the left control key alone is set in the fake input state.
    EXPECT_FALSE(IsKeyDown(VK_CONTROL));
    input->SetKeyDown(VK_LCONTROL, true);
    EXPECT_TRUE(IsKeyDown(VK_CONTROL));
    input->SetKeyDown(VK_LBUTTON, true);
    EXPECT_TRUE(IsKeyDown(VK_LBUTTON));
}

TEST(WindowHelpersTest, FileDialogDefaultExtension) {
    struct Case {
        const char16_t* filter;
        const char16_t* ext;
    } cases[] = {
        {u"文本文件|*.txt", u"txt"},
        {u"所有文件|*.*", u"txt"},
        {u"所有文件|*", u"txt"},
        {u"没有模式", u"txt"},
        {u"", u"txt"},
        {u"表格|*.csv;*.txt|文本|*.txt", u"csv"},
        {u" 表格 | *.html ", u"html"},
    };
    // The default extension comes from the first "*.ext" pattern, with blanks around it trimmed.
    // Filters with "*.*", "*", no pattern or no text give "txt". The responder stands in for the
    // dialog: it records what it sees, sets a file name and returns true, and that name is copied
    // back into name.
    for (const Case& c : cases) {
        Text seenExt;
        CommonDialog::SetTestResponder([&](CommonDialog& d) {
            seenExt = d.DefaultExtension;
            EXPECT_EQ(d.DialogMode, CommonDialog::SaveFile);
            EXPECT_EQ(d.Filter, Text(c.filter));
            d.FileName = u"/tmp/out.x";
            return true;
        });
        Text name = u"导出";
        EXPECT_TRUE(ShowFileDialog(nullptr, name, c.filter, Text()));
        EXPECT_EQ(seenExt, Text(c.ext)) << Text(c.filter).ToUtf8();
        EXPECT_EQ(name, Text(u"/tmp/out.x"));
    }
    // A dialog that returns false leaves name as it was passed.
    CommonDialog::SetTestResponder([](CommonDialog&) { return false; });
    Text name = u"keep";
    EXPECT_FALSE(ShowFileDialog(nullptr, name, u"a|*.txt", u"title"));
    EXPECT_EQ(name, Text(u"keep"));
    // The responder is cleared so it does not answer dialogs in later tests.
    CommonDialog::SetTestResponder(nullptr);
}

TEST(WindowHelpersTest, RectanglesAndBringToFront) {
    WinForm form;
    form.Move(40, 50, 200, 100);
    form.SetText(u"窗口");
    ASSERT_TRUE(form.CreateForm());
    PainterControl child;
    ASSERT_TRUE(child.CreateAt(&form, 10, 20, 30, 40));
    TestInput::ShowAndActivate(form);
    EXPECT_EQ(GetWindowTextOf(&form), Text(u"窗口"));
    RectInfo rel = GetRectInParent(&child, false, true);
    // The rectangle holds left and top plus right and bottom: the child at 10,20 sized 30 by 40
    // gives 40 and 60.
    EXPECT_EQ(rel, (RectInfo{10, 20, 40, 60}));
    RectInfo top = GetRectInParent(&form, true, true);
    EXPECT_EQ(top, GetRectInParent(&form, true, false));  // no parent: the screen rectangle
    // An owned form is top-level too: its owner is not a parent to measure from.
    WinForm owned;
    owned.Move(300, 200, 80, 60);
    ASSERT_TRUE(owned.CreateForm(&form));
    TestInput::ShowAndActivate(owned);
    EXPECT_EQ(GetRectInParent(&owned, false, true), GetRectInParent(&owned, false, false));
    EXPECT_EQ(GetRectInParent(&owned, false, true).Left, owned.GetScreenRect(false).Left);

    WinForm hidden;
    hidden.SetVisible(false);
    // A hidden form is not brought forward and the call returns 0.
    EXPECT_EQ(BringWindowToFront(hidden), 0);
    form.SetWindowState(WindowMinimized);
    // A minimized form is restored to normal and raised, and the call returns nonzero.
    EXPECT_NE(BringWindowToFront(form), 0);
    EXPECT_EQ(form.GetWindowState(), WindowNormal);
    EXPECT_FALSE(form.IsTopmost());  // raised, then not topmost again
    form.SetTopmost(true);
    BringWindowToFront(form);
    EXPECT_TRUE(form.IsTopmost());  // a topmost form stays so
}

}  // namespace
