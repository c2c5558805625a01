#include "platform/os/Memory.h"

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

void DiscardPages(const void* data, size_t size) {
    static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + size) & ~(page - 1);
    // Advice only: when it is refused the pages simply stay until the block is freed.
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

void* AllocateLargeBlock(size_t size) {
    constexpr size_t kLargePage = size_t{2} << 20;
    const size_t rounded = (size + kLargePage - 1) & ~(kLargePage - 1);
    if (rounded < size) return nullptr;
    void* block = std::aligned_alloc(kLargePage, rounded);
    // Advice only: refused, the block is backed by ordinary pages.
    if (block) madvise(block, rounded, MADV_HUGEPAGE);
    return block;
}

void FreeLargeBlock(void* block) { std::free(block); }
