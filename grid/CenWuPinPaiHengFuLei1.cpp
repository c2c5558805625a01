/*
 * A banner strip for the top of a window, built of link labels and image buttons at design
 * positions scaled for DPI, with a logo button that slides back and forth on a timer and a news
 * button whose icon and tooltip are downloaded after a delay. The constructor picks icon ids for
 * the DPI level, CreateComponents makes the children, and BindEvents wires their events. The
 * Created event then runs ArrangeAndStart, which places up to four extra slots from the right edge
 * and starts the news timer. Clicks are routed by comparing the sender with each child, and
 * SlideDirection is shared by every strip.
 */
#include "grid/CenWuPinPaiHengFuLei1.h"

#include "platform/os/DpiScale.h"
#include "foundation/GlobalObjects.h"
#include "grid/CenWuShuRuKuangLei.h"
#include "platform/core/Streams.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/ShellServices.h"
#include "web/CenWuWangYeFangWenLei.h"

#include <algorithm>
#include <cmath>

CENWU_IMPLEMENT_CLASS(CenWuPinPaiHengFuLei1, u"CenWu_GongNengChuangKou.CenWuPinPaiHengFuLei1")

const char16_t kProgramVersion[] = u"2.22.0.0";
const char16_t kNewsToolTip[] = u"最新推荐包括官方新出软件、升级记录等信息。";

// Shared slide state for all strips of this class: 0 moves the logo right one pixel per tick, 1
// moves it left.
int32_t CenWuPinPaiHengFuLei1::SlideDirection = 0;

namespace {

constexpr char16_t kLinkFont[] = u"微软雅黑, 12, 0, 0, 0, 0, 0";
constexpr char16_t kHomeTip[] = u"进入软件主页可以查看最新版本";
constexpr char16_t kHelpTip[] = u"显示有关软件的使用说明";
constexpr char16_t kContactTip[] = u"使用QQ联系客服";
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kLinkBlue = 0xFF8800, kLinkPink = 0x8050FF;

int Scaled(int n) { return ScaleByDpiRounded(n); }
int Truncated(double n) { return static_cast<int>(n * GetDpiScale()); }

bool IsHttpsAddress(const Text& address) { return address.StartsWith(u"https://", true) && address.Length() > 8; }

}  // namespace

// A null window, or a title without the placeholder, is left untouched.
void ShowVersionInTitle(WinControl* window) {
    if (!window) return;
    Text title = window->GetText();
    if (title.Find(u"[版本名称]") < 0) return;
    window->SetText(title.Replace(u"[版本名称]", kProgramVersion));
}

// Accepts an SVG only if its ASCII-lowercased text contains none of the refused constructs and
// every href or url( reference is a fragment. For example, url(#g) passes, while url('a.png')
// fails at the 'a'.
bool IsSelfContainedSvg(const Text& svg) {
    const Text lower = svg.ToLowerAscii();
    for (const char16_t* refused : {u"<script", u"<foreignobject", u"<!entity", u"<!doctype", u"@import", u"javascript:"})
        if (lower.Find(refused) >= 0) return false;
    // Every reference must point inside the document ("#id").
    auto onlyLocal = [&lower](const char16_t* marker) {
        const Text m(marker);
        // Each occurrence is checked, and the search resumes one character later. Because
        // "xlink:href" contains "href", it is checked too.
        for (int at = lower.Find(m); at >= 0; at = lower.Find(m, at + 1)) {
            int i = at + m.Length();
            // Skips quotes, '=' and whitespace, so href="#a", href = '#a' and url(#a) all reach
            // the '#'.
            while (i < lower.Length() && (lower[i] == u' ' || lower[i] == u'"' || lower[i] == u'\'' ||
                                          lower[i] == u'=' || lower[i] == u'\t' || lower[i] == u'\r' ||
                                          lower[i] == u'\n'))
                ++i;
            // A marker at the very end of the text, with nothing after it, also counts as a
            // reference to outside the document.
            if (i >= lower.Length() || lower[i] != u'#') return false;
        }
        return true;
    };
    return onlyLocal(u"href") && onlyLocal(u"url(");
}

// Buckets the DPI scale into levels 0 to 4, which index each block of five icon ids. For example,
// a scale of 1.3 is above 1.25 and at most 1.5, so it gives level 2.
int CenWuPinPaiHengFuLei1::DpiLevel(double scale) {
    if (scale <= 1) return 0;
    if (scale <= 1.25) return 1;
    if (scale <= 1.5) return 2;
    if (scale <= 1.75) return 3;
    return 4;
}

CenWuPinPaiHengFuLei1::CenWuPinPaiHengFuLei1() { SetDefaults(); }

// Both timers get interval 0, the same way this class stops a timer elsewhere, before the window
// goes.
CenWuPinPaiHengFuLei1::~CenWuPinPaiHengFuLei1() {
    SlideTimer.SetInterval(0);
    NewsTimer.SetInterval(0);
    DestroyWindow();
}

void CenWuPinPaiHengFuLei1::SetDefaults() {
    NewsDelay = 2;
    FirstExtraButton = nullptr;
    // Twenty consecutive ids from 532 form four blocks of five DPI levels: logo 0–4, help 5–9,
    // home 10–14, contact 15–19. At level 2 the logo gets 534, help 539, home 544 and contact 549.
    for (int i = 0; i < 20; ++i) ImageIds[i] = 532 + i;
    ExtraSlotWidth = 96;
    LastExtraButton = nullptr;
    for (int32_t& e : ExtraSlotEnabled) e = 0;
    SetBackColor(kWhite);
    int level = DpiLevel(GetDpiScale());
    LogoButton.SetIconBitmap(ImageIds[level]);
    HelpButton.SetIconBitmap(ImageIds[5 + level]);
    HomeButton.SetIconBitmap(ImageIds[10 + level]);
    ContactButton.SetIconBitmap(ImageIds[15 + level]);
}

int CenWuPinPaiHengFuLei1::DesignWidth() const { return Scaled(1086); }
int CenWuPinPaiHengFuLei1::DesignHeight() const { return Scaled(91); }

// The contact link falls back to a fixed label when no contact number is given.
void CenWuPinPaiHengFuLei1::SetPublisherAddresses(const PublisherAddresses& addresses) {
    Addresses = addresses;
    ContactLink.SetUrl(addresses.ContactPage);
    NewsLink.SetUrl(addresses.NewsPage);
    ContactLink.SetText(addresses.ContactNumber.IsEmpty() ? Text(u"联系客服") : addresses.ContactNumber);
}

// The text "-1" hides the home link and button, though it is still stored as the URL. Once the
// windows exist, the slide's left marker moves to 20 px right of the rightmost visible button,
// which is home when it is shown and contact otherwise.
void CenWuPinPaiHengFuLei1::SetProductLink(const Text& text) {
    const bool visible = text != u"-1";
    HomeLink.SetVisible(visible);
    HomeButton.SetVisible(visible);
    HomeLink.SetUrl(text);
    ProductLink = text;
    if (!HasWindow() || !SlideLeftMarker.HasWindow()) return;
    const CenWuAnNiu1& edge = visible ? HomeButton : ContactButton;
    SlideLeftMarker.SetLeft(edge.GetLeft() + edge.GetWidth() + 20);
}

// Design coordinates are scaled here. An empty text keeps whatever text the link already has,
// which is how ContactLink keeps the text set by SetPublisherAddresses.
void CenWuPinPaiHengFuLei1::CreateLink(HyperlinkControl& link, const Text& text, uint32_t normal, uint32_t hover,
                                       const Text& toolTip, int x, int y, int w, int h, int id) {
    link.SetBackColor(kWhite);
    if (!text.IsEmpty()) link.SetText(text);
    link.SetFontText(kLinkFont);
    link.SetAlignment(LabelControl::AlignCenter);
    link.SetLinkColors(normal, normal, hover);
    link.CreateAt(this, Scaled(x), Scaled(y), Scaled(w), Scaled(h), id);
    link.SetToolTipText(toolTip);
}

// Face and border are white in all three states, so only the icon shows. A hand cursor is set on
// both the button and its surface.
void CenWuPinPaiHengFuLei1::CreateImageButton(CenWuAnNiu1& button, const Text& toolTip, int x, int y, int w, int h,
                                              int id) {
    button.stretchIcon = 0;
    button.leftMargin = 0;
    for (int s = 0; s < 3; ++s) {
        button.faceColours[s] = kWhite;
        button.borderColours[s] = kWhite;
    }
    button.SetCursorShape(CursorHand);
    button.CreateAt(this, Scaled(x), Scaled(y), Scaled(w), Scaled(h), id);
    button.surface.SetCursorShape(CursorHand);
    button.hoverBrightness = 30;
    button.SetToolTip(toolTip);
    button.Redraw();
}

void CenWuPinPaiHengFuLei1::CreateComponents() {
    // This runs before ContactLink is created with an empty text, so the link gets the contact
    // number or label first.
    if (ContactLink.GetText().IsEmpty()) SetPublisherAddresses(Addresses);
    CreateLink(HomeLink, u"软件主页", kLinkBlue, kLinkPink, kHomeTip, 212, 66, 96, 22, 101);
    CreateLink(HelpLink, u"疑点说明", 0x00A800, 0xFF2FA7, kHelpTip, 9, 66, 96, 22, 102);
    CreateLink(ContactLink, Text(), kLinkBlue, kLinkPink, kContactTip, 112, 66, 96, 22, 103);
    // The slide interval is set before the timer is created, whereas NewsTimer gets its interval
    // only in ArrangeAndStart.
    SlideTimer.SetInterval(20);
    SlideTimer.CreateAt(this, Scaled(538), Scaled(32), Scaled(26), Scaled(26), 104);
    SlideLeftMarker.SetVisible(false);
    SlideLeftMarker.CreateAt(this, Scaled(413), 0, Scaled(13), Scaled(96), 105);
    CreateImageButton(LogoButton, u"点击进入官网首页", 467, 8, 210, 70, 106);
    CreateImageButton(HomeButton, kHomeTip, 212, 1, 96, 64, 107);
    CreateImageButton(ContactButton, kContactTip, 112, 1, 96, 64, 108);
    CreateImageButton(HelpButton, kHelpTip, 9, 1, 96, 64, 109);
    SeparatorLine.SetBackColor(kWhite);
    SeparatorLine.SetSunken(true);
    // The separator is created with a fixed height of 2 px, and ApplyResizeRule later fits its
    // width to the client area.
    SeparatorLine.CreateAt(this, 0, Scaled(90), Scaled(1677), 2, 110);
    CreateLink(NewsLink, u"最新推荐", kLinkBlue, kLinkPink, kNewsToolTip, 314, 66, 96, 22, 112);
    NewsButton.iconWidth = 55;
    NewsButton.iconHeight = 55;
    NewsButton.iconColour = -1;
    NewsButton.SetIconById(531);
    CreateImageButton(NewsButton, kNewsToolTip, 314, 1, 96, 64, 113);
    NewsTimer.CreateAt(this, Scaled(736), Scaled(37), Scaled(17), Scaled(17), 114);
}

void CenWuPinPaiHengFuLei1::BindEvents() {
    Liveness::Token owner = liveness_.GetToken();
    Created.Bind([this](ObjectBase*, intptr_t, EventArgs&) {
        ArrangeAndStart();
        return 0;
    }, 0, owner);
    Resized.Bind([this](ObjectBase*, intptr_t, EventArgs&) {
        ApplyResizeRule();
        return 0;
    }, 0, owner);
    LeftButtonDown.Bind([this](ObjectBase*, intptr_t, EventArgs&) { return BackgroundPressed.Fire(this); }, 0,
                        owner);
    // Links react on button-down rather than on a click, and a right button-down on any link
    // raises RightClicked.
    for (HyperlinkControl* link : {&HomeLink, &HelpLink, &ContactLink, &NewsLink}) {
        link->LeftButtonDown.Bind([this](ObjectBase* sender, intptr_t, EventArgs&) {
            return HandleButtonClick(sender);
        }, 0, owner);
        link->RightButtonDown.Bind([this](ObjectBase*, intptr_t, EventArgs&) { return RaiseClickEvent(); }, 0,
                                   owner);
    }
    for (TimerControl* timer : {&SlideTimer, &NewsTimer}) {
        timer->Tick.Bind([this](ObjectBase* sender, intptr_t, EventArgs&) {
            return HandleTimer(static_cast<TimerControl*>(sender));
        }, 0, owner);
    }
    for (CenWuAnNiu1* button : {&LogoButton, &HomeButton, &ContactButton, &HelpButton, &NewsButton}) {
        button->Click.Bind([this](ObjectBase* sender, intptr_t, EventArgs&) { return OpenHomePage(sender); }, 0,
                           owner);
        button->RightClick.Bind([this](ObjectBase* sender, intptr_t, EventArgs&) {
            return OnButtonRightClick(sender);
        }, 0, owner);
    }
}

// Binds extra slot i the same way as the fixed buttons and links. ArrangeAndStart calls it for
// each enabled slot it creates.
void CenWuPinPaiHengFuLei1::BindExtraSlot(int i) {
    Liveness::Token owner = liveness_.GetToken();
    ExtraButtons[i].RightClick.Bind([this](ObjectBase* sender, intptr_t, EventArgs&) {
        return OnButtonRightClick(sender);
    }, 0, owner);
    ExtraButtons[i].Click.Bind([this](ObjectBase* sender, intptr_t, EventArgs&) { return OpenHomePage(sender); }, 0,
                               owner);
    ExtraLinks[i].LeftButtonDown.Bind([this](ObjectBase* sender, intptr_t, EventArgs&) {
        return HandleButtonClick(sender);
    }, 0, owner);
    ExtraLinks[i].RightButtonDown.Bind([this](ObjectBase*, intptr_t, EventArgs&) { return RaiseClickEvent(); }, 0,
                                       owner);
}

void CenWuPinPaiHengFuLei1::ApplyResizeRule() {
    SeparatorLine.SetWidth(GetClientWidth());
    // The height is the truncated 91 plus the 2 px separator placed at Truncated(91). At scale 1.5
    // that is 136 + 2 = 138.
    const int height = Truncated(91) + 2;
    if (GetHeight() != height) SetHeight(height);
}

void CenWuPinPaiHengFuLei1::ArrangeAndStart() {
    // The token is taken before StripCreated fires, so if a handler destroys the strip, the method
    // returns without touching members.
    Liveness::Token alive = liveness_.GetToken();
    StripCreated.Fire(this);
    if (!*alive) return;
    ShowVersionInTitle(GetParent());
    SeparatorLine.SetTop(Truncated(91));
    const bool hadFirst = FirstExtraButton != nullptr;
    for (int i = 0; i < 4; ++i) {
        if (!ExtraSlotEnabled[i]) continue;
        const int w = Truncated(ExtraSlotWidth);
        // Slots are placed leftward from the right edge. With a client width of 1000 at scale 1
        // and a slot width of 96, slot 0 sits at 894 and slot 1 at 798.
        const int x = GetClientWidth() - (i + 1) * w - Truncated(10);
        CenWuAnNiu1& button = ExtraButtons[i];
        button.SetVisible(true);
        button.CreateAt(this, x, 1, w, Truncated(64), 0xFFFF);
        ExtraRightGap = GetClientWidth() - button.GetLeft();
        LastExtraButton = &button;
        // FirstExtraButton changes only when it was null before this call, and then it follows
        // every slot created in the loop.
        if (!hadFirst) FirstExtraButton = &button;
        ExtraLinks[i].SetVisible(true);
        ExtraLinks[i].CreateAt(this, x, HelpLink.GetTop(), w, Truncated(22), 0xFFFF);
        BindExtraSlot(i);
    }
    NewsTimer.SetInterval(0);
    // NewsDelay is in seconds and is turned into milliseconds in 64 bits, clamped to INT32_MAX.
    // The default of 2 gives 2000 ms, and zero or a negative value leaves the timer stopped.
    const int64_t delay = static_cast<int64_t>(NewsDelay) * 1000;
    if (delay >= 1) NewsTimer.SetInterval(static_cast<int>(std::min<int64_t>(delay, INT32_MAX)));
    arranged_ = true;
}

int32_t CenWuPinPaiHengFuLei1::RaiseClickEvent() { return RightClicked.Fire(this); }

int32_t CenWuPinPaiHengFuLei1::RaiseButtonEvent(int index) {
    EventArgs args;
    args.Arg1 = index;
    return ExtraButtonClicked.Fire(this, args);
}

// Identity dispatch: an empty address opens nothing, the help button goes through the help link's
// handler, and an extra button raises ExtraButtonClicked with its slot index in Arg1.
int32_t CenWuPinPaiHengFuLei1::OpenHomePage(ObjectBase* component) {
    auto open = [](const Text& address) {
        if (!address.IsEmpty()) OpenInShell(address, -1);
    };
    if (component == &LogoButton) open(Addresses.HomePage);
    else if (component == &HomeButton) open(HomeLink.GetUrl());
    else if (component == &ContactButton) open(ContactLink.GetUrl());
    else if (component == &NewsButton) open(NewsLink.GetUrl());
    else if (component == &HelpButton) HandleButtonClick(&HelpLink);
    else
        for (int i = 0; i < 4; ++i)
            if (component == &ExtraButtons[i]) RaiseButtonEvent(i);
    return 0;
}

int32_t CenWuPinPaiHengFuLei1::HandleButtonClick(ObjectBase* component) {
    if (component == &HelpLink) {
        // A bound HelpRequested handler that returns nonzero replaces the built-in help dialog.
        if (HelpRequested.IsBound() && HelpRequested.Fire(this) != 0) return 0;
        ShowInputBox(HelpText(), Text(), u"疑点说明", nullptr);
        return 0;
    }
    for (int i = 0; i < 4; ++i)
        if (component == &ExtraLinks[i]) return RaiseButtonEvent(i);
    return 0;
}

int32_t CenWuPinPaiHengFuLei1::OnButtonRightClick(ObjectBase* component) {
    // A right-click on the logo toggles the slide between stopped and a 20 ms interval.
    if (component == &LogoButton) SlideTimer.SetInterval(SlideTimer.GetInterval() == 0 ? 20 : 0);
    else if (component == &ContactButton) RaiseClickEvent();
    return 0;
}

int32_t CenWuPinPaiHengFuLei1::HandleTimer(TimerControl* timer) {
    if (timer == &NewsTimer) {
        // The download waits on the network and takes the user's clicks in its
        // wait: never inside another handler's work. The timer runs on and
        // looks again at its next tick.
        if (IsInsideHeldDispatch()) return 0;
        DownloadNews();
    } else if (timer == &SlideTimer) {
        SlideStep();
    }
    return 0;
}

void CenWuPinPaiHengFuLei1::SlideStep() {
    // A tick only moves the logo: it dispatches nothing, so a click never
    // runs inside it and the next tick always finds the logo free to move.
    if (!HasWindow() || !LogoButton.HasWindow()) return;
    // Minimized or covered, the logo waits where it is: nothing would show the
    // step, and each one is a move and a paint.
    if (!IsOnScreen()) return;
    if (SlideDirection == 0) {
        LogoButton.SetLeft(LogoButton.GetLeft() + 1);
        const CenWuAnNiu1* edge = FirstExtraButton ? FirstExtraButton : LastExtraButton;
        // The logo's right edge must stay 10 scaled pixels left of the first extra button, or of
        // the client width when there are no extra buttons. With a bound of 884, a logo at left
        // 675 and width 210 turns back once its left reaches 675, since 675 + 210 = 885 is past
        // 884.
        const int bound = (edge ? edge->GetLeft() : GetClientWidth()) - ScaleByDpi(10);
        if (LogoButton.GetLeft() + LogoButton.GetWidth() > bound) SlideDirection = 1;
    } else {
        LogoButton.SetLeft(LogoButton.GetLeft() - 1);
        if (LogoButton.GetLeft() < SlideLeftMarker.GetLeft()) SlideDirection = 0;
    }
}

void CenWuPinPaiHengFuLei1::DownloadNews() {
    // Stopping the timer first makes each arrangement download at most once, and nothing here
    // restarts the timer.
    NewsTimer.SetInterval(0);
    // No publisher service configured: no request at all.
    if (!HasWindow() || !IsHttpsAddress(Addresses.StorageHost)) return;
    Text host = Addresses.StorageHost;
    while (host.EndsWith(u"/")) host = host.Left(host.Length() - 1);
    Liveness::Token alive = liveness_.GetToken();
    CenWuWangYeFangWenLei web;
    web.SetMaxBodyBytes(kMaxNewsFileBytes);
    web.SetMaxRedirects(0);
    if (!NewsCaFile.IsEmpty()) web.SetCaFile(NewsCaFile);
    ByteBlock body;
    web.SendRequest(body, host + u"/NewsInfo/icon.svg", std::nullopt, 60000, {}, {}, u"-1");
    // Each request can run for a long time, so the strip may be gone when it returns. That is
    // checked after both requests.
    if (!*alive || !HasWindow()) return;
    const Text svg = Text::FromUtf8(body.View());
    // The raw bytes are kept only when the text closes its svg element and passes
    // IsSelfContainedSvg. They are rendered into the normal bitmap, and the hover bitmap is reset.
    if (svg.Find(u"</svg>", 0, true) >= 0 && IsSelfContainedSvg(svg)) {
        NewsButton.svgSources[0] = body;
        NewsButton.RenderSvgIcon(NewsButton.svgSources[0], NewsButton.normalBitmap, 0);
        NewsButton.hoverBitmap = BitmapObject();
        NewsButton.Redraw();
    }
    body.Clear();
    web.SendRequest(body, host + u"/NewsInfo/icon.txt", std::nullopt, 60000, {}, {}, u"-1");
    if (!*alive || !HasWindow()) return;
    ApplyNewsText(Text::FromUtf8(body.View()));
}

void CenWuPinPaiHengFuLei1::ApplyNewsText(const Text& s) {
    // An empty or failed download, or any text that does not start with '*', leaves both tooltips
    // as they are.
    if (s.Length() < 2 || s[0] != u'*') return;
    // "**tip" replaces both tooltips with "tip", while "*more" appends "more" to the button's
    // current tooltip. For example, "X" followed by "*abc" becomes "Xabc".
    if (s[1] == u'*') {
        const Text t = s.Mid(2);
        NewsButton.SetToolTip(t);
        NewsLink.SetToolTipText(t);
        return;
    }
    NewsButton.SetToolTip(NewsButton.toolTipText + s.Mid(1));
    NewsLink.SetToolTipText(NewsButton.toolTipText);
}

void CenWuPinPaiHengFuLei1::CopyFrom(const CenWuPinPaiHengFuLei1& o) {
    ComponentHost::CopyFrom(o);
    CopyFields(Fields(), *this, o);
    // References point at the other strip's own children: take the same slot here.
    auto same = [this, &o](const CenWuAnNiu1* p) -> CenWuAnNiu1* {
        for (int i = 0; i < 4; ++i)
            if (p == &o.ExtraButtons[i]) return &ExtraButtons[i];
        return nullptr;
    };
    FirstExtraButton = same(o.FirstExtraButton);
    LastExtraButton = same(o.LastExtraButton);
}

void CenWuPinPaiHengFuLei1::Load(InputStream& in) {
    // A stream that is not good loads nothing, and the object stays as it was.
    if (!in.Good()) return;
    ComponentHost::Load(in);
    LoadFields(Fields(), in, *this);
}

void CenWuPinPaiHengFuLei1::Save(OutputStream& out) const {
    ComponentHost::Save(out);
    SaveFields(Fields(), out, *this);
}

// Each pointer field is written as eight zero bytes so the stream layout stays fixed. Load reads
// those bytes back and discards them.
void CenWuPinPaiHengFuLei1::NoReferenceForm::Save(OutputStream& out, CenWuAnNiu1* const&) { out.WriteInt64(0); }

// A reference of another run: the current one stays.
void CenWuPinPaiHengFuLei1::NoReferenceForm::Load(InputStream& in, CenWuAnNiu1*&) { in.ReadInt64(); }
