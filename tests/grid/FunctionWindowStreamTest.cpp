// The input box and the brand strip load damaged copies of their streams
// without harm: refused (-3) or usable.
#include "grid/CenWuPinPaiHengFuLei1.h"
#include "grid/CenWuShuRuKuangLei.h"

#include "platform/core/Streams.h"
#include "tests/support/common/ForgedStreams.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Every 8th byte: the streams are long (each child's own state), and the
// fields sit on 4-byte steps after the texts.
std::vector<int> Offsets(const ObjectBase& o) {
    MemoryOutputStream out;
    o.Save(out);
    std::vector<int> offsets;
    for (int i = 0; i < out.Block().Size(); i += 8) offsets.push_back(i);
    return offsets;
}

TEST(FunctionWindowStreams, LoadOrRefuseDamagedStreams) {
    CenWuShuRuKuangLei box;
    box.CommandListText = u"一\r\n二";
    box.CommandSection = u"代理";
    box.ResultText = u"结果";
    box.EditArea.SetText(u"编辑的文字");
    LoadForgedStreams(box, CheckLoadedObject, Offsets(box));

    CenWuPinPaiHengFuLei1 strip;
    strip.SetProductLink(u"https://example.com/p");
    strip.ExtraSlotEnabled[1] = 1;
    LoadForgedStreams(strip, CheckLoadedObject, Offsets(strip));
}

TEST(FunctionWindowStreams, CopiesKeepTheFields) {
    CenWuPinPaiHengFuLei1 strip;
    strip.SetProductLink(u"https://example.com/p");
    strip.NewsDelay = 5;
    strip.ExtraSlotWidth = 120;
    MemoryOutputStream out;
    strip.Save(out);
    CenWuPinPaiHengFuLei1 loaded;
    MemoryInputStream in(out.Block());
    loaded.Load(in);
    EXPECT_TRUE(in.Good());
    EXPECT_EQ(loaded.ProductLink, Text(u"https://example.com/p"));
    EXPECT_EQ(loaded.NewsDelay, 5);
    EXPECT_EQ(loaded.ExtraSlotWidth, 120);
    EXPECT_FALSE(strip.Equals(loaded));  // a strip equals only itself

    CenWuShuRuKuangLei box;
    box.CommandSection = u"代理";
    box.ResultText = u"结果";
    std::unique_ptr<ObjectBase> copy(box.Clone());
    auto* c = KindCast<CenWuShuRuKuangLei>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->CommandSection, Text(u"代理"));
    EXPECT_EQ(c->ResultText, Text(u"结果"));
}

}  // namespace
