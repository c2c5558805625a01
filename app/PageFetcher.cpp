#include "app/PageFetcher.h"

#include "app/FetcherBrowser.h"
#include "app/FetcherWindow.h"
#include "app/PageCheck.h"
#include "app/RunControl.h"
#include "foundation/time/CenWuYunHangZhuangTaiLei.h"
#include "foundation/GlobalObjects.h"
#include "foundation/text/TextFunctions.h"
#include "foundation/time/Waits.h"
#include "platform/core/Boxed.h"
#include "platform/os/Clock.h"
#include "platform/ui/MessagePump.h"
#include "web/UrlEncoding.h"

namespace {

// While the user is handed the page, it is checked 3 s in and each second after.
constexpr uint64_t kHandOverFirstCheckMs = 3000;
constexpr uint64_t kHandOverCheckMs = 1000;
// Without auto-continue only a message ends a hand-over; it looks again now and then.
constexpr int64_t kHandOverQuietLookMs = 60000;

bool MatchesMarkers(const Text& page, const Text& markers) {
    return FindAnyKeyword(page, markers, 0, Text(), u"|");
}

// Items of the search page's product list (a list filled by script grows).
int32_t ListItemCount(const Text& page) {
    int32_t n = 0;
    for (int at = page.Find(u"gl-item"); at >= 0; at = page.Find(u"gl-item", at + 7)) ++n;
    return n;
}

bool AsksTheUser(int32_t pageState) { return pageState == kPageVerification || pageState == kPageLogin; }

// What the title says while the user is asked to act in the browser page.
Text HandOverStatus(int32_t pageState, bool autoContinue) {
    const Text what = pageState == kPageLogin ? Text(u"需要登录，请在“登录或验证”页中登录")
                                              : Text(u"出现安全验证，请在“登录或验证”页中完成验证");
    return what + (autoContinue ? Text(u"，完成后自动继续采集") : Text(u"，完成后点击“我已完成登录或验证，继续采集”"));
}

}  // namespace

PageFetcher::PageFetcher(FetcherBrowser* browser, FetcherWindow* window)
    : browser_(browser), window_(window), title_(window) {}

PageFetcher::BrowserLoad PageFetcher::LoadInBrowser(const PageRequest& request, CenWuYunHangZhuangTaiLei& runState,
                                                    Text& page) {
    const Text& url = request.Url;
    const Text& markers = request.Markers;
    const Text& extraMarkers = request.ExtraMarkers;
    const int32_t timeLimit = request.TimeLimitMs;
    page = Text();
    if (!browser_) return BrowserLoad::Incomplete;
    const BoxedBool noStop(false);
    browser_->Navigate(url);
    DelayWithMessages(kPollMs, noStop);
    browser_->Navigate(url);
    const uint64_t start = GetTickCount64();
    uint64_t lastProgress = start;
    BrowserDocument last;
    // The list's item count when the document had arrived whole, and now.
    int32_t itemsWhenWhole = -1;
    int32_t items = -1;
    uint64_t itemsChanged = start;
    for (;;) {
        DelayWithMessages(kPollMs, noStop);
        const uint64_t now = GetTickCount64();
        BrowserDocument d = browser_->ReadPage();
        // An unreadable moment (a busy engine) says nothing either way.
        if (d.Serial != 0) {
            // Only the document this navigation brought counts: the page before
            // it may still be in the view while the new one is on its way.
            const bool ours = d.FromLastNavigation;
            const int32_t count = ours ? ListItemCount(d.Html) : -1;
            const bool grown = ours && !d.Whole && d.Html.Length() != last.Html.Length();
            if (d.Serial != last.Serial || d.Whole != last.Whole || d.LoadProgress != last.LoadProgress ||
                count != items || grown)
                lastProgress = now;
            if (count != items) {
                items = count;
                itemsChanged = now;
            }
            if (ours && d.Whole) {
                if (itemsWhenWhole < 0) itemsWhenWhole = count;
                const bool matched = !markers.IsEmpty() && MatchesMarkers(d.Html, markers) &&
                                     (extraMarkers.IsEmpty() || MatchesMarkers(d.Html, extraMarkers));
                if (matched && (count == itemsWhenWhole || now - itemsChanged >= kListQuietMs)) {
                    // The text that passed is the text returned: the page is not read again.
                    page = std::move(d.Html);
                    browser_->StopLoading();
                    browser_->ShowBlankPage();
                    return BrowserLoad::Accepted;
                }
                // A verification or login page often reloads itself every second
                // or so, which would count as progress until the page limit: the
                // user is asked at once instead.
                if (!matched && AsksTheUser(ClassifyPage(url, d.Html, 1, endpoints_).State)) {
                    page = std::move(d.Html);
                    return BrowserLoad::WholeUnmatched;
                }
            }
            last = std::move(d);
            if (ours) page = last.Html;
        }
        if (runState.Stopped()) return BrowserLoad::Incomplete;
        if (now - lastProgress >= static_cast<uint64_t>(timeLimit) ||
            now - start >= static_cast<uint64_t>(timeLimit) * kMaxLimitsPerPage) {
            // The engine may still be at work on the page (one that keeps its
            // renderer busy for minutes): the next navigation must not wait for it.
            browser_->DiscardPage();
            return last.FromLastNavigation && last.Whole ? BrowserLoad::WholeUnmatched : BrowserLoad::Incomplete;
        }
    }
}

PageFetcher::Load PageFetcher::LoadOverHttp(const PageRequest& r, const CenWuYunHangZhuangTaiLei& runState) {
    const Text& url = r.Url;
    const Text& proxy = r.Proxy;
    ++requestCount_;
    if (!proxy.IsEmpty()) webAccess_.ClearCookies();
    const Text extra = !proxy.IsEmpty() && requestCount_ % 60 == 0 ? Text(u"Connection: close") : Text();
    // Straight to text: a big page is never held as bytes and as text at once.
    // The cookie text is the search page's: it goes only to hosts of that page's
    // registrable domain, whatever other hosts the marketplace addresses name.
    const bool cookieSite =
        NetAccess::SameRegistrableDomain(NetAccess::HostOfUrl(endpoints_.Search), NetAccess::HostOfUrl(url));
    // They always name Firefox: the browser's user agent is kept for the settings, never sent.
    WebRequest request;
    request.url = url;
    request.selector = 0;
    request.timeoutMs = httpTimeoutMs_;
    request.cookies = proxy.IsEmpty() && cookieSite ? login_.Cookies : Text();
    request.proxy = proxy;
    request.referer = r.Referer;
    request.userAgent = FirefoxUserAgent();
    request.extraHeaders = extra;
    request.follow = true;
    // A stop or a close acts during the request as during the run's other
    // waits: a host that never answers would hold them until the time-out.
    request.cancelled = runState.StopCheck();
    Load load;
    webAccess_.PerformPageRequest(load.Page, request);
    load.TimedOut = webAccess_.LastRequestTimedOut();
    load.Unanswered = webAccess_.LastRequestUnanswered();
    load.Cancelled = webAccess_.LastRequestCancelled();
    // Through a proxy the reply goes back unchecked.
    load.Final = !r.Proxy.IsEmpty() && !load.Cancelled;
    return load;
}

int32_t PageFetcher::CheckPageState(const Text& url, const Text& page, Text& target, int32_t browserMode,
                                    CenWuYunHangZhuangTaiLei& runState) {
    const PageCheckResult r = ClassifyPage(url, page, browserMode, endpoints_);
    target = r.Target;
    if (r.ErrorReply) {
        if (browser_) browser_->DeleteAllCookies();
        title_.ShowStatus(u"出现errorCode(" + r.ErrorCode + u")错误，采集太快所致。自动等待一分钟");
        runState.Wait(kErrorReplyWaitMs);
        title_.ShowStatus(Text());
        return kPageClean;
    }
    return r.State;
}

void PageFetcher::SetAutoContinue(bool on) {
    autoContinue_ = on;
    if (handOverState_ != 0) title_.ShowStatus(HandOverStatus(handOverState_, on));
}

void PageFetcher::LeaveHandOverPage() {
    // A verification page may reload itself for ever: with no run to hand it
    // to, the view must not keep asking the marketplace for it.
    if (!browser_) return;
    browser_->StopLoading();
    browser_->ShowBlankPage();
}

HandOverReply PageFetcher::WaitForHandOver(const Text& url, CenWuYunHangZhuangTaiLei& runState) {
    handOverAnswer_ = HandOverReply::None;
    // A stop, a close of the window or the run's end by a handler all end it.
    const std::function<bool()> stopped = runState.StopCheck();
    const auto looking = [&] { return autoContinue_ && browser_; };
    // Counted by the clock: on a busy machine a pass takes longer than its sleep.
    const uint64_t start = GetTickCount64();
    uint64_t nextCheck = kHandOverFirstCheckMs;
    for (;;) {
        // Sleeps until a message (an answer tab's click, a stop, the option
        // switched) or, with auto-continue, the next look at the page.
        const bool lookedFor = looking();
        const int64_t untilLook = static_cast<int64_t>(nextCheck) - static_cast<int64_t>(GetTickCount64() - start);
        const int64_t sleep = lookedFor ? untilLook : kHandOverQuietLookMs;
        if (sleep > 0) {
            WaitWithMessagesFor(sleep, [&] {
                return handOverAnswer_ != HandOverReply::None || stopped() || looking() != lookedFor;
            });
        }
        if (stopped()) return HandOverReply::Stopped;
        if (handOverAnswer_ != HandOverReply::None) return handOverAnswer_;
        const uint64_t now = GetTickCount64() - start;
        if (!looking() || now < nextCheck) continue;
        nextCheck = (now / kHandOverCheckMs + 1) * kHandOverCheckMs;
        Text ignored;
        if (CheckPageState(url, browser_->PageHtml(), ignored, 1, runState) == kPageClean) {
            if (window_) window_->RestoreTabs();
            handOverAnswer_ = HandOverReply::Continue;
        }
        if (handOverAnswer_ != HandOverReply::None) return handOverAnswer_;
    }
}

PageFetcher::Load PageFetcher::LoadOnce(const PageRequest& request, RunControl& run) {
    Load load;
    if (request.InBrowser) {
        const BrowserLoad browserLoad = LoadInBrowser(request, run.State(), load.Page);
        // The 2021 no-result page has a pager of its own, so it matches "J_topPage".
        load.Final = browserLoad == BrowserLoad::Accepted && !IsNoResultPage(load.Page);
        load.Incomplete = browserLoad == BrowserLoad::Incomplete;
    } else {
        load = LoadOverHttp(request, run.State());
    }
    return load;
}

bool PageFetcher::WaitBeforeNextPass(const Text& url, CenWuYunHangZhuangTaiLei& runState) {
    // The caller's status comes back after the wait: the title keeps saying
    // what the run waits for during the next pass.
    const Text waitingFor = title_.Status();
    title_.ShowStatus(u"页面没有内容，重新获取 >> " + url, Text::FromInt(kEmptyPassWaitMs / 1000));
    const bool stopped = runState.Wait(kEmptyPassWaitMs);
    title_.ShowStatus(waitingFor);
    return stopped;
}

HandOverReply PageFetcher::HandOver(const Text& url, Text target, int32_t pageState, int32_t homeTab,
                                    RunControl& run) {
    target = FixSchemeRelativeUrl(target);
    if (target.IsEmpty()) target = url;
    run.HandOverStarted();
    if (window_) window_->SelectTab(1);
    if (browser_) {
        browser_->Navigate(target);
        DelayWithMessages(kHandOverNavigateMs, BoxedBool(false));
        browser_->Navigate(target);
    }
    const Text statusBefore = title_.Status();
    title_.ShowStatus(HandOverStatus(pageState, autoContinue_));
    if (window_) {
        window_->ShowAnswerTabs();
        window_->Beep();
    }
    handOverState_ = pageState;
    const HandOverReply answer = WaitForHandOver(url, run.State());
    handOverState_ = 0;
    title_.ShowStatus(statusBefore);
    // A cancel stops the run here.
    run.HandOverEnded(answer);
    if (answer == HandOverReply::Stopped) {
        // The browser tab stays selected.
        if (window_) window_->RestoreTabs();
        LeaveHandOverPage();
        return answer;
    }
    if (window_) {
        if (window_->SelectedTab() != homeTab) window_->SelectTab(homeTab);
        window_->RestoreTabs();
    }
    if (answer == HandOverReply::Cancel) {
        LeaveHandOverPage();
        return answer;
    }
    login_.TakeFromBrowser(browser_);
    if (window_) window_->SaveSession(login_);
    webAccess_.Reset();
    return answer;
}

FetchResult PageFetcher::Fetch(const PageRequest& request, RunControl& run) {
    CenWuYunHangZhuangTaiLei& runState = run.State();
    const int32_t homeTab = window_ ? window_->SelectedTab() : -1;
    int32_t handOvers = 0;
    int32_t quickRefetches = 0;
    int32_t emptyPasses = 0;
    // Some try brought a reply, if only an empty one: the service is there.
    bool answered = false;
    for (;;) {
        if (handOvers > 0 && window_ && window_->SelectedTab() != homeTab) window_->SelectTab(homeTab);

        const Load load = LoadOnce(request, run);
        if (load.Final) return {load.Page, FetchEnd::Page};
        if (runState.Stopped() || load.Cancelled) return {Text(), FetchEnd::Stopped};
        if (!load.Unanswered) answered = true;
        // A service whose request ran out of time is not asked again: one that
        // accepts and never answers, or stalls in its replies, would cost as
        // long for each further try (up to kMaxEmptyPasses groups of quick
        // re-fetches). The caller learns whether it had answered.
        if (load.TimedOut && load.Page.IsEmpty()) return {Text(), answered ? FetchEnd::Stalled : FetchEnd::NoReply};
        // This navigation's document never came: fetching at once again would
        // only wait as long once more; the caller decides on another try.
        if (load.Incomplete && load.Page.IsEmpty()) return {Text(), FetchEnd::Incomplete};
        if (load.Page.IsEmpty() && quickRefetches < kQuickEmptyRefetches) {
            ++quickRefetches;
            continue;
        }
        quickRefetches = 0;
        if (IsNoResultPage(load.Page)) return {Text(), FetchEnd::NoResult};

        Text target;
        const int32_t state = CheckPageState(request.Url, load.Page, target, request.InBrowser ? 1 : 0, runState);
        // A stop during the error reply's wait ends the fetch: its page is that reply.
        if (runState.Stopped()) return {Text(), FetchEnd::Stopped};
        if (state == kPageClean) {
            // Only the view's own load is stopped: an HTTP fetch never cancels a
            // navigation of the view (such as the blank page still arriving).
            if (request.InBrowser && browser_) browser_->StopLoading();
            return {load.Page, load.Incomplete ? FetchEnd::Incomplete : FetchEnd::Page};
        }
        if (state == kPageEmpty) {
            // An endpoint that keeps answering empty (or a dead network) must not
            // hold the run in a hot loop: wait between passes, then give up.
            if (++emptyPasses >= kMaxEmptyPasses) return {Text(), answered ? FetchEnd::NothingCame : FetchEnd::NoReply};
            if (WaitBeforeNextPass(request.Url, runState)) return {Text(), FetchEnd::Stopped};
            continue;
        }

        // The user logs in or passes the verification in the browser page.
        ++handOvers;
        const HandOverReply answer = HandOver(request.Url, target, state, homeTab, run);
        if (answer == HandOverReply::Stopped) return {Text(), FetchEnd::Stopped};
        if (answer == HandOverReply::Cancel) return {load.Page, FetchEnd::Cancelled};
        quickRefetches = 0;
    }
}
