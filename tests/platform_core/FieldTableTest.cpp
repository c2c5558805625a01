#include "platform/core/FieldTable.h"

#include "platform/core/Boxed.h"
#include "platform/core/ObjectBase.h"
#include "platform/core/Streams.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// One field of every kind of row a class table holds.
class Record : public ObjectBase {
    CENWU_DECLARE_CLASS(Record, ObjectBase)
    int32_t Number = 1;
    Text Name = u"name";
    BoxedInt Boxed;                   // an object: Assign, Equals, its own stream form
    uint64_t Tick = 0;                // kept as 8 signed bytes
    int32_t CopiedOnly = 0;           // working state: copied, never streamed
    int32_t WrittenOnly = 0;          // an identifier: written, never adopted
    int32_t Untouched = 0;            // neither copied, compared nor streamed
    void Load(InputStream& in) override;
    void Save(OutputStream& out) const override;

protected:
    void CopyFrom(const Record& o);
    bool SameAs(const Record& o) const;

private:
    static constexpr auto Fields() {
        return FieldList(Field(&ThisClass::Number), Field(&ThisClass::Name), Field(&ThisClass::Boxed),
                         FieldStoredAs<int64_t>(&ThisClass::Tick),
                         Field<kFieldCopied | kFieldCompared>(&ThisClass::CopiedOnly),
                         Field<kFieldSavedOnly>(&ThisClass::WrittenOnly), Field<kFieldUnused>(&ThisClass::Untouched));
    }
};

// A class whose equality is identity.
class Identity : public ObjectBase {
    CENWU_DECLARE_CLASS(Identity, ObjectBase)
    int32_t Value = 0;

protected:
    void CopyFrom(const Identity& o);
    bool SameAs(const Identity& o) const;

private:
    static constexpr auto Fields() { return FieldList(Field<kFieldAll | kFieldSameObjectOnly>(&ThisClass::Value)); }
};

// A class that names fields of a part it owns by reference: its rows reach
// them member by member.
struct Part {
    struct Login {
        Text Name;
    } Inner;
    bool Flag = false;
    BoxedInt Boxed;
    int32_t Kept = 0;  // not in the table
};

class Holder : public ObjectBase {
    CENWU_DECLARE_CLASS(Holder, ObjectBase)
    int32_t Own = 0;
    Part Owned;
    Text& Name = Owned.Inner.Name;
    bool& Flag = Owned.Flag;
    void Load(InputStream& in) override;
    void Save(OutputStream& out) const override;

protected:
    void CopyFrom(const Holder& o);
    bool SameAs(const Holder& o) const;

private:
    static constexpr auto Fields() {
        return FieldList(FieldThrough(&ThisClass::Owned, &Part::Inner, &Part::Login::Name), Field(&ThisClass::Own),
                         FieldThroughStoredAs<int32_t>(&ThisClass::Owned, &Part::Flag),
                         FieldThrough<kFieldCopiedStreamed>(&ThisClass::Owned, &Part::Boxed));
    }
};

// Single bytes: a flag kept as one byte, and a byte of its own.
class Flags : public ObjectBase {
    CENWU_DECLARE_CLASS(Flags, ObjectBase)
    bool On = false;
    int8_t Level = 0;
    void Load(InputStream& in) override;
    void Save(OutputStream& out) const override;

protected:
    void CopyFrom(const Flags& o);
    bool SameAs(const Flags& o) const;

private:
    static constexpr auto Fields() { return FieldList(FieldStoredAs<int8_t>(&ThisClass::On), Field(&ThisClass::Level)); }
};

// A field that stands in for a live value while there is one, and a member
// held through a pointer, copied by its form.
class Live : public ObjectBase {
    CENWU_DECLARE_CLASS(Live, ObjectBase)
    int32_t Stored = 0;
    const int32_t* LiveValue = nullptr;  // while set, the value Stored stands for
    std::unique_ptr<int32_t> Held = std::make_unique<int32_t>(0);
    int32_t Current() const { return LiveValue ? *LiveValue : Stored; }
    void Save(OutputStream& out) const override;

protected:
    void CopyFrom(const Live& o);
    bool SameAs(const Live& o) const;

private:
    struct HeldForm {
        static void Copy(std::unique_ptr<int32_t>& dst, const std::unique_ptr<int32_t>& src) { *dst = *src; }
    };
    static constexpr auto Fields() {
        return FieldList(FieldReadThrough(&ThisClass::Stored, &ThisClass::Current),
                         Field<kFieldUnused>(&ThisClass::LiveValue),
                         FieldWithForm<HeldForm, kFieldCopied>(&ThisClass::Held));
    }
};

// Inline definitions in the class body would use Fields() before its type is
// deduced; classes define these after it (in their .cpp).
void Record::Load(InputStream& in) { LoadFields(Fields(), in, *this); }
void Record::Save(OutputStream& out) const { SaveFields(Fields(), out, *this); }
void Record::CopyFrom(const Record& o) {
    ObjectBase::CopyFrom(o);
    CopyFields(Fields(), *this, o);
}
bool Record::SameAs(const Record& o) const { return ObjectBase::SameAs(o) && SameFields(Fields(), *this, o); }
void Identity::CopyFrom(const Identity& o) {
    ObjectBase::CopyFrom(o);
    CopyFields(Fields(), *this, o);
}
bool Identity::SameAs(const Identity& o) const { return SameFields(Fields(), *this, o); }
void Holder::Load(InputStream& in) { LoadFields(Fields(), in, *this); }
void Holder::Save(OutputStream& out) const { SaveFields(Fields(), out, *this); }
void Holder::CopyFrom(const Holder& o) {
    ObjectBase::CopyFrom(o);
    CopyFields(Fields(), *this, o);
}
bool Holder::SameAs(const Holder& o) const { return ObjectBase::SameAs(o) && SameFields(Fields(), *this, o); }

void Flags::Load(InputStream& in) { LoadFields(Fields(), in, *this); }
void Flags::Save(OutputStream& out) const { SaveFields(Fields(), out, *this); }
void Flags::CopyFrom(const Flags& o) {
    ObjectBase::CopyFrom(o);
    CopyFields(Fields(), *this, o);
}
bool Flags::SameAs(const Flags& o) const { return ObjectBase::SameAs(o) && SameFields(Fields(), *this, o); }

CENWU_IMPLEMENT_CLASS(Record, u"Tests.Record")
CENWU_IMPLEMENT_CLASS(Flags, u"Tests.Flags")

void Live::Save(OutputStream& out) const { SaveFields(Fields(), out, *this); }
void Live::CopyFrom(const Live& o) {
    ObjectBase::CopyFrom(o);
    CopyFields(Fields(), *this, o);
}
bool Live::SameAs(const Live& o) const { return ObjectBase::SameAs(o) && SameFields(Fields(), *this, o); }

CENWU_IMPLEMENT_CLASS(Live, u"Tests.Live")
CENWU_IMPLEMENT_CLASS(Identity, u"Tests.Identity")
CENWU_IMPLEMENT_CLASS(Holder, u"Tests.Holder")

// What follows the class support in a class body is public.
static_assert(requires(Record r) { r.Number; });

Record Filled() {
    Record r;
    r.Number = 0x01020304;
    r.Name = u"价";
    r.Boxed.Value = -2;
    r.Tick = 0x1122334455667788ull;
    r.CopiedOnly = 5;
    r.WrittenOnly = 6;
    r.Untouched = 7;
    return r;
}

ByteBlock SavedBytes(const ObjectBase& o) {
    MemoryOutputStream out;
    o.Save(out);
    return out.Block();
}

}  // namespace

TEST(FieldTable, SavesTheStreamedRowsInTableOrder) {
    MemoryOutputStream expected;
    expected.WriteInt32(0x01020304);
    expected.WriteText(u"价");
    expected.WriteInt64(-2);
    expected.WriteInt64(0x1122334455667788ll);
    expected.WriteInt32(6);
    EXPECT_EQ(SavedBytes(Filled()), expected.Block());
}

TEST(FieldTable, LoadTakesTheStreamedRowsAndSkipsTheWrittenOnes) {
    ByteBlock bytes = SavedBytes(Filled());
    MemoryInputStream in(bytes);
    Record r;
    r.WrittenOnly = 9;
    r.CopiedOnly = 8;
    r.Load(in);
    EXPECT_TRUE(in.Good());
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(r.Number, 0x01020304);
    EXPECT_EQ(r.Name, Text(u"价"));
    EXPECT_EQ(r.Boxed.Value, -2);
    EXPECT_EQ(r.Tick, 0x1122334455667788ull);
    EXPECT_EQ(r.WrittenOnly, 9);
    EXPECT_EQ(r.CopiedOnly, 8);
}

TEST(FieldTable, ShortReadKeepsTheFieldsFromTheOneThatFailed) {
    ByteBlock bytes = SavedBytes(Filled());
    // Cut inside the name: the number is read, everything after keeps its value.
    ByteBlock cut = bytes.Mid(0, 4 + 4 + 1);
    MemoryInputStream in(cut);
    Record r;
    r.Load(in);
    EXPECT_EQ(in.Status(), StreamShortRead);
    EXPECT_EQ(r.Number, 0x01020304);
    EXPECT_EQ(r.Name, Text(u"name"));
    EXPECT_EQ(r.Tick, 0u);

    // A failed stream is read no further and a failed output gets nothing.
    MemoryInputStream failed(bytes);
    failed.SetStatus(StreamShortRead);
    Record untouched;
    untouched.Load(failed);
    EXPECT_EQ(failed.Position(), 0);
    MemoryOutputStream out;
    out.SetStatus(StreamWriteFailed);
    Filled().Save(out);
    EXPECT_EQ(out.Block().Size(), 0);
}

TEST(FieldTable, CopyAndComparisonFollowTheUses) {
    Record a = Filled();
    Record b;
    ASSERT_TRUE(b.Assign(a));
    EXPECT_EQ(b.CopiedOnly, 5);
    EXPECT_EQ(b.Boxed.Value, -2);
    EXPECT_EQ(b.WrittenOnly, 0);
    EXPECT_EQ(b.Untouched, 0);
    EXPECT_TRUE(b.Equals(a));  // the uncompared rows differ

    b.CopiedOnly = 4;
    EXPECT_FALSE(b.Equals(a));
    b.CopiedOnly = 5;
    b.Boxed.Value = 3;
    EXPECT_FALSE(b.Equals(a));

    Identity x;
    Identity y;
    EXPECT_TRUE(x.Equals(x));
    EXPECT_FALSE(x.Equals(y));
    std::unique_ptr<ObjectBase> z(x.Clone());
    EXPECT_FALSE(z->Equals(x));
}

TEST(FieldTable, RowsReachFieldsOfAnOwnedPartThroughTheirPath) {
    Holder h;
    h.Name = u"名";
    h.Own = 3;
    h.Flag = true;
    h.Owned.Boxed.Value = 9;
    h.Owned.Kept = 4;

    MemoryOutputStream expected;
    expected.WriteText(u"名");
    expected.WriteInt32(3);
    expected.WriteInt32(1);
    expected.WriteInt64(9);
    const ByteBlock bytes = SavedBytes(h);
    EXPECT_EQ(bytes, expected.Block());

    Holder loaded;
    MemoryInputStream in(bytes);
    loaded.Load(in);
    EXPECT_TRUE(in.Good());
    EXPECT_EQ(loaded.Owned.Inner.Name, Text(u"名"));
    EXPECT_TRUE(loaded.Owned.Flag);
    EXPECT_EQ(loaded.Owned.Boxed.Value, 9);
    EXPECT_TRUE(loaded.Equals(h));  // the boxed value is not compared, the kept field not in the table

    Holder copy;
    ASSERT_TRUE(copy.Assign(h));
    EXPECT_EQ(copy.Name, Text(u"名"));
    EXPECT_TRUE(copy.Flag);
    EXPECT_EQ(copy.Owned.Boxed.Value, 9);
    EXPECT_EQ(copy.Owned.Kept, 0);
    copy.Flag = false;
    EXPECT_FALSE(copy.Equals(h));
}

TEST(FieldTable, ByteRowsTakeOneByteEach) {
    Flags f;
    f.On = true;
    f.Level = -3;
    ByteBlock bytes = SavedBytes(f);
    EXPECT_EQ(bytes, ByteBlock(reinterpret_cast<const uint8_t*>("\x01\xFD"), 2));

    Flags loaded;
    MemoryInputStream in(bytes);
    loaded.Load(in);
    EXPECT_TRUE(in.Good());
    EXPECT_TRUE(loaded.Equals(f));

    // Any byte but 0 is a set flag; a short read keeps the byte it missed.
    const uint8_t other[] = {0x7F};
    MemoryInputStream shortIn(other, 1);
    Flags partial;
    partial.Level = 9;
    partial.Load(shortIn);
    EXPECT_EQ(shortIn.Status(), StreamShortRead);
    EXPECT_TRUE(partial.On);
    EXPECT_EQ(partial.Level, 9);
}

TEST(FieldTable, ALiveValueIsCopiedComparedAndSavedAsItIsNow) {
    int32_t live = 42;
    Live a;
    a.Stored = 1;
    a.LiveValue = &live;
    *a.Held = 9;
    Live b;
    EXPECT_FALSE(b.Equals(a));
    b.Stored = 42;
    EXPECT_TRUE(b.Equals(a));  // the live value, not the stale field
    ASSERT_TRUE(b.Assign(a));
    EXPECT_EQ(b.Stored, 42);
    EXPECT_EQ(b.LiveValue, nullptr);
    EXPECT_EQ(*b.Held, 9);
    EXPECT_NE(b.Held.get(), a.Held.get());
    EXPECT_TRUE(b.Equals(a));  // the held value is not compared
    *b.Held = 3;
    EXPECT_TRUE(b.Equals(a));

    MemoryOutputStream expected;
    expected.WriteInt32(42);
    EXPECT_EQ(SavedBytes(a), expected.Block());
}
