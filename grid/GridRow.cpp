/*
 * Builds and edits the packed in-memory row and converts it to and from the byte form. Each cell's
 * end offset is cumulative, so a cell's text runs from the previous cell's end to its own. Editing
 * one cell shifts the ends of that cell and every later one. ToBytes writes the header and then
 * cells joined by the separator; FromBytes splits at each separator and rebuilds the row through
 * AppendCell.
 */
#include "grid/GridRow.h"

#include <cstring>

namespace {

// Appends text as UTF-16LE, low byte first, growing the block once by two bytes per unit.
void PutText(ByteBlock& b, std::u16string_view text) {
    size_t at = b.Bytes().size();
    b.Bytes().resize(at + text.size() * 2);
    uint8_t* out = b.Bytes().data() + at;
    for (char16_t c : text) {
        *out++ = static_cast<uint8_t>(c & 0xFF);
        *out++ = static_cast<uint8_t>(c >> 8);
    }
}

// Little-endian integer at offset; missing bytes read as 0.
uint64_t GetLe(const ByteBlock& b, int offset, int width) {
    // Byte i lands at bits 8*i, so {0x34, 0x12} with width 2 gives 0x1234.
    uint64_t v = 0;
    for (int i = 0; i < width; ++i) v |= static_cast<uint64_t>(b.At(offset + i)) << (8 * i);
    return v;
}

// Returns the byte offset where the separator starts at or after from, or -1. memchr jumps to the
// next candidate first byte and memcmp confirms all four bytes. After a mismatch the loop resumes
// one byte later.
int FindSeparator(const ByteBlock& b, int from) {
    const uint8_t* data = b.Data();
    int n = b.Size();
    for (int p = from < 0 ? 0 : from; p + GridRow::kSeparatorLength <= n; ++p) {
        const void* hit = std::memchr(data + p, GridRow::kSeparator[0], static_cast<size_t>(n - p));
        if (!hit) return -1;
        p = static_cast<int>(static_cast<const uint8_t*>(hit) - data);
        if (p + GridRow::kSeparatorLength > n) return -1;
        if (std::memcmp(data + p, GridRow::kSeparator, GridRow::kSeparatorLength) == 0) return p;
    }
    return -1;
}

}  // namespace

// Stores v as two code units, low half first, the layout that Field reads back.
void GridRow::SetField(int k, int f, int32_t v) {
    char16_t* p = data_.data() + static_cast<size_t>(k) * kUnitsPerCell + f * 2;
    p[0] = static_cast<char16_t>(static_cast<uint32_t>(v) & 0xFFFF);
    p[1] = static_cast<char16_t>(static_cast<uint32_t>(v) >> 16);
}

// The total text length is summed first so data_ allocates once. Example: texts "ab" and "c" give
// ends 2 and 3, then 12 table units followed by "abc".
GridRow::GridRow(const Text* texts, int count) {
    size_t total = 0;
    for (int k = 0; k < count; ++k) total += static_cast<size_t>(texts[k].Length());
    cellCount_ = count;
    data_.reserve(TextBase() + total);
    data_.resize(TextBase());
    uint32_t end = 0;
    for (int k = 0; k < count; ++k) {
        end += static_cast<uint32_t>(texts[k].Length());
        SetField(k, 0, -1);
        SetField(k, 1, -1);
        SetField(k, 2, static_cast<int32_t>(end));
    }
    for (int k = 0; k < count; ++k) data_.append(texts[k].View());
}

// The end is computed from the last cell's end before the table grows.
void GridRow::AppendCell(std::u16string_view text) {
    uint32_t end = (cellCount_ ? TextEnd(cellCount_ - 1) : 0) + static_cast<uint32_t>(text.size());
    // Inserting at the old table end adds one entry there, leaving earlier entries in place. It
    // must come before cellCount_ grows, because TextBase depends on it.
    data_.insert(TextBase(), kUnitsPerCell, u'\0');
    ++cellCount_;
    SetField(cellCount_ - 1, 0, -1);
    SetField(cellCount_ - 1, 1, -1);
    SetField(cellCount_ - 1, 2, static_cast<int32_t>(end));
    data_.append(text);
}

// A negative k is ignored.
void GridRow::SetCellText(int k, std::u16string_view text) {
    if (k < 0) return;
    while (CellCount() <= k) AppendCell({});
    uint32_t start = TextStart(k);
    uint32_t oldLength = TextEnd(k) - start;
    data_.replace(TextBase() + start, oldLength, text);
    int64_t delta = static_cast<int64_t>(text.size()) - oldLength;
    if (delta == 0) return;
    // Shifts the end of cell k and of every later cell. Example: ends 2,3 with cell 1 going from
    // "c" to "xyz" (delta 2) become 2,5.
    for (int i = k; i < cellCount_; ++i) SetField(i, 2, static_cast<int32_t>(TextEnd(i) + delta));
}

ByteBlock GridRow::ToBytes() const {
    ByteBlock b;
    // The reserve covers the header, 8 value bytes plus a separator per cell, and two bytes per
    // text unit.
    b.Bytes().reserve(kHeaderLength + static_cast<size_t>(cellCount_) * (8 + kSeparatorLength) +
                      (data_.size() - TextBase()) * 2);
    b.AppendLe32(RowValue);
    b.AppendLe32(SelectedImage);
    // UserValue is written as its low 32 bits, then its high 32 bits.
    b.AppendLe32(static_cast<int32_t>(UserValue & 0xFFFFFFFF));
    b.AppendLe32(static_cast<int32_t>(static_cast<uint64_t>(UserValue) >> 32));
    b.AppendByte(Flag);
    b.AppendByte(CheckState);
    for (int k = 0; k < CellCount(); ++k) {
        // The separator goes only between cells, never after the last one.
        if (k > 0) b.Append(kSeparator, kSeparatorLength);
        b.AppendLe32(Field(k, 0));
        b.AppendLe32(Field(k, 1));
        PutText(b, CellView(k));
    }
    return b;
}

ByteBlock GridRow::CellBytes(int k) const {
    ByteBlock b;
    PutText(b, CellView(k));
    return b;
}

GridRow GridRow::FromBytes(const ByteBlock& bytes) {
    GridRow row;
    row.RowValue = static_cast<int32_t>(GetLe(bytes, 0, 4));
    row.SelectedImage = static_cast<int32_t>(GetLe(bytes, 4, 4));
    row.UserValue = static_cast<int64_t>(GetLe(bytes, 8, 8));
    row.Flag = static_cast<uint8_t>(GetLe(bytes, 16, 1));
    row.CheckState = static_cast<uint8_t>(GetLe(bytes, 17, 1));
    int start = kHeaderLength;
    int n = bytes.Size();
    while (true) {
        // A cell's two values are never taken for a separator.
        int textStart = start + 8;
        // On a block too short to hold the values, there is no search, the text stays empty and
        // the missing value bytes read as 0.
        int end = textStart <= n ? FindSeparator(bytes, textStart) : -1;
        int textEnd = end < 0 ? n : end;
        Text text;
        if (textEnd > textStart) text = Text::FromBytes(bytes.Data() + textStart, static_cast<size_t>(textEnd - textStart));
        row.AppendCell(text.View());
        row.SetField(row.cellCount_ - 1, 0, static_cast<int32_t>(GetLe(bytes, start, 4)));
        row.SetField(row.cellCount_ - 1, 1, static_cast<int32_t>(GetLe(bytes, start + 4, 4)));
        if (end < 0) break;
        start = end + kSeparatorLength;
    }
    return row;
}
