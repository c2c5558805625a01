#pragma once
// A shuffled deck that deals the numbers 1 to count without repetition: every
// number of a pass comes once before the next pass starts.

#include "platform/core/Arrays.h"
#include "foundation/containers/ValueArrayStream.h"
#include "platform/core/FieldTable.h"
#include "platform/core/ObjectBase.h"

#include <cstdint>

class CenWuSuiJiShuBuChongFuLei : public ObjectBase {
    CENWU_DECLARE_CLASS(CenWuSuiJiShuBuChongFuLei, ObjectBase)
public:
    // Reseeds the generator with the tick count, every time.
    CenWuSuiJiShuBuChongFuLei();

    // The next number of the current pass, 1..count. A new pass is shuffled when
    // the deck is empty or used up for this count. 0 when count is below 1.
    int32_t Next(int32_t count);

    // The deck (array stream form), then the position (4 bytes). A deck number
    // outside 1..deck length or a position outside it is a damaged stream:
    // status -3 and the object reset.
    void Load(InputStream& in) override;
    void Save(OutputStream& out) const override;

    IntArray Deck;
    int32_t Position = -1;  // index dealt last; -1 = none from this pass

protected:
    void CopyFrom(const CenWuSuiJiShuBuChongFuLei& o);
    // Compares identity as well: an object equals only itself.
    bool SameAs(const CenWuSuiJiShuBuChongFuLei& o) const;

private:
    static constexpr auto Fields() {
        return FieldList(Field<kFieldCopiedStreamed | kFieldSameObjectOnly>(&ThisClass::Deck),
                         Field(&ThisClass::Position));
    }
};
