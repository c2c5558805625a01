#pragma once
// An object that shares a counted reference to a native resource.

#include "platform/core/ObjectBase.h"

#include <functional>
#include <memory>

// Copying shares the resource; the last holder's release frees it.
class RefObjectBase : public ObjectBase {
    CENWU_DECLARE_CLASS(RefObjectBase, ObjectBase)
public:
    RefObjectBase() = default;
    // Takes a resource with the function that frees it.
    void Attach(void* resource, std::function<void(void*)> release);
    void Release() { ref_.reset(); }
    void* Resource() const { return ref_.get(); }
    bool HasResource() const { return ref_ != nullptr; }
    long UseCount() const { return ref_.use_count(); }

protected:
    void CopyFrom(const RefObjectBase& o) { ObjectBase::CopyFrom(o); ref_ = o.ref_; }
    bool SameAs(const RefObjectBase& o) const { return ObjectBase::SameAs(o) && ref_ == o.ref_; }

private:
    std::shared_ptr<void> ref_;
};
