#pragma once
// Write buffers of one size kept from one file to the next, for every writer
// of the process. A fresh megabyte costs a page fault for each of its pages
// when first written, and handing it back to the system a flush of the
// address caches, every time: in an export of 10,000 rows that was a tenth of
// its time and more. At most kMaxKept are kept; Take and Give may be called
// from any thread.

#include <cstddef>
#include <cstdint>
#include <memory>

class FileBufferPool {
public:
    static constexpr size_t kBufferBytes = size_t{1} << 20;
    static constexpr size_t kMaxKept = 2;
    using Buffer = std::unique_ptr<uint8_t[]>;

    // A buffer of kBufferBytes: the one given back last, or a new one.
    static Buffer Take();
    // Keeps the buffer for the next Take while fewer than kMaxKept are kept;
    // frees it otherwise. An empty one is ignored.
    static void Give(Buffer buffer);
};
