#include "foundation/DpiRounding.h"

#include "platform/os/DpiScale.h"

#include <cmath>
#include <limits>

int32_t ScaleByDpiRounded(int32_t value) {
    const double scaled = std::trunc(value * GetDpiScale() + 0.5);
    // A double outside the int range has no defined conversion.
    if (!(scaled > std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (scaled >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(scaled);
}
