#pragma once
// Memory given back to the system before the block that holds it is freed.

#include <cstddef>

// Gives the whole pages inside [data, data + size) back to the system; they
// read as zeros afterwards. For a big buffer read front to back whose read part
// is no longer needed (a page being decoded), so that its memory falls as the
// output grows. Parts of pages at either end are kept.
void DiscardPages(const void* data, size_t size);

// A block for a big buffer that is written whole soon after it is made (a
// picture), at least size bytes, placed and advised so that the system may
// back it with large pages: one page fault per 2 MB instead of one per 4 KB,
// where a fault costs far more than writing the page. Null when the system has
// no memory for it. FreeLargeBlock gives it back.
void* AllocateLargeBlock(size_t size);
void FreeLargeBlock(void* block);

// Discards a buffer read front to back in steps of at least kStep bytes.
class ConsumedPages {
public:
    static constexpr size_t kStep = 1 << 20;

    explicit ConsumedPages(const void* start) : next_(static_cast<const char*>(start)) {}
    // Everything before upTo has been read.
    void ReadUpTo(const void* upTo) {
        const char* end = static_cast<const char*>(upTo);
        if (end - next_ < static_cast<std::ptrdiff_t>(kStep)) return;
        DiscardPages(next_, static_cast<size_t>(end - next_));
        next_ = end;
    }

private:
    const char* next_;
};
