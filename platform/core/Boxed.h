#pragma once
// Plain values boxed as objects, for object arrays and maps.

#include "platform/core/ObjectBase.h"

#include <cstdint>

class BoxedInt : public ObjectBase {
    CENWU_DECLARE_CLASS(BoxedInt, ObjectBase)
public:
    BoxedInt() = default;
    explicit BoxedInt(int64_t v) : Value(v) {}
    int64_t Value = 0;
    void Load(InputStream& in) override;
    void Save(OutputStream& out) const override;

protected:
    void CopyFrom(const BoxedInt& o) { ObjectBase::CopyFrom(o); Value = o.Value; }
    bool SameAs(const BoxedInt& o) const { return ObjectBase::SameAs(o) && Value == o.Value; }
};

class BoxedBool : public ObjectBase {
    CENWU_DECLARE_CLASS(BoxedBool, ObjectBase)
public:
    BoxedBool() = default;
    explicit BoxedBool(bool v) : Value(v) {}
    bool Value = false;
    void Load(InputStream& in) override;
    void Save(OutputStream& out) const override;

protected:
    void CopyFrom(const BoxedBool& o) { ObjectBase::CopyFrom(o); Value = o.Value; }
    bool SameAs(const BoxedBool& o) const { return ObjectBase::SameAs(o) && Value == o.Value; }
};
