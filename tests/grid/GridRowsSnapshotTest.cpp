// The snapshot of the grid's rows a reader keeps across message pumps: read
// in place while the grid is unchanged, its own copy from the first change on.
#include "grid/GridRowsSnapshot.h"

#include "grid/CenWuChaoLieKuang.h"
#include "platform/core/Streams.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Column 0's titles are out of order and column 1 holds 3, 2, 1, so sorting by either column moves
// rows; the user values are 10 to 12.
void Fill(CenWuChaoLieKuang& grid) {
    for (int c = 0; c < 3; ++c) grid.AddColumn(u"c" + Text::FromInt(c), 80, -1);
    const char16_t* titles[] = {u"乙", u"甲", u"丙"};
    for (int r = 0; r < 3; ++r)
        grid.InsertRow(-1, Text(), -1, 10 + r, TextArray{titles[r], Text::FromInt(3 - r), u"r" + Text::FromInt(r)});
}

std::vector<GridRow> RowsOf(const CenWuChaoLieKuang& grid) {
    std::vector<GridRow> rows;
    // The rows are copied out, so this list stays fixed whatever later happens to the grid.
    for (int r = 0; r < grid.RowCount(); ++r) rows.push_back(*grid.GetRow(r));
    return rows;
}

std::vector<GridRow> RowsOf(const GridRowsSnapshot& snapshot) {
    std::vector<GridRow> rows;
    for (int r = 0; r < snapshot.RowCount(); ++r) rows.push_back(snapshot.Row(r));
    return rows;
}

}  // namespace

TEST(GridRowsSnapshotTest, UnchangedGridIsReadInPlace) {
    CenWuChaoLieKuang grid;
    Fill(grid);
    GridRowsSnapshot snapshot(grid);
    // Reads, sizing columns and painting requests change no row.
    grid.GetCellText(0, 0);
    // Width changes and auto sizing touch only the columns, so they must not force a copy.
    grid.SetColumnWidth(0, 50, false, true);
    grid.AutoSizeColumns(1.0, 1.0);
    EXPECT_FALSE(snapshot.IsCopied());
    ASSERT_EQ(snapshot.RowCount(), 3);
    // Equal addresses show that the snapshot hands out the grid's own row objects.
    for (int r = 0; r < 3; ++r) EXPECT_EQ(&snapshot.Row(r), grid.GetRow(r));
}

TEST(GridRowsSnapshotTest, EveryChangeOfTheRowsLeavesTheSnapshotAsItWas) {
    // Every case changes the rows in a different way, and each must make every live snapshot take
    // its copy.
    struct Case {
        const char* name;
        std::function<void(CenWuChaoLieKuang&)> change;
    } cases[] = {
        {"append", [](CenWuChaoLieKuang& g) { g.InsertRow(-1, u"new", -1, 0); }},
        {"insert on top", [](CenWuChaoLieKuang& g) { g.InsertRow(0, u"new", -1, 0); }},
        {"delete", [](CenWuChaoLieKuang& g) { g.DeleteRow(1); }},
        {"clear", [](CenWuChaoLieKuang& g) { g.ClearRows(); }},
        {"cell text", [](CenWuChaoLieKuang& g) { g.SetCellText(0, 0, u"changed"); }},
        {"row value", [](CenWuChaoLieKuang& g) { g.SetRowValue(2, 4, true); }},
        {"check state", [](CenWuChaoLieKuang& g) { g.SetCheckState(0, 255, true); }},
        {"sort by text", [](CenWuChaoLieKuang& g) { g.SortRows(0, 0); }},
        {"sort by user value", [](CenWuChaoLieKuang& g) { g.SortRows(4, 0); }},
        {"reset", [](CenWuChaoLieKuang& g) { g.Reset(); }},
        {"stream load", [](CenWuChaoLieKuang& g) {
             CenWuChaoLieKuang other;
             other.AddColumn(u"x", 80, -1);
             other.InsertRow(-1, u"other", -1, 0);
             MemoryOutputStream out;
             other.Save(out);
             // Loading replaces the three rows with the single row saved from another grid.
             MemoryInputStream in(out.Block());
             g.Load(in);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CenWuChaoLieKuang grid;
        Fill(grid);
        const std::vector<GridRow> before = RowsOf(grid);
        GridRowsSnapshot snapshot(grid);
        // A second snapshot of the same grid checks that one change copies for both of them, not
        // only the first.
        GridRowsSnapshot second(grid);
        c.change(grid);
        // The copy is made at the change itself, before either snapshot is read.
        EXPECT_TRUE(snapshot.IsCopied());
        EXPECT_TRUE(second.IsCopied());
        EXPECT_EQ(RowsOf(snapshot), before);
        EXPECT_EQ(RowsOf(second), before);
        // Later changes reach the grid alone.
        grid.ClearRows();
        // Once copied, the snapshot no longer follows the grid.
        EXPECT_EQ(RowsOf(snapshot), before);
    }
}

TEST(GridRowsSnapshotTest, OutlivesItsGridAndLeavesNothingBehindInIt) {
    // The grid sits on the heap so it can be destroyed while the snapshot still lives.
    auto grid = std::make_unique<CenWuChaoLieKuang>();
    Fill(*grid);
    const std::vector<GridRow> before = RowsOf(*grid);
    GridRowsSnapshot snapshot(*grid);
    {
        // A snapshot gone before the change is not touched by it.
        GridRowsSnapshot early(*grid);
    }
    // Destroying the grid counts as a change: the live snapshot copies, and the one already gone
    // must not be reached.
    grid.reset();
    EXPECT_TRUE(snapshot.IsCopied());
    EXPECT_EQ(RowsOf(snapshot), before);

    // A copy of the grid carries no snapshot of the original.
    CenWuChaoLieKuang original;
    Fill(original);
    GridRowsSnapshot ofOriginal(original);
    // Clearing the clone's rows must not copy the original's snapshot, so the clone carries no tie
    // to it.
    std::unique_ptr<ObjectBase> clone(original.Clone());
    KindCast<CenWuChaoLieKuang>(clone.get())->ClearRows();
    EXPECT_FALSE(ofOriginal.IsCopied());
}
