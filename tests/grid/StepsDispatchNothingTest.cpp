// Steps that pumped messages once (the grid's paints, scrolls into view and
// key moves, the scroll bar's paint, the combo box's choice, the text search)
// run in one go: what waits for the thread (a posted call, a due tick) runs
// after the step, never inside it, so no other handler sees it half done.
#include "controls/CenWuZuGeKuang1.h"
#include "foundation/text/TextFunctions.h"
#include "grid/CenWuChaoLieKuang.h"
#include "platform/os/Clock.h"
#include "platform/os/MessagePump.h"
#include "platform/ui/InputState.h"
#include "platform/ui/WinForm.h"
#include "platform/ui/WindowlessTimer.h"
#include "tests/support/common/TestSupport.h"
#include "tests/support/doubles/FakeShell.h"
#include "tests/support/input/FakeInputState.h"
#include "tests/support/input/TestInput.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct StepsDispatchNothing : ::testing::Test {
    ScopedFakeShell shell;
    ScopedFakeInputState input;
    WinForm form;
    CenWuChaoLieKuang grid;
    CenWuZuGeKuang1 combo, colours;
    int gridSelections = 0, comboChoices = 0, colourChoices = 0;

    void SetUp() override {
        form.Move(0, 0, 900, 500);
        ASSERT_TRUE(form.CreateForm());
        grid.RowHeightSetting = 30;
        grid.AutoRefresh = 0;
        // Wider than the body, so that both bars show.
        for (int c = 0; c < 12; ++c) grid.AddColumn(u"列" + Text::FromInt(c), 90, -1);
        grid.AutoRefresh = 1;
        ASSERT_TRUE(grid.CreateAt(&form, 0, 0, 600, 400));
        for (int i = 0; i < 100; ++i) grid.InsertRow(-1, u"", -1, i, TextArray{Text::FromInt(i)});
        grid.SelectionChanged.Bind([this](ObjectBase*, intptr_t, EventArgs&) { return ++gridSelections, 0; });
        combo.SetListText(u"综合\r\n销量\r\n评论数");
        ASSERT_TRUE(combo.CreateAt(&form, 620, 20, 200, 28));
        combo.SelectionChanged.Bind([this](ObjectBase*, intptr_t, EventArgs&) { return ++comboChoices, 0; });
        colours.ColourList = 1;
        colours.SetListText(u"自定义|-2\r\n红色|255\r\n蓝色|16711680");
        ASSERT_TRUE(colours.CreateAt(&form, 620, 80, 200, 28));
        colours.ColourChosen.Bind([this](ObjectBase*, intptr_t, EventArgs&) { return ++colourChoices, 0; });
        TestInput::ShowAndActivate(form);
        TestInput::ProcessEvents();
    }

    // Opens the list and puts the pointer's row on row, as a move over it does.
    static void OpenOnRow(CenWuZuGeKuang1& box, int row) {
        box.ListOpen = 0;
        box.ToggleDropDown();
        ASSERT_EQ(box.ListOpen, 1);
        box.HoveredRow = row;
    }
};

TEST_F(StepsDispatchNothing, WhatIsDueRunsAfterTheStep) {
    ASSERT_EQ(grid.VerticalBarShown, 1);
    ASSERT_EQ(grid.HorizontalBarShown, 1);
    TextArray found;
    struct Case {
        const char* name;
        std::function<void()> before;  // puts the control where the step has work to do
        std::function<void()> step;
        std::function<bool()> done;  // the step did its work
    } cases[] = {
        {"the grid's row paint", [] {}, [&] { grid.PaintRows(-1, -1, 0, 0, 0, 0); }, [] { return true; }},
        {"the grid's header paint", [] {}, [&] { grid.PaintHeader(0, 0); }, [] { return true; }},
        {"EnsureVisible", [&] { grid.EnsureVisible(0, 0); }, [&] { grid.EnsureVisible(80, 11); },
         [&] { return grid.TopRow > 0 && grid.FirstVisibleColumn > 0; }},
        {"a key moving the selection down past the view",
         [&] {
             grid.EnsureVisible(0, -1);
             grid.CurrentRow = grid.VisibleRowCount - 1;
         },
         [&] { grid.HandleKeyDown(VK_DOWN, 0); }, [&] { return grid.TopRow > 0 && gridSelections == 1; }},
        {"a key moving the selection up above the view",
         [&] {
             gridSelections = 0;
             grid.EnsureVisible(80, -1);
             grid.CurrentRow = grid.TopRow;
         },
         [&] { grid.HandleKeyDown(VK_UP, 0); },
         [&] { return grid.TopRow == grid.CurrentRow && gridSelections == 1; }},
        {"the scroll bar's paint", [] {}, [&] { grid.VerticalBar.Paint(0, 0, 0); }, [] { return true; }},
        {"the combo box's choice", [&] { OpenOnRow(combo, 2); }, [&] { combo.ToggleDropDown(); },
         [&] { return comboChoices == 1 && combo.GetSelectedIndex() == 2; }},
        {"the colour list's choice", [&] { OpenOnRow(colours, 2); }, [&] { colours.ToggleDropDown(); },
         [&] { return colourChoices == 1 && colours.CustomColour == 16711680; }},
        {"the text search", [] {}, [&] { CollectAllBetween(found, u"<b>1</b><b>2</b>", u"<b>", u"</b>"); },
         [&] { return found.Count() == 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        TestInput::ProcessEvents();
        int posted = 0, ticks = 0;
        TestInput::PostQueuedCall([&] { ++posted; });
        const uintptr_t tick = WindowlessTimer::Start(10, [&](uintptr_t id) {
            WindowlessTimer::Kill(id);
            ++ticks;
        });
        ASSERT_NE(tick, 0u);
        Sleep(30);  // the tick is due: a longer sleep only makes it more so
        c.step();
        EXPECT_EQ(posted, 0);
        EXPECT_EQ(ticks, 0);
        EXPECT_TRUE(c.done());
        // Both were there to run: the next wait runs them.
        EXPECT_TRUE(WaitWithMessagesFor(kHangMs, [&] { return posted == 1 && ticks == 1; }));
        WindowlessTimer::Kill(tick);
    }
}

}  // namespace
