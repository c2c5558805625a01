// The stream and copy forms of the keyword panel, the main window and the
// start-up object: their byte layouts written out in the order the streams
// have always had, so that a row moved, dropped or added in a field table
// shows here, and what a copy carries and leaves behind.

#include "app/startup_class.h"

#include "platform/core/Streams.h"
#include "tests/support/common/StreamLayout.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// A panel that differs from a fresh one in several kinds of control.
void ChangeOptions(GuanJianCiShangPinXinXiJieMian& p) {
    // Checks, a combo index, edit names and a caption are changed, so a field the stream skipped
    // or misplaced shows in the bytes and in the loaded values.
    p.detailContentCheck.checked = 1;
    p.plusOnlyCheck.checked = 1;
    p.sortCombo.InitialIndex = 3;
    p.startPriceEdit.SetName(u"起价");
    p.proxyInputButton.SetName(u"127.0.0.1:8080");
    p.keywordEdit.SetName(u"词表");
    p.keywordListTitle.Caption = u"列表";
    p.settingsArea.SetName(u"区域");
}

// The expected bytes are built by hand: the host's part first, then every control in the order the
// panel's stream writes them. runState is not among them, so its value 1 must leave no trace in
// the bytes.
TEST(WindowStreams, PanelStreamsItsControlsInMemberOrderWithoutTheRun) {
    GuanJianCiShangPinXinXiJieMian p;
    ChangeOptions(p);
    p.runState.State.Value = 1;

    MemoryOutputStream expected;
    // The qualified call writes only the host's own part, not the panel's whole layout.
    p.ComponentHost::Save(expected);
    for (const ObjectBase* c : std::initializer_list<const ObjectBase*>{
             &p.settingsArea, &p.extraQueryGroup, &p.detailContentCheck, &p.productParamsCheck,
             &p.searchParamsGroup, &p.newProductsCheck, &p.plusOnlyCheck, &p.cashOnDeliveryCheck, &p.sortCombo,
             &p.sortLabel, &p.endPriceEdit, &p.priceDashLabel, &p.startPriceEdit, &p.priceLabel, &p.inStockCheck,
             &p.jdLogisticsCheck, &p.globalDeliveryCheck, &p.jdInternationalCheck, &p.exportSettingsGroup,
             &p.priceFilterInputButton, &p.shopFilterInputButton, &p.priceFilterCheck, &p.shopFilterCheck,
             &p.bigImageCheck, &p.perKeywordFileCheck, &p.saveDetailsCheck, &p.downloadImagesCheck,
             &p.generalSettingsGroup, &p.encodingCombo, &p.proxyInputButton, &p.useProxyCheck, &p.templateEdit,
             &p.formatPresetCombo, &p.pageIntervalEdit, &p.collectLimitEdit, &p.templateLabel,
             &p.pageIntervalLabel, &p.collectLimitLabel, &p.autoContinueCheck, &p.shopLimitLabel,
             &p.shopLimitEdit, &p.queryIntervalLabel, &p.queryIntervalEdit, &p.scrollToEndCheck,
             &p.otherOptionsLabel, &p.pasteButton, &p.keywordListTitle, &p.keywordEdit, &p.resultGrid,
             &p.buttonBar, &p.copyButton, &p.exportButton, &p.startButton, &p.settingsButton})
        c->Save(expected);
    const ByteBlock bytes = Saved(p);
    // The whole block is compared, so a control moved, added or dropped in the field table fails
    // here.
    EXPECT_TRUE(bytes == expected.Block());

    // A load takes every control back and leaves the run's state alone.
    GuanJianCiShangPinXinXiJieMian loaded;
    MemoryInputStream in(bytes);
    loaded.Load(in);
    // Good after the load means the load found every field it read in the bytes.
    EXPECT_TRUE(in.Good());
    // Saving the loaded panel again gives the same bytes: the round trip loses nothing.
    EXPECT_TRUE(Saved(loaded) == bytes);
    EXPECT_EQ(loaded.detailContentCheck.checked, 1);
    EXPECT_EQ(loaded.sortCombo.InitialIndex, 3);
    EXPECT_EQ(loaded.keywordListTitle.Caption, Text(u"列表"));
    EXPECT_EQ(loaded.keywordEdit.GetName(), Text(u"词表"));
    // The run's state stays at a fresh panel's 0, because the stream carries no run.
    EXPECT_EQ(loaded.runState.State.Value, 0);
}

// Assign copies the controls' options but leaves the run's state at 0 and makes no collector.
TEST(WindowStreams, PanelCopyTakesTheControlsButNotTheRun) {
    GuanJianCiShangPinXinXiJieMian p;
    ChangeOptions(p);
    p.runState.State.Value = 2;
    GuanJianCiShangPinXinXiJieMian copy;
    ASSERT_TRUE(copy.Assign(p));
    EXPECT_TRUE(Saved(copy) == Saved(p));
    EXPECT_EQ(copy.proxyInputButton.GetName(), Text(u"127.0.0.1:8080"));
    EXPECT_EQ(copy.sortCombo.InitialIndex, 3);
    EXPECT_EQ(copy.startPriceEdit.GetName(), Text(u"起价"));
    EXPECT_EQ(copy.runState.State.Value, 0);
    EXPECT_EQ(copy.Collector(), nullptr);
}

// A main window with every field of its own and of its fetcher's login
// state changed.
void ChangeFields(ZhuChuangKou1& w) {
    // Every field the main window streams after its child controls is set here, each to a value a
    // fresh window does not have.
    w.TabTitles = u"甲|乙";
    w.TabTips = u"提示甲|提示乙";
    w.NormalTabCount = 3;
    w.BrowserPage.SetName(u"浏览页");
    w.KeywordPanel.plusOnlyCheck.checked = 1;
    w.CookieText = u"a=1; b=2";
    w.UserAgent = u"Agent/1.0";
    w.BaseTitle = u"标题";
    w.AutoContinue = true;
    w.RequestCount = 41;
    w.HandOverAnswer = HandOverReply::Cancel;
}

TEST(WindowStreams, MainWindowStreamLayout) {
    ZhuChuangKou1 w;
    ChangeFields(w);

    MemoryOutputStream expected;
    // The base form's part comes first, then the tab titles, tips and count, then the six child
    // objects, then the login texts, the title base and three numbers.
    w.WinForm::Save(expected);
    expected.WriteText(u"甲|乙");
    expected.WriteText(u"提示甲|提示乙");
    expected.WriteInt32(3);
    for (const ObjectBase* c : std::initializer_list<const ObjectBase*>{
             &w.BrandStrip, &w.TabStrip, &w.KeywordPanel, &w.BrowserPage, &w.BrowserBox, &w.WebAccess})
        c->Save(expected);
    expected.WriteText(u"a=1; b=2");
    expected.WriteText(u"Agent/1.0");
    expected.WriteText(u"标题");
    // AutoContinue true is written as 1, RequestCount as 41, and HandOverReply::Cancel as 2.
    expected.WriteInt32(1);
    expected.WriteInt32(41);
    expected.WriteInt32(2);
    const ByteBlock bytes = Saved(w);
    EXPECT_TRUE(bytes == expected.Block());

    ZhuChuangKou1 loaded;
    MemoryInputStream in(bytes);
    loaded.Load(in);
    EXPECT_TRUE(in.Good());
    EXPECT_TRUE(Saved(loaded) == bytes);
    EXPECT_EQ(loaded.TabTitles, Text(u"甲|乙"));
    EXPECT_EQ(loaded.NormalTabCount, 3);
    EXPECT_EQ(loaded.KeywordPanel.plusOnlyCheck.checked, 1);
    // The loaded fields reach the fetcher: the cookie text, user agent, base title, flag, count
    // and answer read back through its login, title and run accessors.
    EXPECT_EQ(loaded.Fetcher.Login().Cookies, Text(u"a=1; b=2"));
    EXPECT_EQ(loaded.Fetcher.Login().UserAgent, Text(u"Agent/1.0"));
    EXPECT_EQ(loaded.Fetcher.Title().Base, Text(u"标题"));
    EXPECT_TRUE(loaded.Fetcher.AutoContinue());
    EXPECT_EQ(loaded.Fetcher.RequestCount(), 41);
    EXPECT_EQ(loaded.Fetcher.HandOverAnswer(), HandOverReply::Cancel);
}

TEST(WindowStreams, CopiesCarryTheMainWindowAndItsLoginState) {
    ZhuChuangKou1 w;
    ChangeFields(w);
    ZhuChuangKou1 copy;
    ASSERT_TRUE(copy.Assign(w));
    EXPECT_TRUE(Saved(copy) == Saved(w));
    EXPECT_EQ(copy.Fetcher.Login().Cookies, Text(u"a=1; b=2"));
    EXPECT_TRUE(copy.Fetcher.AutoContinue());
    EXPECT_EQ(copy.Fetcher.HandOverAnswer(), HandOverReply::Cancel);
    // Equals compares identity, so a copy with identical bytes still differs.
    EXPECT_FALSE(copy.Equals(w));  // a main window equals only itself

    // The start-up object's copy is its main window's.
    {
        startup_class original;
        ChangeFields(original.MainWindow);
        startup_class second;
        // Assigning a start-up object copies its main window field by field.
        ASSERT_TRUE(second.Assign(original));
        EXPECT_TRUE(Saved(second.MainWindow) == Saved(original.MainWindow));
        EXPECT_EQ(second.MainWindow.UserAgent, Text(u"Agent/1.0"));
        EXPECT_EQ(second.MainWindow.RequestCount, 41);
        // The start-up object streams nothing of its own, so its saved block is empty.
        EXPECT_EQ(Saved(second).Size(), 0);  // it streams nothing
    }
    // Neither the start-up objects made here nor their destruction may leave the global
    // StartupObject set.
    EXPECT_EQ(StartupObject, nullptr);
}

}  // namespace
