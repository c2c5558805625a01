#pragma once
// Growing a string for a writer that fills it itself (a decoder), without the
// zero fill of resize(): the standard library's resize_and_overwrite, which
// this compiler offers only to C++23 code.

#include <cstddef>
#include <string>

namespace string_growth {
// Compiled as C++23 (StringGrowth.cpp).
void ResizeAndOverwrite(std::u16string& s, size_t n, size_t (*fill)(void* context, char16_t* units, size_t n),
                        void* context);
}  // namespace string_growth

// Makes s n units long without writing the new ones, calls fill(units, n) with
// the string's buffer (the old units in place) and keeps the first units it
// returns (at most n). Units fill leaves unwritten below that count hold no
// defined value.
template <class Fill>
void ResizeAndOverwrite(std::u16string& s, size_t n, Fill fill) {
#if defined(__cpp_lib_string_resize_and_overwrite)
    s.resize_and_overwrite(n, [&fill](char16_t* units, size_t count) { return fill(units, count); });
#else
    string_growth::ResizeAndOverwrite(
        s, n, [](void* context, char16_t* units, size_t count) { return (*static_cast<Fill*>(context))(units, count); },
        &fill);
#endif
}

// Makes s n units long; the new units are left for the caller to write.
inline void GrowUninitialised(std::u16string& s, size_t n) {
    ResizeAndOverwrite(s, n, [](char16_t*, size_t count) { return count; });
}
