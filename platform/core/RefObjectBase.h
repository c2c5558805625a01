#pragma once
// An object that shares a counted reference to a native resource.

#include "platform/core/FieldTable.h"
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
    void CopyFrom(const RefObjectBase& o);
    bool SameAs(const RefObjectBase& o) const;

private:
    // Equal when both share the same resource (or neither holds one).
    static constexpr auto Fields() { return FieldList(Field<kFieldCopied | kFieldCompared>(&ThisClass::ref_)); }

    std::shared_ptr<void> ref_;
};
