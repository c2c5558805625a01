#pragma once
// ZhuChuangKou1: the program's main window. A tab strip with the keyword panel
// and the browser page (the brand strip goes above it), the login state of the
// HTTP fetches (in its page fetcher) and the two answer tabs through which the
// user ends a login or verification hand-over. Its position, selected tab,
// cookies and user agent live in section "主界面" of AppConfig.
//
// It is the page fetcher's window: the fetcher reaches the title, the tabs and
// the session through FetcherWindow, and the browser view through the adapter
// BrowserAccess. It is the keyword panel's host (PanelHost): the panel reaches
// the fetcher, the window's activation and the busy work a close waits for
// through it.

#include "app/BrowserBoxPageView.h"
#include "app/BusyWork.h"
#include "app/FetcherWindow.h"
#include "app/GuanJianCiShangPinXinXiJieMian.h"
#include "app/PageFetcher.h"
#include "app/PanelHost.h"
#include "app/RunControl.h"
#include "controls/CenWuXuanZeGa2.h"
#include "grid/CenWuPinPaiHengFuLei1.h"
#include "platform/browser/EdgeBrowserBox.h"
#include "platform/core/Boxed.h"
#include "platform/core/FieldTable.h"
#include "platform/ui/WinForm.h"

#include <cstdint>

class ZhuChuangKou1 : public WinForm, public FetcherWindow, public PanelHost {
    CENWU_DECLARE_CLASS(ZhuChuangKou1, WinForm)
public:
    ZhuChuangKou1();
    // Cuts the event owner first, so no event reaches a half-destroyed window.
    ~ZhuChuangKou1() override;

    // --- members (Fields() below gives their copy and stream order) -------------
    Text TabTitles = u"关键词采集商品信息|登录或验证";
    Text TabTips = u"使用关键词采集京东搜索页面的详细商品信息|登录或验证京东";
    int32_t NormalTabCount = 2;
    CenWuPinPaiHengFuLei1 BrandStrip;
    CenWuXuanZeGa2 TabStrip;
    GuanJianCiShangPinXinXiJieMian KeywordPanel;
    ComponentHost BrowserPage;
    EdgeBrowserBox BrowserBox;
    BrowserBoxPageView BrowserAccess{BrowserBox};
    // The road to every marketplace page; it holds the web access object and
    // the login state (cookies, user agent, base title, auto-continue flag,
    // request count and hand-over answer), reachable under their own names below.
    PageFetcher Fetcher;
    CenWuWangYeFangWenLei& WebAccess = Fetcher.webAccess_;
    Text& CookieText = Fetcher.login_.Cookies;     // "Cookies"
    Text& UserAgent = Fetcher.login_.UserAgent;    // "UA"
    Text& BaseTitle = Fetcher.title_.Base;
    bool& AutoContinue = Fetcher.autoContinue_;
    int32_t& RequestCount = Fetcher.requestCount_;
    HandOverReply& HandOverAnswer = Fetcher.handOverAnswer_;

    // The fetcher's two operations under the window's own names. A fetch here
    // belongs to no collector's run: a control of its own drives runState (a
    // cancelled hand-over stops it). A page check that meets an error reply
    // waits on the keyword panel's run state.
    Text FetchPage(const Text& url, const Text& referer, const Text& proxy, BoxedInt& status,
                   CenWuYunHangZhuangTaiLei& runState, int32_t browserMode, const Text& markers, int32_t timeLimit,
                   const Text& extraMarkers) {
        RunControl run(runState);
        const FetchResult result = Fetcher.Fetch({.Url = url,
                                                  .InBrowser = browserMode == 1,
                                                  .Markers = markers,
                                                  .ExtraMarkers = extraMarkers,
                                                  .TimeLimitMs = timeLimit,
                                                  .Referer = referer,
                                                  .Proxy = proxy},
                                                 run);
        status.Value = result.Status();
        return result.Page;
    }
    int32_t CheckPageState(const Text& url, const Text& page, Text& target, int32_t browserMode) {
        return Fetcher.CheckPageState(url, page, target, browserMode, KeywordPanel.runState);
    }

    // 0 keeps the browser view without a window (tests without the engine).
    int32_t CreateBrowserView = 1;

    // Designed client size 1150 x 720 times the DPI scale, rounded half up.
    int DesignWidth() const override;
    int DesignHeight() const override;
    void CreateComponents() override;
    void BindEvents() override;

    // Restores (save 0) or saves (save 1, then writes the file) the window
    // record, the selected tab and, on restore, "Cookies" and "UA". Saving
    // first lets the panel store its options without writing the file.
    void TransferState(int save);
    // Stores the fetcher's login state in "主界面" and writes the settings file.
    void SaveSession() { SaveSession(Fetcher.Login()); }
    // The marketplace's home page: the home address and "/".
    Text HomePageUrl() const;

    // --- handlers (the Handle stubs pass their arguments on) ---------------------
    int HandleResize(ObjectBase* sender, intptr_t userValue, EventArgs& args);    // ArrangeChildren
    int HandleShown(ObjectBase* sender, intptr_t userValue, EventArgs& args);     // OnShown
    int HandleTabClick(ObjectBase* sender, intptr_t userValue, EventArgs& args);  // OnTabClick
    int OnCreated();
    int OnShown();
    int OnClosing();
    void ArrangeChildren();
    int OnBrowserPageResize(ObjectBase* component);
    int OnTabSelecting(ObjectBase* component, int index);
    int OnTabClick(ObjectBase* component, int index);
    bool ClosePending() const { return closePending_; }

    // --- PanelHost ----------------------------------------------------------------
    PageFetcher* RunFetcher() override { return &Fetcher; }
    MarketplaceEndpoints Endpoints() const override { return Fetcher.Endpoints(); }
    void ShowStatus(const Text& status) override { Fetcher.Title().ShowStatus(status); }
    void SetAutoContinue(bool on) override { Fetcher.SetAutoContinue(on); }
    void BringToFront() override { Activate(); }
    BusyWork& Busy() override { return busyWork_; }

    // --- FetcherWindow ------------------------------------------------------------
    Text Title() override { return GetText(); }
    void SetTitle(const Text& title) override { SetText(title); }
    int32_t SelectedTab() override { return TabStrip.GetCurrentIndex(); }
    void SelectTab(int32_t index) override { TabStrip.SelectTab(index); }
    void ShowAnswerTabs() override;
    void RestoreTabs() override;
    void Beep() override;
    void SaveSession(const LoginSession& login) override;

    // The streamed rows of Fields() (not the windows' states).
    void Load(InputStream& in) override;
    void Save(OutputStream& out) const override;

protected:
    void CopyFrom(const ZhuChuangKou1& o);
    // Identity: a main window equals only itself.
    bool SameAs(const ZhuChuangKou1& o) const { return this == &o; }

private:
    void SetTabHeaders(const Text& titles, const Text& tips);
    // The last busy task has left: a close held back for it happens now.
    void OnBusyWorkEnded();
    // Closes the input box and the texts shown for reading beside it; false
    // when the box kept its edited text (or is asking about its own close).
    bool CloseBoxes();
    // With busy work left, asks it to stop, marks the close pending (it comes
    // once the last task has left) and returns true; false when none is left.
    bool HoldCloseForBusyWork();

    // A run, an export or a message to be read: a close waits until none is left.
    BusyWork busyWork_;
    bool closePending_ = false;
    bool shownOnce_ = false;

public:
    // The owner of every binding; declared last, so it dies first.
    Liveness EventOwner;

private:
    // After the form's own stream form. The web access object and the login
    // state are reached in the fetcher they live in (the reference members
    // above name the same fields); the rest of the fetcher, the browser
    // adapter and the run's flags are neither copied nor streamed.
    static constexpr auto Fields() {
        return FieldList(Field<kFieldCopiedStreamed>(&ThisClass::TabTitles),
                         Field<kFieldCopiedStreamed>(&ThisClass::TabTips),
                         Field<kFieldCopiedStreamed>(&ThisClass::NormalTabCount),
                         Field<kFieldCopiedStreamed>(&ThisClass::BrandStrip),
                         Field<kFieldCopiedStreamed>(&ThisClass::TabStrip),
                         Field<kFieldCopiedStreamed>(&ThisClass::KeywordPanel),
                         Field<kFieldCopiedStreamed>(&ThisClass::BrowserPage),
                         Field<kFieldCopiedStreamed>(&ThisClass::BrowserBox),
                         FieldThrough<kFieldCopiedStreamed>(&ThisClass::Fetcher, &PageFetcher::webAccess_),
                         FieldThrough<kFieldCopiedStreamed>(&ThisClass::Fetcher, &PageFetcher::login_,
                                                            &LoginSession::Cookies),
                         FieldThrough<kFieldCopiedStreamed>(&ThisClass::Fetcher, &PageFetcher::login_,
                                                            &LoginSession::UserAgent),
                         FieldThrough<kFieldCopiedStreamed>(&ThisClass::Fetcher, &PageFetcher::title_,
                                                            &WindowTitle::Base),
                         FieldThroughStoredAs<int32_t, kFieldCopiedStreamed>(&ThisClass::Fetcher,
                                                                             &PageFetcher::autoContinue_),
                         FieldThrough<kFieldCopiedStreamed>(&ThisClass::Fetcher, &PageFetcher::requestCount_),
                         FieldThroughStoredAs<int32_t, kFieldCopiedStreamed>(&ThisClass::Fetcher,
                                                                             &PageFetcher::handOverAnswer_),
                         Field<kFieldUnused>(&ThisClass::BrowserAccess),
                         Field<kFieldUnused>(&ThisClass::Fetcher),
                         Field<kFieldUnused>(&ThisClass::CreateBrowserView),
                         Field<kFieldUnused>(&ThisClass::busyWork_),
                         Field<kFieldUnused>(&ThisClass::closePending_),
                         Field<kFieldUnused>(&ThisClass::shownOnce_),
                         Field<kFieldUnused>(&ThisClass::EventOwner));
    }
};
