#pragma once
// Stream form of an object array: the count (4 bytes) then every element in
// its own stream form.

#include "platform/core/Arrays.h"
#include "platform/core/FieldTable.h"

class InputStream;
class OutputStream;

// Null slots are written as default instances of the prototype's class.
void SaveObjectArray(OutputStream& out, const ObjectArray& items, const ObjectBase& prototype);
// Replaces the items with count new instances of the prototype's class, each
// loaded from the stream. A negative or oversized count sets the status to -3
// and leaves the array empty; nothing is read from a failed stream.
void LoadObjectArray(InputStream& in, ObjectArray& items, const ObjectBase& prototype);

// A field-table row for an object array whose elements stream as instances of
// Prototype (platform/core/FieldTable.h).
template <class C, class Prototype, unsigned RowUse>
struct ObjectArrayRow : FieldRow<C, ObjectArray, ObjectArray, RowUse> {
    void Save(OutputStream& out, const C& obj) const { SaveObjectArray(out, obj.*this->Member, Prototype()); }
    void Load(InputStream& in, C& obj) const { LoadObjectArray(in, obj.*this->Member, Prototype()); }
    void Skip(InputStream& in) const {
        ObjectArray discarded;
        LoadObjectArray(in, discarded, Prototype());
    }
};

template <class Prototype, unsigned Use = kFieldAll, class C>
constexpr ObjectArrayRow<C, Prototype, Use> ObjectArrayField(ObjectArray C::* member) {
    return {{member}};
}
