#pragma once
// The process's resident memory now, in bytes; 0 when it cannot be read.

#include <cstdio>
#include <unistd.h>

namespace bench {

inline long ResidentBytes() {
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
    return resident * sysconf(_SC_PAGESIZE);
}

}  // namespace bench
