#pragma once
// Checks of a class's stream form shared by the layout tests: what an object
// saves, and that a fresh object loads those bytes whole and saves them back.

#include "platform/core/ObjectBase.h"
#include "platform/core/Streams.h"

#include <gtest/gtest.h>

inline ByteBlock Saved(const ObjectBase& o) {
    MemoryOutputStream out;
    o.Save(out);
    return out.Block();
}

// Loading the bytes into a fresh T reads every one of them, and saving it
// again gives them back.
template <class T> void ExpectRoundTrip(const ByteBlock& bytes) {
    MemoryInputStream in(bytes);
    T loaded;
    loaded.Load(in);
    ASSERT_TRUE(in.Good());
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(Saved(loaded), bytes);
}
