#include "platform/core/Boxed.h"

#include "platform/core/Streams.h"

CENWU_IMPLEMENT_CLASS(BoxedInt, u"CenWu_MingLingJi.BoxedInt")
CENWU_IMPLEMENT_CLASS(BoxedBool, u"CenWu_MingLingJi.BoxedBool")

void BoxedInt::Load(InputStream& in) { Value = in.ReadInt64(); }
void BoxedInt::Save(OutputStream& out) const { out.WriteInt64(Value); }
void BoxedBool::Load(InputStream& in) { Value = in.ReadInt8() != 0; }
void BoxedBool::Save(OutputStream& out) const { out.WriteInt8(Value ? 1 : 0); }
