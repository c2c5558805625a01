#pragma once
// The one road to a marketplace page: a search page loaded in the browser
// view, or a review summary, product page or description over HTTP. Around
// each fetch it recognises login, verification and error pages, hands the
// browser page to the user when they must act and fetches again afterwards.
// The main window owns one and forwards its FetchPage (as a PageRequest) and
// CheckPageState to it; a run hands every fetch its RunControl.
//
// All on the user-interface thread; every wait processes pending messages, so
// pause, stop and the answer tabs act during a fetch.

#include "app/FetchResult.h"
#include "app/HandOverReply.h"
#include "app/LoginSession.h"
#include "app/MarketplaceEndpoints.h"
#include "app/PageRequest.h"
#include "app/WindowTitle.h"
#include "platform/core/Text.h"
#include "web/CenWuWangYeFangWenLei.h"

#include <cstdint>

class CenWuYunHangZhuangTaiLei;
class FetcherBrowser;
class FetcherWindow;
class RunControl;

class PageFetcher {
public:
    // Neither is owned; both must outlive the fetcher (null: that side is absent).
    PageFetcher(FetcherBrowser* browser, FetcherWindow* window);

    // Fetches the page of the request for the run: its text and why the fetch
    // ended (FetchEnd). The run's waits hold while it is paused and end when it
    // stops; each hand-over starts and ends in it, and a cancel stops it. A
    // browser page is accepted once the document of this navigation has
    // arrived whole, matches the markers and its product list has stopped
    // growing, and given up when TimeLimitMs pass without progress; a document
    // of this navigation that arrived whole as a verification or login page is
    // handed over at once, however often it reloads. A hand-over that ends the
    // run (cancel or stop) leaves the view on the blank page. Through a proxy
    // an HTTP reply comes back unchecked. An HTTP request that ran out of time
    // (the HTTP time-out, twice with the web access's own retry) is not tried
    // again: a service that accepts and never answers would cost as long for
    // every further try. It ends as NoReply when no try of the fetch got a
    // reply, as does a fetch whose every try got none (refused, reset, a name
    // that does not resolve), and as Stalled when one did; a fetch where some
    // reply came, if only an empty one, and none ran out of time ends as
    // NothingCame.
    FetchResult Fetch(const PageRequest& request, RunControl& run);

    // PageState of the page (0 clean, 1 verification, 2 login, 3 empty); target
    // receives where the user must act. An error reply deletes the browser's
    // cookies and waits a minute on runState (the title says why), then counts
    // as clean.
    int32_t CheckPageState(const Text& url, const Text& page, Text& target, int32_t browserMode,
                           CenWuYunHangZhuangTaiLei& runState);

    // The browser view the fetcher loads search pages in (null when absent).
    FetcherBrowser* Browser() const { return browser_; }

    // The marketplace's addresses the fetches and page checks use.
    const MarketplaceEndpoints& Endpoints() const { return endpoints_; }
    void SetEndpoints(const MarketplaceEndpoints& endpoints) { endpoints_ = endpoints; }
    // The web access object of the HTTP fetches.
    CenWuWangYeFangWenLei& WebAccess() { return webAccess_; }
    // Login state of the HTTP fetches. The cookie text (the browser view's, of the
    // search page) is sent only to hosts of the search address's registrable domain.
    LoginSession& Login() { return login_; }
    // The window's title: its base and the status shown after it. The run,
    // the export and run control show their status lines through it.
    WindowTitle& Title() { return title_; }
    // Ends a hand-over by itself once the browser page is clean.
    bool AutoContinue() const { return autoContinue_; }
    // A hand-over waiting meanwhile follows it at once: its title says what ends it.
    void SetAutoContinue(bool on);
    // HTTP fetches so far; a proxy closes its connection at every 60th.
    int32_t RequestCount() const { return requestCount_; }
    void SetRequestCount(int32_t count) { requestCount_ = count; }
    // The answer of the hand-over in progress (None while it waits).
    HandOverReply HandOverAnswer() const { return handOverAnswer_; }
    // The answer tabs' click: the waiting hand-over ends with it.
    void Answer(HandOverReply answer) { handOverAnswer_ = answer; }

    // Waits and bounds of the fetch.
    static constexpr int32_t kPollMs = 100;
    // A list that grew after its page arrived (items added by script) is taken
    // once its item count has held this long.
    static constexpr int32_t kListQuietMs = 300;
    // A page that keeps changing without ever arriving whole is given up after
    // this many time limits.
    static constexpr int32_t kMaxLimitsPerPage = 10;
    static constexpr int32_t kHandOverNavigateMs = 500;
    static constexpr int32_t kHttpTimeoutMs = 20000;
    // The time-out of this fetcher's HTTP transfers (kHttpTimeoutMs); a test
    // lowers it to play a service that never answers.
    void SetHttpTimeoutMs(int32_t ms) { httpTimeoutMs_ = ms; }
    static constexpr int32_t kErrorReplyWaitMs = 60000;
    static constexpr int32_t kQuickEmptyRefetches = 3;
    // After a pass of quick re-fetches that all came back empty, the fetcher
    // waits before the next pass, and gives up after this many passes.
    static constexpr int32_t kEmptyPassWaitMs = 5000;
    static constexpr int32_t kMaxEmptyPasses = 3;

private:
    // The steps of a fetch: a load (one pass), the wait between passes of
    // empty replies, the hand-over.
    struct Load {
        Text Page;
        // The page goes back as it is: accepted in the browser, or a proxy's reply.
        bool Final = false;
        // The browser page did not arrive whole.
        bool Incomplete = false;
        // The HTTP request ran out of time.
        bool TimedOut = false;
        // The HTTP request got no reply at all (WebResponse::Unanswered).
        bool Unanswered = false;
        // The HTTP request was abandoned: the run stopped (or the program is
        // closing) while it waited.
        bool Cancelled = false;
    };
    Load LoadOnce(const PageRequest& request, RunControl& run);
    enum class BrowserLoad { Accepted, WholeUnmatched, Incomplete };
    BrowserLoad LoadInBrowser(const PageRequest& request, CenWuYunHangZhuangTaiLei& runState, Text& page);
    // The request ends at once when runState stops meanwhile.
    Load LoadOverHttp(const PageRequest& request, const CenWuYunHangZhuangTaiLei& runState);
    // Waits kEmptyPassWaitMs before the next pass (the title says why); true
    // when the wait was stopped.
    bool WaitBeforeNextPass(const Text& url, CenWuYunHangZhuangTaiLei& runState);
    // Hands the browser page to the user at target (pageState 1 verification,
    // 2 login) and waits for the answer: Continue (the login state taken
    // over), Cancel (the run stopped), Stopped (the run was stopped
    // meanwhile). homeTab is selected again afterwards, except after a stop.
    HandOverReply HandOver(const Text& url, Text target, int32_t pageState, int32_t homeTab, RunControl& run);
    // Never None: Continue, Cancel or Stopped.
    HandOverReply WaitForHandOver(const Text& url, CenWuYunHangZhuangTaiLei& runState);
    // After a hand-over that ends the run: stops the view and shows the blank page.
    void LeaveHandOverPage();

    FetcherBrowser* browser_;
    FetcherWindow* window_;
    MarketplaceEndpoints endpoints_ = MarketplaceEndpoints::Defaults();
    CenWuWangYeFangWenLei webAccess_;
    LoginSession login_;
    WindowTitle title_;
    bool autoContinue_ = false;
    // The page state of the hand-over waiting for the user (0 when none).
    int32_t handOverState_ = 0;
    int32_t requestCount_ = 0;
    HandOverReply handOverAnswer_ = HandOverReply::None;
    int32_t httpTimeoutMs_ = kHttpTimeoutMs;

    // The main window names the fetch state as fields of its own (WebAccess,
    // CookieText, UserAgent, BaseTitle, AutoContinue, RequestCount,
    // HandOverAnswer) and copies and streams them in its field table.
    friend class ZhuChuangKou1;
};
