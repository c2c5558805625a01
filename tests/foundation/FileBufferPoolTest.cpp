#include "foundation/files/FileBufferPool.h"

#include <gtest/gtest.h>

// Buffers given back are taken again, the last first; no more than two are kept.
TEST(FileBufferPool, KeepsAtMostTwoBuffers) {
    // Three taken empty the pool, whatever earlier writers left in it.
    FileBufferPool::Buffer a = FileBufferPool::Take(), b = FileBufferPool::Take(), c = FileBufferPool::Take();
    uint8_t* const first = a.get();
    uint8_t* const second = b.get();
    FileBufferPool::Give(std::move(a));
    FileBufferPool::Give(std::move(b));
    FileBufferPool::Give(std::move(c));
    FileBufferPool::Give(nullptr);
    FileBufferPool::Buffer x = FileBufferPool::Take(), y = FileBufferPool::Take(), z = FileBufferPool::Take();
    EXPECT_EQ(x.get(), second);
    EXPECT_EQ(y.get(), first);
    ASSERT_NE(z.get(), nullptr);
    EXPECT_NE(z.get(), first);
    EXPECT_NE(z.get(), second);
    // Each holds a whole buffer.
    z[FileBufferPool::kBufferBytes - 1] = 1;
    FileBufferPool::Give(std::move(x));
    FileBufferPool::Give(std::move(y));
    FileBufferPool::Give(std::move(z));
}
