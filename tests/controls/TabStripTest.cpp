// The tab strip: headers from titles, selection by click and right click, the
// asking mode, pages, tool-tips and out-of-range indexes.
#include "controls/CenWuXuanZeGa2.h"
#include "platform/core/Streams.h"
#include "platform/os/DpiScale.h"
#include "platform/ui/AppInstance.h"
#include "platform/ui/WinForm.h"
#include "tests/support/input/TestInput.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A shown form with a 600-pixel strip of four tabs that logs its events.
struct StripFixture {
    // The form hosts the strip. The strip under test is made in the constructor.
    WinForm form;
    CenWuXuanZeGa2 strip;
    // Events are logged as "name(Arg1) ". A "?" is put in front when the sender is not the strip.
    std::string log;
    int answer = 0;  // what the selecting handlers return

    // The strip is made 300 high at the given width on a 700 by 400 form. With show false the form
    // stays hidden, so pages can be set up before Show.
    explicit StripFixture(int width = 600, bool show = true) {
        form.Move(0, 0, 700, 400);
        form.SetVisible(show);
        EXPECT_TRUE(form.CreateForm());
        // The CR LF separates titles like "|" does: titlesText comes back as "首页|浏览器|设置|关于",
        // giving four headers.
        strip.SetTabTitles(u"首页\r\n浏览器|设置|关于");
        // Only Selecting and RightSelecting return answer; the other handlers return 0.
        auto logger = [this](const char* name, bool answers) {
            return [this, name, answers](ObjectBase* s, intptr_t, EventArgs& a) {
                log += std::string(s == &strip ? "" : "?") + name + "(" + std::to_string(a.Arg1) + ") ";
                return answers ? answer : 0;
            };
        };
        strip.Selecting.Bind(logger("selecting", true));
        strip.Selected.Bind(logger("selected", false));
        strip.RightSelecting.Bind(logger("rightselecting", true));
        strip.RightSelected.Bind(logger("rightselected", false));
        strip.DoubleClick.Bind(logger("doubleclick", false));
        strip.PageShown.Bind(logger("pageshown", false));
        EXPECT_TRUE(strip.CreateAt(&form, 0, 0, width, 300));
        if (show) TestInput::ShowAndActivate(form);
    }
    // Headers are the strip's CenWuAnNiu1 buttons. Clicks go to a header's surface at 5, 5.
    CenWuAnNiu1& Header(int i) { return *strip.headers.GetAs<CenWuAnNiu1>(i); }
    void Show() {
        form.Show();
        TestInput::ShowAndActivate(form);
    }
    void Click(int i) {
        TestInput::MouseDown(Header(i).surface, TestInput::Left, 5, 5);
        TestInput::MouseUp(Header(i).surface, TestInput::Left, 5, 5);
    }
    void RightClick(int i) {
        TestInput::MouseDown(Header(i).surface, TestInput::Right, 5, 5);
        TestInput::MouseUp(Header(i).surface, TestInput::Right, 5, 5);
    }
    // One character per header, for example "0010" when only the third is checked.
    std::string Checked() {
        std::string s;
        for (int i = 0; i < strip.headers.Count(); ++i) s += Header(i).checked ? "1" : "0";
        return s;
    }
};

class TabStripTest : public ::testing::Test {
protected:
    // The pixel values below assume no DPI scaling, so any other factor skips the test.
    void SetUp() override {
        if (ControlDpiFactor() != 1) GTEST_SKIP() << "needs a DPI factor of 1";
    }
};

// The first header sits at left 5, top 1, 45 high. Each next one starts one pixel past the right
// edge of the one before.
TEST_F(TabStripTest, HeadersFromTitlesLaidOutInARow) {
    StripFixture f;
    ASSERT_EQ(f.strip.headers.Count(), 4);
    EXPECT_EQ(f.strip.titlesText, Text(u"首页|浏览器|设置|关于"));
    EXPECT_EQ(f.Header(1).GetText(), Text(u"浏览器"));
    EXPECT_EQ(f.Header(3).UserTag(), 3);
    EXPECT_EQ(f.Checked(), "1000");
    EXPECT_EQ(f.Header(0).GetLeft(), 5);
    EXPECT_EQ(f.Header(0).GetTop(), 1);
    EXPECT_EQ(f.Header(0).GetHeight(), 45);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(f.Header(i).GetLeft(), f.Header(i - 1).GetLeft() + f.Header(i - 1).GetWidth() + 1);
    // Without hosted pages the strip shrinks to its header row plus the line,
    // and the size event this causes starts no second layout.
    EXPECT_EQ(f.strip.headerAreaHeight, 45);
    // 46 is the 45-pixel header row plus the one-pixel line at top 45. After the events are
    // processed, skipNextSize is back to 0.
    EXPECT_EQ(f.strip.GetHeight(), 46);
    TestInput::ProcessEvents();
    EXPECT_EQ(f.strip.skipNextSize, 0);
    EXPECT_EQ(f.strip.headerLine.GetTop(), 45);
}

// In the default mode the tab is checked and made current first. The owner then hears Selected
// before Selecting, and Selecting's answer is not used.
TEST_F(TabStripTest, ClickSelectsAtOnceThenTellsTheOwner) {
    StripFixture f;
    f.Click(2);
    EXPECT_EQ(f.strip.GetCurrentIndex(), 2);
    EXPECT_EQ(f.log, "selected(2) selecting(2) ");
    EXPECT_EQ(f.Checked(), "0010");
    f.log.clear();
    f.answer = 1;  // ignored in this mode
    f.Click(0);
    EXPECT_EQ(f.strip.GetCurrentIndex(), 0);
    EXPECT_EQ(f.Checked(), "1000");
}

// With leftClickSelects 0 the Selecting answer decides. 0 accepts and Selected follows, while any
// non-zero answer keeps the old tab current and checked.
TEST_F(TabStripTest, AskingModeHonoursTheAnswer) {
    struct Case {
        const char* name;
        int clicked, answer;
        int current;
        const char* checked;
        const char* log;
    } cases[] = {
        {"refused: the old tab stays", 2, 1, 0, "1000", "selecting(2) "},
        {"refused on the current tab: it stays checked", 0, 1, 0, "1000", "selecting(0) "},
        {"any non-zero answer refuses", 3, -1, 0, "1000", "selecting(3) "},
        {"accepted", 2, 0, 2, "0010", "selecting(2) selected(2) "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StripFixture f;
        f.strip.leftClickSelects = 0;
        f.answer = c.answer;
        f.Click(c.clicked);
        EXPECT_EQ(f.strip.GetCurrentIndex(), c.current);
        EXPECT_EQ(f.Checked(), c.checked);
        EXPECT_EQ(f.log, c.log);
        // askedIndex is back to -1 after each click, whatever the answer.
        EXPECT_EQ(f.strip.askedIndex, -1);
    }
}

// rightClickSelects works the same way. Selecting at once logs rightselected before
// rightselecting, while asking logs rightselecting first and rightselected only when the answer is
// 0.
TEST_F(TabStripTest, RightClicksRaiseRightSelecting) {
    struct Case {
        const char* name;
        int selects, answer, clicked, current;
        const char* log;
    } cases[] = {
        {"selects at once", 1, 1, 3, 3, "rightselected(3) rightselecting(3) "},
        {"asks and is refused", 0, 1, 1, 0, "rightselecting(1) "},
        {"asks and is allowed", 0, 0, 1, 1, "rightselecting(1) rightselected(1) "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StripFixture f;
        f.strip.rightClickSelects = c.selects;
        f.answer = c.answer;
        f.RightClick(c.clicked);
        EXPECT_EQ(f.strip.GetCurrentIndex(), c.current);
        EXPECT_EQ(f.log, c.log);
    }
}

// A point right of the last header counts as background. A right press there raises RightSelecting
// with -1 and keeps tab 0.
TEST_F(TabStripTest, BackgroundRightPressAndDoubleClicks) {
    StripFixture f;
    TestInput::MouseDown(f.strip, TestInput::Right, 590, 20);
    TestInput::MouseUp(f.strip, TestInput::Right, 590, 20);
    EXPECT_EQ(f.log, "rightselecting(-1) ");
    EXPECT_EQ(f.strip.GetCurrentIndex(), 0);
    f.log.clear();
    TestInput::DoubleClick(f.strip, TestInput::Left, 590, 20);
    EXPECT_EQ(f.log, "doubleclick(-1) ");
    f.log.clear();
    f.strip.SelectTab(1);
    TestInput::DoubleClick(f.Header(1).surface, TestInput::Left, 5, 5);
    // find is used because other events, such as those of the click inside the double click, may
    // come first in the log.
    EXPECT_NE(f.log.find("doubleclick(1) "), std::string::npos);
}

// SelectTab keeps any index. Outside 0..3 it reads as -1, nothing is checked, and Relayout returns
// -1. A header double click also reports the stored index as -1, not the header's place.
TEST_F(TabStripTest, IndexOutsideTheHeadersReadsAsNone) {
    for (int index : {4, 7, 100, -1, -3}) {
        SCOPED_TRACE(index);
        StripFixture f;
        f.strip.SelectTab(index);
        EXPECT_EQ(f.strip.currentIndex, index);  // stored as given
        EXPECT_EQ(f.strip.GetCurrentIndex(), -1);
        EXPECT_EQ(f.Checked(), "0000");
        EXPECT_EQ(f.strip.Relayout(nullptr, 0), -1);
        f.strip.OnHeaderDoubleClick(&f.Header(0));
        EXPECT_EQ(f.log, "doubleclick(-1) ");
    }
    // A stored index goes stale when the titles shrink.
    StripFixture f;
    // After the titles shrink to two, the stored 3 reads as -1 until a click selects 1.
    f.strip.SelectTab(3);
    f.strip.SetTabTitles(u"甲|乙");
    EXPECT_EQ(f.strip.GetCurrentIndex(), -1);
    EXPECT_EQ(f.Checked(), "00");
    f.Click(1);
    EXPECT_EQ(f.strip.GetCurrentIndex(), 1);
}

// Only the selected page gets a window at Show. The others are made on first selection. The log
// shows pageshown before selected and selecting.
TEST_F(TabStripTest, SelectedPageIsShownUnderTheHeaders) {
    StripFixture f(600, false);
    PainterControl home, browser;
    f.strip.pages[0] = &home;
    f.strip.pages[1] = &browser;
    f.strip.hostPages = 1;
    f.Show();
    ASSERT_TRUE(home.HasWindow());
    EXPECT_FALSE(browser.HasWindow());  // created on its first selection
    // Pages sit under the headers at top 46, full width, 300 - 46 = 254 high. The strip keeps its
    // 300 when it hosts pages.
    EXPECT_EQ(home.GetTop(), 46);
    EXPECT_EQ(home.GetWidth(), 600);
    EXPECT_EQ(home.GetHeight(), 300 - 46);
    EXPECT_EQ(f.strip.GetHeight(), 300);  // hosting pages: no shrinking
    f.log.clear();
    f.Click(1);
    ASSERT_TRUE(browser.HasWindow());
    EXPECT_TRUE(browser.IsVisible());
    EXPECT_FALSE(home.IsVisible());
    EXPECT_EQ(f.log, "pageshown(1) selected(1) selecting(1) ");
    // home and browser are destroyed before f, so the strip's page slots are cleared first.
    f.strip.pages[0] = f.strip.pages[1] = nullptr;
}

// A page that counts the times it came on the screen.
class ShowCountingPage : public PainterControl {
public:
    int shows = 0;

protected:
    // Counts only the changes to shown, then passes each change on.
    void OnShownChanged(bool shown) override {
        if (shown) ++shows;
        PainterControl::OnShownChanged(shown);
    }
};

// A page made early beside the strip (the browser view's) moves into it when
// the strip is first laid out. Unselected, it moves in hidden: a page shown for
// a moment draws a whole frame nobody sees.
TEST_F(TabStripTest, UnselectedPageMovesInWithoutShowing) {
    // browser starts as a 100 by 100 child of the form. Show moves it into the strip hidden, and
    // the first click shows it once at top 46.
    StripFixture f(600, false);
    PainterControl home;
    ShowCountingPage browser;
    ASSERT_TRUE(browser.CreateAt(&f.form, 0, 0, 100, 100));
    f.strip.pages[0] = &home;
    f.strip.pages[1] = &browser;
    f.strip.hostPages = 1;
    f.Show();
    EXPECT_EQ(browser.GetParent(), &f.strip);
    EXPECT_FALSE(browser.IsVisible());
    EXPECT_EQ(browser.shows, 0);
    f.Click(1);
    EXPECT_TRUE(browser.IsVisible());
    EXPECT_EQ(browser.shows, 1);
    EXPECT_EQ(browser.GetTop(), 46);
    f.strip.pages[0] = f.strip.pages[1] = nullptr;
}

// A page made on its first selection is made where it is shown: it lays out
// and draws its controls once, at that size, not first at its design size.
TEST_F(TabStripTest, PageMadeOnSelectionHearsOnlyItsShownSize) {
    // The only size home hears is 600x254, the strip's width by 300 - 46.
    StripFixture f(600, false);
    ComponentHost home;
    std::string sizes;
    home.Resized.Bind([&sizes](ObjectBase*, intptr_t, EventArgs& a) {
        sizes += std::to_string(a.Arg1) + "x" + std::to_string(a.Arg2) + " ";
        return 0;
    });
    f.strip.pages[0] = &home;
    f.strip.hostPages = 1;
    f.Show();
    ASSERT_TRUE(home.HasWindow());
    EXPECT_EQ(home.GetTop(), 46);
    EXPECT_EQ(sizes, "600x254 ");
    EXPECT_EQ(f.log, "");  // made visible where it stands: no page-shown event
    f.strip.pages[0] = nullptr;
}

// The template's placeholder becomes the 1-based index, so header 0 gets "第1页". Only header 0 gets
// a tip until repeatFirstTip is set and the headers are laid out again.
TEST_F(TabStripTest, ToolTipsFromTemplates) {
    StripFixture f;
    f.strip.SetTabNames(u"第[序号]页");
    EXPECT_EQ(f.Header(0).toolTipText, Text(u"第1页"));
    EXPECT_EQ(f.Header(2).toolTipText, Text());
    f.strip.repeatFirstTip = 1;
    f.strip.Relayout(nullptr, 0);
    EXPECT_EQ(f.Header(2).toolTipText, Text(u"第3页"));
}

// In a 120-wide strip, header 1 ends exactly at 120 and header 3 keeps row 1 with width 0.
TEST_F(TabStripTest, NarrowStripWrapsOrNarrowsHeaders) {
    {
        StripFixture f(120);
        // Headers are narrowed to the room left, down to nothing; never moved.
        EXPECT_EQ(f.Header(1).GetLeft() + f.Header(1).GetWidth(), 120);
        EXPECT_EQ(f.Header(3).GetTop(), 1);
        EXPECT_EQ(f.Header(3).GetWidth(), 0);
    }
    {
        // With wrapRows, later headers go to further rows spaced 46 apart, that is 45 plus 1. The
        // strip height is the last row's top plus 45.
        StripFixture f(120, false);
        f.strip.wrapRows = 1;
        f.Show();
        EXPECT_EQ(f.Header(0).GetTop(), 1);
        EXPECT_GT(f.Header(3).GetTop(), 1);
        EXPECT_EQ((f.Header(3).GetTop() - 1) % 46, 0);
        EXPECT_EQ(f.strip.GetHeight(), f.Header(3).GetTop() + 45);  // the last row and the line
    }
}

// Headers get these colours and toggle style from the strip.
TEST_F(TabStripTest, HeaderStyles) {
    StripFixture f;
    EXPECT_EQ(f.Header(0).faceColours[2], 0x80FFFF);
    EXPECT_EQ(f.Header(0).toggleStyle, 1);
    f.strip.HighlightTab(1);
    EXPECT_EQ(f.Header(1).faceColours[0], 0x241FAC);
    EXPECT_EQ(f.Header(1).textColours[0], 0xFFFFFF);
    // Index 9 has no header, so HighlightTab only records 1 for it in styleByTab.
    f.strip.HighlightTab(9);  // no header yet: only recorded
    EXPECT_EQ(f.strip.styleByTab.Get(9), 1);
}

// A Selected handler may replace the titles during the click. The strip ends with three headers
// and keeps index 1 current.
TEST_F(TabStripTest, SelectingHandlerMayRebuildTheHeaders) {
    StripFixture f;
    f.strip.Selected.Bind([&](ObjectBase*, intptr_t, EventArgs&) {
        f.strip.SetTabTitles(u"一|二|三");
        return 0;
    });
    f.Click(1);
    EXPECT_EQ(f.strip.headers.Count(), 3);
    EXPECT_EQ(f.strip.GetCurrentIndex(), 1);
}

TEST_F(TabStripTest, TabIconsFromResources) {
    const char svg[] = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'><rect width='10' height='10' fill='red'/></svg>";
    // The SVG is registered as resource 9140 and used as a tab icon below.
    AppInstance::RegisterResource(9140, ByteBlock(svg, sizeof svg - 1));
    WinForm form;
    form.Move(0, 0, 300, 200);
    ASSERT_TRUE(form.CreateForm());
    // Before the window only the source is kept; the created event renders it.
    CenWuXuanZeGa2 early;
    // Setting index 1 grows tabIcons to 2 entries. Only the source is kept until CreateAt renders
    // the image iconSize high.
    early.SetTabIcon(9140, 1);
    ASSERT_EQ(early.tabIcons.Count(), 2);
    EXPECT_TRUE(early.tabIcons.GetImage(1).IsEmpty());
    EXPECT_FALSE(early.tabIcons.Sources[1].IsEmpty());
    ASSERT_TRUE(early.CreateAt(&form, 0, 0, 300, 100));
    EXPECT_EQ(early.tabIcons.GetImage(1).GetSize().Height, early.iconSize);
    EXPECT_EQ(early.headerTransparentColour, 0);

    StripFixture f;
    const int plainWidth = f.Header(0).GetWidth();
    f.strip.SetTabIcon(9140, 0);
    const BitmapObject icon = f.Header(0).normalBitmap;
    ASSERT_FALSE(icon.IsEmpty());
    EXPECT_EQ(icon.GetSize().Width, f.strip.iconSize);
    // An icon widens its header by iconSize plus iconGap.
    EXPECT_EQ(f.Header(0).GetWidth(), plainWidth + f.strip.iconSize + f.Header(0).iconGap);
    EXPECT_TRUE(f.Header(1).normalBitmap.IsEmpty());
    f.strip.reuseFirstIcon = 1;
    f.strip.Relayout(nullptr, 0);
    // With reuseFirstIcon set, header 3 gets an image after the headers are laid out again.
    EXPECT_FALSE(f.Header(3).normalBitmap.IsEmpty());
}

TEST_F(TabStripTest, CopyCompareAndStream) {
    CenWuXuanZeGa2 a;
    a.titlesText = u"甲|乙";
    a.tipTemplates.Add(u"第[序号]页");
    a.leftClickSelects = 0;
    std::unique_ptr<ObjectBase> b(a.Clone());
    auto* copy = static_cast<CenWuXuanZeGa2*>(b.get());
    EXPECT_EQ(copy->titlesText, Text(u"甲|乙"));
    EXPECT_EQ(copy->leftClickSelects, 0);
    EXPECT_TRUE(a.Equals(a));
    // The clone has the same fields, yet Equals holds only for the same object.
    EXPECT_FALSE(a.Equals(*copy));
    MemoryOutputStream out;
    a.Save(out);
    ByteBlock bytes = out.Block();
    CenWuXuanZeGa2 c;
    MemoryInputStream in(bytes);
    // The saved stream loads into a fresh strip with the template and leftClickSelects kept.
    c.Load(in);
    EXPECT_TRUE(in.Good());
    EXPECT_EQ(c.tipTemplates.Get(0), Text(u"第[序号]页"));
    EXPECT_EQ(c.leftClickSelects, 0);
}

}  // namespace
