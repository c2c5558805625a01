/*
 * Builds the per-class records and ObjectBase's own copy, compare, clone and reset operations. A
 * ClassInfo measures and hashes its name once when constructed, and kind tests walk its Base
 * chain. Assign and Reset detach links before copying fields through the field table. Clone calls
 * the virtual CreateDefault and Assign, so a class that overrides them gets its own forms here.
 */
#include "platform/core/ObjectBase.h"

#include "platform/core/FieldTable.h"

namespace {

int NameLength(const char16_t* name) {
    int n = 0;
    while (name && name[n]) ++n;
    return n;
}

// 31-bit hash of the name's UTF-16 code units: h = h * 31 + c, bit 31 cleared.
int NameHash(const char16_t* name) {
    uint32_t h = 0;
    for (int i = 0; name && name[i]; ++i) h = h * 31 + name[i];
    return static_cast<int>(h & 0x7FFFFFFFu);
}

}  // namespace

ClassInfo::ClassInfo(const char16_t* name, const ClassInfo* base, ObjectBase* (*creator)())
    : Name(name), NameLength(::NameLength(name)), NameHash(::NameHash(name)), Base(base), Creator(creator) {}

// Walks from this record up through Base until null, so a class counts as derived from itself.
bool ClassInfo::IsSameOrDerivedFrom(const ClassInfo& other) const {
    for (const ClassInfo* c = this; c; c = c->Base)
        if (c == &other) return true;
    return false;
}

const ClassInfo& ObjectBase::StaticClassInfo() {
    static const ClassInfo info(u"ObjectBase", nullptr, []() -> ObjectBase* { return new ObjectBase(); });
    return info;
}

constexpr auto ObjectBase::Fields() {
    return FieldList(Field<kFieldCopied | kFieldCompared>(&ObjectBase::nullObject_),
                     Field<kFieldCopied | kFieldCompared>(&ObjectBase::userTag_));
}

void ObjectBase::CopyFrom(const ObjectBase& o) { CopyFields(Fields(), *this, o); }

bool ObjectBase::SameAs(const ObjectBase& o) const { return SameFields(Fields(), *this, o); }

bool ObjectBase::Equals(const ObjectBase& other) const {
    return &other.GetClassInfo() == &GetClassInfo() && SameAs(other);
}

ObjectBase* ObjectBase::Clone() const {
    ObjectBase* copy = CreateDefault();
    if (copy) copy->Assign(*this);
    return copy;
}

bool ObjectBase::Assign(const ObjectBase& other) {
    if (&other.GetClassInfo() != &GetClassInfo()) return false;
    // Returning before DetachLinks keeps a self-assignment from releasing the links it would then
    // copy.
    if (&other == this) return true;
    DetachLinks();
    CopyFrom(other);
    return true;
}

void ObjectBase::Reset() {
    DetachLinks();
    CopyFrom(ObjectBase());
}
