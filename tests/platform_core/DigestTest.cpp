#include "platform/os/Digest.h"

#include <gtest/gtest.h>

TEST(Digest, Sha1OfKnownInputs) {
    struct Case { std::string_view input; const char16_t* hex; } cases[] = {
        {"abc", u"a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"", u"da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", u"84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    };
    for (const auto& c : cases) EXPECT_EQ(Sha1HexOf(ByteBlock(c.input)), Text(c.hex)) << c.input;
    EXPECT_EQ(Sha1HexOf(nullptr, 0), u"da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

TEST(Digest, AlgorithmsByWindowsIdentifier) {
    ByteBlock out;
    EXPECT_TRUE(ComputeDigest(kCalgMd5, "abc", 3, out));
    EXPECT_EQ(out.ToHex(), u"900150983cd24fb0d6963f7d28e17f72");
    EXPECT_TRUE(ComputeDigest(kCalgSha256, "abc", 3, out));
    EXPECT_EQ(out.Size(), 32);
    EXPECT_FALSE(ComputeDigest(0x1234, "abc", 3, out));
    EXPECT_TRUE(out.IsEmpty());
}
