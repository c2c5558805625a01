// The stream layout of the settings sets, written out value by value in the
// order the stream has always had, so that a field moved, dropped or added in
// a settings class's field table shows here.

#include "foundation/settings/CenWuNeiCunPeiZhiJiLei.h"
#include "foundation/settings/CenWuPeiZhiLei.h"
#include "platform/core/ByteBlock.h"
#include "platform/core/Streams.h"
#include "platform/os/Files.h"
#include "tests/support/common/TestSupport.h"
#include "tests/support/common/StreamLayout.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

void Put(OutputStream& out, const Text& t) { out.WriteText(t); }
void Put(OutputStream& out, int32_t v) { out.WriteInt32(v); }

// Texts in the text stream form, integers as 4 bytes, in the order given.
template <class... Values> ByteBlock Bytes(const Values&... values) {
    MemoryOutputStream out;
    (Put(out, values), ...);
    return out.Block();
}


const Text kEmptyDigest = u"da39a3ee5e6b4b0d3255bfef95601890afd80709";

}  // namespace

// Sections go in order of creation, each with its keys in code-unit order; the
// name index follows in name order, each name with its section's position.
TEST(SettingsStreamLayout, InMemorySet) {
    TempDir dir;
    const Text path = Text::FromUtf8(dir.File("s.ini"));
    CenWuNeiCunPeiZhiJiLei set;
    set.LoadFromFile(path, 0);  // missing: remembers the path and the digest of no text
    set.SetValue(u"b", u"k", u"2");
    set.SetValue(u"a", u"z", u"last");
    set.SetValue(u"a", u"k", u"1");
    set.ParseText(u"[空]\r\n");

    const ByteBlock expected = Bytes(kEmptyDigest, path, Text(), 0,  //
                                     3, 1, Text(u"k"), Text(u"2"),     //
                                     2, Text(u"k"), Text(u"1"), Text(u"z"), Text(u"last"),
                                     0,  //
                                     3, Text(u"a"), 1, Text(u"b"), 0, Text(u"空"), 2);
    const ByteBlock bytes = Saved(set);
    EXPECT_EQ(bytes, expected);
    ExpectRoundTrip<CenWuNeiCunPeiZhiJiLei>(bytes);

    // The two values nothing sets still travel in their places.
    const ByteBlock reserved = Bytes(Text(u"d"), Text(u"p"), Text(u"保留"), 7, 1, 1, Text(u"k"), Text(u"v"),
                                     1, Text(u"s"), 0);
    ExpectRoundTrip<CenWuNeiCunPeiZhiJiLei>(reserved);
    MemoryInputStream in(reserved);
    CenWuNeiCunPeiZhiJiLei loaded;
    loaded.Load(in);
    EXPECT_EQ(loaded.TextDigest(), Text(u"d"));
    EXPECT_EQ(loaded.FilePath(), Text(u"p"));
    EXPECT_EQ(loaded.GetValue(u"s", u"k", Text()), Text(u"v"));
}

// A stream whose index names a section it does not hold is refused whole.
TEST(SettingsStreamLayout, IndexOutsideTheSectionsChangesNothing) {
    for (int32_t at : {-1, 1, 2}) {
        SCOPED_TRACE(at);
        CenWuNeiCunPeiZhiJiLei set;
        set.SetValue(u"keep", u"k", u"v");
        const Text digest = set.TextDigest();
        const ByteBlock forged = Bytes(Text(u"d"), Text(u"p"), Text(), 0, 1, 1, Text(u"k"), Text(u"v"),
                                       2, Text(u"a"), 0, Text(u"s"), at);
        MemoryInputStream in(forged);
        set.Load(in);
        EXPECT_EQ(in.Remaining(), 0);
        EXPECT_EQ(set.BuildText(), Text(u"[keep]\r\nk=v\r\n"));
        EXPECT_EQ(set.TextDigest(), digest);
        EXPECT_TRUE(set.FilePath().IsEmpty());
    }
}

// The settings file's fields first, then the current section, a reserved
// integer and the side-file digests (key, then the block hash).
TEST(SettingsStreamLayout, SettingsFile) {
    TempDir dir;
    const Text path = Text::FromUtf8(dir.File("软件配置.ini"));
    CenWuPeiZhiLei set;
    set.LoadFromFile(path, 0);
    set.CurrentSection = u"主界面";
    set.SetText(u"UA", u"x");
    EXPECT_EQ(set.GetFileText(u"代理", u"默认"), Text(u"默认"));  // missing: its default is remembered

    const ByteBlock expected = Bytes(kEmptyDigest, path, Text(), 0,  //
                                     1, 1, Text(u"UA"), Text(u"x"),    //
                                     1, Text(u"主界面"), 0,            //
                                     Text(u"主界面"), 0,               //
                                     1, Text(u"[主界面]代理"), BlockHash(ByteBlock::FromText(u"默认")));
    const ByteBlock bytes = Saved(set);
    EXPECT_EQ(bytes, expected);
    ExpectRoundTrip<CenWuPeiZhiLei>(bytes);

    // A loaded digest still spares the write of an unchanged side file.
    MemoryInputStream in(bytes);
    CenWuPeiZhiLei loaded;
    loaded.Load(in);
    EXPECT_EQ(loaded.CurrentSection, Text(u"主界面"));
    EXPECT_TRUE(loaded.SetFileText(u"代理", u"默认"));
    EXPECT_FALSE(PathExists(loaded.SideFilePath(u"代理")));

    const ByteBlock reserved = Bytes(Text(), Text(), Text(), 0, 0, 0, Text(u"节"), 9, 0);
    ExpectRoundTrip<CenWuPeiZhiLei>(reserved);
}
