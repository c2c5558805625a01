#pragma once
// Base of the map classes; adds nothing to the common object model but a
// class of its own, so that the maps are kinds of it.

#include "platform/core/ObjectBase.h"

class ExtendedObjectBase : public ObjectBase {
    CENWU_DECLARE_CLASS(ExtendedObjectBase, ObjectBase)
public:
    ExtendedObjectBase() = default;

protected:
    void CopyFrom(const ExtendedObjectBase& o) { ObjectBase::CopyFrom(o); }
    bool SameAs(const ExtendedObjectBase& o) const { return ObjectBase::SameAs(o); }
};
