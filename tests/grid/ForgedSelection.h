#pragma once
// A grid stream whose one selected row is forged: a small grid saved twice,
// with row 1 and with row 2 selected; the first byte that differs is the
// selected row's number, overwritten with row.

#include "grid/CenWuChaoLieKuang.h"

#include "platform/core/Streams.h"

#include <cstdint>

inline ByteBlock GridStreamSelectingRow(int32_t row) {
    ByteBlock saved[2];
    for (int32_t selected : {1, 2}) {
        CenWuChaoLieKuang grid;
        grid.AddColumn(u"序号", 60, -1);
        for (int i = 0; i < 3; ++i) grid.InsertRow(-1, Text::FromInt(i), -1, i);
        grid.EnableMultiSelect();
        grid.SelectedRows.Add(selected, grid.RowCount());
        MemoryOutputStream out;
        grid.Save(out);
        saved[selected - 1] = out.Block();
    }
    int at = 0;
    while (at < saved[0].Size() && saved[0].Data()[at] == saved[1].Data()[at]) ++at;
    const uint32_t v = static_cast<uint32_t>(row);
    for (int i = 0; i < 4 && at + i < saved[0].Size(); ++i) saved[0].Data()[at + i] = static_cast<uint8_t>(v >> (8 * i));
    return saved[0];
}
