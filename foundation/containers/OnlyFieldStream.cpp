/*
 * Checks the stream status once before handing the stream to the field; a failure that happens
 * during the field's own Load or Save is left to the field.
 */
#include "foundation/containers/OnlyFieldStream.h"

#include "platform/core/ObjectBase.h"
#include "platform/core/Streams.h"

void LoadOnlyField(InputStream& in, ObjectBase& field) {
    if (in.Good()) field.Load(in);
}

void SaveOnlyField(OutputStream& out, const ObjectBase& field) {
    if (out.Good()) field.Save(out);
}
