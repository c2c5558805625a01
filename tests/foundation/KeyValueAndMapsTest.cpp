/*
 * Exercises several small container classes. Key-value pairs are built with trimming and compared
 * by their texts. Two Shell-sort helpers order position records, and ordered hash maps are
 * deep-copied with equality bound to their class. A queue's copies share one lock, and helpers
 * stream a single field only through a good stream. A local helper builds records holding start,
 * end and an identifying tag, and a second reads the tags back so that sort orders compare as
 * plain vectors.
 */
#include "foundation/containers/CenWuDuiLieLei.h"
#include "foundation/containers/CenWuJianZhiLei.h"
#include "foundation/containers/CenWuWeiZhiLei.h"
#include "foundation/containers/ElementSorts.h"
#include "foundation/containers/OnlyFieldStream.h"
#include "foundation/containers/OrderedMaps.h"
#include "platform/core/Boxed.h"
#include "platform/core/Streams.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Returns a newly allocated record, and every caller adds it straight to an ObjectArray.
CenWuWeiZhiLei* Record(int start, int end, int tag) {
    auto* r = new CenWuWeiZhiLei();
    r->Value4 = start;
    r->Value5 = end;
    r->Value6 = tag;  // identifies the record after sorting
    return r;
}

// Reads the tags in array order, treating every element as a CenWuWeiZhiLei.
std::vector<int> Tags(const ObjectArray& a) {
    std::vector<int> tags;
    for (int i = 0; i < a.Count(); ++i) tags.push_back(a.GetAs<CenWuWeiZhiLei>(i)->Value6);
    return tags;
}

}  // namespace

TEST(KeyValuePair, MakeTrimsKeyAndValue) {
    // Both ends of both texts are trimmed: the spaces around the key, and the tab and the CR LF
    // around the value.
    std::unique_ptr<CenWuJianZhiLei> p(MakeKeyValuePair(u" class ", u"\tbox\r\n"));
    EXPECT_EQ(p->Key, Text(u"class"));
    EXPECT_EQ(p->Value, Text(u"box"));
    // Only U+0000..U+0020 go; a wide blank stays.
    std::unique_ptr<CenWuJianZhiLei> w(MakeKeyValuePair(u"\u3000k", u"v\u00a0"));
    EXPECT_EQ(w->Key, Text(u"\u3000k"));
    EXPECT_EQ(w->Value, Text(u"v\u00a0"));
}

TEST(KeyValuePair, EqualsStreamAndCopy) {
    CenWuJianZhiLei a(u"href", u"//item.jd.com/1.html");
    CenWuJianZhiLei b(u"href", u"//item.jd.com/1.html");
    b.SetUserTag(3);
    EXPECT_TRUE(a.Equals(b));  // the texts decide
    // Changing only the case of the value breaks equality, so the text comparison is
    // case-sensitive.
    b.Value = u"//ITEM.jd.com/1.html";
    EXPECT_FALSE(a.Equals(b));
    // An object of another class compares false.
    EXPECT_FALSE(a.Equals(BoxedInt()));

    MemoryOutputStream out;
    a.Save(out);
    // The stream holds the key first and then the value, each as a text.
    MemoryInputStream in(out.Block());
    EXPECT_EQ(in.ReadText(), Text(u"href"));
    EXPECT_EQ(in.ReadText(), Text(u"//item.jd.com/1.html"));
    CenWuJianZhiLei back;
    // A second stream over the same block starts again at the first byte for Load.
    MemoryInputStream in2(out.Block());
    back.Load(in2);
    EXPECT_TRUE(back.Equals(a));

    std::unique_ptr<ObjectBase> c(a.Clone());
    EXPECT_TRUE(c->Equals(a));
    back.Reset();
    EXPECT_TRUE(back.Key.IsEmpty() && back.Value.IsEmpty());
}

TEST(ElementSorts, ByStartAndBySpan) {
    ObjectArray byStart;
    byStart.Add(Record(30, 40, 1));
    byStart.Add(Record(10, 40, 2));
    byStart.Add(Record(20, 40, 3));
    const ObjectBase* before = byStart.Get(0);
    SortElementsByStart(byStart);
    EXPECT_EQ(Tags(byStart), (std::vector<int>{2, 3, 1}));
    for (int i = 0; i < 3; ++i) EXPECT_NE(byStart.Get(i), before);  // new objects

    ObjectArray bySpan;
    bySpan.Add(Record(0, 4, 1));   // span 5
    bySpan.Add(Record(0, 8, 2));   // span 9
    bySpan.Add(Record(10, 16, 3)); // span 7
    // Span is end minus start plus one, as the notes show, and the largest span comes first: spans
    // 9, 7, 5 give tags 2, 3, 1.
    SortElementsBySpan(bySpan);
    EXPECT_EQ(Tags(bySpan), (std::vector<int>{2, 3, 1}));
}

// Equal keys: the exact Shell-sort order, not a stable one.
TEST(ElementSorts, EqualKeysFollowTheGapChains) {
    struct Case {
        const char* name;
        std::vector<int> starts;
        std::vector<int> expectedTags;  // tag = original index
    };
    const Case cases[] = {
        // n=3, gap 1 only: insertion sort, stable.
        {"three equal", {5, 5, 5}, {0, 1, 2}},
        // n=4: gap 2 moves 1 (start 0) before 3... keeps chains; then gap 1.
        {"gap two swaps across chains", {1, 1, 0, 0}, {2, 3, 0, 1}},
        // n=5, gap 2 on chain {0,2,4} = 2,1,1 -> 1,1,2 with tag 2 before 4;
        // chain {1,3} = 1,1 kept; gap 1: 1(2),1(1),1(4),1(3),2(0).
        {"order across gaps", {2, 1, 1, 1, 1}, {2, 1, 4, 3, 0}},
    };
    for (const Case& c : cases) {
        ObjectArray a;
        // Start and end are equal, so every record has the same span and only the start key can
        // order them.
        for (size_t i = 0; i < c.starts.size(); ++i) a.Add(Record(c.starts[i], c.starts[i], static_cast<int>(i)));
        SortElementsByStart(a);
        EXPECT_EQ(Tags(a), c.expectedTags) << c.name;
    }
    // By span, equal spans come out in the reverse of the ascending order.
    ObjectArray s;
    // All three records span 3, so only the sort's handling of equal keys decides the order.
    s.Add(Record(0, 2, 0));
    s.Add(Record(5, 7, 1));
    s.Add(Record(9, 11, 2));
    SortElementsBySpan(s);
    EXPECT_EQ(Tags(s), (std::vector<int>{2, 1, 0}));
}

TEST(ElementSorts, EmptyAndSingle) {
    ObjectArray empty;
    // Sorting an empty array must neither fail nor add anything.
    SortElementsByStart(empty);
    SortElementsBySpan(empty);
    EXPECT_EQ(empty.Count(), 0);
    ObjectArray one;
    one.Add(Record(3, 9, 7));
    SortElementsBySpan(one);
    ASSERT_EQ(one.Count(), 1);
    EXPECT_EQ(one.GetAs<CenWuWeiZhiLei>(0)->Value6, 7);
}

TEST(OrderedMaps, KeyOrderDeepCopyAndEquality) {
    WenBenDaoLuoJiXingHaXiBiao a;
    a.Set(u"b", true);
    a.Set(u"a", false);
    a.Set(u"c", true);
    a.Set(u"a", true);  // assigns
    EXPECT_EQ(a.Count(), 3);
    std::vector<Text> keys;
    // Iteration runs in ascending key order, not in the insertion order b, a, c.
    for (const auto& [k, v] : a) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<Text>{u"a", u"b", u"c"}));

    WenBenDaoLuoJiXingHaXiBiao other;
    other.Set(u"z", false);
    EXPECT_TRUE(a.Equals(other));  // entries are not compared
    other.SetUserTag(1);
    // Equality is decided by fields outside the entries, here the user tag.
    EXPECT_FALSE(a.Equals(other));

    std::unique_ptr<ObjectBase> c(a.Clone());
    auto* copy = KindCast<WenBenDaoLuoJiXingHaXiBiao>(c.get());
    ASSERT_NE(copy, nullptr);
    // The clone starts with equal entries, and the edits that follow show that they are a separate
    // copy.
    EXPECT_EQ(copy->Entries(), a.Entries());
    copy->Remove(u"b");
    copy->Set(u"d", false);
    EXPECT_EQ(a.Count(), 3);
    EXPECT_TRUE(a.Contains(u"b"));
    EXPECT_FALSE(a.Contains(u"d"));

    // Same entries in another map class: different class, not equal, not assignable.
    BianZhengShuDaoBianZhengShuHaXiBiao timers;
    EXPECT_FALSE(timers.Equals(a));
    EXPECT_FALSE(timers.Assign(a));
    // This map class still derives from ExtendedObjectBase, even though it cannot take the other
    // map's entries.
    EXPECT_TRUE(timers.IsKindOf<ExtendedObjectBase>());

    ChangZhengShuDaoZhengShuHaXiBiao widths;
    // A key of 1 << 40 needs 64 bits, and it is stored and found again as given.
    widths.Set(int64_t(1) << 40, 12);
    EXPECT_EQ(widths.Get(int64_t(1) << 40), 12);
    // With a second argument, Get returns that value for a missing key.
    EXPECT_EQ(widths.Get(5, -1), -1);
    widths.Reset();
    EXPECT_TRUE(widths.IsEmpty());

    BianZhengShuDaoWenBenXingHaXiBiao names;
    names.Set(42, u"编辑框_1");
    MemoryOutputStream out;
    names.Save(out);
    // Saving this map writes no bytes, even while it holds an entry.
    EXPECT_EQ(out.Block().Size(), 0u);
}

TEST(Queue, CopySharesLockAndClonesItems) {
    CenWuDuiLieLei q;
    q.Items.Add(new BoxedInt(5));
    q.Counter = 3;
    int fired = 0;
    // The handler counts its calls, and the copy must not inherit the binding.
    q.Event.Bind([&](ObjectBase*, intptr_t, EventArgs&) { return ++fired; });

    CenWuDuiLieLei copy;
    ASSERT_TRUE(copy.Assign(q));
    ASSERT_EQ(copy.Items.Count(), 1);
    EXPECT_NE(copy.Items.Get(0), q.Items.Get(0));
    EXPECT_TRUE(copy.Items.Get(0)->Equals(*q.Items.Get(0)));
    EXPECT_EQ(copy.Counter, 3);
    // After Assign the copy uses the very same native lock object as the original.
    EXPECT_EQ(&copy.Lock.Native(), &q.Lock.Native());
    EXPECT_FALSE(copy.Event.IsBound());
    EXPECT_FALSE(copy.Equals(q));  // a queue equals only itself
    EXPECT_TRUE(q.Equals(q));

    auto* oldLock = &copy.Lock.Native();
    // Reset empties the items and the counter, and gives the queue a native lock of its own again.
    copy.Reset();
    EXPECT_EQ(copy.Items.Count(), 0);
    EXPECT_EQ(copy.Counter, 0);
    EXPECT_NE(&copy.Lock.Native(), oldLock);
}

TEST(Queue, StreamsItemsThenCounter) {
    CenWuDuiLieLei q;
    q.Counter = 9;
    MemoryOutputStream out;
    q.Save(out);
    MemoryInputStream raw(out.Block());
    // The stream holds the item count first and then the counter, each as a 32-bit integer.
    EXPECT_EQ(raw.ReadInt32(), 0);  // no items
    EXPECT_EQ(raw.ReadInt32(), 9);
    CenWuDuiLieLei back;
    MemoryInputStream in(out.Block());
    back.Load(in);
    EXPECT_TRUE(in.Good());
    EXPECT_EQ(back.Counter, 9);

    // A damaged item count is refused without allocating.
    MemoryOutputStream bad;
    // The count claims far more items than the four bytes behind it could hold.
    bad.WriteInt32(0x7fffffff);
    bad.WriteInt32(1);
    MemoryInputStream badIn(bad.Block());
    CenWuDuiLieLei damaged;
    damaged.Load(badIn);
    EXPECT_EQ(badIn.Status(), StreamShortRead);
    EXPECT_EQ(damaged.Items.Count(), 0);
    // The damaged load also leaves the counter at zero, not at the 1 that follows the count.
    EXPECT_EQ(damaged.Counter, 0);
}

TEST(OnlyFieldStream, HandsAGoodStreamToTheField) {
    BoxedInt v(7);
    MemoryOutputStream out;
    SaveOnlyField(out, v);
    EXPECT_EQ(out.Block().Size(), 8u);
    BoxedInt back;
    MemoryInputStream in(out.Block());
    LoadOnlyField(in, back);
    EXPECT_EQ(back.Value, 7);

    MemoryInputStream failed(out.Block());
    // A stream already marked failed is never handed to the field, so Load leaves the value at 3.
    failed.SetStatus(StreamShortRead);
    BoxedInt untouched(3);
    LoadOnlyField(failed, untouched);
    EXPECT_EQ(untouched.Value, 3);
    MemoryOutputStream failedOut;
    failedOut.SetStatus(StreamWriteFailed);
    // A failed output stream likewise receives no bytes.
    SaveOnlyField(failedOut, v);
    EXPECT_EQ(failedOut.Block().Size(), 0u);
}
