#pragma once
// The common object base and the per-class support every class of the program has.

#include "platform/core/Text.h"

#include <cstdint>

class InputStream;
class OutputStream;
class ObjectBase;

// Per-class record: qualified name, its length and 31-bit hash, the base class
// record and a creator of default instances.
struct ClassInfo {
    const char16_t* Name;
    int NameLength;
    int NameHash;
    const ClassInfo* Base;
    ObjectBase* (*Creator)();

    ClassInfo(const char16_t* name, const ClassInfo* base, ObjectBase* (*creator)());
    bool IsSameOrDerivedFrom(const ClassInfo& other) const;
};

// Base of every class. The virtual operations keep this slot order:
// GetClassInfo, Equals, CreateDefault, Clone, Assign, Reset, DestroyAndFree,
// Delete, IsKindOf, DumpText, Load, Save, DetachLinks.
class ObjectBase {
public:
    ObjectBase() = default;
    ObjectBase(const ObjectBase&) = default;
    ObjectBase& operator=(const ObjectBase&) = default;
    virtual ~ObjectBase() = default;

    static const ClassInfo& StaticClassInfo();
    virtual const ClassInfo& GetClassInfo() const { return StaticClassInfo(); }
    // True only for an object of the same class whose compared fields are equal.
    virtual bool Equals(const ObjectBase& other) const;
    // A new default instance of the same class (caller owns it).
    virtual ObjectBase* CreateDefault() const { return new ObjectBase(); }
    // A new instance with the fields copied (caller owns it).
    virtual ObjectBase* Clone() const;
    // Copies the fields of another object of the same class; false for any other class.
    virtual bool Assign(const ObjectBase& other);
    // Copies the fields of a default instance.
    virtual void Reset();
    virtual void DestroyAndFree() { delete this; }
    virtual void Delete() { delete this; }
    // True for the class itself and its bases.
    virtual bool IsKindOf(const ClassInfo& info) const { return GetClassInfo().IsSameOrDerivedFrom(info); }
    virtual Text DumpText() const { return Text(GetClassInfo().Name); }
    // Nothing is read from a missing or failed stream.
    virtual void Load(InputStream& in) {}
    virtual void Save(OutputStream& out) const {}
    // Releases links to other objects before an Assign copies new ones.
    virtual void DetachLinks() {}

    bool IsNullObject() const { return nullObject_; }
    void SetNullObject(bool v) { nullObject_ = v; }
    intptr_t UserTag() const { return userTag_; }
    void SetUserTag(intptr_t v) { userTag_ = v; }

    template <class T> bool IsKindOf() const { return IsKindOf(T::StaticClassInfo()); }

protected:
    // Field copy and comparison; each class chains to its base.
    void CopyFrom(const ObjectBase& o);
    bool SameAs(const ObjectBase& o) const;

private:
    bool nullObject_ = false;
    intptr_t userTag_ = 0;
    // Both copied and compared, never streamed. Defined in ObjectBase.cpp:
    // the field tables build on this header.
    static constexpr auto Fields();
};

// Casts when the object is of kind T, else null.
template <class T> T* KindCast(ObjectBase* o) { return (o && o->IsKindOf<T>()) ? static_cast<T*>(o) : nullptr; }
template <class T> const T* KindCast(const ObjectBase* o) { return (o && o->IsKindOf<T>()) ? static_cast<const T*>(o) : nullptr; }

// Class support in a class body; what follows it is public. The class supplies
//   void CopyFrom(const Cls& o)       copies its fields, after Base::CopyFrom(o)
//   bool SameAs(const Cls& o) const   compares its fields, after Base::SameAs(o)
// and overrides Load/Save/DetachLinks when it streams or links anything; a
// field table (platform/core/FieldTable.h) writes these from one list.
// It needs a default constructor. Pair with CENWU_IMPLEMENT_CLASS in one .cpp.
#define CENWU_DECLARE_CLASS(Cls, BaseCls)                                              \
public:                                                                                \
    static const ClassInfo& StaticClassInfo();                                         \
    const ClassInfo& GetClassInfo() const override { return StaticClassInfo(); }        \
    ObjectBase* CreateDefault() const override { return new Cls(); }                   \
    ObjectBase* Clone() const override {                                               \
        Cls* copy = new Cls();                                                         \
        copy->CopyFrom(*this);                                                         \
        return copy;                                                                   \
    }                                                                                  \
    bool Assign(const ObjectBase& other) override {                                    \
        if (&other.GetClassInfo() != &StaticClassInfo()) return false;                 \
        if (&other == this) return true;                                               \
        DetachLinks();                                                                 \
        CopyFrom(static_cast<const Cls&>(other));                                      \
        return true;                                                                   \
    }                                                                                  \
    void Reset() override {                                                            \
        Cls fresh;                                                                     \
        DetachLinks();                                                                 \
        CopyFrom(fresh);                                                               \
    }                                                                                  \
    bool Equals(const ObjectBase& other) const override {                              \
        if (&other.GetClassInfo() != &StaticClassInfo()) return false;                 \
        return SameAs(static_cast<const Cls&>(other));                                 \
    }                                                                                  \
    using BaseClass = BaseCls;                                                         \
    using ThisClass = Cls;                                                             \
                                                                                       \
public:

#define CENWU_IMPLEMENT_CLASS(Cls, QualifiedName)                                      \
    const ClassInfo& Cls::StaticClassInfo() {                                          \
        static const ClassInfo info(QualifiedName, &Cls::BaseClass::StaticClassInfo(), \
                                    []() -> ObjectBase* { return new Cls(); });        \
        return info;                                                                   \
    }

// For a class that has no default instance (abstract, or built only with arguments):
// class information and kind tests only; Clone/Assign/Reset keep ObjectBase's
// forms. What follows it is public.
#define CENWU_DECLARE_ABSTRACT_CLASS(Cls, BaseCls)                                     \
public:                                                                                \
    static const ClassInfo& StaticClassInfo();                                         \
    const ClassInfo& GetClassInfo() const override { return StaticClassInfo(); }        \
    using BaseClass = BaseCls;                                                         \
    using ThisClass = Cls;                                                             \
                                                                                       \
public:

#define CENWU_IMPLEMENT_ABSTRACT_CLASS(Cls, QualifiedName)                             \
    const ClassInfo& Cls::StaticClassInfo() {                                          \
        static const ClassInfo info(QualifiedName, &Cls::BaseClass::StaticClassInfo(), nullptr); \
        return info;                                                                   \
    }
