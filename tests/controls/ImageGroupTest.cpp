// The image group: growing lists, store-only sources, re-rendering, sizes and
// the stream form.
#include "controls/CenWuTuPianZu.h"
#include "platform/os/DpiScale.h"
#include "controls/IconCache.h"
#include "platform/core/Streams.h"
#include "platform/os/Folders.h"
#include "platform/ui/AppInstance.h"
#include "tests/support/common/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Registered as the red SVG in SetUp and removed in TearDown, so each test starts from the same
// resource.
constexpr int kIconId = 9601;

ByteBlock Svg(const char* colour) {
    return ByteBlock(std::string("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 4 4'>"
                                 "<rect width='4' height='4' fill='") +
                     colour + "'/></svg>");
}

struct ImageGroupTest : ::testing::Test {
    TempDir dir;
    void SetUp() override {
        OverrideSettingsFolder(Text::FromUtf8(dir.Path()));
        SetDpiScale(1.0);
        ResetControlDpiFactor();
        ResetIconCacheForTests();
        AppInstance::RegisterResource(kIconId, Svg("red"));
    }
    void TearDown() override {
        AppInstance::UnregisterResource(kIconId);
        OverrideSettingsFolder(Text());
        SetDpiScale(1.0);
        ResetControlDpiFactor();
        ResetIconCacheForTests();
    }
    static SizeInfo SizeAt(const CenWuTuPianZu& g, int i) { return g.GetImage(i).GetSize(); }
    // The images, DrawModes and Sources lists have to grow together, one entry per index.
    static void ExpectCounts(const CenWuTuPianZu& g, int n) {
        EXPECT_EQ(g.Count(), n);
        EXPECT_EQ(g.DrawModes.Count(), n);
        EXPECT_EQ(static_cast<int>(g.Sources.size()), n);
    }
};

TEST_F(ImageGroupTest, ZeroSizeChangesNothing) {
    CenWuTuPianZu g;
    ByteBlock none;
    // Index 1 grows every list to two entries even though the source block is empty.
    g.RenderSvgImage(1, kIconId, none, 8, 8, 1, 0);
    ExpectCounts(g, 2);
    ByteBlock svg;
    // A zero size returns -1 and does not grow the lists to index 5.
    EXPECT_EQ(g.RenderSvgImage(5, kIconId, svg, 0, 0, 1, 0), -1);
    ExpectCounts(g, 2);
}

TEST_F(ImageGroupTest, RenderFromAResourceGrowsAllLists) {
    CenWuTuPianZu g;
    ByteBlock svg;
    // Index 3 fills indexes 0 to 2 with empty entries. A height of 0 with a width of 16 gives a 16
    // x 16 image.
    EXPECT_EQ(g.RenderSvgImage(3, kIconId, svg, 16, 0, 1, 0), 3);
    ExpectCounts(g, 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(g.GetImage(i).IsEmpty());
        EXPECT_TRUE(g.Sources[i].IsEmpty());
    }
    EXPECT_EQ(SizeAt(g, 3), (SizeInfo{16, 16}));
    EXPECT_EQ(g.MaxWidth, 16);
    EXPECT_EQ(g.MaxHeight, 16);
    // The caller's block now holds the resource, and so does the source.
    EXPECT_EQ(svg, Svg("red"));
    EXPECT_EQ(g.Sources[3], Svg("red"));
    EXPECT_EQ(g.GetImage(3).GetPixel(8, 8), 0x0000FFu);
}

TEST_F(ImageGroupTest, StoreOnlyThenRerenderAll) {
    SetDpiScale(1.5);
    ResetControlDpiFactor();
    CenWuTuPianZu g;
    ByteBlock svg;
    // With a width of -1 and the 0 flag, only the source is kept: no image is made and MaxWidth
    // stays 0, until RerenderAll draws from the stored source.
    EXPECT_EQ(g.RenderSvgImage(0, kIconId, svg, -1, 0, 0, 0), 0);
    EXPECT_EQ(g.Sources[0], Svg("red"));
    EXPECT_TRUE(g.GetImage(0).IsEmpty());
    EXPECT_EQ(g.MaxWidth, 0);
    g.RerenderAll(20, 20, 1);  // device pixels
    EXPECT_EQ(SizeAt(g, 0), (SizeInfo{20, 20}));
    EXPECT_EQ(g.MaxHeight, 20);
    g.RerenderAll(16, 16, 0);  // scaled: 16 x 1.5
    // 16 x 1.5 = 24 when the size is given in scaled units.
    EXPECT_EQ(SizeAt(g, 0), (SizeInfo{24, 24}));
}

TEST_F(ImageGroupTest, NoSourceAndNoResourceRendersNothing) {
    CenWuTuPianZu g;
    ByteBlock svg;
    // Id 0 and an empty block leave nothing to render, yet the lists still grow to one entry.
    EXPECT_EQ(g.RenderSvgImage(0, 0, svg, 16, 16, 1, 0), 0);
    ExpectCounts(g, 1);
    EXPECT_TRUE(g.GetImage(0).IsEmpty());
    // A resource id that names nothing gives an empty bitmap too.
    ByteBlock missing;
    // 9699 is not registered, so index 1 stays empty and adds nothing to MaxWidth.
    g.RenderSvgImage(1, 9699, missing, 16, 16, 1, 0);
    EXPECT_TRUE(g.GetImage(1).IsEmpty());
    EXPECT_EQ(g.MaxWidth, 0);
}

TEST_F(ImageGroupTest, FixedSizesCountForEveryEntry) {
    CenWuTuPianZu g;
    ByteBlock blue = Svg("blue");
    g.RenderSvgImage(0, 0, blue, 10, 12, 1, 0);
    ByteBlock none;
    g.RenderSvgImage(2, 0, none, 30, 30, 1, 1);  // no source: nothing rendered
    EXPECT_EQ(g.MaxWidth, 10);
    EXPECT_EQ(g.MaxHeight, 12);
    g.FixedWidth = 24;
    // UpdateMaxSize lets FixedWidth stand for every entry, so 24 wins over the image's 10, while
    // MaxHeight stays 12 because FixedHeight is unset.
    g.UpdateMaxSize();
    EXPECT_EQ(g.MaxWidth, 24);
    EXPECT_EQ(g.MaxHeight, 12);
}

TEST_F(ImageGroupTest, CopyStreamAndIdentity) {
    CenWuTuPianZu g;
    ByteBlock svg;
    g.RenderSvgImage(1, kIconId, svg, 8, 8, 1, 0);
    g.DrawModes[1] = -2;
    g.FixedHeight = 9;
    std::unique_ptr<ObjectBase> copy(g.Clone());
    auto* c = static_cast<CenWuTuPianZu*>(copy.get());
    // Equals compares identity, so a clone with the same content is still unequal.
    EXPECT_FALSE(g.Equals(*c));
    EXPECT_TRUE(g.Equals(g));
    EXPECT_EQ(c->Count(), 2);
    EXPECT_EQ(c->DrawModes[1], -2);

    MemoryOutputStream out;
    g.Save(out);
    ByteBlock bytes = out.Block();
    CenWuTuPianZu loaded;
    MemoryInputStream in(bytes);
    loaded.Load(in);
    ASSERT_TRUE(in.Good());
    EXPECT_EQ(loaded.Count(), 2);
    EXPECT_EQ(loaded.MaxWidth, 8);
    EXPECT_EQ(loaded.FixedHeight, 9);
    EXPECT_EQ(loaded.DrawModes[1], -2);
    EXPECT_EQ(loaded.Sources[1], Svg("red"));
    // Entry 0 had no source and loads empty; entry 1 is drawn again from its stored source at 8 x
    // 8.
    EXPECT_TRUE(loaded.GetImage(0).IsEmpty());
    EXPECT_EQ(loaded.GetImage(1).GetSize(), (SizeInfo{8, 8}));

    // A damaged stream leaves the group as it was.
    for (int cut : {3, 12, bytes.Size() - 1}) {
        SCOPED_TRACE(cut);
        MemoryInputStream shortIn(bytes.Data(), cut);
        CenWuTuPianZu kept;
        ByteBlock blue = Svg("blue");
        kept.RenderSvgImage(0, 0, blue, 4, 4, 1, 0);
        kept.Load(shortIn);
        EXPECT_EQ(shortIn.Status(), -3);
        EXPECT_EQ(kept.Count(), 1);
    }
    // A forged count fails without growing.
    MemoryOutputStream forged;
    // Three int32 values with the count at 0x7FFFFFFF and nothing after it, so the load runs out
    // of bytes; the count must not make the group grow first.
    forged.WriteInt32(0);
    forged.WriteInt32(0);
    forged.WriteInt32(0x7FFFFFFF);
    ByteBlock f = forged.Block();
    MemoryInputStream fin(f);
    CenWuTuPianZu fg;
    fg.Load(fin);
    EXPECT_EQ(fin.Status(), -3);
    EXPECT_EQ(fg.Count(), 0);
}

}  // namespace
