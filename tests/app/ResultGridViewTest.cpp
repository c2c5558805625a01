// The product grid as the collector sees it: a new row far below the view is
// scrolled into view and the vertical bar follows; a row is found where a sort
// moved it, and not at all once the rows are cleared.
#include "app/ResultGridView.h"

#include "app/ProductColumns.h"
#include "grid/CenWuChaoLieKuang.h"
#include "platform/os/DpiScale.h"
#include "platform/ui/InputState.h"
#include "platform/ui/WinForm.h"
#include "tests/support/input/FakeInputState.h"
#include "tests/support/input/TestInput.h"

#include <gtest/gtest.h>

#include <vector>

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

// Where the collector puts a product's late cells: the row it was given while
// that row still holds the product's address, else the last row that does
// (the newest, the one the run is filling), and none once the rows are gone.
TEST(ResultGridView, FindRowFollowsTheAddressThroughSortsAndClears) {
    struct Case {
        const char* name;
        std::vector<const char16_t*> addresses;  // in the order they were appended
        bool sortDescending;                     // then sorted by address
        bool cleared;
        int32_t given;
        const char16_t* address;
        int32_t expected;
    } cases[] = {
        {"in place", {u"a", u"b", u"c"}, false, false, 1, u"b", 1},
        {"sorted away", {u"a", u"b", u"c"}, true, false, 0, u"a", 2},
        {"sorted onto the given row", {u"a", u"b", u"c"}, true, false, 2, u"c", 0},
        {"cleared", {u"a", u"b", u"c"}, false, true, 1, u"b", -1},
        {"past the rows", {u"a", u"b"}, false, false, 5, u"b", 1},
        {"two rows, the given one holds it", {u"x", u"a", u"x", u"b"}, false, false, 0, u"x", 0},
        {"two rows, the given one moved", {u"x", u"b", u"x", u"a"}, false, false, 3, u"x", 2},
        {"two rows after a sort", {u"b", u"x", u"a", u"x"}, true, false, 3, u"x", 1},
        {"gone", {u"a", u"b"}, false, false, 0, u"z", -1},
    };
    WinForm form;
    form.Move(0, 0, 700, 300);
    ASSERT_TRUE(form.CreateForm());
    CenWuChaoLieKuang grid;
    for (int c = 0; c < kProductRowCells; ++c) grid.AddColumn(u"列" + Text::FromInt(c), 60, -1);
    ASSERT_TRUE(grid.CreateAt(&form, 0, 0, 600, 200));
    ResultGridView view(grid);
    const int32_t savedDirection = GridSortAscending;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.DeleteAllRows();
        for (size_t i = 0; i < c.addresses.size(); ++i) {
            // The first cell tells the rows apart: which one the search found.
            const int32_t row = view.AppendRow(Text::FromInt(static_cast<int>(i)), 0, 0);
            view.SetCell(row, ProductColumn::Address, c.addresses[i]);
        }
        if (c.sortDescending) {
            GridSortAscending = 0;
            ASSERT_TRUE(grid.SortRows(static_cast<int32_t>(ColumnSort::Text), ProductColumn::Address));
        }
        if (c.cleared) view.DeleteAllRows();
        EXPECT_EQ(view.FindRow(c.given, ProductColumn::Address, c.address), c.expected);
    }
    GridSortAscending = savedDirection;
}

}  // namespace
