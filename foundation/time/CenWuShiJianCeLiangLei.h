#pragma once
// Time measurement: records the tick count when it is made or reset.

#include "platform/core/FieldTable.h"
#include "platform/core/ObjectBase.h"

#include <cstdint>

class CenWuShiJianCeLiangLei : public ObjectBase {
    CENWU_DECLARE_CLASS(CenWuShiJianCeLiangLei, ObjectBase)
public:
    CenWuShiJianCeLiangLei();

    // The edit component (its own stream form), then the start tick (8 bytes).
    void Load(InputStream& in) override;
    void Save(OutputStream& out) const override;

    // Never created as a window and used by no operation; an inert object keeps
    // window code out of this layer while it is still copied and streamed.
    ObjectBase EditControl;
    uint64_t StartTick = 0;  // GetTickCount64 at construction and reset

protected:
    void CopyFrom(const CenWuShiJianCeLiangLei& o);
    // Compares identity as well: an object equals only itself.
    bool SameAs(const CenWuShiJianCeLiangLei& o) const;

private:
    static constexpr auto Fields() {
        return FieldList(Field<kFieldCopiedStreamed>(&ThisClass::EditControl),
                         FieldStoredAs<int64_t, kFieldAll | kFieldSameObjectOnly>(&ThisClass::StartTick));
    }
};
