#pragma once
// Indexed text search: one pass over a text lists, for every distinct code unit,
// its positions in ascending order; a pattern is then found by binary searches in
// those lists instead of by scanning the text. Build once, search many times.

#include "platform/core/Arrays.h"
#include "platform/core/FieldTable.h"
#include "platform/core/ObjectBase.h"
#include "platform/core/Text.h"

#include <cstdint>
#include <vector>

class CenWuKuaiSuXinZhaoWenBenLei : public ObjectBase {
    CENWU_DECLARE_CLASS(CenWuKuaiSuXinZhaoWenBenLei, ObjectBase)
public:
    static constexpr int kSlotCount = 65536;

    CenWuKuaiSuXinZhaoWenBenLei() = default;

    // Indexes text with ASCII letters folded to lower case (FoldCase = 1),
    // replacing whatever was indexed before.
    void Build(const Text& text);
    // First position at or after start (negative counts as 0) where pattern
    // occurs, ASCII case ignored when FoldCase is set; -1 when it does not, for an
    // empty pattern, and on an object never built.
    int Find(const Text& pattern, int start) const;

    // Slot of a code unit: 0 when it does not occur, else its list's index.
    int32_t Slot(char16_t c) const { return SlotTable.empty() ? 0 : SlotTable[c]; }

    // Position lists that are not ascending or leave the text, and slots that
    // name no list, are a damaged stream: status -3 and the object reset.
    void Load(InputStream& in) override;
    void Save(OutputStream& out) const override;

    int32_t TextLength = 0;
    int32_t FoldCase = 0;
    // kSlotCount entries once built; empty stands for all zero.
    std::vector<int32_t> SlotTable;
    // List 0 is an empty placeholder; list k holds one code unit's positions.
    std::vector<IntArray> PositionLists;

protected:
    void CopyFrom(const CenWuKuaiSuXinZhaoWenBenLei& o);
    // The position lists compare by identity, so only the object itself is equal.
    bool SameAs(const CenWuKuaiSuXinZhaoWenBenLei& o) const;

private:
    const IntArray* ListOf(char16_t c) const;
    bool FitsItsText() const;

    // The slot table as kSlotCount raw 4-byte values (zeros when empty); the
    // position lists as their count, then each in the integer array form.
    struct SlotTableForm {
        static void Save(OutputStream& out, const std::vector<int32_t>& slots);
        static void Load(InputStream& in, std::vector<int32_t>& slots);
        static bool Same(const std::vector<int32_t>& a, const std::vector<int32_t>& b);
    };
    struct PositionListsForm {
        static void Save(OutputStream& out, const std::vector<IntArray>& lists);
        static void Load(InputStream& in, std::vector<IntArray>& lists);
    };
    static constexpr auto Fields() {
        return FieldList(Field(&ThisClass::TextLength), Field(&ThisClass::FoldCase),
                         FieldWithForm<SlotTableForm>(&ThisClass::SlotTable),
                         FieldWithForm<PositionListsForm, kFieldCopiedStreamed | kFieldSameObjectOnly>(
                             &ThisClass::PositionLists));
    }
};

// Replaces every occurrence of search in text (ASCII case ignored, left to right,
// not overlapping) by replacement. An empty search changes nothing.
void ReplaceAllIndexed(Text& text, const Text& search, const Text& replacement);

// Doubles every quotation mark (U+0022) of text in place and returns a copy of
// the result; the const form only returns it.
Text DoubleQuotes(Text& text);
Text DoubleQuotes(const Text& text);
