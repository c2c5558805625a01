#pragma once
// A run of the collector: for each keyword line it walks the search result
// pages, reads the products and their review counts (and, on request, their
// parameters and descriptions) into rows of the product grid, and keeps the
// start button's caption and the window title up to date; run control starts,
// pauses, continues and stops it. The keyword panel owns one and forwards its
// start button's click and right-click to it.
//
// All on the user-interface thread: the run lives inside the start button's
// click handler, and every wait processes pending messages, so the clicks that
// pause, continue and stop it are handled while it runs.

#include "app/HostGiveUp.h"
#include "app/ProductTextCleaner.h"
#include "app/RunControl.h"
#include "app/SearchAddress.h"
#include "foundation/time/CenWuYunHangZhuangTaiLei.h"
#include "platform/core/Arrays.h"
#include "platform/core/Maps.h"
#include "platform/core/Text.h"

#include <cstdint>

class CollectorGrid;
class CollectorPanel;
class PageFetcher;
class CenWuWangYeJieXiLei;
struct ProductItem;

// The panel's options that a run reads, as its controls hold them.
struct CollectorOptions {
    SearchOptions Search;
    bool ProductParams = false;   // "产品参数#"
    bool DetailContent = false;   // "详情内容#"
    bool ScrollToEnd = false;     // "始终滚动到末尾"
    bool UseProxy = false;        // "使用代理"
    Text ProxyList;               // one proxy per line
    Text PageInterval = u"2";     // "换页间隔秒"
    Text QueryInterval = u"0";    // "查询间隔秒"
    Text CollectLimit;            // "采集数量": 0 or not a number, no limit
    Text ShopLimit;               // "每店数量": likewise
};

class KeywordCollector {
public:
    // None is owned; all must outlive the collector. runState: the run state
    // the run drives (the keyword panel's); null, the collector's own.
    KeywordCollector(PageFetcher& fetcher, CollectorGrid& grid, CollectorPanel& panel,
                     CenWuYunHangZhuangTaiLei* runState = nullptr);

    // The start button's click: starts a run over the keyword list's text when
    // idle, else stops the active run.
    void OnStartClick(const Text& keywordListText);
    // The start button's right-click: pauses or continues the active run.
    // Ignored while no run is active and while a stopped run is unwinding.
    void OnStartRightClick();

    // Collects the keyword line at that index of KeywordLines.
    void CollectKeyword(int32_t lineIndex);

    RunPhase Phase() const { return run_.Phase(); }
    bool Idle() const { return run_.Idle(); }

    CollectorOptions Options;
    // What the waits read (the collector's, the fetcher's, the page check's);
    // written only through the run's control, together with Phase().
    CenWuYunHangZhuangTaiLei& RunState;
    TextArray KeywordLines;
    int32_t KeywordCollected = 0;
    int32_t TotalCollected = 0;
    // The HTML of the last result page fetched (shown when a run collects nothing).
    Text LastPageHtml;
    // The result pages of the run that did not arrive whole after kPageTries
    // tries, as "<keyword line> 第 <page> 页"; the end message names them.
    TextArray FailedPages;
    // Rows of the run with a cell that could not be read, which stays empty;
    // the end message counts them. Reviews: the row's count was in no reply
    // (every try failed or timed out, the reply was no summary, or it left the
    // product out), so its sales are "0" as well. Parameters ("产品参数#"): the
    // product page did not come or held no parameter block. Descriptions
    // ("详情内容#"): the reply did not come or was no description.
    int32_t UnreadReviewRows = 0;
    int32_t UnreadParamRows = 0;
    int32_t UnreadDetailRows = 0;
    // Product ids met in the run, rows taken per shop id.
    TextSet SeenSkus;
    TextToIntMap ShopCounts;
    ProductTextCleaner Cleaner;

    // How long a fetch waits for a page that makes no progress.
    static constexpr int32_t kFetchTimeLimitMs = 5000;
    // The limit this collector's fetches use; a test on a busy machine
    // raises it so that only the page it stalls runs into it.
    int32_t FetchTimeLimitMs = kFetchTimeLimitMs;
    // Tries of a result page that does not arrive whole, the run's page
    // interval apart.
    static constexpr int32_t kPageTries = 3;

private:
    struct PageContext {
        int32_t lineIndex;
        Text line;
        int32_t page;
        int32_t pageLimit;
        Text listUrl;
        // How the page's product-page and description reads went (HostGiveUp):
        // a service given up is not asked again on this page.
        HostGiveUp paramsService;
        HostGiveUp detailService;
    };
    void Run(const Text& keywordListText);
    // Handles one item of a page; true when the page's product loop ends.
    bool AddProduct(const Text& item, const Text& count, PageContext& context, CenWuWangYeJieXiLei& parser);
    // Fetches the row's parameters and description when they are wanted, into
    // their cells; a cell that could not be read is counted. The row is found
    // again by its product address after each wait; returns where it is now
    // (-1 when it is gone).
    int32_t QueryExtras(int32_t row, const Text& address, const ProductItem& item, PageContext& context,
                        CenWuWangYeJieXiLei& parser);
    // The review counts of the page's product elements, one per element (all
    // empty when no element has an id); the title says when they were not read.
    TextArray FetchReviewCounts(const TextArray& elements, const PageContext& context, const Text& pageUrl);
    Text Proxy() const;
    void ShowProgress(const PageContext& context);
    // Fetches the result page of the context until it arrives whole, at most
    // kPageTries times; false when the run stopped or the search found nothing
    // (html is then to be dropped). failed: no try brought the whole page.
    bool FetchResultPage(PageContext& context, const Text& pageUrl, Text& html, TextArray& elements, bool& failed,
                         CenWuWangYeJieXiLei& list);
    bool RowLimitReached() const;
    // Draws the caption of the phase shown (a hand-over keeps the caption of
    // the run it interrupts).
    void DrawCaption();
    // Makes the line the running and paused captions show, and draws it.
    void ShowLine(const Text& progressLine);

    Text progressLine_;
    CenWuYunHangZhuangTaiLei ownRunState_;
    RunControl run_{RunState};
    PageFetcher& fetcher_;
    CollectorGrid& grid_;
    CollectorPanel& panel_;
};
