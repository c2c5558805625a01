#pragma once
// Random integers over the Windows-compatible C generator (0..32767), which every
// user seeds by the same process-wide rule: the first draw seeds with the tick
// count, the deck and the timers reseed at every construction.

#include "platform/core/Arrays.h"

#include <cstdint>

// A random integer between min(0, n) and max(0, n). Bounds above 30000 are split
// into factors so that the whole range can be reached.
int32_t RandomUpTo(int32_t n);

// power = the largest power of ten not above the integer square root of a (1 when
// that root is below 10), quotient = a / power. 50000 gives 100 and 500.
void SplitRandomRange(int32_t a, int32_t& power, int32_t& quotient);

// 1 when flag is set and x is 0; x when it is whole; otherwise x + 1 truncated
// toward zero (2.1 -> 3, -2.5 -> -1). Saturates at the 32-bit range; NaN gives 0.
int32_t RoundUpOrOne(double x, int32_t flag);

// n numbers from 1 to count dealt without repetition (repeats only when n > count),
// ascending, the last one replaced by count. Empty when count or n is below 1.
IntArray RandomDistinctNumbers(int32_t count, int32_t n);
