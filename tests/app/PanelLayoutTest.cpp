// The keyword panel's layout on the offscreen platform: its controls at their
// designed places times the scale, fitted to the panel's size, and the
// settings area above the button bar.

#include "PanelFixture.h"

#include <gtest/gtest.h>

namespace {

// Converts to UTF-8 so the checks compare against narrow string literals.
std::string U8(const Text& t) { return t.ToUtf8(); }

class PanelLayoutTest : public PanelFixture {};

}  // namespace

TEST_F(PanelLayoutTest, PanelLayoutAtItsDesignedSize) {
    GuanJianCiShangPinXinXiJieMian& p = panel;
    // At 1167 by 406 the bar's top is 357, which is 406 minus 45 for the bar and 4 for the margin;
    // the list ends at 353, 4 above the bar; and the grid's width of 895 is 1167 minus its left of
    // 268 and 4.
    p.Move(p.GetLeft(), p.GetTop(), 1167, 406);
    p.ArrangeChildren();
    EXPECT_EQ(p.keywordEdit.GetRect(), (RectInfo{4, 48, 4 + 256, 48 + 305}));
    EXPECT_EQ(p.resultGrid.GetRect(), (RectInfo{268, 4, 268 + 895, 4 + 349}));
    EXPECT_EQ(p.buttonBar.GetRect(), (RectInfo{4, 357, 4 + 1163, 357 + 45}));
    EXPECT_EQ(p.startButton.GetWidth(), 757);
    EXPECT_EQ(p.settingsArea.GetLeft(), 4);
    EXPECT_EQ(p.settingsArea.GetTop(), 54);
    EXPECT_EQ(p.settingsArea.GetWidth(), 1062);

    // Growing widens the grid and the start button; the list keeps its width.
    p.Move(p.GetLeft(), p.GetTop(), 1367, 506);
    // Growing by 200 by 100 adds exactly 200 to the grid and the start button and 100 to the
    // list's height.
    p.ArrangeChildren();
    EXPECT_EQ(p.resultGrid.GetWidth(), 1095);
    EXPECT_EQ(p.startButton.GetWidth(), 957);
    EXPECT_EQ(p.keywordEdit.GetWidth(), 256);
    EXPECT_EQ(p.keywordEdit.GetHeight(), 405);
    // The hidden area stays pinned to the bar: its height of 301 plus a gap of 2.
    EXPECT_EQ(p.settingsArea.GetTop(), p.buttonBar.GetTop() - 301 - 2);
}

TEST_F(PanelLayoutTest, ControlsAtTheirDesignedPlacesTimesTheScale) {
    for (double scale : {1.0, 1.5}) {
        SCOPED_TRACE(scale);
        // The scale is set and the control factor reset before MakePanel, so the new panel is
        // built at that scale.
        SetDpiScale(scale);
        ResetControlDpiFactor();
        GuanJianCiShangPinXinXiJieMian& p = MakePanel();
        // Each designed value is scaled and rounded on its own, so a right edge is s(180)+s(80),
        // not s(260).
        const auto s = [](int v) { return ScaleByDpiRounded(v); };
        EXPECT_EQ(p.pasteButton.GetRect(), (RectInfo{s(180), s(9), s(180) + s(80), s(9) + s(26)}));
        EXPECT_EQ(p.sortCombo.GetLeft(), s(70));
        EXPECT_EQ(p.sortCombo.GetTop(), s(42));
        EXPECT_EQ(p.encodingCombo.GetLeft(), s(250));
        EXPECT_EQ(p.copyButton.GetRect(), (RectInfo{s(267), 0, s(267) + s(121), s(45)}));
        EXPECT_EQ(p.keywordEdit.GetLeft(), s(4));
        EXPECT_EQ(p.settingsArea.GetWidth(), s(1062));
        EXPECT_EQ(p.settingsArea.GetHeight(), s(301));
        EXPECT_EQ(p.generalSettingsGroup.GetRect(), (RectInfo{s(4), s(4), s(4) + s(437), s(4) + s(291)}));
        // Ids are not scaled.
        EXPECT_EQ(p.keywordListTitle.GetId(), 148);
        EXPECT_EQ(p.startButton.GetId(), 154);
    }
}

TEST_F(PanelLayoutTest, SettingsButtonShowsAndHidesTheAreaAboveTheBar) {
    GuanJianCiShangPinXinXiJieMian& p = panel;
    // The first click shows the area and the second hides it; each flips the caption.
    p.OnButtonClick(&p.settingsButton);
    EXPECT_TRUE(p.settingsArea.IsVisible());
    EXPECT_EQ(U8(p.settingsButton.GetCaption()), "关闭");
    EXPECT_EQ(p.settingsArea.GetTop() + p.settingsArea.GetHeight() + 2, p.buttonBar.GetTop());
    p.OnButtonClick(&p.settingsButton);
    EXPECT_FALSE(p.settingsArea.IsVisible());
    EXPECT_EQ(U8(p.settingsButton.GetCaption()), "设置");
}
