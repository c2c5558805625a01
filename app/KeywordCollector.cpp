#include "app/KeywordCollector.h"

#include "app/CollectorGrid.h"
#include "app/CollectorPanel.h"
#include "app/PageFetcher.h"
#include "app/ProductColumns.h"
#include "app/ProductRows.h"
#include "foundation/text/TextFunctions.h"
#include "platform/os/Random.h"
#include "web/CenWuWangYeJieXiLei.h"

#include <chrono>
#include <utility>

namespace {

const char16_t kIdleCaption[] = u"开始采集";
const char16_t kStoppingCaption[] = u"正在停止采集..";
const char16_t kPausedMark[] = u"(已暂停)";

int64_t UnixTimeMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// How the title and the end message name a result page.
Text PageName(const Text& line, int32_t page) { return line + u" 第 " + Text::FromInt(page) + u" 页"; }

// What a result page must show to be taken: page 1 its pager (which gives the
// page count), a later page its products, the last one its products or the
// result count (it may hold none).
Text ResultPageMarkers(int32_t page, int32_t pageLimit) {
    if (page == 1) return u"J_topPage";
    return page == pageLimit ? Text(u"p-stock|J_resCount") : Text(u"p-stock");
}

// An extra query of a row ("产品参数#", "详情内容#"): fetched over HTTP and read
// into its own cell; a row whose cell could not be read is counted for the
// end message.
struct ExtraQuery {
    bool wanted;
    const char16_t* what;
    const char16_t* status;
    Text address;
    int32_t column;
    Text (*read)(const Text& page, CenWuWangYeJieXiLei& parser, const ProductTextCleaner& cleaner, bool* read);
    int32_t& unreadRows;
    HostGiveUp& service;
    bool unread = false;
};

}  // namespace

KeywordCollector::KeywordCollector(PageFetcher& fetcher, CollectorGrid& grid, CollectorPanel& panel,
                                   CenWuYunHangZhuangTaiLei* runState)
    : RunState(runState ? *runState : ownRunState_), fetcher_(fetcher), grid_(grid), panel_(panel) {}

Text KeywordCollector::Proxy() const { return Options.UseProxy ? Options.ProxyList : Text(); }

bool KeywordCollector::RowLimitReached() const {
    const int64_t limit = LeadingInteger(Options.CollectLimit);
    return limit > 0 && KeywordCollected >= limit;
}

void KeywordCollector::DrawCaption() {
    switch (run_.ShownPhase()) {
        case RunPhase::Idle: panel_.SetStartCaption(kIdleCaption); break;
        case RunPhase::Running: panel_.SetStartCaption(progressLine_); break;
        case RunPhase::Paused: panel_.SetStartCaption(progressLine_ + kPausedMark); break;
        case RunPhase::Stopping: panel_.SetStartCaption(kStoppingCaption); break;
        case RunPhase::HandingOver: break;  // a hand-over never interrupts another
    }
}

void KeywordCollector::ShowLine(const Text& progressLine) {
    progressLine_ = progressLine;
    // The line also takes the place of a stop's caption, as before (the rows
    // keep coming until the run has unwound), and shows while a keyword is
    // collected outside a run; neither changes the phase.
    if (run_.Phase() == RunPhase::Stopping || run_.Idle())
        panel_.SetStartCaption(progressLine_);
    else
        DrawCaption();
}

void KeywordCollector::ShowProgress(const PageContext& c) {
    // A paused run keeps the line it paused on.
    if (run_.Phase() != RunPhase::Paused && run_.Phase() != RunPhase::HandingOver)
        ShowLine(c.line + u"(" + Text::FromInt(c.page) + u"/" + Text::FromInt(c.pageLimit) + u")  已采集" +
                 Text::FromInt(KeywordCollected) + u"个，全部已采集" + Text::FromInt(TotalCollected) + u"个");
    grid_.SetColumnTitle(ProductColumn::Keyword,
                         NumberedColumnTitle(ProductColumn::Keyword) + u"(" + Text::FromInt(TotalCollected) + u")");
}

bool KeywordCollector::AddProduct(const Text& element, const Text& count, PageContext& c,
                                  CenWuWangYeJieXiLei& parser) {
    const MarketplaceEndpoints& endpoints = fetcher_.Endpoints();
    ProductItem item;
    // An item without an id would make a row with the address ".html".
    if (!ReadProductItem(element, parser, Cleaner, endpoints, item)) return false;
    if (!SeenSkus.Add(item.Sku)) return false;

    const bool immediate = Options.ProductParams || Options.DetailContent;
    grid_.SetAutoRefresh(immediate ? 1 : 0);

    const int64_t shopLimit = LeadingInteger(Options.ShopLimit);
    if (shopLimit > 0) {
        const int32_t taken = ShopCounts.Get(item.ShopId, 0);
        if (taken >= shopLimit) {
            fetcher_.Title().ShowStatus(u"该店已采数超出，忽略采集 - 店铺ID " + item.ShopId);
            return false;
        }
        ShopCounts.Set(item.ShopId, taken + 1);
        fetcher_.Title().ShowStatus(u"该店已采数 " + Text::FromInt(taken + 1) + u"- 店铺ID " + item.ShopId);
    }

    const TextArray cells = ProductBaseCells(item, count, c.line, KeywordCollected + 1, endpoints);
    int32_t row;
    if (immediate) {
        grid_.SetRedraw(1);
        row = grid_.AppendRow(Text(), -1, c.lineIndex);
        if (Options.ScrollToEnd) grid_.EnsureVisible(row, -1);
        grid_.SetRowValue(row, 0, false);
        grid_.SetCell(row, ProductColumn::Serial, cells[ProductColumn::Serial]);
    } else {
        row = grid_.AppendRow(cells[ProductColumn::Serial], 1, c.lineIndex);
    }
    for (int32_t column = ProductColumn::Serial + 1; column < cells.Count(); ++column)
        grid_.SetCell(row, column, cells[column]);
    if (immediate) grid_.SetRedraw(2);

    row = QueryExtras(row, cells[ProductColumn::Address], item, c, parser);
    if (immediate && row >= 0) grid_.SetRowValue(row, 1, true);
    ++KeywordCollected;
    ++TotalCollected;
    // Only rows that count are counted: the message's parts are parts of its total.
    if (count.IsEmpty()) ++UnreadReviewRows;
    if (immediate) ShowProgress(c);
    return RowLimitReached();
}

int32_t KeywordCollector::QueryExtras(int32_t row, const Text& address, const ProductItem& item, PageContext& c,
                                      CenWuWangYeJieXiLei& parser) {
    const MarketplaceEndpoints& endpoints = fetcher_.Endpoints();
    ExtraQuery queries[] = {
        {Options.ProductParams, u"产品参数", u"查询产品参数 >> >> 访问商品页 ", ProductAddress(endpoints, item.Sku),
         ProductColumn::Params, ReadParameterList, UnreadParamRows, c.paramsService},
        {Options.DetailContent, u"详情内容", u"查询详情内容 >> ", DescriptionAddress(endpoints, item.Sku, item.Spu),
         ProductColumn::Detail,
         [](const Text& reply, CenWuWangYeJieXiLei&, const ProductTextCleaner&, bool* read) {
             return ReadDescription(reply, read);
         },
         UnreadDetailRows, c.detailService},
    };
    const int64_t queryWaitMs = ParseTimes1000(Options.QueryInterval);
    for (ExtraQuery& query : queries) {
        if (!query.wanted) continue;
        // After a stop the row is kept with the cell unread.
        if (run_.Stopped()) {
            query.unread = true;
            continue;
        }
        // A service given up on this page (it gave a read no reply at all, or
        // ran out of time on two reads in a row after answering) is not asked
        // again on it: every product would cost as long.
        const auto showGivenUp = [&] {
            fetcher_.Title().ShowStatus(Text(query.what) + u"无响应，本页不再查询 >> " + PageName(c.line, c.page));
        };
        if (query.service.GivenUp()) {
            showGivenUp();
            query.unread = true;
            continue;
        }
        fetcher_.Title().ShowStatus(query.status + item.Sku, Options.QueryInterval);
        RunState.Wait(queryWaitMs);
        const PageRequest request = PageRequest::OverHttp(query.address, c.listUrl, Proxy());
        const FetchResult fetched = fetcher_.Fetch(request, run_);
        bool read = false;
        const Text cell = query.read(fetched.Page, parser, Cleaner, &read);
        // A sort during the waits moves the row, a clear takes it away: the
        // cell goes to the product's row where it is now.
        row = grid_.FindRow(row, ProductColumn::Address, address);
        if (row >= 0) grid_.SetCell(row, query.column, cell);
        query.unread = !read;
        const HostGiveUp::Read how =
            HostGiveUp::ReadOf(fetched.End == FetchEnd::NoReply, fetched.End == FetchEnd::Stalled);
        if (query.service.Record(how)) showGivenUp();
    }
    for (const ExtraQuery& query : queries)
        if (query.unread) ++query.unreadRows;
    return row;
}

void KeywordCollector::CollectKeyword(int32_t lineIndex) {
    KeywordCollected = 0;
    PageContext c{lineIndex, KeywordLines.Count() > lineIndex && lineIndex >= 0 ? KeywordLines[lineIndex] : Text(), 1,
                  0, Text(), HostGiveUp(), HostGiveUp()};
    fetcher_.Title().ShowStatus(u"准备采集 >> " + c.line);
    CenWuWangYeJieXiLei list, items;
    const MarketplaceEndpoints& endpoints = fetcher_.Endpoints();
    for (;; ++c.page) {
        c.paramsService = c.detailService = HostGiveUp();
        const Text pageUrl = BuildSearchAddress(endpoints, Options.Search, c.line, c.page, false);
        c.listUrl = BuildSearchAddress(endpoints, Options.Search, c.line, c.page, true);
        Text html;
        TextArray elements;
        bool failed = false;
        if (!FetchResultPage(c, pageUrl, html, elements, failed, list)) {
            fetcher_.Title().ShowStatus(Text());
            return;
        }
        LastPageHtml = html;
        if (failed) {
            const Text name = PageName(c.line, c.page);
            FailedPages.Add(name);
            fetcher_.Title().ShowStatus(u"未能读取 >> " + name);
            elements.Clear();
        }

        const int32_t n = elements.Count();
        const TextArray counts = FetchReviewCounts(elements, c, pageUrl);
        // A stop during the page's reads still keeps its products, with the
        // cells left unread empty (and counted).
        for (int32_t i = 0; i < n; ++i)
            if (AddProduct(elements[i], i < counts.Count() ? counts[i] : Text(), c, items)) break;

        if (grid_.AutoRefresh() == 0) {
            grid_.SetAutoRefresh(1);
            if (Options.ScrollToEnd)
                grid_.EnsureVisible(grid_.RowCount() - 1, -1);
            else
                grid_.PaintRows();
        }
        ShowProgress(c);
        // A first page that did not arrive leaves the page count unknown: the keyword ends.
        const bool lastPage = (failed && c.page == 1) || RowLimitReached() || c.page >= c.pageLimit || run_.Stopped();
        // The page interval passes after the keyword's last page too; the
        // title then names no next page.
        fetcher_.Title().ShowStatus(lastPage ? Text() : Text(u"采集下一页"), Options.PageInterval);
        RunState.Wait(ParseTimes1000(Options.PageInterval));
        fetcher_.Title().ShowStatus(Text());
        if (lastPage || run_.Stopped()) return;
    }
}

TextArray KeywordCollector::FetchReviewCounts(const TextArray& elements, const PageContext& c, const Text& pageUrl) {
    TextArray skus;
    Text ids;
    for (const Text& e : elements) {
        skus.Add(ProductSkuOf(e));
        if (skus[skus.Count() - 1].IsEmpty()) continue;
        if (!ids.IsEmpty()) ids += u",";
        ids += skus[skus.Count() - 1];
    }
    TextArray counts;
    if (ids.IsEmpty()) return counts;
    fetcher_.Title().ShowStatus(u"获取评论数 >> (" + Text::FromInt(elements.Count()) + u") " + ids);
    const Text reviewUrl = ReviewAddress(fetcher_.Endpoints(), ids, RandomInRange(7000000, 7200000), UnixTimeMs());
    const Text reply = fetcher_.Fetch(PageRequest::OverHttp(reviewUrl, pageUrl, Proxy()), run_).Page;
    bool reviewsRead = true;
    counts = ReadReviewCounts(reply, skus, &reviewsRead);
    // A summary may also leave some of the page's products out.
    for (int32_t i = 0; i < counts.Count() && reviewsRead; ++i)
        if (!skus[i].IsEmpty() && counts[i].IsEmpty()) reviewsRead = false;
    if (!reviewsRead && !run_.Stopped())
        fetcher_.Title().ShowStatus(u"评论数未能读取 >> " + PageName(c.line, c.page));
    return counts;
}

bool KeywordCollector::FetchResultPage(PageContext& c, const Text& pageUrl, Text& html, TextArray& elements,
                                       bool& failed, CenWuWangYeJieXiLei& list) {
    for (int32_t attempt = 1;; ++attempt) {
        if (c.page == 1) fetcher_.Title().ShowStatus(u"获取关键词最大页数 >> " + c.line);
        const PageRequest request =
            PageRequest::SearchPage(pageUrl, ResultPageMarkers(c.page, c.pageLimit), FetchTimeLimitMs);
        const FetchResult result = fetcher_.Fetch(request, run_);
        html = result.Page;
        if (c.page == 1) c.pageLimit = ReadPageLimit(html, list);
        if (run_.Stopped() || result.End == FetchEnd::NoResult) return false;
        elements.Clear();
        if (result.End != FetchEnd::Incomplete && !html.IsEmpty()) {
            // Every page but a later last one holds products. That one may be
            // empty, and then says so with its list element and no item in it; a
            // page without products or list (a pager alone, a blank document) was
            // cut short on its way.
            if (ReadProductList(html, list, elements) > 0 ||
                (c.page > 1 && c.page >= c.pageLimit && HasProductList(html, list)))
                return true;
        }
        if (attempt >= kPageTries) {
            failed = true;
            return true;
        }
        fetcher_.Title().ShowStatus(u"页面未完整读取，重新获取 >> " + PageName(c.line, c.page),
                                   Options.PageInterval);
        const bool stopped = RunState.Wait(ParseTimes1000(Options.PageInterval));
        fetcher_.Title().ShowStatus(Text());
        if (stopped) return false;
    }
}

void KeywordCollector::Run(const Text& keywordListText) {
    run_.Start();
    ShowLine(u"初始化中..");
    panel_.SaveSettings();
    KeywordLines.Clear();
    for (const Text& piece : keywordListText.SplitByChars(u"\r\n")) {
        const Text line = piece.Trimmed();  // a line of full-width blanks stays
        if (!line.IsEmpty()) KeywordLines.Add(line);
    }
    fetcher_.Login().TakeFromBrowser(fetcher_.Browser());
    SeenSkus.Clear();
    // A run that fetches no page must not show the previous run's page as its failure.
    LastPageHtml = Text();
    grid_.DeleteAllRows();
    ShopCounts.Clear();
    TotalCollected = 0;
    FailedPages.Clear();
    UnreadReviewRows = 0;
    UnreadParamRows = 0;
    UnreadDetailRows = 0;
    ShowLine(u"正在采集 " + Text::FromInt(KeywordLines.Count()) + u" 个关键词");
    // Stopped before each keyword is asked for: a close during the save's box
    // above stops the run before its first request.
    for (int32_t i = 0; i < KeywordLines.Count() && !run_.Stopped(); ++i) CollectKeyword(i);
    // The report and its message box come while the run unwinds: a right click
    // there changes nothing.
    run_.Stop();
    panel_.BringWindowToFront();
    fetcher_.Title().ShowStatus(Text());
    // A stop or close the user asked for is no failure: the rows so far are reported.
    if (TotalCollected == 0 && FailedPages.Count() == 0 && !run_.StoppedByUser()) {
        panel_.ShowFailureCode(LastPageHtml);
    } else {
        Text message = u"采集完成！总共已采集 " + Text::FromInt(TotalCollected) + u" 个";
        // The pages that could not be read, one a line, so they can be collected again.
        if (FailedPages.Count() > 0) message += u"，" + Text::FromInt(FailedPages.Count()) + u" 页未能读取";
        // Rows stay with the cells that could not be read empty: the counts say how many.
        const std::pair<int32_t, const char16_t*> unread[] = {{UnreadReviewRows, u" 个商品评论数未能读取"},
                                                              {UnreadParamRows, u" 个商品产品参数未能读取"},
                                                              {UnreadDetailRows, u" 个商品详情内容未能读取"}};
        for (const auto& [rows, what] : unread)
            if (rows > 0) message += u"，" + Text::FromInt(rows) + what;
        for (const Text& page : FailedPages) message += u"\r\n" + page;
        panel_.ShowInformation(message);
    }
    run_.End();
    DrawCaption();
}

void KeywordCollector::OnStartClick(const Text& keywordListText) {
    if (run_.Idle()) {
        Run(keywordListText);
        return;
    }
    run_.StopByUser();
    DrawCaption();
}

void KeywordCollector::OnStartRightClick() {
    if (run_.TogglePause()) DrawCaption();
}
