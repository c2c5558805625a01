// Seeded random byte forms of rows and random damage to a grid's stream: the
// readers stay inside the bytes, a row read back writes the same form, and a
// loaded grid is refused or usable.
#include "grid/CenWuChaoLieKuang.h"
#include "grid/GridRow.h"

#include "platform/os/DpiScale.h"
#include "platform/core/Streams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

using Random = std::mt19937;

// The draw is reduced modulo n, so n must be positive; for n = 5 the result is 0 to 4.
int Pick(Random& random, int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); }

// Bytes made of separators, separator pieces, -1 values and random bytes.
ByteBlock RandomRowBytes(Random& random) {
    ByteBlock b;
    // Up to 23 pieces are appended, and zero pieces leave an empty block that must still read as a
    // row of at least one cell.
    for (int n = Pick(random, 24); n > 0; --n) {
        switch (Pick(random, 5)) {
        case 0: b.Append(GridRow::kSeparator, GridRow::kSeparatorLength); break;
        // Appends a proper prefix of the separator, 1 to length − 1 bytes, so the readers meet
        // cut-off separators.
        case 1: b.Append(GridRow::kSeparator, 1 + Pick(random, GridRow::kSeparatorLength - 1)); break;
        case 2: for (int i = 0; i < 4; ++i) b.AppendByte(0xFF); break;
        // Cases 3 and 4 both land here, so random runs of up to 8 bytes come up twice as often as
        // each other piece.
        default: for (int i = Pick(random, 9); i > 0; --i) b.AppendByte(static_cast<uint8_t>(random())); break;
        }
    }
    return b;
}

}  // namespace

TEST(GridRandomInput, RowByteFormsReadInsideTheirBytesAndWriteTheirFormAgain) {
    // The fixed seed replays the same 5000 blocks on every run.
    Random random(5);
    for (int round = 0; round < 5000; ++round) {
        const ByteBlock bytes = RandomRowBytes(random);
        const GridRow row = GridRow::FromBytes(bytes);
        ASSERT_GE(row.CellCount(), 1);
        int64_t textUnits = 0;
        // k runs from −1 to CellCount, so one index before the first cell and one past the last
        // are read as well, and neither may read outside the bytes.
        for (int k = -1; k <= row.CellCount(); ++k) {
            textUnits += static_cast<int64_t>(row.CellView(k).size());
            // The results are dropped, because these calls only have to finish inside the block.
            row.CellValueA(k);
            row.CellValueB(k);
            // The readers that work on the raw bytes must agree with the parsed row at every
            // index, including the out-of-range ones.
            EXPECT_EQ(CenWuChaoLieKuang::CellTextOfRow(bytes, k), row.CellText(k));
            EXPECT_EQ(CenWuChaoLieKuang::CellValueA(bytes, k), row.CellValueA(k));
            EXPECT_EQ(CenWuChaoLieKuang::CellValueB(bytes, k), row.CellValueB(k));
        }
        // Each text unit takes two bytes, so a 10-byte block can expose at most 5 units across all
        // its cells.
        EXPECT_LE(textUnits * 2, bytes.Size());
        // The form written from what was read reads back as the same row.
        const ByteBlock again = row.ToBytes();
        // The check compares parsed rows, not bytes, so the written form need not equal the random
        // input.
        EXPECT_EQ(GridRow::FromBytes(again), row);
        GridRow edited = row;
        // k can lie past the last cell: a 2-cell row edited at k = 3 must grow to 4 cells.
        const int k = Pick(random, 4);
        edited.SetCellText(k, u"\u0201\u0403");
        EXPECT_EQ(edited.CellCount(), std::max(row.CellCount(), k + 1));
        EXPECT_EQ(edited.CellText(k), Text(u"\u0201\u0403"));
        // Only the cells the row had before are compared, and cells added in between are not
        // checked.
        for (int i = 0; i < row.CellCount(); ++i) {
            if (i == k) continue;
            EXPECT_EQ(edited.CellView(i), row.CellView(i));
        }
    }
}

TEST(GridRandomInput, RandomlyDamagedStreamsLoadAsRefusedOrUsableGrids) {
    // A fixed scale keeps the automatic widths the same on every run.
    SetDpiScale(1.0);
    ResetControlDpiFactor();
    CenWuChaoLieKuang sample;
    sample.AddColumn(u"序号", 60, -1);
    sample.AddColumn(u"标题", 120, -1);
    for (int i = 0; i < 4; ++i) sample.InsertRow(-1, u"", -1, i, TextArray{Text::FromInt(i), u"商品"});
    sample.EnableMultiSelect();
    // The selection is saved too, so the damage can land in the selection list.
    sample.SelectedRows.Add(2, sample.RowCount());
    MemoryOutputStream out;
    sample.Save(out);
    const ByteBlock good = out.Block();

    Random random(6);
    for (int round = 0; round < 200; ++round) {
        ByteBlock bytes = good;
        // Between 1 and 6 random positions are overwritten, and the same position may be hit
        // twice.
        for (int n = 1 + Pick(random, 6); n > 0; --n) bytes.Data()[Pick(random, bytes.Size())] = static_cast<uint8_t>(random());
        CenWuChaoLieKuang loaded;
        MemoryInputStream in(bytes);
        loaded.Load(in);
        // Damage may only end in a full read or a short read, and any other status fails the round
        // at once.
        ASSERT_TRUE(in.Status() == StreamOk || in.Status() == StreamShortRead) << in.Status();
        EXPECT_LT(loaded.GetCurrentRow(), loaded.RowCount());
        for (int r = 0; r < loaded.RowCount(); ++r) loaded.GetCellText(r, Pick(random, 3));
        // The sort mode is drawn from 0 to 13 and the column from 0 to 2, so the column can be
        // past the two saved ones.
        loaded.SortRows(Pick(random, 14), Pick(random, 3));
        loaded.AutoSizeColumns(1.0, 1.0);
        MemoryOutputStream again;
        loaded.Save(again);
        // Only a stream that was read in full must produce a saved form that loads again without
        // error.
        if (in.Status() != StreamOk) continue;
        CenWuChaoLieKuang reloaded;
        MemoryInputStream in2(again.Block());
        reloaded.Load(in2);
        EXPECT_EQ(in2.Status(), StreamOk);
    }
}
