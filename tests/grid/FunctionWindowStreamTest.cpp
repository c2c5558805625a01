// The input box and the brand strip load damaged copies of their streams
// without harm: refused (-3) or usable.
#include "grid/CenWuPinPaiHengFuLei1.h"
#include "grid/CenWuShuRuKuangLei.h"

#include "platform/core/Streams.h"
#include "tests/support/common/ForgedStreams.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

// Every 8th byte: the streams are long (each child's own state), and the
// fields sit on 4-byte steps after the texts.
std::vector<int> Offsets(const ObjectBase& o) {
    // Saves the object once, only to learn the length of its stream.
    MemoryOutputStream out;
    o.Save(out);
    std::vector<int> offsets;
    // Offsets 0, 8, 16 and so on, up to the length of the stream.
    for (int i = 0; i < out.Block().Size(); i += 8) offsets.push_back(i);
    return offsets;
}

// Each object first gets texts and flags that differ from its defaults, so the damage falls on
// real content. LoadForgedStreams loads a damaged copy at each offset, and CheckLoadedObject
// checks each result.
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

// A Save and Load round trip keeps ProductLink, NewsDelay and ExtraSlotWidth, and the stream is
// read without error. Equals is still false between the original and its copy.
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
    // Clone returns an owning pointer; KindCast confirms the copy is an input box before its
    // fields are read.
    std::unique_ptr<ObjectBase> copy(box.Clone());
    auto* c = KindCast<CenWuShuRuKuangLei>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->CommandSection, Text(u"代理"));
    EXPECT_EQ(c->ResultText, Text(u"结果"));
}

// The layouts written out in the order the streams have always had, so that
// a row moved, dropped or added in a field table shows here.
TEST(FunctionWindowStreams, StreamLayouts) {
    CenWuShuRuKuangLei box;
    box.CommandApplyMode = 1;
    box.CommandListText = u"一\r\n二";
    box.CommandSection = u"代理";
    box.ResultText = u"结果";
    box.Confirmed = 1;
    box.TextMetrics.Value10 = 7;
    box.CommandListLocked = 1;
    MemoryOutputStream boxBytes;
    // The expected bytes are written by hand: the WinForm part alone, then the box's fields in
    // their order (apply mode, three texts, Confirmed), TextMetrics, each child in the listed
    // order, and finally CommandListLocked.
    box.WinForm::Save(boxBytes);
    boxBytes.WriteInt32(1);
    boxBytes.WriteText(u"一\r\n二");
    boxBytes.WriteText(u"代理");
    boxBytes.WriteText(u"结果");
    boxBytes.WriteInt32(1);
    box.TextMetrics.Save(boxBytes);
    for (const ObjectBase* c : std::initializer_list<const ObjectBase*>{
             &box.Toolbar, &box.RestoreButton, &box.ClearButton, &box.PasteButton, &box.ImportContentButton,
             &box.ImportPathButton, &box.OkButton, &box.PromptField, &box.MeasureSurface, &box.EditArea,
             &box.CloseButton, &box.CommandList, &box.AddButton, &box.DeleteButton, &box.ModifyButton})
        c->Save(boxBytes);
    boxBytes.WriteInt32(1);
    MemoryOutputStream boxOut;
    box.Save(boxOut);
    EXPECT_EQ(boxOut.Block(), boxBytes.Block());

    CenWuPinPaiHengFuLei1 strip;
    strip.SetProductLink(u"https://example.com/p");
    strip.NewsDelay = 5;
    strip.ImageIds[3] = 9;
    strip.ExtraSlotWidth = 120;
    strip.FirstExtraButton = &strip.ExtraButtons[0];
    strip.ExtraRightGap = 4;
    strip.ExtraSlotEnabled[1] = 1;
    MemoryOutputStream stripBytes;
    // The strip's part of the stream follows the same pattern: the ComponentHost part, the
    // children in the listed order, then its own fields and the extra slots.
    strip.ComponentHost::Save(stripBytes);
    for (const ObjectBase* c : std::initializer_list<const ObjectBase*>{
             &strip.HomeLink, &strip.HelpLink, &strip.ContactLink, &strip.SlideTimer, &strip.SlideLeftMarker,
             &strip.LogoButton, &strip.HomeButton, &strip.ContactButton, &strip.HelpButton, &strip.SeparatorLine,
             &strip.NewsLink, &strip.NewsButton, &strip.NewsTimer})
        c->Save(stripBytes);
    // 5 is NewsDelay.
    stripBytes.WriteInt32(5);
    stripBytes.WriteInt64(0);
    for (int32_t id : strip.ImageIds) stripBytes.WriteInt32(id);
    stripBytes.WriteText(strip.ProductLink);
    stripBytes.WriteInt32(120);
    stripBytes.WriteInt64(0);
    // 4 is ExtraRightGap. It is followed by all the extra buttons, then all the extra links, then
    // the enabled flags.
    stripBytes.WriteInt32(4);
    for (const CenWuAnNiu1& b : strip.ExtraButtons) b.Save(stripBytes);
    for (const HyperlinkControl& l : strip.ExtraLinks) l.Save(stripBytes);
    for (int32_t e : strip.ExtraSlotEnabled) stripBytes.WriteInt32(e);
    MemoryOutputStream stripOut;
    strip.Save(stripOut);
    EXPECT_EQ(stripOut.Block(), stripBytes.Block());
}

}  // namespace
