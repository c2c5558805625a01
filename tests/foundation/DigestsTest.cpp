/*
 * Tests the hex digest helpers and the sharing done by CenWuWenJianDouXieLei. Its clones and
 * assigned copies share one open file, and UseCount counts those shares.
 */
#include "foundation/files/CenWuWenJianDouXieLei.h"
#include "foundation/files/Digests.h"

#include "tests/support/common/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

TEST(Digests, Sha1AndTheDigestBuffer) {
    EXPECT_EQ(Sha1Hex(ByteBlock()), Text(u"da39a3ee5e6b4b0d3255bfef95601890afd80709"));
    EXPECT_EQ(Sha1Hex(ByteBlock(std::string_view("abc"))), Text(u"a9993e364706816aba3e25717850c26c9cd0d89d"));
    ByteBlock abc(std::string_view("abc"));
    EXPECT_EQ(ComputeDigestHex(abc, DigestAlgorithmSha1, 20), Text(u"A9993E364706816ABA3E25717850C26C9CD0D89D"));
    // A length of 22 bytes pads the 20-byte digest with two zero bytes, which is four '0' digits.
    EXPECT_EQ(ComputeDigestHex(abc, DigestAlgorithmSha1, 22), Text(u"A9993E364706816ABA3E25717850C26C9CD0D89D0000"));
    // Fewer bytes than the digest's 20 give an empty Text, and so does the unknown algorithm
    // number below.
    EXPECT_EQ(ComputeDigestHex(abc, DigestAlgorithmSha1, 19), Text());
    EXPECT_EQ(ComputeDigestHex(abc, 0x1234, 20), Text());
}

TEST(CenWuWenJianDouXieLei, CopiesShareTheOpenFile) {
    TempDir dir;
    CenWuWenJianDouXieLei file;
    EXPECT_EQ(Text(file.GetClassInfo().Name), Text(u"CenWuMingLingJi_ChangYongJiChengLei::CenWuWenJianDouXieLei"));
    EXPECT_TRUE(file.IsKindOf<FileAccess>());
    EXPECT_TRUE(file.IsKindOf<RefObjectBase>());
    ASSERT_TRUE(file.Open(Text::FromUtf8(dir.File("f.bin")), FileAccess::kReadWrite));

    // The clone and the later Assign each take a share of the same open file, raising UseCount by
    // one. Reset gives one share back and leaves that copy closed.
    std::unique_ptr<ObjectBase> clone(file.Clone());
    EXPECT_TRUE(clone->Equals(file));
    EXPECT_EQ(file.UseCount(), 2);
    CenWuWenJianDouXieLei other;
    EXPECT_FALSE(other.Equals(file));
    EXPECT_TRUE(other.Assign(file));
    EXPECT_EQ(file.UseCount(), 3);
    FileAccess plain;
    // A plain FileAccess does not take a CenWuWenJianDouXieLei.
    EXPECT_FALSE(plain.Assign(file));
    other.Reset();
    EXPECT_FALSE(other.IsOpen());
    EXPECT_EQ(file.UseCount(), 2);
}
