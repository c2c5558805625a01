// The product grid as the collector sees it: a new row far below the view is
// scrolled into view and the vertical bar follows.
#include "app/ResultGridView.h"

#include "grid/CenWuChaoLieKuang.h"
#include "platform/os/DpiScale.h"
#include "platform/ui/InputState.h"
#include "platform/ui/WinForm.h"
#include "tests/support/input/FakeInputState.h"
#include "tests/support/input/TestInput.h"

#include <gtest/gtest.h>

namespace {

TEST(ResultGridView, EnsureVisibleScrollsTheGridToTheRow) {
    if (ControlDpiFactor() != 1) GTEST_SKIP() << "needs a DPI factor of 1";
    ScopedFakeInputState input;
    WinForm form;
    form.Move(0, 0, 700, 500);
    ASSERT_TRUE(form.CreateForm());
    CenWuChaoLieKuang grid;
    for (int c = 0; c < 3; ++c) grid.AddColumn(u"列" + Text::FromInt(c), 90, -1);
    ASSERT_TRUE(grid.CreateAt(&form, 0, 0, 600, 400));
    TestInput::ShowAndActivate(form);
    TestInput::ProcessEvents();
    ResultGridView view(grid);
    for (int i = 0; i < 100; ++i) view.AppendRow(Text::FromInt(i), 1, 0);
    ASSERT_GT(grid.VisibleRowCount, 2);
    ASSERT_EQ(grid.TopRow, 0);

    view.EnsureVisible(99, -1);
    EXPECT_GT(grid.TopRow, 0);
    EXPECT_LE(grid.TopRow, 99);
    EXPECT_GE(grid.TopRow + grid.VisibleRowCount - 1, 99);
    EXPECT_EQ(grid.VerticalBar.Position, grid.TopRow + 1);

    // A row already in view leaves the grid where it is.
    const int top = grid.TopRow;
    view.EnsureVisible(top + 1, -1);
    EXPECT_EQ(grid.TopRow, top);
}

}  // namespace
