#pragma once
// Text buffer: UTF-16 code units with a length, filled and read one character at
// a time by the character-reference decoder and the page parser.

#include "foundation/containers/ValueArrayStream.h"
#include "platform/core/Arrays.h"
#include "platform/core/FieldTable.h"
#include "platform/core/ObjectBase.h"
#include "platform/core/Text.h"

#include <cstdint>

class CenWuWenBenQuChanZiLei : public ObjectBase {
    CENWU_DECLARE_CLASS(CenWuWenBenQuChanZiLei, ObjectBase)
public:
    CenWuWenBenQuChanZiLei() = default;

    // The characters become the text's code units, the length their count.
    void SetText(const Text& text);

    // Characters, then the length.
    void Load(InputStream& in) override;
    void Save(OutputStream& out) const override;

    int32_t Length = 0;
    CharArray Characters;

protected:
    void CopyFrom(const CenWuWenBenQuChanZiLei& o);
    // The characters compare by identity, so only the object itself is equal.
    bool SameAs(const CenWuWenBenQuChanZiLei& o) const;

private:
    static constexpr auto Fields() {
        return FieldList(Field<kFieldCopiedStreamed | kFieldSameObjectOnly>(&ThisClass::Characters),
                         Field(&ThisClass::Length));
    }
};
