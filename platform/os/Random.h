#pragma once
// The C library generator as the Windows runtime has it, so that seeded
// sequences match: state = state * 214013 + 2531011, result = bits 16..30.

constexpr int kCrtRandMax = 32767;

// srand / rand of the Windows runtime (one process-wide state, initial seed 1).
void CrtSrand(unsigned seed);
int CrtRand();  // 0..kCrtRandMax

// The process-wide "generator seeded" flag every user of CrtRand shares.
bool IsRandomSeeded();
// Seeds with GetTickCount and sets the flag, whatever its value.
void SeedRandomNow();
// Seeds with GetTickCount only when the flag is still clear.
void SeedRandomIfNeeded();
// Clears the flag (tests).
void ResetRandomSeeded();

// low + CrtRand() % (span + 1), span = high - low capped at 2147483646; seeds
// first when needed. Bounds given the wrong way round are swapped. Spans above
// kCrtRandMax never reach their upper part.
int RandomInRange(int low, int high);
