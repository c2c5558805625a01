// The keyword panel built on its own with a host double and its grid, on the
// offscreen platform: what it asks of the window that holds it, where a
// double-click on the grid leads, header clicks, the list title and buttons,
// the format combo's right click and the bindings of its controls.

#include "InputBoxActions.h"
#include "PanelFixture.h"

#include "app/PageFetcher.h"
#include "app/ProductColumns.h"
#include "foundation/time/CenWuYunHangZhuangTaiLei.h"
#include "tests/support/common/LoopbackEndpoints.h"
#include "tests/app/FetchDoubles.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

std::string U8(const Text& t) { return t.ToUtf8(); }

class PanelTest : public PanelFixture {};

}  // namespace

TEST_F(PanelTest, ReachesItsWindowOnlyThroughTheHost) {
    ASSERT_TRUE(panel.HasWindow());
    // The restored "检测已验证时自动继续" (checked by default) reaches the
    // host, and so does every change of it.
    EXPECT_TRUE(host.AutoContinue);
    panel.autoContinueCheck.SetChecked(0);
    panel.OnOptionChecked(&panel.autoContinueCheck);
    EXPECT_FALSE(host.AutoContinue);

    // Search addresses are made from the host's endpoints.
    host.Addresses.Search = u"http://127.0.0.1:9";
    EXPECT_EQ(U8(panel.BuildSearchUrl(u"女装", 1, false)).rfind("http://127.0.0.1:9/Search?", 0), 0u);

    // A host without a fetcher runs nothing; a keyword goes through the
    // host's fetcher: its status shows in that fetcher's title.
    panel.runState.State.Value = CenWuYunHangZhuangTaiLei::kStopped;
    panel.CollectKeyword(0);
    EXPECT_EQ(panel.Collector(), nullptr);
    WindowDouble window;
    PageFetcher fetcher{nullptr, &window};
    host.Fetcher = &fetcher;
    panel.CollectKeyword(0);
    ASSERT_NE(panel.Collector(), nullptr);
    ASSERT_GT(window.Titles.Count(), 0);
    EXPECT_NE(U8(window.Titles[0]).find("准备采集 >> "), std::string::npos);

    // A run is the host's busy work until the outermost start handler ends.
    panel.RunStartHandler([&] {
        panel.RunStartHandler([] {});
        EXPECT_TRUE(host.Work.IsBusy());
        EXPECT_EQ(host.WorkEnded, 0);
    });
    EXPECT_FALSE(host.Work.IsBusy());
    EXPECT_EQ(host.WorkEnded, 1);
    panel.BringWindowToFront();
    EXPECT_EQ(host.BroughtToFront, 1);

    // Without a host the panel runs nothing.
    GuanJianCiShangPinXinXiJieMian alone;
    EXPECT_EQ(alone.EnsureCollector(), nullptr);
}

TEST_F(PanelTest, GridDoubleClickOpensOnlyWebAddresses) {
    GuanJianCiShangPinXinXiJieMian& p = panel;
    struct Case {
        const char16_t* cell;
        const char* opened;  // nullptr: nothing
    } cases[] = {
        {u"https://item.jd.com/1.html", "https://item.jd.com/1.html"},
        {u"//item.jd.com/2.html", "https://item.jd.com/2.html"},
        {u"/etc/passwd", nullptr},
        {u"file:///x", nullptr},
        {u"javascript:x", nullptr},
        // A web scheme without a usable host is no web address either.
        {u"http://", nullptr},
        {u"https:///item.html", nullptr},
        {u"https://item jd.com/3.html", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(c.cell));
        shell->openedUrls.clear();
        shell->openedPaths.clear();
        shell->boxes.clear();
        shell->clipboardWrites = 0;
        p.resultGrid.ClearRows();
        const int row = p.resultGrid.InsertRow(-1, u"1", -1, 0);
        p.resultGrid.SetCellText(row, ProductColumn::Address, c.cell);
        p.OnGridDoubleClick(&p.resultGrid, 0, row, 5);
        if (c.opened) {
            ASSERT_EQ(shell->openedUrls.size(), 1u);
            EXPECT_EQ(U8(shell->openedUrls[0]), c.opened);
        } else {
            EXPECT_TRUE(shell->openedUrls.empty());
            EXPECT_TRUE(shell->openedPaths.empty());
            EXPECT_TRUE(shell->boxes.empty());
            EXPECT_EQ(shell->clipboardWrites, 0);
        }
    }
    // The shop columns open the shop address, the keyword column its search page.
    shell->openedUrls.clear();
    p.resultGrid.SetCellText(0, ProductColumn::ShopAddress, u"https://mall.jd.com/index-1.html");
    p.resultGrid.SetCellText(0, ProductColumn::Keyword, u"女装");
    p.OnGridDoubleClick(&p.resultGrid, 0, 0, 8);
    p.OnGridDoubleClick(&p.resultGrid, 0, 0, 1);
    ASSERT_EQ(shell->openedUrls.size(), 2u);
    EXPECT_EQ(U8(shell->openedUrls[0]), "https://mall.jd.com/index-1.html");
    EXPECT_EQ(U8(shell->openedUrls[1]).rfind("https://search.jd.com/Search?", 0), 0u);
}

// A run and an export read each option from its own control: every control
// set apart from its default shows up in its field, and in no other.
TEST_F(PanelTest, RunAndExportReadEachOptionFromItsControl) {
    GuanJianCiShangPinXinXiJieMian& p = panel;
    for (CenWuXuanZhongKuang1* box :
         {&p.newProductsCheck, &p.cashOnDeliveryCheck, &p.inStockCheck, &p.globalDeliveryCheck,
          &p.productParamsCheck, &p.useProxyCheck, &p.shopFilterCheck, &p.perKeywordFileCheck, &p.downloadImagesCheck})
        box->SetChecked(1);
    p.sortCombo.SelectIndex(4);
    p.encodingCombo.SelectIndex(2);
    p.startPriceEdit.SetText(u"10");
    p.endPriceEdit.SetText(u"20");
    p.pageIntervalEdit.SetText(u"3");
    p.queryIntervalEdit.SetText(u"4");
    p.collectLimitEdit.SetText(u"50");
    p.shopLimitEdit.SetText(u"6");
    p.templateEdit.SetText(u"#1|#2");
    p.proxyInputButton.SetName(u"127.0.0.1:1");
    p.shopFilterInputButton.SetName(u"店A");
    p.priceFilterInputButton.SetName(u",98");

    const CollectorOptions run = p.CollectorOptionsNow();
    const SearchOptions& s = run.Search;
    EXPECT_EQ(s.SortIndex, 4);
    EXPECT_EQ(U8(s.StartPrice) + "-" + U8(s.EndPrice), "10-20");
    EXPECT_EQ(std::vector<bool>({s.JdLogistics, s.CashOnDelivery, s.NewProducts, s.InStock, s.JdInternational,
                                 s.GlobalDelivery, s.PlusOnly}),
              std::vector<bool>({false, true, true, true, false, true, false}));
    EXPECT_EQ(std::vector<bool>({run.ProductParams, run.DetailContent, run.ScrollToEnd, run.UseProxy}),
              std::vector<bool>({true, false, true, true}));  // "始终滚动到末尾" is checked by default
    EXPECT_EQ(U8(run.ProxyList), "127.0.0.1:1");
    EXPECT_EQ(U8(run.PageInterval) + "/" + U8(run.QueryInterval) + "/" + U8(run.CollectLimit) + "/" +
                  U8(run.ShopLimit),
              "3/4/50/6");

    const ExportOptions e = p.ExportOptionsNow(u"/tmp/out.csv");
    EXPECT_EQ(e.PresetIndex, 0);
    EXPECT_EQ(e.Encoding, FileEncoding::Gbk);
    EXPECT_EQ(U8(e.TemplateText), "#1|#2");
    EXPECT_EQ(std::vector<bool>({e.ShopFilter, e.PriceFilter, e.PerKeywordFile, e.SaveDetails, e.DownloadImages,
                                 e.BigImage}),
              std::vector<bool>({true, false, true, false, true, false}));
    EXPECT_EQ(U8(e.ShopList) + "|" + U8(e.PriceList), "店A|,98");
    EXPECT_EQ(U8(e.Path), "/tmp/out.csv");
    EXPECT_EQ(e.AllColumnsTemplate, p.BuildAllColumnsTemplate());
}

// The encoding combo's item gives the export's encoding; a combo with no
// item selected writes UTF-8 without the mark.
TEST_F(PanelTest, ExportEncodingFollowsTheEncodingCombo) {
    struct Case {
        int item;
        FileEncoding encoding;
    } cases[] = {{0, FileEncoding::Utf8WithMark}, {1, FileEncoding::Utf8}, {2, FileEncoding::Gbk}, {-1, FileEncoding::Utf8}};
    for (const Case& c : cases) {
        panel.encodingCombo.SelectIndex(c.item);
        EXPECT_EQ(panel.ExportOptionsNow(u"/tmp/out.csv").Encoding, c.encoding) << c.item;
    }
}

TEST_F(PanelTest, HeaderClicksAlternateTheSortOnlyWhileIdle) {
    GuanJianCiShangPinXinXiJieMian& p = panel;
    GridSortAscending = 0;  // the first click turns it to ascending
    for (const char16_t* price : {u"20", u"3", u"100"}) {
        const int row = p.resultGrid.InsertRow(-1, u"1", -1, 0);
        p.resultGrid.SetCellText(row, ProductColumn::Price, price);
    }
    p.OnHeaderClick(&p.resultGrid, 0, 2);
    EXPECT_EQ(U8(p.resultGrid.GetCellText(0, ProductColumn::Price)), "3");
    p.OnHeaderClick(&p.resultGrid, 0, 2);
    EXPECT_EQ(U8(p.resultGrid.GetCellText(0, ProductColumn::Price)), "100");

    // During a run the rows stay in their order, whatever the button shows. The
    // run's first wait puts rows in, clicks the header and stops; nothing answers
    // on the address, so the run ends with the (closed) failure box.
    WindowDouble window;
    PageFetcher fetcher{nullptr, &window};
    fetcher.SetEndpoints(LoopbackEndpoints(u"http://127.0.0.1:9"));
    host.Fetcher = &fetcher;
    ScriptedClock clock;
    auto clickStart = [&p] {
        EventArgs args;
        p.HandleButtonClick(&p.startButton, 0, args);
    };
    std::string during;
    clock.OnSleep = [&](uint64_t) {
        if (InputBox().HasWindow()) InputBox().Close();
        if (!during.empty()) return;
        for (const char16_t* price : {u"20", u"3", u"100"})
            p.resultGrid.SetCellText(p.resultGrid.InsertRow(-1, u"1", -1, 0), 2, price);
        p.SetStartCaption(u"开始采集");  // a caption is no run state
        p.OnHeaderClick(&p.resultGrid, 0, 2);
        during = U8(p.resultGrid.GetCellText(0, ProductColumn::Price));
        clickStart();
    };
    p.keywordEdit.SetText(u"abc");
    clickStart();
    EXPECT_EQ(during, "20");
    ASSERT_NE(p.Collector(), nullptr);
    EXPECT_TRUE(p.Collector()->Idle());
    EXPECT_EQ(U8(p.StartCaption()), "开始采集");
}

TEST_F(PanelTest, ListTitleOpensTheFirstKeywordsSearch) {
    GuanJianCiShangPinXinXiJieMian& p = panel;
    p.keywordEdit.SetText(u"\r\n  \r\n女装\r\n减肥");
    p.OpenFirstKeywordSearch(&p.searchParamsGroup);
    EXPECT_TRUE(shell->openedUrls.empty());
    p.OpenFirstKeywordSearch(&p.keywordListTitle);
    ASSERT_EQ(shell->openedUrls.size(), 1u);
    EXPECT_EQ(shell->openedUrls[0], p.BuildSearchUrl(u"女装", 1, false));
}

TEST_F(PanelTest, ListButtonsEditTheirListsInTheInputBox) {
    GuanJianCiShangPinXinXiJieMian& p = panel;
    p.proxyInputButton.SetName(u"http://127.0.0.1:1");
    Text prompt;
    WhenInputBoxShown([&] {
        prompt = InputBox().PromptField.GetText();
        EXPECT_EQ(U8(InputBox().EditArea.GetText()), "http://127.0.0.1:1");
        InputBox().EditArea.SetText(u"a:1,u,p\r\nb:2");
        PressButton(InputBox().OkButton);
    });
    p.OnButtonClick(&p.proxyInputButton);
    EXPECT_EQ(U8(p.proxyInputButton.GetName()), "a:1,u,p\r\nb:2");
    EXPECT_TRUE(prompt.StartsWith(u"输入代理列表，一行一个"));

    // Cancelling keeps the list.
    WhenInputBoxShown([&] {
        InputBox().EditArea.SetText(u"店丙");
        PressButton(InputBox().CloseButton);
    });
    p.shopFilterInputButton.SetName(u"店甲");
    p.OnButtonClick(&p.shopFilterInputButton);
    EXPECT_EQ(U8(p.shopFilterInputButton.GetName()), "店甲");
}

TEST_F(PanelTest, RightClickOnTheFormatComboFillsTheTemplate) {
    GuanJianCiShangPinXinXiJieMian& p = panel;
    p.templateEdit.SetText(Text());
    p.FillAllColumnsTemplate(&p.sortCombo);
    EXPECT_TRUE(p.templateEdit.GetText().IsEmpty());
    p.FillAllColumnsTemplate(&p.formatPresetCombo);
    EXPECT_EQ(p.templateEdit.GetText(), p.BuildAllColumnsTemplate());
}

// Neither needs a window: the bindings and the identity of panels not made.
TEST(PanelBindingTest, PanelBindsEveryControlOfEachKind) {
    GuanJianCiShangPinXinXiJieMian p;
    p.BindEvents();
    for (CenWuBiaoQian* heading : {&p.extraQueryGroup, &p.searchParamsGroup, &p.exportSettingsGroup,
                                   &p.generalSettingsGroup, &p.keywordListTitle})
        EXPECT_TRUE(heading->Pressed.IsBound()) << U8(heading->Caption);
    // The check boxes, then the buttons.
    for (CenWuAnNiu1* b : std::initializer_list<CenWuAnNiu1*>{
             &p.detailContentCheck, &p.productParamsCheck, &p.newProductsCheck, &p.plusOnlyCheck,
             &p.cashOnDeliveryCheck, &p.inStockCheck, &p.jdLogisticsCheck, &p.globalDeliveryCheck,
             &p.jdInternationalCheck, &p.priceFilterCheck, &p.shopFilterCheck, &p.bigImageCheck,
             &p.perKeywordFileCheck, &p.saveDetailsCheck, &p.downloadImagesCheck, &p.useProxyCheck,
             &p.autoContinueCheck, &p.scrollToEndCheck, &p.priceFilterInputButton, &p.shopFilterInputButton,
             &p.proxyInputButton, &p.pasteButton, &p.copyButton, &p.exportButton, &p.startButton,
             &p.settingsButton}) {
        EXPECT_TRUE(b->Click.IsBound()) << U8(b->GetCaption());
        EXPECT_TRUE(b->RightClick.IsBound()) << U8(b->GetCaption());
    }
    for (CenWuZuGeKuang1* combo : {&p.sortCombo, &p.encodingCombo, &p.formatPresetCombo}) {
        EXPECT_TRUE(combo->SelectionChanged.IsBound());
        EXPECT_TRUE(combo->RightClick.IsBound());
    }
    EXPECT_TRUE(p.resultGrid.HeaderClick.IsBound());
    EXPECT_TRUE(p.resultGrid.HeaderRightClick.IsBound());
    EXPECT_TRUE(p.resultGrid.CellActivated.IsBound());
}

TEST(PanelBindingTest, DistinctPanelsNeverCompareEqual) {
    GuanJianCiShangPinXinXiJieMian a, b;
    EXPECT_TRUE(a.Equals(a));
    EXPECT_FALSE(a.Equals(b));
}
