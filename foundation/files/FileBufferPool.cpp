/*
 * Recycles fixed-size write buffers: Give stores up to kMaxKept of them in a vector guarded by one
 * mutex, and Take returns the last one stored, or a new uninitialized array when none is kept.
 */
#include "foundation/files/FileBufferPool.h"

#include <mutex>
#include <vector>

namespace {

std::mutex poolMutex;
std::vector<FileBufferPool::Buffer>& Kept() {
    static std::vector<FileBufferPool::Buffer> kept;
    return kept;
}

}  // namespace

FileBufferPool::Buffer FileBufferPool::Take() {
    std::lock_guard<std::mutex> hold(poolMutex);
    std::vector<Buffer>& kept = Kept();
    if (kept.empty()) return Buffer(new uint8_t[kBufferBytes]);
    Buffer buffer = std::move(kept.back());
    kept.pop_back();
    return buffer;
}

void FileBufferPool::Give(Buffer buffer) {
    if (!buffer) return;
    std::lock_guard<std::mutex> hold(poolMutex);
    // Once the cap is reached, the buffer is freed here instead of kept.
    if (Kept().size() < kMaxKept) Kept().push_back(std::move(buffer));
}
