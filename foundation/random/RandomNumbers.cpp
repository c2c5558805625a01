/*
 * Draws random integers over any 32-bit range while keeping RandomInRange to bounds of 30000 or
 * less. A larger magnitude is split into power-of-ten factors; one draw per factor is multiplied
 * in, and a draw over the leftover is added. Also holds the factor split, an upward-rounding
 * helper and sorted numbers dealt from a non-repeating deck.
 */
#include "foundation/random/RandomNumbers.h"

#include "foundation/random/CenWuSuiJiShuBuChongFuLei.h"
#include "platform/os/Random.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int64_t kDirectLimit = 30000;

// Works on the magnitude in 64 bits so that |INT32_MIN| needs no special case.
int64_t RandomMagnitude(int64_t c) {
    if (c <= kDirectLimit) return RandomInRange(0, static_cast<int>(c));
    std::vector<int64_t> factors;
    int32_t p = 1, q = 0;
    SplitRandomRange(static_cast<int32_t>(std::min<int64_t>(c, INT32_MAX)), p, q);
    // The square root of 2^31 splits the same way as that of 2^31 - 1.
    if (c > INT32_MAX) q = static_cast<int32_t>(c / p);
    factors.push_back(p);
    factors.push_back(q);
    // 50000 splits into 100 and 500, both small enough; 2^31 becomes 10000, 100 and 2147, with
    // 483648 left over.
    while (factors.back() > kDirectLimit) {
        int64_t last = factors.back();
        factors.pop_back();
        SplitRandomRange(static_cast<int32_t>(last), p, q);
        factors.push_back(p);
        factors.push_back(q);
    }
    int64_t product = 1;
    for (int64_t f : factors) product *= f;
    int64_t remainder = c - product;

    int64_t e = 0;
    bool any = false;
    for (int64_t f : factors) {
        int64_t d = RandomInRange(0, static_cast<int>(f));
        // A zero draw is skipped rather than zeroing the product, so e is 0 only when every draw
        // is 0. e never exceeds the product and r never exceeds the remainder, so the sum stays
        // within 0..c.
        if (d == 0) continue;
        e = any ? e * d : d;
        any = true;
    }
    int64_t r = 0;
    if (remainder > kDirectLimit)
        r = RandomMagnitude(remainder);
    else if (remainder > 0)
        r = RandomInRange(0, static_cast<int>(remainder));
    return e + r;
}

}  // namespace

int32_t RandomUpTo(int32_t n) {
    // For n = -5, a magnitude in 0..5 is shifted to -5..0.
    int64_t offset = n < 0 ? n : 0;
    int64_t c = n < 0 ? -static_cast<int64_t>(n) : n;
    return static_cast<int32_t>(offset + RandomMagnitude(c));
}

void SplitRandomRange(int32_t a, int32_t& power, int32_t& quotient) {
    int32_t s = a > 0 ? static_cast<int32_t>(std::sqrt(static_cast<double>(a))) : 0;
    int32_t p = 1;
    // An a of 99 has root 9, so the power is 1 and the quotient 99.
    if (s >= 10) {
        p = 10;
        while (s / p >= 10) p *= 10;
    }
    power = p;
    quotient = a / p;
}

int32_t RoundUpOrOne(double x, int32_t flag) {
    if (flag != 0 && x == 0.0) return 1;
    if (std::isnan(x)) return 0;
    double whole = std::trunc(x);
    // -0.5 is not whole, so it becomes trunc(0.5), which is 0.
    double v = whole == x ? x : std::trunc(x + 1.0);
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);
}

IntArray RandomDistinctNumbers(int32_t count, int32_t n) {
    IntArray numbers;
    if (count < 1 || n < 1) return numbers;
    CenWuSuiJiShuBuChongFuLei deck;
    numbers.Reserve(n);
    for (int32_t i = 0; i < n; ++i) numbers.Add(deck.Next(count));
    std::sort(numbers.begin(), numbers.end());
    // After sorting, a dealt count is already last; otherwise the largest is replaced, so 2, 7, 9
    // for count 10 becomes 2, 7, 10.
    if (numbers.Last() != count) numbers.Last() = count;
    return numbers;
}
