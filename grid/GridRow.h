#pragma once
// One row of the product grid held as a structure: the header fields and the
// cells, each with its two values and its text. The byte form (18-byte header,
// then cells of int32 A, int32 B and UTF-16LE text, with 01 02 03 04 between
// two cells) is made only where rows leave or enter the grid as bytes, so a
// text that holds the separator's bytes never splits a cell in memory.

#include "platform/core/ByteBlock.h"
#include "platform/core/Text.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class GridRow {
public:
    // Fixed header before cell 0 in the byte form, and the separator's bytes.
    static constexpr int kHeaderLength = 18;
    static constexpr int kSeparatorLength = 4;
    static constexpr uint8_t kSeparator[kSeparatorLength] = {1, 2, 3, 4};

    GridRow() = default;
    // A row of count cells with these texts (A = B = -1), built in one block.
    GridRow(const Text* texts, int count);

    int32_t RowValue = -1;       // index into the row images, -1 none
    int32_t SelectedImage = -1;  // image used while selected, -1 = the row value
    int64_t UserValue = 0;
    uint8_t Flag = 0;            // 1: column 0 drawn in bold
    uint8_t CheckState = 0;      // 0 clear, 1 ticked, 2 third state, 3+ no box

    // Number of cells stored (at least 1 for a row the grid made).
    int CellCount() const { return cellCount_; }
    bool HasCell(int k) const { return k >= 0 && k < cellCount_; }
    // The cell's text, read in place; empty for a cell that does not exist.
    std::u16string_view CellView(int k) const {
        if (!HasCell(k)) return {};
        const uint32_t start = TextStart(k);
        return std::u16string_view(data_.data() + TextBase() + start, TextEnd(k) - start);
    }
    Text CellText(int k) const { return Text(CellView(k)); }
    // Two units of cell k's text (the first and the sixteenth or last; 0 for
    // an empty cell), read for the memory they bring near: a pass over rows far
    // apart in memory reads them for a run of rows first, so that the
    // processor fetches those rows side by side rather than one after another.
    char16_t ProbeCell(int k) const {
        const std::u16string_view text = CellView(k);
        if (text.empty()) return u'\0';
        return static_cast<char16_t>(text[0] ^ text[text.size() < 16 ? text.size() - 1 : 15]);
    }
    // Cell values A (text colour) and B (background); -1 for a missing cell.
    int32_t CellValueA(int k) const { return HasCell(k) ? Field(k, 0) : -1; }
    int32_t CellValueB(int k) const { return HasCell(k) ? Field(k, 1) : -1; }

    void AppendCell(std::u16string_view text);
    // Sets cell k's text, appending empty cells (A = B = -1) up to k first.
    // A and B of an existing cell stay.
    void SetCellText(int k, std::u16string_view text);

    // The byte form, and the byte form of one cell's text (UTF-16LE).
    ByteBlock ToBytes() const;
    ByteBlock CellBytes(int k) const;
    // Reads a byte form: cells are split at each separator found byte by byte
    // after the header, as the format defines. Fields past the end of a short
    // block read as 0; a block without any cell gives one empty cell.
    static GridRow FromBytes(const ByteBlock& bytes);

    friend bool operator==(const GridRow&, const GridRow&) = default;

private:
    // One allocation per row: a table of three 32-bit fields per cell (A, B,
    // where the cell's text ends), two code units each, then the texts back to
    // back. Reading a row touches one block.
    static constexpr int kUnitsPerCell = 6;
    int32_t Field(int k, int f) const {
        const char16_t* p = data_.data() + static_cast<size_t>(k) * kUnitsPerCell + f * 2;
        return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 16);
    }
    void SetField(int k, int f, int32_t v);
    uint32_t TextStart(int k) const { return k == 0 ? 0 : static_cast<uint32_t>(Field(k - 1, 2)); }
    uint32_t TextEnd(int k) const { return static_cast<uint32_t>(Field(k, 2)); }
    size_t TextBase() const { return static_cast<size_t>(cellCount_) * kUnitsPerCell; }

    int32_t cellCount_ = 0;
    std::u16string data_;
};
