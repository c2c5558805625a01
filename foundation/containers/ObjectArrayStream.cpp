/*
 * Writes an object array as its count followed by each element's own stream form. Reading builds
 * fresh instances through the prototype's CreateDefault, so elements come back with the
 * prototype's class.
 */
#include "foundation/containers/ObjectArrayStream.h"

#include "platform/core/Arrays.h"
#include "platform/core/Streams.h"

#include <memory>

void SaveObjectArray(OutputStream& out, const ObjectArray& items, const ObjectBase& prototype) {
    out.WriteInt32(items.Count());
    for (int i = 0; i < items.Count(); ++i) {
        if (const ObjectBase* o = items.Get(i)) {
            o->Save(out);
        } else {
            // Writing a blank keeps the number of written elements equal to the count written
            // before them; the temporary object is freed after saving.
            std::unique_ptr<ObjectBase> blank(prototype.CreateDefault());
            blank->Save(out);
        }
    }
}

void LoadObjectArray(InputStream& in, ObjectArray& items, const ObjectBase& prototype) {
    if (!in.Good()) return;
    const int32_t count = in.ReadCount();
    items.Clear();
    // An element whose load makes the stream fail is still added, and the loop then stops, so the
    // array can end up shorter than the count.
    for (int32_t i = 0; i < count && in.Good(); ++i) {
        ObjectBase* o = prototype.CreateDefault();
        o->Load(in);
        items.Add(o);
    }
}
