/*
 * Tests a container of eleven integers that are read and written by index 1 to 11, together with
 * its stream form and its object-framework support. OneToEleven stores n in slot n, so any value
 * read back names its own slot. Save writes eleven int32 values in the order 1, 6–11, 2–5. Load
 * reads them back in that same order and stops at the first failed read. The last test covers
 * cloning, equality including the user tag, rejecting other types, reset, the class creator and
 * the registered name.
 */
#include "foundation/containers/CenWuWeiZhiLei.h"

#include "platform/core/Boxed.h"
#include "platform/core/Streams.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

CenWuWeiZhiLei OneToEleven() {
    CenWuWeiZhiLei r;
    for (int n = 1; n <= 11; ++n) r.Set(n, n);
    return r;
}

}  // namespace

TEST(CenWuWeiZhiLei, DefaultHoldsOneAndTenZeros) {
    CenWuWeiZhiLei r;
    EXPECT_EQ(r.Get(1), 1);
    for (int n = 2; n <= 11; ++n) EXPECT_EQ(r.Get(n), 0) << n;
    // Indexes outside 1–11 read as 0 rather than failing.
    EXPECT_EQ(r.Get(0), 0);
    EXPECT_EQ(r.Get(12), 0);
}

TEST(CenWuWeiZhiLei, StreamOrderIsOneThenSixToElevenThenTwoToFive) {
    CenWuWeiZhiLei r = OneToEleven();
    MemoryOutputStream out;
    r.Save(out);
    // 44 bytes is eleven values of 4 bytes each, with no header or count.
    ASSERT_EQ(out.Block().Size(), 44u);
    MemoryInputStream raw(out.Block());
    const int expected[11] = {1, 6, 7, 8, 9, 10, 11, 2, 3, 4, 5};
    for (int v : expected) EXPECT_EQ(raw.ReadInt32(), v);

    CenWuWeiZhiLei back;
    MemoryInputStream in(out.Block());
    back.Load(in);
    EXPECT_TRUE(in.Good());
    for (int n = 1; n <= 11; ++n) EXPECT_EQ(back.Get(n), n) << n;
}

TEST(CenWuWeiZhiLei, ShortOrFailedStreamReadsNothingMore) {
    CenWuWeiZhiLei r = OneToEleven();
    MemoryOutputStream out;
    r.Save(out);
    // Only values 1, 6 and half of 7 are there.
    MemoryInputStream shortIn(out.Block().Data(), 10);
    CenWuWeiZhiLei back;
    back.Load(shortIn);
    // Ten bytes hold two whole int32 values plus two bytes of a third, so slots 1 and 6 load and
    // slot 7 keeps its default 0.
    EXPECT_EQ(shortIn.Status(), StreamShortRead);
    EXPECT_EQ(back.Get(1), 1);
    EXPECT_EQ(back.Get(6), 6);
    EXPECT_EQ(back.Get(7), 0);

    MemoryInputStream failed(out.Block());
    // The stream has already failed before Load starts, so nothing is read and the object stays
    // equal to a fresh default.
    failed.SetStatus(StreamShortRead);
    CenWuWeiZhiLei untouched;
    untouched.Load(failed);
    EXPECT_TRUE(untouched.Equals(CenWuWeiZhiLei()));
}

TEST(CenWuWeiZhiLei, ClassSupport) {
    CenWuWeiZhiLei a = OneToEleven();
    a.SetUserTag(5);
    std::unique_ptr<ObjectBase> c(a.Clone());
    EXPECT_TRUE(c->IsKindOf<CenWuWeiZhiLei>());
    EXPECT_TRUE(c->Equals(a));
    EXPECT_TRUE(a.IsKindOf<ObjectBase>());

    CenWuWeiZhiLei b = OneToEleven();
    // Equals also compares the user tag, so matching values with tags 0 and 5 differ.
    EXPECT_FALSE(b.Equals(a));  // user tag differs
    b.SetUserTag(5);
    EXPECT_TRUE(b.Equals(a));
    b.Value5 = 99;
    EXPECT_FALSE(b.Equals(a));

    BoxedInt other;
    EXPECT_FALSE(a.Equals(other));
    EXPECT_FALSE(a.Assign(other));

    a.Reset();
    EXPECT_TRUE(a.Equals(CenWuWeiZhiLei()));
    // The creator in the static class info must build the same object as the default constructor.
    std::unique_ptr<ObjectBase> made(CenWuWeiZhiLei::StaticClassInfo().Creator());
    EXPECT_TRUE(made->Equals(CenWuWeiZhiLei()));
    EXPECT_EQ(Text(a.GetClassInfo().Name), Text(u"CenWu_MingLingJi.CenWuWeiZhiLei"));
}
