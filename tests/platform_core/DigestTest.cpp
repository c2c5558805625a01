/*
 * These tests check the digest helpers. Sha1HexOf is checked against known inputs, ComputeDigest
 * picks an algorithm by identifier, and both are then run in child processes. The first child
 * shows libcrypto is mapped only when the first digest runs. The second points the loader at a
 * missing library and expects every algorithm to fail and the reason text to name that library.
 */
#include "platform/os/Digest.h"
#include "tests/support/common/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

TEST(Digest, Sha1OfKnownInputs) {
    struct Case { std::string_view input; const char16_t* hex; } cases[] = {
        {"abc", u"a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"", u"da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", u"84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    };
    for (const auto& c : cases) EXPECT_EQ(Sha1HexOf(ByteBlock(c.input)), Text(c.hex)) << c.input;
    // A null pointer with length 0 hashes as empty input.
    EXPECT_EQ(Sha1HexOf(nullptr, 0), u"da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

TEST(Digest, AlgorithmsByWindowsIdentifier) {
    ByteBlock out;
    EXPECT_TRUE(ComputeDigest(kCalgMd5, "abc", 3, out));
    EXPECT_EQ(out.ToHex(), u"900150983cd24fb0d6963f7d28e17f72");
    EXPECT_TRUE(ComputeDigest(kCalgSha256, "abc", 3, out));
    EXPECT_EQ(out.Size(), 32);
    // An unknown identifier fails and leaves the output empty, not holding the previous SHA-256.
    EXPECT_FALSE(ComputeDigest(0x1234, "abc", 3, out));
    EXPECT_TRUE(out.IsEmpty());
}

// libcrypto is opened by the first digest, not with the program (each case runs
// in a fresh process, so nothing opened it before).
TEST(Digest, LibcryptoIsOpenedAtTheFirstDigest) {
    // The threadsafe style re-executes the test binary for the child, so the mapping check starts
    // from a clean process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The distinct exit codes 2, 3 and 4 show which check failed in the child.
    EXPECT_EXIT(
        {
            if (IsMappedIntoProcess("libcrypto.so")) std::_Exit(2);
            const Text sha1 = Sha1HexOf(ByteBlock(std::string_view("abc")));
            if (sha1 != u"a9993e364706816aba3e25717850c26c9cd0d89d") std::_Exit(3);
            std::_Exit(IsMappedIntoProcess("libcrypto.so") && DigestUnavailableReason().empty() ? 0 : 4);
        },
        ::testing::ExitedWithCode(0), "");
}

// Without the library every digest fails plainly and the reason names it; no
// algorithm gives a made-up value.
TEST(Digest, MissingLibraryFailsWithTheLoadersReason) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block starts as "stale" so that a failing digest can be seen to clear it.
    EXPECT_EXIT(
        {
            UseDigestLibraryForTests("libcenwu-absent.so.9");
            ByteBlock out(std::string_view("stale"));
            for (unsigned algorithm : {kCalgMd5, kCalgSha1, kCalgSha256, kCalgSha384, kCalgSha512})
                if (ComputeDigest(algorithm, "abc", 3, out) || !out.IsEmpty()) std::_Exit(2);
            if (!Sha1HexOf("abc", 3).IsEmpty()) std::_Exit(3);
            const std::string& why = DigestUnavailableReason();
            std::fprintf(stderr, "%s\n", why.c_str());
            std::_Exit(why.find("libcenwu-absent.so.9") != std::string::npos ? 0 : 4);
        },
        ::testing::ExitedWithCode(0), "libcenwu-absent\\.so\\.9");
}
