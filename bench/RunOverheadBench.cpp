// A run's own work per search page of 60 products, without the prescribed
// waits: reading the page, the review reply and every product into rows of the
// product grid. The first benchmark leaves out the network; the second is the
// collector's whole page pass with the review request to a loopback server.
#include "app/CollectorPanel.h"
#include "app/FetcherBrowser.h"
#include "app/KeywordCollector.h"
#include "app/MarketplaceEndpoints.h"
#include "app/PageFetcher.h"
#include "app/ProductRows.h"
#include "app/ProductTextCleaner.h"
#include "app/ResultGridView.h"
#include "grid/CenWuChaoLieKuang.h"
#include "tests/support/doubles/FakeClock.h"
#include "tools/testserver/FixtureMarketplace.h"
#include "tools/testserver/TestServer.h"
#include "web/CenWuWangYeJieXiLei.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string ReadData(const std::string& name) {
    std::ifstream in(std::string(CENWU_TEST_DATA) + "/" + name, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// The captured 2024 page (30 products) with its list doubled under other ids.
std::string SixtyProductPage() {
    // The page's product list is copied and appended to itself, turning its 30 products into 60.
    std::string page = ReadData("marketplace-real/search-2024.html");
    const std::string open = "<ul class=\"gl-warp clearfix\"";
    // The copy starts just past the '>' that closes the gl-warp ul's start tag. It ends at the
    // last </ul> before J_bottomPage.
    const size_t start = page.find('>', page.find(open)) + 1;
    const size_t end = page.rfind("</ul>", page.find("J_bottomPage"));
    std::string copy = page.substr(start, end - start);
    // The offset at + 10 is just past the ten characters of data-sku=" in the copy, so
    // data-sku="123 becomes data-sku="9123. Stepping by 11 skips the inserted 9, which keeps the
    // copies' ids apart from the originals.
    for (size_t at = 0; (at = copy.find("data-sku=\"", at)) != std::string::npos; at += 11) copy.insert(at + 10, "9");
    // The copy is inserted before the list's closing tag, so all 60 products sit in the one list.
    page.insert(end, copy);
    return page;
}

// Builds one review entry per id, joined by commas; for example, "1,2" gives two entries. The
// whole reply is wrapped in the callback jQuery7100000, and the same number is passed to
// ReviewAddress in the loop.
std::string ReviewReply(const Text& ids) {
    std::string entries;
    for (const Text& id : ids.Split(u",")) {
        if (!entries.empty()) entries += ",";
        entries += "{\"SkuId\":" + id.ToUtf8() + ",\"CommentCountStr\":\"2万+\",\"CommentCount\":20000}";
    }
    return "jQuery7100000({\"CommentsCount\":[" + entries + "]});";
}

void AddColumns(CenWuChaoLieKuang& grid) {
    // Adds kProductRowCells columns named c0, c1 and so on, each 80 wide.
    for (int i = 0; i < kProductRowCells; ++i) grid.AddColumn(u"c" + Text::FromInt(i), 80, -1);
}

void BM_PageToRows(benchmark::State& state) {
    const Text page = Text::FromUtf8(SixtyProductPage());
    CenWuWangYeJieXiLei list, items;
    TextArray elements;
    // The products are read once before timing, only to collect the ids the canned review reply
    // must answer.
    ReadProductList(page, list, elements);
    Text ids;
    for (const Text& e : elements) ids += (ids.IsEmpty() ? u"" : u",") + ProductSkuOf(e);
    const Text reply = Text::FromUtf8(ReviewReply(ids));
    const MarketplaceEndpoints endpoints = MarketplaceEndpoints::Defaults();
    ProductTextCleaner cleaner;
    CenWuChaoLieKuang grid;
    AddColumns(grid);
    ResultGridView view(grid);
    int64_t rows = 0;
    for (auto _ : state) {
        // Clearing the grid is paused, so only filling it is timed.
        state.PauseTiming();
        grid.ClearRows();
        state.ResumeTiming();
        // Fresh seen and shops sets make each pass start as a new page would.
        TextSet seen;
        TextToIntMap shops;
        benchmark::DoNotOptimize(ReadPageLimit(page, list));
        const int32_t n = ReadProductList(page, list, elements);
        TextArray skus;
        Text joined;
        for (const Text& e : elements) {
            skus.Add(ProductSkuOf(e));
            joined += (joined.IsEmpty() ? u"" : u",") + skus[skus.Count() - 1];
        }
        benchmark::DoNotOptimize(ReviewAddress(endpoints, joined, 7100000, 1700000000000));
        // The counts are indexed by product position, so counts[i] goes with elements[i] below.
        const TextArray counts = ReadReviewCounts(reply, skus);
        // Automatic refresh is off while rows are appended and cells set. The grid is then painted
        // once, after the loop.
        view.SetAutoRefresh(0);
        for (int32_t i = 0; i < n; ++i) {
            ProductItem p;
            // A product that fails to read, or whose sku was already added in this pass, gets no
            // row.
            if (!ReadProductItem(elements[i], items, cleaner, endpoints, p) || !seen.Add(p.Sku)) continue;
            shops.Set(p.ShopId, shops.Get(p.ShopId, 0) + 1);
            const TextArray cells = ProductBaseCells(p, counts[i], u"跑鞋", i + 1, endpoints);
            const int32_t row = view.AppendRow(cells[0], 1, 0);
            for (int32_t c = 1; c < cells.Count(); ++c) view.SetCell(row, c, cells[c]);
        }
        view.SetAutoRefresh(1);
        view.PaintRows();
        // Rows add up across passes, so the counter divides by the iteration count to give rows
        // per page.
        rows += grid.RowCount();
    }
    state.counters["rows/page"] = benchmark::Counter(static_cast<double>(rows) / state.iterations());
}
BENCHMARK(BM_PageToRows)->Unit(benchmark::kMillisecond);

// The view shows the page at once.
class MemoryBrowser : public FetcherBrowser {
public:
    // Serves the same page for every address. ReadPage reports it as whole, loaded and from the
    // last navigation, with serial 1.
    explicit MemoryBrowser(Text page) : page_(std::move(page)) {}
    void Navigate(const Text&) override {}
    Text PageHtml() override { return page_; }
    BrowserDocument ReadPage() override {
        BrowserDocument d;
        d.Html = page_;
        d.Serial = 1;
        d.FromLastNavigation = d.Whole = d.Loaded = true;
        return d;
    }
    void StopLoading() override {}
    void DiscardPage() override {}
    void ShowBlankPage() override {}
    void DeleteAllCookies() override {}
    Text Cookies() override { return Text(); }
    Text UserAgent() override { return Text(); }

private:
    Text page_;
};

// Keeps the start caption and drops every other panel call.
class QuietPanel : public CollectorPanel {
public:
    Text StartCaption() const { return caption_; }
    void SetStartCaption(const Text& caption) override { caption_ = caption; }
    void SaveSettings() override {}
    void BringWindowToFront() override {}
    void ShowFailureCode(const Text&) override {}
    void ShowInformation(const Text&) override {}

private:
    Text caption_ = u"开始采集";
};

void BM_CollectKeywordPage(benchmark::State& state) {
    TestServer server;
    // Without a loopback server, the benchmark is skipped.
    if (!server.Start()) {
        state.SkipWithError("no loopback server");
        return;
    }
    FixtureMarketplace market(server, std::string(CENWU_TEST_DATA) + "/marketplace-real");
    ScopedFakeClock clock;  // the prescribed waits pass at once
    MemoryBrowser browser(Text::FromUtf8(SixtyProductPage()));
    QuietPanel panel;
    CenWuChaoLieKuang grid;
    AddColumns(grid);
    ResultGridView view(grid);
    PageFetcher fetcher(&browser, nullptr);
    MarketplaceEndpoints endpoints = MarketplaceEndpoints::Defaults();
    // Only the review endpoint is pointed at the loopback server. The page itself comes from
    // MemoryBrowser.
    endpoints.Review = Text::FromUtf8(server.BaseUrl());
    fetcher.SetEndpoints(endpoints);
    KeywordCollector collector(fetcher, view, panel);
    collector.Options.CollectLimit = u"60";  // one page
    collector.KeywordLines.Add(u"跑鞋");
    // The run state is set to kRunning before any pass.
    collector.RunState.State.Value = CenWuYunHangZhuangTaiLei::kRunning;
    for (auto _ : state) {
        state.PauseTiming();
        grid.ClearRows();
        // The seen skus are cleared between passes, along with the grid and the server's request
        // record, so each pass starts on an empty collector state.
        collector.SeenSkus.Clear();
        server.ClearRequests();
        state.ResumeTiming();
        collector.CollectKeyword(0);
    }
    // The counter reads the grid left by the last pass only.
    state.counters["rows/page"] = benchmark::Counter(grid.RowCount());
}
BENCHMARK(BM_CollectKeywordPage)->Unit(benchmark::kMillisecond);

}  // namespace
