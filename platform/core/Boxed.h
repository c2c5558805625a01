/*
 * Each class wraps one value in an ObjectBase subclass whose single-row field table drives the
 * stream form, the copy and the comparison, which the .cpp writes base first.
 */
#pragma once
// Plain values boxed as objects, for object arrays and maps.

#include "platform/core/FieldTable.h"
#include "platform/core/ObjectBase.h"

#include <cstdint>

class BoxedInt : public ObjectBase {
    CENWU_DECLARE_CLASS(BoxedInt, ObjectBase)
public:
    BoxedInt() = default;
    // Explicit, so an integer never turns into a boxed object unnoticed.
    explicit BoxedInt(int64_t v) : Value(v) {}
    int64_t Value = 0;
    void Load(InputStream& in) override;
    void Save(OutputStream& out) const override;

protected:
    void CopyFrom(const BoxedInt& o);
    bool SameAs(const BoxedInt& o) const;

private:
    // The row uses kFieldAll, so Value is copied, compared and streamed as an int64_t.
    static constexpr auto Fields() { return FieldList(Field(&ThisClass::Value)); }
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
    void CopyFrom(const BoxedBool& o);
    bool SameAs(const BoxedBool& o) const;

private:
    // One byte: 1 set, 0 clear; any byte but 0 loads as set.
    static constexpr auto Fields() { return FieldList(FieldStoredAs<int8_t>(&ThisClass::Value)); }
};
