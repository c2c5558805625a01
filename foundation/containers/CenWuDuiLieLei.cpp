/*
 * Registers the queue class and runs its copy and stream operations from the field table, whose
 * row flags decide whether each member is copied, streamed, both or neither.
 */
#include "foundation/containers/CenWuDuiLieLei.h"

#include "foundation/containers/ObjectArrayStream.h"
#include "platform/core/Streams.h"

CENWU_IMPLEMENT_CLASS(CenWuDuiLieLei, u"CenWu_MingLingJi.CenWuDuiLieLei")

void CenWuDuiLieLei::CopyFrom(const CenWuDuiLieLei& o) {
    ObjectBase::CopyFrom(o);
    CopyFields(Fields(), *this, o);
}

void CenWuDuiLieLei::Load(InputStream& in) { LoadFields(Fields(), in, *this); }

void CenWuDuiLieLei::Save(OutputStream& out) const { SaveFields(Fields(), out, *this); }
