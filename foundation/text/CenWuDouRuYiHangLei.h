#pragma once
// Line reader: walks a text line by line, choosing the separator itself when the
// caller gives none.

#include "platform/core/Arrays.h"
#include "foundation/containers/ValueArrayStream.h"
#include "platform/core/FieldTable.h"
#include "platform/core/ObjectBase.h"
#include "platform/core/Text.h"

#include <cstdint>

// Usage: assign SourceText, call Begin, then ReadLine while Position <= LastIndex.
// A final separator does not produce an empty last line; an empty text yields none.
class CenWuDouRuYiHangLei : public ObjectBase {
    CENWU_DECLARE_CLASS(CenWuDouRuYiHangLei, ObjectBase)
public:
    CenWuDouRuYiHangLei() = default;

    // Separator s, unless it is empty or "\r\n": then "\r\n" when the text holds
    // one, else "\r" when it holds one, else "\n". Clears list mode, rewinds.
    void Begin(const Text& separator);
    // The next line (separator excluded); empty once the text is used up. found,
    // when given, receives the separator that ended the line (empty at the end).
    void ReadLine(Text& line, Text* found = nullptr);

    // A loaded state whose position, last index or separator length does not
    // fit its text (the reading loop could overflow or never end) is a damaged
    // stream: status -3 and the object reset.
    void Load(InputStream& in) override;
    void Save(OutputStream& out) const override;

    int32_t Position = 0;          // first code unit of the next line
    Text SourceText;               // the text being read
    Text Separator;                // chosen by Begin
    int32_t LastIndex = -1;        // text length - 1
    int32_t SeparatorLength = 0;   // length of the separator that ended the last line
    TextArray SeparatorList;       // alternatives for list mode
    int32_t ListMode = 0;          // non-zero: a line ends at the nearest listed separator
    int32_t LineEnd = 0;           // where the line just read ended
    int32_t LastMatch = 0;         // position of the list separator tested last
    Text SpareText;                // carried along, never read

protected:
    void CopyFrom(const CenWuDouRuYiHangLei& o);
    // The separator list is compared by identity, so only the object itself is equal.
    bool SameAs(const CenWuDouRuYiHangLei& o) const;

private:
    bool FitsItsText() const;

    static constexpr auto Fields() {
        return FieldList(Field(&ThisClass::Position), Field(&ThisClass::SourceText), Field(&ThisClass::Separator),
                         Field(&ThisClass::LastIndex), Field(&ThisClass::SeparatorLength),
                         Field<kFieldCopiedStreamed | kFieldSameObjectOnly>(&ThisClass::SeparatorList),
                         Field(&ThisClass::ListMode), Field(&ThisClass::LineEnd), Field(&ThisClass::LastMatch),
                         Field(&ThisClass::SpareText));
    }
};
