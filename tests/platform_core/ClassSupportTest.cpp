/*
 * Tests the class support that program classes are built on, using Sample, a small ObjectBase
 * subclass with a number and a text. The class macros give Sample a registered name, kind checks
 * and a creator. Clone, Assign, Equals and Reset copy, compare and restore its fields along with
 * the base's null mark and user tag. Save and Load go through the memory streams, whose status
 * stays failed after a short read or a full buffer. Boxed values and the resource sharing of
 * RefObjectBase are checked too.
 */
#include "platform/core/Boxed.h"
#include "platform/core/Limits.h"
#include "platform/core/ObjectBase.h"
#include "platform/core/RefObjectBase.h"
#include "platform/core/Streams.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A small class written the way every class of the program is.
class Sample : public ObjectBase {
    CENWU_DECLARE_CLASS(Sample, ObjectBase)
public:
    // These initial values are what Reset brings back.
    int32_t Number = 7;
    Text Name = u"default";
    // Reads in the order Save writes: the 4-byte number first, then the text.
    void Load(InputStream& in) override {
        Number = in.ReadInt32();
        Name = in.ReadText();
    }
    void Save(OutputStream& out) const override {
        out.WriteInt32(Number);
        out.WriteText(Name);
    }
    // Counts calls; the assign test checks that Assign calls it once on the target.
    void DetachLinks() override { ++detached; }
    int detached = 0;

protected:
    // Copies the base part first, so the null mark and user tag travel with every copy.
    void CopyFrom(const Sample& o) {
        ObjectBase::CopyFrom(o);
        Number = o.Number;
        Name = o.Name;
    }
    // Includes the base comparison, so a different user tag or null mark makes two Samples
    // unequal.
    bool SameAs(const Sample& o) const { return ObjectBase::SameAs(o) && Number == o.Number && Name == o.Name; }
};

class DerivedSample : public Sample {
    CENWU_DECLARE_CLASS(DerivedSample, Sample)
};

// Registers the class under the name the info test reads back.
CENWU_IMPLEMENT_CLASS(Sample, u"Tests.Sample")
CENWU_IMPLEMENT_CLASS(DerivedSample, u"Tests.DerivedSample")

}  // namespace

TEST(ClassSupport, ClassInfoAndKinds) {
    Sample s;
    DerivedSample d;
    EXPECT_EQ(Text(s.GetClassInfo().Name), Text(u"Tests.Sample"));
    // 12 is the number of characters in Tests.Sample.
    EXPECT_EQ(s.GetClassInfo().NameLength, 12);
    EXPECT_GE(s.GetClassInfo().NameHash, 0);
    EXPECT_TRUE(s.IsKindOf<Sample>());
    EXPECT_TRUE(s.IsKindOf<ObjectBase>());
    EXPECT_FALSE(s.IsKindOf<DerivedSample>());
    EXPECT_TRUE(d.IsKindOf<Sample>());
    // The creator returns a new default object, which the caller owns here.
    std::unique_ptr<ObjectBase> made(Sample::StaticClassInfo().Creator());
    EXPECT_TRUE(made->IsKindOf<Sample>());
}

TEST(ClassSupport, CloneAssignResetEquals) {
    Sample a;
    a.Number = 42;
    a.Name = u"岑雾";
    a.SetUserTag(9);
    std::unique_ptr<ObjectBase> c(a.Clone());
    ASSERT_TRUE(c->IsKindOf<Sample>());
    EXPECT_TRUE(c->Equals(a));
    EXPECT_EQ(static_cast<Sample*>(c.get())->Name, Text(u"岑雾"));

    Sample b;
    EXPECT_FALSE(b.Equals(a));
    // Assign succeeds for the same class and detaches the target's links once before copying.
    EXPECT_TRUE(b.Assign(a));
    EXPECT_EQ(b.detached, 1);
    EXPECT_TRUE(b.Equals(a));

    // Another class is refused and leaves the target alone, even a derived one.
    DerivedSample d;
    // Assign and Equals need the exact class: a DerivedSample or a BoxedInt is refused both ways,
    // and b keeps 42.
    EXPECT_FALSE(b.Assign(d));
    EXPECT_FALSE(b.Equals(d));
    EXPECT_FALSE(d.Equals(b));
    BoxedInt boxed(3);
    EXPECT_FALSE(b.Assign(boxed));
    EXPECT_EQ(b.Number, 42);

    // Reset restores the member initializers and clears the user tag.
    b.Reset();
    EXPECT_EQ(b.Number, 7);
    EXPECT_EQ(b.Name, Text(u"default"));
    EXPECT_EQ(b.UserTag(), 0);
}

TEST(ClassSupport, SaveLoadRoundTripAndShortRead) {
    Sample a;
    a.Number = -5;
    // Four code units, two of them control characters, so the saved text takes 8 bytes after its
    // length.
    a.Name = u"价格\r\n";
    MemoryOutputStream out;
    a.Save(out);
    ASSERT_TRUE(out.Good());
    // 4 bytes number, 4 bytes length, 2 bytes per code unit.
    EXPECT_EQ(out.Block().Size(), 4 + 4 + 2 * 4);

    ByteBlock bytes = out.Block();
    MemoryInputStream in(bytes);
    Sample b;
    b.Load(in);
    EXPECT_TRUE(in.Good());
    EXPECT_TRUE(b.Equals(a));

    // Dropping the last byte cuts the text short, and the stream reports -3.
    ByteBlock cut = bytes.Mid(0, bytes.Size() - 1);
    MemoryInputStream shortIn(cut);
    Sample c;
    c.Load(shortIn);
    EXPECT_EQ(shortIn.Status(), -3);

    // A failed stream reads nothing more.
    EXPECT_EQ(shortIn.ReadInt32(), 0);
    EXPECT_EQ(shortIn.Status(), -3);

    // A 6-byte stream cannot hold the 16 bytes Save writes, so it ends with status -4.
    MemoryOutputStream full(6);
    a.Save(full);
    EXPECT_EQ(full.Status(), -4);
}

TEST(ClassSupport, ReadIntoKeepsTheFieldOnAFailedRead) {
    MemoryOutputStream out;
    out.WriteInt32(7);
    out.WriteDouble(2.5);
    out.WriteText(u"甲");
    ByteBlock bytes = out.Block();
    MemoryInputStream in(bytes);
    int32_t number = 1;
    double real = 1;
    Text text = u"乙";
    // ReadInto assigns only when the read succeeds.
    in.ReadInto(number);
    in.ReadInto(real);
    in.ReadInto(text);
    EXPECT_EQ(number, 7);
    EXPECT_EQ(real, 2.5);
    EXPECT_EQ(text, Text(u"甲"));
    in.ReadInto(number);  // past the end
    EXPECT_EQ(in.Status(), -3);
    // The failed reads leave the earlier values in place.
    EXPECT_EQ(number, 7);
    in.ReadInto(text);
    EXPECT_EQ(text, Text(u"甲"));
}

TEST(ClassSupport, ReadCountRefusesForgedCounts) {
    struct Case {
        int32_t written;
        int32_t expected;
        int status;
    };
    // Counts from 0 up to kMaxStreamedArrayItems pass; one more, or a negative count, reads as 0
    // and fails the stream with -3.
    const Case cases[] = {
        {0, 0, 0},
        {3, 3, 0},
        {kMaxStreamedArrayItems, kMaxStreamedArrayItems, 0},
        {kMaxStreamedArrayItems + 1, 0, -3},
        {-1, 0, -3},
    };
    for (const Case& c : cases) {
        MemoryOutputStream out;
        out.WriteInt32(c.written);
        ByteBlock bytes = out.Block();
        MemoryInputStream in(bytes);
        EXPECT_EQ(in.ReadCount(), c.expected) << c.written;
        EXPECT_EQ(in.Status(), c.status) << c.written;
    }
    // An empty stream fails the same way.
    MemoryInputStream empty(nullptr, 0);
    EXPECT_EQ(empty.ReadCount(), 0);
    EXPECT_EQ(empty.Status(), -3);
}

// The boxed values' stream forms: 8 bytes little-endian, and one byte 0 or 1
// (any other byte reads as true).
TEST(ClassSupport, BoxedValuesStreamCopyAndCompare) {
    BoxedInt number(-0x0102030405060708);
    MemoryOutputStream numberOut;
    number.Save(numberOut);
    EXPECT_EQ(numberOut.Block(), ByteBlock(std::string_view("\xF8\xF8\xF9\xFA\xFB\xFC\xFD\xFE", 8)));
    BoxedInt numberIn;
    MemoryInputStream in(numberOut.Block());
    numberIn.Load(in);
    EXPECT_TRUE(in.Good());
    EXPECT_TRUE(numberIn.Equals(number));
    std::unique_ptr<ObjectBase> numberCopy(number.Clone());
    EXPECT_EQ(static_cast<BoxedInt*>(numberCopy.get())->Value, number.Value);
    EXPECT_FALSE(BoxedInt(1).Equals(BoxedInt(2)));

    for (bool value : {false, true}) {
        MemoryOutputStream out;
        BoxedBool(value).Save(out);
        EXPECT_EQ(out.Block(), ByteBlock(std::string_view(value ? "\x01" : "\x00", 1)));
    }
    BoxedBool flag;
    // 0x7F is neither 0 nor 1, yet it loads as true and compares equal to true.
    MemoryInputStream flagIn(std::string_view("\x7F", 1).data(), 1);
    flag.Load(flagIn);
    EXPECT_TRUE(flagIn.Good());
    EXPECT_TRUE(flag.Value);
    EXPECT_TRUE(flag.Equals(BoxedBool(true)));
    EXPECT_FALSE(flag.Equals(BoxedBool(false)));
    BoxedBool copied;
    ASSERT_TRUE(copied.Assign(flag));
    EXPECT_TRUE(copied.Value);
    // Equals is false across classes, even between two boxed values.
    EXPECT_FALSE(flag.Equals(number));
}

// A copy shares the resource, and two holders are equal while they share it;
// the last holder's release frees it.
TEST(ClassSupport, RefObjectCopiesShareTheResource) {
    // Only its address is used, as the resource handle; the release function counts frees instead
    // of freeing anything.
    static int resource;
    int released = 0;
    RefObjectBase a;
    a.Attach(&resource, [&](void*) { ++released; });
    std::unique_ptr<ObjectBase> b(a.Clone());
    // The clone holds a second share.
    EXPECT_EQ(a.UseCount(), 2);
    EXPECT_TRUE(b->Equals(a));
    // Release drops a's share: b is no longer equal to a, and the resource lives on in b.
    a.Release();
    EXPECT_FALSE(b->Equals(a));
    EXPECT_EQ(released, 0);
    // Destroying the last holder calls the release function once.
    b.reset();
    EXPECT_EQ(released, 1);
}

// The base's own two fields, the null mark and the user tag, are copied and
// compared, never streamed.
TEST(ClassSupport, BaseFieldsAreCopiedAndComparedNotStreamed) {
    // Copies keep the null mark and the user tag, and a difference in either one breaks equality.
    Sample a;
    a.SetNullObject(true);
    a.SetUserTag(5);
    std::unique_ptr<ObjectBase> c(a.Clone());
    EXPECT_TRUE(c->IsNullObject());
    EXPECT_EQ(c->UserTag(), 5);
    EXPECT_TRUE(c->Equals(a));
    c->SetNullObject(false);
    EXPECT_FALSE(c->Equals(a));
    c->SetNullObject(true);
    c->SetUserTag(6);
    EXPECT_FALSE(c->Equals(a));

    // A plain ObjectBase has no streamed fields, so Save writes nothing, while Assign, Equals and
    // Reset still handle the tag.
    ObjectBase base;
    base.SetUserTag(3);
    ObjectBase other;
    EXPECT_FALSE(other.Equals(base));
    EXPECT_TRUE(other.Assign(base));
    EXPECT_EQ(other.UserTag(), 3);
    EXPECT_TRUE(other.Equals(base));
    MemoryOutputStream out;
    base.Save(out);
    EXPECT_EQ(out.Block().Size(), 0);
    other.Reset();
    EXPECT_EQ(other.UserTag(), 0);
    EXPECT_FALSE(other.IsNullObject());
}
