// Built with -std=gnu++23 (platform/CMakeLists.txt): the string layout is the
// same in every language mode of this library, only the member is missing
// before C++23.
#include "platform/core/StringGrowth.h"

#if !defined(__cpp_lib_string_resize_and_overwrite)
#error "StringGrowth.cpp needs a standard library with basic_string::resize_and_overwrite"
#endif

void string_growth::ResizeAndOverwrite(std::u16string& s, size_t n,
                                       size_t (*fill)(void* context, char16_t* units, size_t n), void* context) {
    s.resize_and_overwrite(n, [fill, context](char16_t* units, size_t count) { return fill(context, units, count); });
}
