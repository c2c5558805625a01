/*
 * Gives RefObjectBase its class record and keeps its native resource in a shared_ptr whose deleter
 * runs the supplied release function.
 */
#include "platform/core/RefObjectBase.h"

CENWU_IMPLEMENT_CLASS(RefObjectBase, u"CenWu_MingLingJi.RefObjectBase")

void RefObjectBase::CopyFrom(const RefObjectBase& o) {
    ObjectBase::CopyFrom(o);
    CopyFields(Fields(), *this, o);
}

bool RefObjectBase::SameAs(const RefObjectBase& o) const { return ObjectBase::SameAs(o) && SameFields(Fields(), *this, o); }

void RefObjectBase::Attach(void* resource, std::function<void(void*)> release) {
    // A null resource only drops the current reference, and the release function is not kept.
    if (!resource) {
        ref_.reset();
        return;
    }
    // An empty release function leaves the resource unfreed when the last copy lets go.
    ref_ = std::shared_ptr<void>(resource, [release = std::move(release)](void* r) {
        if (release) release(r);
    });
}
