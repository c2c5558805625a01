#pragma once
// The queue object a combo box holds. Nothing in the program queues anything
// in it: it is constructed, copied, streamed and destroyed with its owner.

#include "foundation/containers/ObjectArrayStream.h"
#include "platform/core/Arrays.h"
#include "platform/core/EventConnection.h"
#include "platform/core/Mutex.h"
#include "platform/core/ObjectBase.h"

#include <cstdint>

class CenWuDuiLieLei : public ObjectBase {
    CENWU_DECLARE_CLASS(CenWuDuiLieLei, ObjectBase)
public:
    CenWuDuiLieLei() = default;

    ObjectArray Items;      // owned
    int32_t Counter = 0;
    Mutex Lock;             // copies share it; Reset makes a new one
    EventConnection Event;  // bound by the owner; never copied or streamed

    // Items, then the counter; the lock has no state to stream.
    void Load(InputStream& in) override;
    void Save(OutputStream& out) const override;

protected:
    // Items as clones and the counter; the copy shares the lock.
    void CopyFrom(const CenWuDuiLieLei& o);
    // A queue equals only itself.
    bool SameAs(const CenWuDuiLieLei& o) const { return this == &o; }

private:
    static constexpr auto Fields() {
        return FieldList(ObjectArrayField<ObjectBase, kFieldCopiedStreamed>(&ThisClass::Items),
                         Field<kFieldCopiedStreamed>(&ThisClass::Counter), Field<kFieldCopied>(&ThisClass::Lock),
                         Field<kFieldUnused>(&ThisClass::Event));
    }
};
