#pragma once
// One table per class names its fields once, in stream order; copying,
// comparing, loading and saving walk that table, so a field cannot be added to
// one of them and forgotten in another.
//
// A class lists its table in a static function beside its fields:
//     static constexpr auto Fields() {
//         return FieldList(Field(&ThisClass::Name), Field<kFieldCopied>(&ThisClass::Surface));
//     }
// and writes its class support with it, its base first (in the .cpp: a body
// inside the class would use Fields() before its return type is known):
//     void CopyFrom(const C& o) { Base::CopyFrom(o); CopyFields(Fields(), *this, o); }
//     bool SameAs(const C& o) const { return Base::SameAs(o) && SameFields(Fields(), *this, o); }
//     void Load(InputStream& in) override { LoadFields(Fields(), in, *this); }
//     void Save(OutputStream& out) const override { SaveFields(Fields(), out, *this); }
// A field that is deliberately left out of the copy, the comparison or the
// stream still has its row, with the uses it has (kFieldUnused for none), so
// the table states the omission rather than forgetting it. Rows are listed in
// stream order; a class with a stream form of its own keeps that order there.

#include "platform/core/ByteBlock.h"
#include "platform/core/ObjectBase.h"
#include "platform/core/Streams.h"
#include "platform/core/Text.h"

#include <cstdint>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

// What a field takes part in (bits of a row's Use).
enum FieldUse : unsigned {
    kFieldUnused = 0,
    kFieldCopied = 1,    // copied by Assign, Clone and Reset
    kFieldStreamed = 2,  // written by Save and read back by Load
    kFieldCompared = 4,  // equal only when the values are equal
    // Equal only when it is the same field of the same object: a class whose
    // equality is identity, or a member that has no value comparison.
    kFieldSameObjectOnly = 8,
    // Written by Save; Load reads its bytes and keeps the field as it is (an
    // identifier or address that means nothing in another run).
    kFieldSavedOnly = 16,
    kFieldCopiedStreamed = kFieldCopied | kFieldStreamed,
    kFieldCopiedCompared = kFieldCopied | kFieldCompared,  // a class with no stream form
    kFieldAll = kFieldCopied | kFieldStreamed | kFieldCompared,
};

// The stream forms of single values. Loading keeps the field when the read
// fails. Other layers add forms for their own types (arrays, for one) as
// overloads found by argument-dependent lookup.
inline void SaveField(OutputStream& out, int8_t v) { out.WriteInt8(v); }
inline void SaveField(OutputStream& out, int32_t v) { out.WriteInt32(v); }
inline void SaveField(OutputStream& out, int64_t v) { out.WriteInt64(v); }
inline void SaveField(OutputStream& out, double v) { out.WriteDouble(v); }
inline void SaveField(OutputStream& out, const Text& v) { out.WriteText(v); }
inline void SaveField(OutputStream& out, const ByteBlock& v) { out.WriteBlock(v); }
inline void SaveField(OutputStream& out, const ObjectBase& v) { v.Save(out); }

inline void LoadField(InputStream& in, int8_t& f) {
    const int8_t v = in.ReadInt8();
    if (in.Good()) f = v;
}
inline void LoadField(InputStream& in, int32_t& f) { in.ReadInto(f); }
inline void LoadField(InputStream& in, int64_t& f) {
    const int64_t v = in.ReadInt64();
    if (in.Good()) f = v;
}
inline void LoadField(InputStream& in, double& f) { in.ReadInto(f); }
inline void LoadField(InputStream& in, Text& f) { in.ReadInto(f); }
inline void LoadField(InputStream& in, ByteBlock& f) {
    ByteBlock v = in.ReadBlock();
    if (in.Good()) f = std::move(v);
}
inline void LoadField(InputStream& in, ObjectBase& f) { f.Load(in); }

namespace field_table_detail {

template <class To, class From> To Convert(const From& v) {
    if constexpr (std::is_pointer_v<From>)
        return static_cast<To>(reinterpret_cast<uintptr_t>(v));
    else if constexpr (std::is_pointer_v<To>)
        return reinterpret_cast<To>(static_cast<uintptr_t>(v));
    else
        return static_cast<To>(v);
}

// Arrays go element by element.
template <class T> void CopyValue(T& dst, const T& src) {
    if constexpr (std::is_array_v<T>)
        for (size_t i = 0; i < std::extent_v<T>; ++i) CopyValue(dst[i], src[i]);
    else if constexpr (std::is_base_of_v<ObjectBase, T>)
        dst.Assign(src);
    else
        dst = src;
}

template <class T> bool SameValue(const T& a, const T& b) {
    if constexpr (std::is_array_v<T>) {
        for (size_t i = 0; i < std::extent_v<T>; ++i)
            if (!SameValue(a[i], b[i])) return false;
        return true;
    } else if constexpr (std::is_base_of_v<ObjectBase, T>) {
        return a.Equals(b);
    } else {
        return a == b;
    }
}

template <class T> void SaveValue(OutputStream& out, const T& v) {
    if constexpr (std::is_array_v<T>)
        for (const auto& e : v) SaveValue(out, e);
    else
        SaveField(out, v);
}

template <class T> void LoadValue(InputStream& in, T& v) {
    if constexpr (std::is_array_v<T>)
        for (auto& e : v) LoadValue(in, e);
    else
        LoadField(in, v);
}

// The member at the end of a path of members.
template <class Obj, class... Steps> auto& Reach(Obj& obj, Steps... steps) { return (obj .* ... .* steps); }

// A value kept in the stream as Stored (itself when Stored is T).
template <class Stored, class T> void SaveAs(OutputStream& out, const T& v) {
    if constexpr (std::is_same_v<T, Stored>)
        SaveValue(out, v);
    else
        SaveField(out, Convert<Stored>(v));
}

template <class Stored, class T> void LoadAs(InputStream& in, T& v) {
    if constexpr (std::is_same_v<T, Stored>) {
        LoadValue(in, v);
    } else {
        Stored s = Convert<Stored>(v);
        LoadField(in, s);
        v = Convert<T>(s);
    }
}

}  // namespace field_table_detail

// One row: a member of C, kept in the stream as Stored (T itself unless said),
// taking part in what Use says. Objects are copied with Assign and compared
// with Equals, other values with = and ==; arrays element by element.
template <class C, class T, class Stored, unsigned RowUse>
struct FieldRow {
    static constexpr unsigned Use = RowUse;
    T C::* Member;

    void Copy(C& dst, const C& src) const { field_table_detail::CopyValue(dst.*Member, src.*Member); }
    bool Same(const C& a, const C& b) const { return field_table_detail::SameValue(a.*Member, b.*Member); }
    void Save(OutputStream& out, const C& obj) const { field_table_detail::SaveAs<Stored>(out, obj.*Member); }
    void Load(InputStream& in, C& obj) const { field_table_detail::LoadAs<Stored>(in, obj.*Member); }
    void Skip(InputStream& in) const {
        Stored discarded{};
        LoadField(in, discarded);
    }
};

template <unsigned Use = kFieldAll, class C, class T>
constexpr FieldRow<C, T, T, Use> Field(T C::* member) {
    return {member};
}

// A field kept in the stream as another type (an unsigned tick as 8 signed
// bytes, a pointer as its 8-byte value).
template <class Stored, unsigned Use = kFieldAll, class C, class T>
constexpr FieldRow<C, T, Stored, Use> FieldStoredAs(T C::* member) {
    return {member};
}

// A field of a part the class owns, reached member by member: a value the
// class names by reference, which lives in that part. Taken like Field's row.
template <class C, class T, class Stored, unsigned RowUse, class... Steps>
struct PathFieldRow {
    static constexpr unsigned Use = RowUse;
    std::tuple<Steps...> Path;

    template <class Obj> auto& At(Obj& obj) const {
        return std::apply([&obj](auto... step) -> auto& { return field_table_detail::Reach(obj, step...); }, Path);
    }
    void Copy(C& dst, const C& src) const { field_table_detail::CopyValue(At(dst), At(src)); }
    bool Same(const C& a, const C& b) const { return field_table_detail::SameValue(At(a), At(b)); }
    void Save(OutputStream& out, const C& obj) const { field_table_detail::SaveAs<Stored>(out, At(obj)); }
    void Load(InputStream& in, C& obj) const { field_table_detail::LoadAs<Stored>(in, At(obj)); }
    void Skip(InputStream& in) const {
        Stored discarded{};
        LoadField(in, discarded);
    }
};

namespace field_table_detail {
template <class C, class... Steps>
using PathTarget = std::remove_reference_t<decltype(Reach(std::declval<C&>(), std::declval<Steps>()...))>;
}  // namespace field_table_detail

template <unsigned Use = kFieldAll, class C, class M, class... Rest>
constexpr auto FieldThrough(M C::* first, Rest... rest) {
    using T = field_table_detail::PathTarget<C, M C::*, Rest...>;
    return PathFieldRow<C, T, T, Use, M C::*, Rest...>{{first, rest...}};
}

// The same, kept in the stream as another type.
template <class Stored, unsigned Use = kFieldAll, class C, class M, class... Rest>
constexpr auto FieldThroughStoredAs(M C::* first, Rest... rest) {
    using T = field_table_detail::PathTarget<C, M C::*, Rest...>;
    return PathFieldRow<C, T, Stored, Use, M C::*, Rest...>{{first, rest...}};
}

// A field with a stream form of its own: Form::Save(OutputStream&, const T&)
// and Form::Load(InputStream&, T&), the load keeping the field on a short read;
// Form::Same(const T&, const T&), when given, is its comparison, and
// Form::Copy(T&, const T&) its copy (a member held through a pointer, say).
template <class C, class T, class Form, unsigned RowUse>
struct FormFieldRow : FieldRow<C, T, T, RowUse> {
    void Copy(C& dst, const C& src) const {
        if constexpr (requires { Form::Copy(dst.*this->Member, src.*this->Member); })
            Form::Copy(dst.*this->Member, src.*this->Member);
        else
            FieldRow<C, T, T, RowUse>::Copy(dst, src);
    }
    bool Same(const C& a, const C& b) const {
        if constexpr (requires { Form::Same(a.*this->Member, b.*this->Member); })
            return Form::Same(a.*this->Member, b.*this->Member);
        else
            return FieldRow<C, T, T, RowUse>::Same(a, b);
    }
    void Save(OutputStream& out, const C& obj) const { Form::Save(out, obj.*this->Member); }
    void Load(InputStream& in, C& obj) const { Form::Load(in, obj.*this->Member); }
    void Skip(InputStream& in) const {
        T discarded{};
        Form::Load(in, discarded);
    }
};

template <class Form, unsigned Use = kFieldAll, class C, class T>
constexpr FormFieldRow<C, T, Form, Use> FieldWithForm(T C::* member) {
    return {{member}};
}

// A field that stands in for a value something live holds while it exists (a
// window's text or place): copied, compared and saved as Read gives it, a
// member function or a callable taking the object; the field keeps it otherwise.
template <class C, class T, class Read, unsigned RowUse>
struct ReadFieldRow : FieldRow<C, T, T, RowUse> {
    Read Reader;

    T Value(const C& obj) const { return std::invoke(Reader, obj); }
    void Copy(C& dst, const C& src) const { dst.*this->Member = Value(src); }
    bool Same(const C& a, const C& b) const { return Value(a) == Value(b); }
    void Save(OutputStream& out, const C& obj) const { field_table_detail::SaveValue(out, Value(obj)); }
};

template <unsigned Use = kFieldAll, class C, class T, class Read>
constexpr ReadFieldRow<C, T, Read, Use> FieldReadThrough(T C::* member, Read read) {
    return {{member}, read};
}

// A value of the object that is no field of its own (a reference written as
// its address only while its target lives, say): Form::Save(OutputStream&,
// const C&) and Form::Load(InputStream&, C&), or Form::Skip(InputStream&)
// when it is written only. Never copied nor compared.
template <class C, class Form, unsigned RowUse>
struct ValueRow {
    static_assert((RowUse & (kFieldCopied | kFieldCompared | kFieldSameObjectOnly)) == 0);
    static constexpr unsigned Use = RowUse;
    void Save(OutputStream& out, const C& obj) const { Form::Save(out, obj); }
    void Load(InputStream& in, C& obj) const { Form::Load(in, obj); }
    void Skip(InputStream& in) const { Form::Skip(in); }
};

template <class C, class Form, unsigned Use>
constexpr ValueRow<C, Form, Use> ValueWithForm() {
    return {};
}

template <class... Rows>
constexpr std::tuple<Rows...> FieldList(Rows... rows) {
    return std::tuple<Rows...>(rows...);
}

template <class Table, class C>
void CopyFields(const Table& table, C& dst, const C& src) {
    auto one = [&](const auto& row) {
        using R = std::remove_cvref_t<decltype(row)>;
        if constexpr (R::Use & kFieldCopied) row.Copy(dst, src);
    };
    std::apply([&](const auto&... row) { (one(row), ...); }, table);
}

template <class Table, class C>
bool SameFields(const Table& table, const C& a, const C& b) {
    auto one = [&](const auto& row) {
        using R = std::remove_cvref_t<decltype(row)>;
        if constexpr (R::Use & kFieldSameObjectOnly)
            if (&(a.*row.Member) != &(b.*row.Member)) return false;
        if constexpr (R::Use & kFieldCompared) return row.Same(a, b);
        return true;
    };
    return std::apply([&](const auto&... row) { return (one(row) && ...); }, table);
}

// Takes the streamed rows of an object loaded on the side, for a load that
// must change nothing when the stream is short.
template <class Table, class C>
void TakeLoadedFields(const Table& table, C& dst, const C& loaded) {
    auto one = [&](const auto& row) {
        using R = std::remove_cvref_t<decltype(row)>;
        if constexpr ((R::Use & kFieldStreamed) && requires { row.Copy(dst, loaded); }) row.Copy(dst, loaded);
    };
    std::apply([&](const auto&... row) { (one(row), ...); }, table);
}

// The streamed rows in table order. A failed stream writes nothing.
template <class Table, class C>
void SaveFields(const Table& table, OutputStream& out, const C& obj) {
    if (!out.Good()) return;
    auto one = [&](const auto& row) {
        using R = std::remove_cvref_t<decltype(row)>;
        if constexpr (R::Use & (kFieldStreamed | kFieldSavedOnly)) row.Save(out, obj);
    };
    std::apply([&](const auto&... row) { (one(row), ...); }, table);
}

// Nothing is read from a failed stream; a short read sets -3 and keeps every
// field from the one that failed on.
template <class Table, class C>
void LoadFields(const Table& table, InputStream& in, C& obj) {
    if (!in.Good()) return;
    auto one = [&](const auto& row) {
        using R = std::remove_cvref_t<decltype(row)>;
        if constexpr (R::Use & kFieldSavedOnly)
            row.Skip(in);
        else if constexpr (R::Use & kFieldStreamed)
            row.Load(in, obj);
    };
    std::apply([&](const auto&... row) { (one(row), ...); }, table);
}
