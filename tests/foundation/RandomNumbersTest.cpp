/*
 * Tests the random helpers, the no-repeat deck and the time-measurement class against a fake
 * clock, whose tick seeds the generator. SeededGenerator pins that tick and clears the seeded
 * flag, so the next draw seeds from it and gives a known sequence. The deck tests cover dealing
 * whole passes, reseeding on construction and Reset, cloning, the saved layout (count, numbers,
 * position), and refusing loaded contents that break the deck's range rules.
 */
#include "foundation/time/CenWuShiJianCeLiangLei.h"
#include "foundation/random/CenWuSuiJiShuBuChongFuLei.h"
#include "foundation/random/RandomNumbers.h"

#include "platform/core/Streams.h"
#include "platform/os/Random.h"
#include "tests/support/common/ForgedStreams.h"
#include "tests/support/doubles/FakeClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <climits>
#include <set>

namespace {

// Seeds the generator with a known tick so that draws can be predicted.
class SeededGenerator {
public:
    // The member clock is built before the body runs, so the cleared flag makes the next draw seed
    // from this tick.
    explicit SeededGenerator(uint64_t tick) : clock_(tick) {
        ResetRandomSeeded();
    }
    // Clears the flag again, so a later test's first draw seeds anew instead of continuing this
    // sequence.
    ~SeededGenerator() { ResetRandomSeeded(); }

private:
    ScopedFakeClock clock_;
};

}  // namespace

// In each case the quotient is the bound divided by the power, with any remainder dropped: 30001
// splits into 100 and 300, the same as 30000 would.
TEST(RandomNumbers, SplitRandomRange) {
    struct Case { int32_t a, power, quotient; } cases[] = {
        {50000, 100, 500},
        {1000000, 1000, 1000},
        {2147483647, 10000, 214748},
        {214748, 100, 2147},
        {30001, 100, 300},
        {99, 1, 99},      // root below 10
        {100, 10, 10},
        {0, 1, 0},
        {-7, 1, -7},
    };
    for (const auto& c : cases) {
        int32_t p = 0, q = 0;
        SplitRandomRange(c.a, p, q);
        EXPECT_EQ(p, c.power) << c.a;
        EXPECT_EQ(q, c.quotient) << c.a;
    }
}

// The table covers rounding up of fractions, the flag turning zero into one, and values beyond
// int32 clamping to its limits; NaN gives 0.
TEST(RandomNumbers, RoundUpOrOne) {
    struct Case { double x; int32_t flag, expected; } cases[] = {
        {2.0, 0, 2}, {0.0, 1, 1}, {0.0, 0, 0}, {2.1, 0, 3}, {2.1, 1, 3},
        {-2.5, 0, -1}, {-3.0, 1, -3}, {1e12, 0, INT32_MAX}, {-1e12, 0, INT32_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(RoundUpOrOne(c.x, c.flag), c.expected) << c.x << " flag " << c.flag;
    EXPECT_EQ(RoundUpOrOne(std::nan(""), 0), 0);
}

// Each block builds a fresh SeededGenerator, so every expectation starts again from the first
// draw.
TEST(RandomNumbers, RandomUpToFollowsTheFactorDraws) {
    // srand(1) gives 41, 18467, 6334, 26500, 19169, ...
    {
        SeededGenerator g(1);
        // A bound of zero returns 0 at once but still seeds the generator.
        EXPECT_EQ(RandomUpTo(0), 0);
        EXPECT_TRUE(IsRandomSeeded());
    }
    {
        SeededGenerator g(1);
        EXPECT_EQ(RandomUpTo(30000), 41);                   // one direct draw: 41 % 30001
    }
    {
        SeededGenerator g(1);
        // A negative bound offsets from the bound itself: a range of 6 values starting at -5.
        EXPECT_EQ(RandomUpTo(-5), -5 + 41 % 6);
    }
    {
        SeededGenerator g(1);
        // 30001: factors 100 and 300, remainder 1: (41 % 101) * (18467 % 301) + 6334 % 2.
        EXPECT_EQ(RandomUpTo(30001), 41 * (18467 % 301) + 0);
    }
    {
        SeededGenerator g(1);
        // 50000: factors 100 and 500, no remainder.
        EXPECT_EQ(RandomUpTo(50000), (41 % 101) * (18467 % 501));
    }
    // Bounds of either sign stay within range, including the extremes.
    ResetRandomSeeded();
    // The result lies between 0 and n inclusive whichever sign n has, including INT32_MIN and
    // INT32_MAX.
    for (int32_t n : {1, 7, 30000, 30001, 50000, 1000000, INT32_MAX, -1, -30001, -1000000, INT32_MIN}) {
        for (int i = 0; i < 50; ++i) {
            int32_t v = RandomUpTo(n);
            EXPECT_GE(v, std::min(0, n)) << n;
            EXPECT_LE(v, std::max(0, n)) << n;
        }
    }
}

// Reaching above 32767 shows that the factor draws multiply together past the single draws seen at
// the top of the sequence.
TEST(RandomNumbers, LargeBoundsReachAboveTheGeneratorRange) {
    ResetRandomSeeded();
    int32_t highest = 0;
    for (int i = 0; i < 200; ++i) highest = std::max(highest, RandomUpTo(1000000));
    EXPECT_GT(highest, 32767);
}

TEST(NoRepeatDeck, DealsWholePassesBeforeRepeating) {
    CenWuSuiJiShuBuChongFuLei deck;
    EXPECT_TRUE(IsRandomSeeded());
    // Each pass of four draws deals 1 to 4 once each, in any order.
    for (int pass = 0; pass < 2; ++pass) {
        std::set<int> seen;
        for (int i = 0; i < 4; ++i) seen.insert(deck.Next(4));
        EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4})) << "pass " << pass;
    }
    // A smaller count starts a new pass once the position passes it.
    deck.Next(4);
    deck.Next(4);
    int v = deck.Next(2);  // position 2 > 1: new pass of 1..2
    EXPECT_EQ(deck.Deck.Count(), 2);
    EXPECT_TRUE(v == 1 || v == 2);
    // A count of zero deals 0.
    EXPECT_EQ(deck.Next(0), 0);
}

TEST(NoRepeatDeck, ConstructionReseedsEveryTime) {
    SeededGenerator g(1);
    // This draw moves the sequence on, so seeing 41 again after construction proves the reseed.
    CrtRand();
    CenWuSuiJiShuBuChongFuLei first;   // reseeds with tick 1
    EXPECT_EQ(CrtRand(), 41);
    CenWuSuiJiShuBuChongFuLei second;
    EXPECT_EQ(CrtRand(), 41);
    second.Reset();                    // a default instance is built: reseeds too
    EXPECT_EQ(CrtRand(), 41);
}

// Clone copies the deck and the user tag but leaves Position at 0, so the copy no longer equals
// the original.
TEST(NoRepeatDeck, ClassSupportAndStreamOrder) {
    CenWuSuiJiShuBuChongFuLei deck;
    deck.Next(3);
    deck.SetUserTag(5);
    std::unique_ptr<ObjectBase> copy(deck.Clone());
    auto* other = KindCast<CenWuSuiJiShuBuChongFuLei>(copy.get());
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->Deck, deck.Deck);
    EXPECT_EQ(other->Position, 0);
    EXPECT_EQ(other->UserTag(), 5);
    EXPECT_FALSE(deck.Equals(*other));
    EXPECT_TRUE(deck.Equals(deck));

    MemoryOutputStream out;
    deck.Save(out);
    // 20 bytes in all: the count, three deck numbers and the position, each four bytes.
    ASSERT_EQ(out.Block().Size(), 4 + 3 * 4 + 4);
    MemoryInputStream in(out.Block());
    EXPECT_EQ(in.ReadInt32(), 3);
    EXPECT_EQ(in.ReadInt32(), deck.Deck[0]);
    MemoryInputStream again(out.Block());
    CenWuSuiJiShuBuChongFuLei loaded;
    loaded.Load(again);
    EXPECT_EQ(loaded.Deck, deck.Deck);
    EXPECT_EQ(loaded.Position, 0);

    loaded.Position = -5;  // as a forged stream could leave it
    int v = loaded.Next(3);
    // Next still deals within 1..3 from the bad position, and Position ends at 0.
    EXPECT_TRUE(v >= 1 && v <= 3);
    EXPECT_EQ(loaded.Position, 0);
}

TEST(RandomNumbers, RandomDistinctNumbers) {
    // When count equals the range, the whole range comes back in order.
    EXPECT_EQ(RandomDistinctNumbers(5, 5), (IntArray{1, 2, 3, 4, 5}));
    for (int i = 0; i < 20; ++i) {
        IntArray three = RandomDistinctNumbers(10, 3);
        ASSERT_EQ(three.Count(), 3);
        EXPECT_EQ(three[2], 10);
        EXPECT_LT(three[0], three[1]);
        EXPECT_LT(three[1], three[2]);
        EXPECT_GE(three[0], 1);
    }
    IntArray more = RandomDistinctNumbers(2, 5);  // further passes repeat
    EXPECT_EQ(more.Count(), 5);
    EXPECT_EQ(more.Last(), 2);
    // A zero range or a zero count gives an empty result.
    EXPECT_TRUE(RandomDistinctNumbers(0, 3).IsEmpty());
    EXPECT_TRUE(RandomDistinctNumbers(3, 0).IsEmpty());
}

// StartTick is read from the fake clock at construction and on Reset; Load restores the saved tick
// rather than the clock's current one.
TEST(TimeMeasurement, RecordsTheStartTick) {
    ScopedFakeClock clock(5000);
    CenWuShiJianCeLiangLei m;
    EXPECT_EQ(m.StartTick, 5000u);
    clock->Advance(250);
    m.Reset();
    EXPECT_EQ(m.StartTick, 5250u);

    std::unique_ptr<ObjectBase> copy(m.Clone());
    auto* other = KindCast<CenWuShiJianCeLiangLei>(copy.get());
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->StartTick, 5250u);
    EXPECT_FALSE(m.Equals(*other));

    MemoryOutputStream out;
    m.Save(out);
    ASSERT_EQ(out.Block().Size(), 8);
    clock->Advance(1);
    CenWuShiJianCeLiangLei loaded;
    MemoryInputStream in(out.Block());
    loaded.Load(in);
    EXPECT_EQ(loaded.StartTick, 5250u);
}

// A load keeps numbers from 1 to the count and positions from -1 to count-1; anything else sets
// status -3, empties the deck and sets Position to -1.
TEST(NoRepeatDeck, RefusesLoadedNumbersOutsideTheDeck) {
    struct Case {
        const char* what;
        std::vector<int32_t> deck;
        int32_t position;
        bool good;
    };
    const Case cases[] = {
        {"a pass of three", {2, 3, 1}, 0, true},
        {"nothing dealt yet", {2, 3, 1}, -1, true},
        {"used up", {2, 3, 1}, 2, true},
        {"empty", {}, -1, true},
        {"a negative number", {2, -256, 1}, 0, false},
        {"zero", {0, 1, 2}, 0, false},
        {"a number past the count", {2, 4, 1}, 0, false},
        {"INT_MAX", {INT32_MAX, 1, 2}, 0, false},
        {"position past the deck", {2, 3, 1}, 3, false},
        {"position below -1", {2, 3, 1}, -2, false},
        {"position INT_MIN", {2, 3, 1}, INT32_MIN, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryOutputStream out;
        out.WriteInt32(static_cast<int32_t>(c.deck.size()));
        for (int32_t n : c.deck) out.WriteInt32(n);
        out.WriteInt32(c.position);
        MemoryInputStream in(out.Block());
        CenWuSuiJiShuBuChongFuLei deck;
        deck.Load(in);
        EXPECT_EQ(in.Status(), c.good ? 0 : -3);
        if (!c.good) {
            EXPECT_TRUE(deck.Deck.IsEmpty());  // reset
            EXPECT_EQ(deck.Position, -1);
        }
        // Whether the load was kept or refused, Next(3) still deals within range.
        for (int i = 0; i < 4; ++i) {
            int32_t v = deck.Next(3);
            EXPECT_TRUE(v >= 1 && v <= 3) << v;
        }
    }
}

// Whatever each forged stream leaves loaded, Next with the loaded count, or 4 when the deck is
// empty, stays in range.
TEST(NoRepeatDeck, ForgedStreamsLoadOrAreRefused) {
    CenWuSuiJiShuBuChongFuLei sample;
    sample.Next(4);
    LoadForgedStreams(sample, [](ObjectBase& object, int status) {
        CheckLoadedObject(object, status);
        auto& deck = static_cast<CenWuSuiJiShuBuChongFuLei&>(object);
        const int32_t count = deck.Deck.IsEmpty() ? 4 : deck.Deck.Count();
        for (int i = 0; i < 5; ++i) {
            int32_t v = deck.Next(count);
            EXPECT_TRUE(v >= 1 && v <= count) << v;
        }
    });
}
