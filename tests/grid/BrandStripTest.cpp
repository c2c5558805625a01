// The brand strip offscreen: caption version, DPI levels, its height rule,
// links and buttons, the logo's slide and its switch, and the news download
// against the loopback server (no host: no request; https with a private
// authority: icon and text; oversized, failed or unsafe replies change nothing).
#include "grid/CenWuPinPaiHengFuLei1.h"

#include "foundation/GlobalObjects.h"
#include "grid/CenWuShuRuKuangLei.h"
#include "platform/os/DpiScale.h"
#include "platform/ui/InputState.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/ShellServices.h"
#include "platform/ui/WinForm.h"
#include "tests/support/common/TestSupport.h"
#include "tests/support/doubles/FakeShell.h"
#include "tests/support/input/FakeInputState.h"
#include "tests/support/input/TestInput.h"
#include "tools/testserver/TestCertificate.h"
#include "tools/testserver/TestServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The news tests serve this as the icon, and after a download they compare its exact bytes with
// the button's svgSources[0].
const char kIconSvg[] =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'><rect width='10' height='10' fill='red'/></svg>";
// The closing tag in capitals still counts as an icon.
const char kCapitalSvg[] = "<svg xmlns='http://www.w3.org/2000/svg'><circle r='3'/></SVG>";

// Turns the server's UTF-8 addresses and file paths into Text for the strip's fields.
Text T(const std::string& s) { return Text::FromUtf8(s); }

TEST(BrandStripTexts, VersionInTheCaption) {
    struct Case {
        const char16_t* before;
        const char16_t* after;
    } cases[] = {
        {u"岑雾·鹭禾 v[版本名称]", u"岑雾·鹭禾 v2.22.0.0"},
        {u"岑雾·鹭禾", u"岑雾·鹭禾"},
        {u"[版本名称]/[版本名称]", u"2.22.0.0/2.22.0.0"},
        {u"[版本名称", u"[版本名称"},
    };
    // A fresh WinControl for each case, so no caption carries over from the case before.
    for (const Case& c : cases) {
        WinControl w;
        w.SetText(c.before);
        ShowVersionInTitle(&w);
        EXPECT_EQ(w.GetText(), Text(c.after));
    }
}

// The cases pin the borders between levels: 1.25 gives 1, but 1.3 already gives 2, as does 1.5.
// 1.75 gives 3, and 2.0 and 3.0 both give 4, so the level stops at 4.
TEST(BrandStripTexts, DpiLevels) {
    struct Case {
        double scale;
        int level;
    } cases[] = {{1.0, 0}, {1.25, 1}, {1.3, 2}, {1.5, 2}, {1.75, 3}, {2.0, 4}, {3.0, 4}};
    // Streaming c.scale into the failure message names the scale that failed.
    for (const Case& c : cases) EXPECT_EQ(CenWuPinPaiHengFuLei1::DpiLevel(c.scale), c.level) << c.scale;
}

// Only references to fragments inside the same document (url(#g), href='#a') are accepted. A
// script, a file or http href, a url() with an address in a style, a DOCTYPE entity declaration
// and a foreignObject are each refused on their own.
TEST(BrandStripTexts, OnlySelfContainedSvgIsTaken) {
    struct Case {
        const char16_t* svg;
        bool taken;
    } cases[] = {
        {u"<svg><rect fill='url(#g)'/><use href='#a'/></svg>", true},
        {u"<svg><script>alert(1)</script></svg>", false},
        {u"<svg><image href='file:///etc/passwd'/></svg>", false},
        {u"<svg><use xlink:href=\"http://x/a.svg#b\"/></svg>", false},
        {u"<svg><rect style='fill:url(http://x/p)'/></svg>", false},
        {u"<!DOCTYPE svg [<!ENTITY x SYSTEM 'file:///etc/passwd'>]><svg>&x;</svg>", false},
        {u"<svg><foreignObject><p/></foreignObject></svg>", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSelfContainedSvg(c.svg), c.taken) << Text(c.svg).ToUtf8();
}

// The fake shell and fake input state stand in for the platform during each test, so opened
// addresses land in shell->openedUrls. Members are built in declaration order (shell, input, form,
// strip) and destroyed in reverse, so the strip goes before its form.
class BrandStripTest : public ::testing::Test {
protected:
    ScopedFakeShell shell;
    ScopedFakeInputState input;
    WinForm form;
    CenWuPinPaiHengFuLei1 strip;

    void SetUp() override {
        // The pixel positions asserted below (height 93, logo at 467 and so on) assume unscaled
        // controls, so any other DPI factor skips the test rather than failing it.
        if (ControlDpiFactor() != 1) GTEST_SKIP() << "needs a DPI factor of 1";
        // SlideDirection is static and shared by every strip. Direction 0 moves the logo right, so
        // resetting it here stops a turn left over from an earlier test from starting this one
        // moving left.
        CenWuPinPaiHengFuLei1::SlideDirection = 0;
        // The caption carries the version marker so that the creation test can see it replaced.
        form.SetText(u"岑雾·鹭禾 v[版本名称]");
        // 1054 wide, the same width Create gives the strip; the slide bounds below are worked from
        // it.
        form.Move(0, 0, 1054, 200);
        ASSERT_TRUE(form.CreateForm());
    }
    // The help test opens the global input box; releasing it after every test keeps it out of the
    // next one.
    void TearDown() override { ReleaseGlobalInputBox(); }
    // Creates the strip stopped: no slide ticks, no news timer.
    void Create(int32_t newsDelay = 0) {
        // Set before CreateAt, which is where the news timer is armed or left stopped (see
        // NewsDelayArmsTheOneShotTimer).
        strip.NewsDelay = newsDelay;
        // Height 73 is asked for, yet the creation test reads 93: the strip applies its own
        // height.
        ASSERT_TRUE(strip.CreateAt(&form, 0, 0, 1054, 73));
        // Interval 0 stops the slide timer, so only explicit SlideStep calls move the logo and its
        // positions stay predictable.
        strip.SlideTimer.SetInterval(0);
        // Showing the form and pumping its events puts the strip on screen (IsOnScreen) and lets
        // the layout settle before any assertion.
        TestInput::ShowAndActivate(form);
        TestInput::ProcessEvents();
    }
    // A press and release at the same point (5, 5) on the button's surface counts as a click.
    void Click(CenWuAnNiu1& b) {
        TestInput::MouseDown(b.surface, TestInput::Left, 5, 5);
        TestInput::MouseUp(b.surface, TestInput::Left, 5, 5);
    }
    void RightClick(CenWuAnNiu1& b) {
        TestInput::MouseDown(b.surface, TestInput::Right, 5, 5);
        TestInput::MouseUp(b.surface, TestInput::Right, 5, 5);
    }
};

TEST_F(BrandStripTest, CreationPutsTheVersionInTheCaptionAndKeepsItsHeight) {
    Create();
    EXPECT_EQ(form.GetText(), Text(u"岑雾·鹭禾 v2.22.0.0"));
    // 93, not the 73 passed to CreateAt; the separator's top of 91 lies inside that height.
    EXPECT_EQ(strip.GetHeight(), 93);
    EXPECT_EQ(strip.SeparatorLine.GetTop(), 91);
    EXPECT_EQ(strip.SeparatorLine.GetWidth(), strip.GetClientWidth());
    // Asking for 60 pixels is undone by the height rule, while the new width of 900 is kept and
    // the separator follows it.
    strip.Move(0, 0, 900, 60);
    TestInput::ProcessEvents();
    EXPECT_EQ(strip.GetHeight(), 93);
    EXPECT_EQ(strip.SeparatorLine.GetWidth(), 900);
    EXPECT_EQ(strip.ContactLink.GetText(), Text(u"联系客服"));
    EXPECT_EQ(strip.NewsButton.toolTipText, Text(kNewsToolTip));
    EXPECT_FALSE(strip.NewsTimer.IsRunning());  // NewsDelay 0: no download
}

// NewsDelay counts seconds: 2 arms a one-shot timer of 2000 ms.
TEST_F(BrandStripTest, NewsDelayArmsTheOneShotTimer) {
    Create(2);
    EXPECT_TRUE(strip.NewsTimer.IsRunning());
    EXPECT_EQ(strip.NewsTimer.GetInterval(), 2000);
    // A tick inside another handler's pump leaves the download (a wait) for a
    // later tick.
    bool ticked = false;
    // The posted call runs inside ProcessPendingMessages, so this tick arrives while another pump
    // is active. The timer stays armed, leaving the blocking download for a later top-level tick.
    TestInput::PostQueuedCall([&] {
        strip.HandleTimer(&strip.NewsTimer);
        ticked = true;
    });
    ProcessPendingMessages();
    ASSERT_TRUE(ticked);
    EXPECT_TRUE(strip.NewsTimer.IsRunning());
    strip.HandleTimer(&strip.NewsTimer);  // no storage host: nothing fetched
    // After a top-level tick the one-shot timer is stopped, even though there was no host to fetch
    // from.
    EXPECT_FALSE(strip.NewsTimer.IsRunning());
}

// Each click opens one address, in click order. HomeButton opens the product link, not HomePage;
// HomePage is opened by LogoButton. With a ContactNumber set, the contact link shows the number
// instead of the default "联系客服".
TEST_F(BrandStripTest, LinksAndButtonsOpenTheirAddresses) {
    PublisherAddresses a;
    a.HomePage = u"https://publisher.example/";
    a.ContactPage = u"https://publisher.example/go.html?qq";
    a.ContactNumber = u"800123";
    a.NewsPage = u"https://publisher.example/NewsInfo/";
    strip.SetPublisherAddresses(a);
    strip.SetProductLink(u"https://publisher.example/luhe");
    Create();
    EXPECT_EQ(strip.ContactLink.GetText(), Text(u"800123"));
    Click(strip.HomeButton);
    Click(strip.ContactButton);
    Click(strip.NewsButton);
    Click(strip.LogoButton);
    ASSERT_EQ(shell->openedUrls.size(), 4u);
    EXPECT_EQ(shell->openedUrls[0], Text(u"https://publisher.example/luhe"));
    EXPECT_EQ(shell->openedUrls[1], a.ContactPage);
    EXPECT_EQ(shell->openedUrls[2], a.NewsPage);
    EXPECT_EQ(shell->openedUrls[3], a.HomePage);
}

// Empty addresses and an empty product link still leave HomeLink visible, since only "-1" hides
// it. No click reaches the shell, and OpenUrl reports false.
TEST_F(BrandStripTest, EmptyAddressesOpenNothing) {
    strip.SetPublisherAddresses(PublisherAddresses());
    strip.SetProductLink(u"");
    Create();
    EXPECT_TRUE(strip.HomeLink.IsVisible());
    for (CenWuAnNiu1* b : {&strip.HomeButton, &strip.ContactButton, &strip.NewsButton, &strip.LogoButton}) Click(*b);
    EXPECT_FALSE(strip.HomeLink.OpenUrl());
    EXPECT_TRUE(shell->openedUrls.empty());
}

TEST_F(BrandStripTest, MinusOneHidesTheProductPageAndMovesTheMarker) {
    Create();
    // 413 is one pixel right of 412, the leftmost position the logo reaches in the slide test.
    EXPECT_EQ(strip.SlideLeftMarker.GetLeft(), 413);
    // "-1" hides both the product link and its button, and it moves the marker left.
    strip.SetProductLink(u"-1");
    EXPECT_FALSE(strip.HomeLink.IsVisible());
    EXPECT_FALSE(strip.HomeButton.IsVisible());
    // 112 + 96 + 20 = 228.
    EXPECT_EQ(strip.SlideLeftMarker.GetLeft(), 112 + 96 + 20);
}

// A right click on an ordinary button raises RightClicked once. On the logo, a right click
// switches the slide timer between stopped (0) and the interval it had, so the second right click
// brings back 20.
TEST_F(BrandStripTest, RightClicksRaiseTheEventAndSwitchTheSlide) {
    int raised = 0;
    strip.RightClicked.Bind([&](ObjectBase*, intptr_t, EventArgs&) { return ++raised, 0; });
    Create();
    RightClick(strip.ContactButton);
    EXPECT_EQ(raised, 1);
    strip.SlideTimer.SetInterval(20);
    RightClick(strip.LogoButton);
    EXPECT_EQ(strip.SlideTimer.GetInterval(), 0);
    RightClick(strip.LogoButton);
    EXPECT_EQ(strip.SlideTimer.GetInterval(), 20);
    // Stops the timer again so no slide ticks run once the test is over.
    strip.SlideTimer.SetInterval(0);
}

TEST_F(BrandStripTest, TheLogoSlidesOnePixelPerTickAndTurnsAtItsBounds) {
    Create();
    const int start = strip.LogoButton.GetLeft();
    // Direction 0 at the start: each step moves the logo one pixel right, 467 to 468.
    ASSERT_EQ(start, 467);
    strip.SlideStep();
    EXPECT_EQ(strip.LogoButton.GetLeft(), 468);
    // Right bound: client width less 10; the logo passes it by one pixel.
    int steps = 0;
    while (CenWuPinPaiHengFuLei1::SlideDirection == 0 && steps++ < 2000) strip.SlideStep();
    // With the 1054-wide strip, the bound is 1054 - 10 = 1044, and the logo's right edge stops at
    // 1045, one past it. The 2000-step cap ends the loop if the direction never turns.
    EXPECT_EQ(strip.LogoButton.GetLeft() + strip.LogoButton.GetWidth(), 1045);
    steps = 0;
    while (CenWuPinPaiHengFuLei1::SlideDirection != 0 && steps++ < 2000) strip.SlideStep();
    // 412 is the leftmost position, where the direction turns back to 0; the next step moves right
    // again, to 413.
    EXPECT_EQ(strip.LogoButton.GetLeft(), 412);
    strip.SlideStep();
    EXPECT_EQ(strip.LogoButton.GetLeft(), 413);
}

// A tick only moves the logo: what waits for the thread (a posted call, a
// click) runs after it, never inside it, and every tick moves.
TEST_F(BrandStripTest, ATickDispatchesNothing) {
    // SlideStep pumps no messages: after a direct tick the posted call has still not run. A posted
    // SlideStep and a direct one both move the logo, so 468 becomes 470 once the events are
    // processed.
    Create();
    int calls = 0;
    TestInput::PostQueuedCall([&] { ++calls; });
    strip.SlideStep();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(strip.LogoButton.GetLeft(), 468);
    TestInput::PostQueuedCall([&] { strip.SlideStep(); });
    strip.SlideStep();
    TestInput::ProcessEvents();
    EXPECT_EQ(strip.LogoButton.GetLeft(), 470);
}

// The slide draws nothing while the window is minimized: the logo waits where
// it is and goes on from there once the window is back.
TEST_F(BrandStripTest, TheLogoWaitsWhileTheWindowIsMinimized) {
    // While minimized, IsOnScreen is false and two steps leave the logo at 467. After restore, the
    // next step goes on from 467 to 468, not from a position advanced while hidden.
    Create();
    ASSERT_TRUE(strip.IsOnScreen());
    TestInput::SetNativeWindowState(form, WindowMinimized);
    TestInput::ProcessEvents();
    EXPECT_FALSE(strip.IsOnScreen());
    strip.SlideStep();
    strip.SlideStep();
    EXPECT_EQ(strip.LogoButton.GetLeft(), 467);
    TestInput::SetNativeWindowState(form, WindowNormal);
    TestInput::ShowAndActivate(form);
    TestInput::ProcessEvents();
    EXPECT_TRUE(strip.IsOnScreen());
    strip.SlideStep();
    EXPECT_EQ(strip.LogoButton.GetLeft(), 468);
}

TEST_F(BrandStripTest, ExtraSlotsSitAtTheRightAndBoundTheSlide) {
    // Slots 0 and 2 are enabled and slot 1 is not. Slot i sits at w - (i+1)*96 - 10, so slot 0 is
    // at w - 106, slot 2 at w - 298, and slot 1 gets no window.
    strip.ExtraSlotEnabled[0] = 1;
    strip.ExtraSlotEnabled[2] = 1;
    std::vector<int64_t> clicked;
    // ExtraButtonClicked carries the slot index in Arg1, so clicking slot 2 records 2.
    strip.ExtraButtonClicked.Bind([&](ObjectBase*, intptr_t, EventArgs& a) { return clicked.push_back(a.Arg1), 0; });
    Create();
    const int w = strip.GetClientWidth();
    EXPECT_EQ(strip.ExtraButtons[0].GetLeft(), w - 96 - 10);
    EXPECT_EQ(strip.ExtraButtons[2].GetLeft(), w - 3 * 96 - 10);
    EXPECT_FALSE(strip.ExtraButtons[1].HasWindow());
    // The extra links sit on the same row as HelpLink.
    EXPECT_EQ(strip.ExtraLinks[2].GetTop(), strip.HelpLink.GetTop());
    // Both name the last one made, the leftmost: the logo stays clear of all.
    EXPECT_EQ(strip.FirstExtraButton, &strip.ExtraButtons[2]);
    EXPECT_EQ(strip.LastExtraButton, &strip.ExtraButtons[2]);
    // 3 * 96 + 10 = 298: the gap from the right edge to the leftmost extra button.
    EXPECT_EQ(strip.ExtraRightGap, 3 * 96 + 10);
    Click(strip.ExtraButtons[2]);
    EXPECT_EQ(clicked, std::vector<int64_t>{2});
    // The logo turns 10 pixels before the leftmost extra button.
    int steps = 0;
    while (CenWuPinPaiHengFuLei1::SlideDirection == 0 && steps++ < 2000) strip.SlideStep();
    // The right edge stops at w - 298 - 10 + 1: ten pixels short of the leftmost extra button,
    // plus the same one-pixel overshoot as in the strip without slots.
    EXPECT_EQ(strip.LogoButton.GetLeft() + strip.LogoButton.GetWidth(), w - 3 * 96 - 10 - 10 + 1);
}

// HelpText() is global. The zero timer is posted first and fires during Click, while the help box
// is open. It reads the box's title and read-only text, then closes the box so that Click returns.
TEST_F(BrandStripTest, HelpShowsTheHelpTextInTheInputBox) {
    HelpText() = u"帮助内容";
    Create();
    Text shownTitle, shownText;
    TestInput::PostZeroTimer([&] {
        shownTitle = InputBox().GetText();
        shownText = InputBox().EditArea.GetText();
        EXPECT_TRUE(InputBox().EditArea.IsReadOnly());
        InputBox().Close();
    });
    Click(strip.HelpButton);
    EXPECT_EQ(shownTitle, Text(u"疑点说明"));
    EXPECT_EQ(shownText, Text(u"帮助内容"));
    // A bound HelpRequested that answers nonzero cancels it.
    strip.HelpRequested.Bind([](ObjectBase*, intptr_t, EventArgs&) { return 1; });
    Click(strip.HelpButton);
    EXPECT_FALSE(InputBox().HasWindow());
    // Clears the global text so later tests start without help text.
    HelpText().Clear();
}

// A text with a single leading "*" appends the rest to the default tip. "**" replaces the tip with
// the rest, which may be multi-line or empty. A lone "*", a text with no leading star, and an
// empty text all leave the default. The button's tip and the link's tip change together.
TEST_F(BrandStripTest, NewsTextsChangeTheToolTips) {
    Create();
    struct Case {
        const char16_t* text;
        const char16_t* tip;
    } cases[] = {
        {u"*新版本已发布", u"最新推荐包括官方新出软件、升级记录等信息。新版本已发布"},
        {u"**只有这句", u"只有这句"},
        {u"**第一行\r\n第二行", u"第一行\r\n第二行"},
        {u"**", u""},
        {u"*", kNewsToolTip},
        {u"没有星号", kNewsToolTip},
        {u"", kNewsToolTip},
    };
    for (const Case& c : cases) {
        // Both tips are reset before each case, so every case starts from the default tip.
        strip.NewsButton.SetToolTip(kNewsToolTip);
        strip.NewsLink.SetToolTipText(kNewsToolTip);
        strip.ApplyNewsText(c.text);
        EXPECT_EQ(strip.NewsButton.toolTipText, Text(c.tip)) << Text(c.text).ToUtf8();
        EXPECT_EQ(strip.NewsLink.GetToolTipText(), Text(c.tip)) << Text(c.text).ToUtf8();
    }
}

// The first download runs with no StorageHost and the second with a plain http host. Neither
// reaches the server (0 requests), and the tip keeps its default.
TEST_F(BrandStripTest, NoStorageHostMeansNoRequest) {
    TestServer server;
    server.On("/NewsInfo/icon.txt", TestReply::Page("**不该出现", "text/plain"));
    ASSERT_TRUE(server.Start());
    Create();
    strip.DownloadNews();  // empty host
    PublisherAddresses a;
    a.StorageHost = T(server.BaseUrl());  // plain http is refused too
    strip.SetPublisherAddresses(a);
    strip.DownloadNews();
    EXPECT_EQ(server.RequestCount(), 0);
    EXPECT_EQ(strip.NewsButton.toolTipText, Text(kNewsToolTip));
}

// Serves the icon and text over TLS with a test certificate; its PEM is written to a temp
// directory and given to the strip as NewsCaFile. A test may replace the routes registered in
// SetUp before it calls Start.
class BrandStripNewsTest : public BrandStripTest {
protected:
    TempDir dir;
    TestCertificate certificate;
    TestServer server;

    void SetUp() override {
        BrandStripTest::SetUp();
        // The base SetUp may skip the test; returning here keeps a skipped test from writing the
        // certificate or registering routes.
        if (IsSkipped()) return;
        ASSERT_TRUE(certificate.WriteCertificatePem(dir.File("ca.pem")));
        server.On("/NewsInfo/icon.svg", TestReply::Page(kIconSvg, "image/svg+xml"));
        server.On("/NewsInfo/icon.txt", TestReply::Page("**<b>新版</b> & <a href='x'>链接</a>", "text/plain"));
    }
    // The TLS server starts first so that BaseUrl is known; then the host and CA file are set, and
    // only then is the strip created.
    void Start() {
        ASSERT_TRUE(server.StartTls(certificate));
        PublisherAddresses a;
        a.StorageHost = T(server.BaseUrl());
        strip.SetPublisherAddresses(a);
        strip.NewsCaFile = T(dir.File("ca.pem"));
        Create();
    }
};

// One tick fetches icon.svg and icon.txt once each, with no Referer header. The icon bytes become
// svgSources[0] and give a bitmap. The "**" text replaces the tip verbatim, its tags and ampersand
// kept as characters.
TEST_F(BrandStripNewsTest, IconAndTextArriveAndTheTextStaysPlain) {
    Start();
    strip.HandleTimer(&strip.NewsTimer);
    EXPECT_EQ(server.RequestsTo("/NewsInfo/icon.svg").size(), 1u);
    EXPECT_EQ(server.RequestsTo("/NewsInfo/icon.txt").size(), 1u);
    EXPECT_FALSE(server.Requests()[0].HasHeader("Referer"));
    EXPECT_EQ(strip.NewsButton.svgSources[0].View(), std::string_view(kIconSvg));
    EXPECT_FALSE(strip.NewsButton.normalBitmap.IsEmpty());
    const Text tip = u"<b>新版</b> & <a href='x'>链接</a>";
    EXPECT_EQ(strip.NewsButton.toolTipText, tip);
    EXPECT_EQ(strip.NewsLink.GetToolTipText(), tip);
}

// The route is replaced before Start, so the download gets the capitalised </SVG> icon, and it is
// accepted.
TEST_F(BrandStripNewsTest, AClosingTagInCapitalsIsTaken) {
    server.On("/NewsInfo/icon.svg", TestReply::Page(kCapitalSvg, "image/svg+xml"));
    Start();
    strip.DownloadNews();
    EXPECT_EQ(strip.NewsButton.svgSources[0].View(), std::string_view(kCapitalSvg));
}

// First, both replies are over 300 KiB, and neither the icon nor the tip changes. Then an icon
// with a file href comes with an acceptable "*" text: the icon stays as it was, but the text is
// still appended.
TEST_F(BrandStripNewsTest, OversizedOrUnsafeRepliesChangeNothing) {
    std::string big = "<svg xmlns='http://www.w3.org/2000/svg'>";
    big += std::string(300 * 1024, ' ');
    big += "</svg>";
    server.On("/NewsInfo/icon.svg", TestReply::Page(big, "image/svg+xml"));
    server.On("/NewsInfo/icon.txt", TestReply::Page("**" + std::string(300 * 1024, 'x'), "text/plain"));
    Start();
    // The icon bytes from before any download; both downloads are checked against them.
    const ByteBlock before = strip.NewsButton.svgSources[0];
    strip.DownloadNews();
    EXPECT_EQ(strip.NewsButton.svgSources[0].View(), before.View());
    EXPECT_EQ(strip.NewsButton.toolTipText, Text(kNewsToolTip));

    server.On("/NewsInfo/icon.svg",
              TestReply::Page("<svg><image href='file:///etc/passwd'/></svg>", "image/svg+xml"));
    server.On("/NewsInfo/icon.txt", TestReply::Page("*追加", "text/plain"));
    strip.DownloadNews();
    EXPECT_EQ(strip.NewsButton.svgSources[0].View(), before.View());
    // A refused icon still lets the text through.
    EXPECT_EQ(strip.NewsButton.toolTipText, Text(kNewsToolTip) + u"追加");
}

// With NewsCaFile cleared, the handshake has no authority for the server's certificate and fails.
// The tip stays at its default. The last check passes when the button has no bitmap, or when its
// icon bytes are not kIconSvg.
TEST_F(BrandStripNewsTest, AnUntrustedCertificateFetchesNothing) {
    Start();
    strip.NewsCaFile.Clear();  // the system store does not know the test authority
    strip.DownloadNews();
    EXPECT_EQ(strip.NewsButton.toolTipText, Text(kNewsToolTip));
    EXPECT_TRUE(strip.NewsButton.normalBitmap.IsEmpty() ||
                strip.NewsButton.svgSources[0].View() != std::string_view(kIconSvg));
}

}  // namespace
