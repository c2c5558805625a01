/*
 * A tab strip whose tabs are toggle buttons built from a "|"-separated title text and laid out
 * left to right, with optional wrapping. Each tab may be tied to a page control in the pages
 * slots. Header clicks either select at once or first raise a query event, whose nonzero result
 * refuses the switch. Relayout places every header, shows the selected page and hides the others,
 * resizes the strip or its frame lines, and raises PageShown and HeaderHeightChanged. Handlers can
 * destroy the strip or rebuild its headers mid-event, so each step after a raised event checks the
 * liveness token.
 */
#include "controls/CenWuXuanZeGa2.h"

#include "controls/TextMetrics.h"
#include "foundation/text/TextFunctions.h"
#include "platform/core/Streams.h"
#include "platform/os/DpiScale.h"

#include <algorithm>

CENWU_IMPLEMENT_CLASS(CenWuXuanZeGa2, u"CenWuMingLingJi_ChuangKouZuJian.CenWuXuanZeGa2")

namespace {

constexpr uint32_t kLineColour = 0xFFA8DA;
const char16_t kStripFont[] = u"微软雅黑, 13, 0, 0, 0, 0, 0";
constexpr int kKeep = 0x7FFFFFFF;  // a colour entry the style leaves alone

struct HeaderStyle {
    bool ownFont;  // the style's own font instead of headerFontText
    int32_t text[3], face[3], border[3];
    int32_t headerLine;  // kKeep: the line keeps its colour
};

// Normal, hover and pressed entries of the header's colour lists.
const HeaderStyle kStyles[] = {
    {false, {kKeep, 0xFF0090, 0x0000FF}, {0xFFF7FC, 0xFFF7FC, 0x80FFFF}, {0xFFA8DA, 0xFFA8DA, 0xC080FF}, kKeep},
    {true, {0xFFFFFF, 0x00FFFF, 0x00FFFF}, {0x241FAC, 0x241FAC, 0x0000FF}, {0x8FA1EF, 0x8FA1EF, 0x0000FF}, kKeep},
    {false, {kKeep, 0xFF0090, 0x000000}, {0xFAF5ED, 0xFAF5ED, 0x80FFFF}, {0xAD9EB1, 0xAD9EB1, 0xC080FF}, 0xAD9EB1},
    {false, {kKeep, 0xFF0000, 0xFFFFFF}, {0xFFCD95, 0xFFCD95, 0xC06000}, {0xFFC1C1, 0xFF0000, 0xFFFFFF}, 0xFFCD95},
};

// CR LF pairs become separators, so titles may be given one per line. Example: "A\r\nB|C" gives
// three titles.
Text NormaliseTitles(const Text& text) { return text.Replace(u"\r\n", u"|"); }

}  // namespace

CenWuXuanZeGa2::CenWuXuanZeGa2() {
    SetBackColor(ColorOwnBackground);
    // The template button is bound to the same handlers as a real header.
    BindHeader(templateButton);
}

CenWuXuanZeGa2::~CenWuXuanZeGa2() = default;

int CenWuXuanZeGa2::DesignWidth() const { return ScaleByDpiRounded(600); }
int CenWuXuanZeGa2::DesignHeight() const { return ScaleByDpiRounded(420); }

void CenWuXuanZeGa2::CreateComponents() {
    SetToolTipMargin();
    SetToolTipTextColor(0x008000);
    headerLine.SetBackColor(kLineColour);
    // Child ids 101 to 105 identify the header line, the hidden measuring painter and the three
    // frame lines. The frame lines start hidden; Relayout shows them when pages are hosted with a
    // frame.
    headerLine.CreateAt(this, 0, ScaleByDpiRounded(45), ScaleByDpiRounded(600), 1, 101);
    measurePainter.SetBufferMode(1);
    measurePainter.SetVisible(false);
    measurePainter.SetFontText(kStripFont);
    measurePainter.CreateAt(this, 0, 0, ScaleByDpiRounded(100), ScaleByDpiRounded(30), 102);
    for (LabelControl* line : {&bottomLine, &leftLine, &rightLine}) {
        line->SetBackColor(kLineColour);
        line->SetVisible(false);
    }
    // bottomLine is the only line that is a tab stop, and its focus changes stand for the strip's
    // own.
    bottomLine.SetTabStop(true);
    bottomLine.CreateAt(this, 0, ScaleByDpiRounded(419), ScaleByDpiRounded(600), 1, 103);
    leftLine.CreateAt(this, 0, ScaleByDpiRounded(45), 1, ScaleByDpiRounded(375), 104);
    rightLine.CreateAt(this, ScaleByDpiRounded(599), ScaleByDpiRounded(45), 1, ScaleByDpiRounded(375), 105);
}

void CenWuXuanZeGa2::BindEvents() {
    Liveness::Token owner = ownerRef.GetToken();
    Resized.Bind([this](ObjectBase*, intptr_t, EventArgs& a) {
        return OnResize(static_cast<int>(a.Arg1), static_cast<int>(a.Arg2));
    }, 0, owner);
    LeftDoubleClick.Bind([this](ObjectBase*, intptr_t, EventArgs&) { return OnStripDoubleClick(); }, 0, owner);
    RightButtonDown.Bind([this](ObjectBase*, intptr_t, EventArgs&) { return OnStripRightDown(); }, 0, owner);
    Created.Bind([this](ObjectBase*, intptr_t, EventArgs&) { return OnCreated(); }, 0, owner);
    Shown.Bind([this](ObjectBase*, intptr_t, EventArgs&) { return OnShown(); }, 0, owner);
    // All four lines are bound, but OnLineFocusGained and OnLineFocusLost forward only
    // bottomLine's changes.
    for (LabelControl* line : {&headerLine, &bottomLine, &leftLine, &rightLine}) {
        line->FocusGained.Bind([this](ObjectBase* s, intptr_t, EventArgs&) { return OnLineFocusGained(s); },
                                           0, owner);
        line->FocusLost.Bind([this](ObjectBase* s, intptr_t, EventArgs&) { return OnLineFocusLost(s); }, 0,
                                         owner);
    }
}

void CenWuXuanZeGa2::BindHeader(CenWuAnNiu1& header) {
    Liveness::Token owner = ownerRef.GetToken();
    header.Click.Bind([this](ObjectBase* s, intptr_t, EventArgs&) { return OnHeaderClick(s); }, 0, owner);
    header.RightClick.Bind([this](ObjectBase* s, intptr_t, EventArgs&) { return OnHeaderRightClick(s); }, 0, owner);
    header.DoubleClick.Bind([this](ObjectBase* s, intptr_t, EventArgs&) { return OnHeaderDoubleClick(s); }, 0, owner);
}

// --- events -------------------------------------------------------------------

int CenWuXuanZeGa2::Raise(const EventConnection& ev, int index) {
    EventArgs args;
    // The tab index travels in Arg1. The handler's result is returned, and the click handlers read
    // a nonzero result as a refusal.
    args.Arg1 = index;
    return ev.Fire(this, args);
}

int CenWuXuanZeGa2::RaiseTabEvent(int index) { return Raise(Selecting, index); }
int CenWuXuanZeGa2::RaiseTabSwitched(int index) { return Raise(Selected, index); }
int CenWuXuanZeGa2::RaiseTabSwitchedByRightClick(int index) { return Raise(RightSelected, index); }
int CenWuXuanZeGa2::RaiseTabRightClicked(int index) { return Raise(RightSelecting, index); }
int CenWuXuanZeGa2::RaiseTabDoubleClicked(int index) { return Raise(DoubleClick, index); }

int CenWuXuanZeGa2::OnCreated() {
    // Titles set before the window existed are built now. Placing them is left to Relayout once
    // the strip is shown.
    if (!titlesText.IsEmpty()) BuildHeaders(titlesText, 1);
    ApplyFontText(headerFontText);
    return 0;
}

int CenWuXuanZeGa2::OnResize(int w, int h) {
    // Set by Relayout when it changes the strip's own height, so that this resize does not lay out
    // again.
    if (skipNextSize != 0) {
        skipNextSize = 0;
        return 0;
    }
    // A zero width or height skips layout.
    if (w != 0 && h != 0) Relayout(nullptr, 0);
    return 0;
}

int CenWuXuanZeGa2::OnShown() {
    // Relayout does nothing until shownOnce is set, so this first show is where the headers are
    // first placed.
    if (shownOnce != 0) return 0;
    shownOnce = 1;
    Relayout(nullptr, 0);
    return 0;
}

int CenWuXuanZeGa2::OnStripDoubleClick() {
    // -1 marks a click on the strip itself, not on a header.
    RaiseTabDoubleClicked(-1);
    return 0;
}

int CenWuXuanZeGa2::OnStripRightDown() {
    RaiseTabRightClicked(-1);
    return 0;
}

int CenWuXuanZeGa2::OnLineFocusGained(ObjectBase* source) {
    if (source == &bottomLine) FocusGained.Fire(this);
    return 0;
}

int CenWuXuanZeGa2::OnLineFocusLost(ObjectBase* source) {
    if (source == &bottomLine) FocusLost.Fire(this);
    return 0;
}

int CenWuXuanZeGa2::OnHeaderClick(ObjectBase* source) {
    auto* header = KindCast<CenWuAnNiu1>(source);
    if (!header) return 0;
    // Any raised handler may destroy the strip, so alive is checked after each one.
    // headerEventDepth_ tells BuildHeaders to keep the old headers while this runs.
    Liveness::Token alive = ownerRef.GetToken();
    ++headerEventDepth_;
    // Immediate mode: the tab is selected first, then Selected and Selecting are raised and their
    // results ignored.
    if (leftClickSelects != 0) {
        const int i = Relayout(header, 0);
        if (*alive) RaiseTabSwitched(i);
        if (*alive) RaiseTabEvent(i);
    } else {
        // Query mode: findOnly 1 only looks up the index, which askedIndex holds while the
        // handlers run. A nonzero Selecting result refuses the switch.
        askedIndex = Relayout(header, 1);
        const int refused = RaiseTabEvent(askedIndex);
        if (*alive) {
            if (refused != 0) {
                // The header's own press flipped its look: put it back.
                header->SetChecked(askedIndex == GetCurrentIndex() ? 1 : 0);
            } else {
                Relayout(header, 0);
                if (*alive) RaiseTabSwitched(askedIndex);
            }
        }
        if (*alive) askedIndex = -1;
    }
    // Skipped when the strip is gone, since the counter belongs to it.
    if (*alive) --headerEventDepth_;
    return 0;
}

int CenWuXuanZeGa2::OnHeaderRightClick(ObjectBase* source) {
    auto* header = KindCast<CenWuAnNiu1>(source);
    if (!header) return 0;
    Liveness::Token alive = ownerRef.GetToken();
    ++headerEventDepth_;
    if (rightClickSelects != 0) {
        const int i = Relayout(header, 0);
        if (*alive) RaiseTabSwitchedByRightClick(i);
        if (*alive) RaiseTabRightClicked(i);
    } else {
        // Same query flow as the left click, but the header's checked state is not reset on
        // refusal.
        askedIndex = Relayout(header, 1);
        const int refused = RaiseTabRightClicked(askedIndex);
        if (*alive && refused == 0) {
            Relayout(header, 0);
            if (*alive) RaiseTabSwitchedByRightClick(askedIndex);
        }
        if (*alive) askedIndex = -1;
    }
    if (*alive) --headerEventDepth_;
    return 0;
}

int CenWuXuanZeGa2::OnHeaderDoubleClick(ObjectBase*) {
    // Reports the current tab, not necessarily the clicked header, and -1 when no tab is selected.
    RaiseTabDoubleClicked(GetCurrentIndex());
    return 0;
}

// --- headers --------------------------------------------------------------------

void CenWuXuanZeGa2::SetTabTitles(const Text& text) {
    // Without a window the text is only stored; OnCreated builds it later.
    if (HasWindow()) BuildHeaders(text, 0);
    else titlesText = text;
}

void CenWuXuanZeGa2::RebuildHeaders() { BuildHeaders(titlesText, 0); }

void CenWuXuanZeGa2::BuildHeaders(const Text& text, int noLayout) {
    const Text normalised = NormaliseTitles(text);
    const TextArray titles = normalised.Split(u"|");
    // Outside header events the retired headers are dropped. Inside one, the header being handled
    // may be among them.
    if (headerEventDepth_ == 0) retiredHeaders_.Clear();
    for (int i = 0; i < headers.Count(); ++i)
        if (CenWuAnNiu1* old = HeaderAt(i)) old->DestroyWindow();
    // A header whose event is running must outlive it.
    if (headerEventDepth_ > 0) {
        while (!headers.IsEmpty()) retiredHeaders_.Add(headers.Take(0));
    }
    headers.Clear();
    // Each header's UserTag is its index, the key that styleByTab uses. Example: "A|B|C" makes
    // three headers tagged 0, 1 and 2.
    for (int i = 0; i < titles.Count(); ++i) {
        auto* header = new CenWuAnNiu1();
        header->SetUserTag(i);
        headers.Add(header);
        ApplyHeader(*header, titles.Get(i), 0);
    }
    // The normalised text is stored, so RebuildHeaders builds the same titles again.
    titlesText = normalised;
    if (noLayout == 0) Relayout(nullptr, 0);
}

void CenWuXuanZeGa2::ApplyHeaderStyle(CenWuAnNiu1& header, int style) {
    if (style < 0 || style >= static_cast<int>(std::size(kStyles))) return;  // other styles change nothing
    const HeaderStyle& s = kStyles[style];
    // Style 1 uses the strip's fixed font, and the others use headerFontText. A header without a
    // window only stores the font.
    const Text font = s.ownFont ? Text(kStripFont) : headerFontText;
    if (header.HasWindow()) header.ApplyFontText(font, 1, 0);
    else header.fontText = font;
    for (int i = 0; i < 3; ++i) {
        // kKeep entries leave the header's text colour as it is, while face and border colours are
        // always replaced.
        if (s.text[i] != kKeep) header.textColours[i] = s.text[i];
        header.faceColours[i] = s.face[i];
        header.borderColours[i] = s.border[i];
    }
    if (s.headerLine != kKeep) headerLine.SetBackColor(static_cast<uint32_t>(s.headerLine));
}

// Copies the strip-wide header settings onto one header. With noCreate set it only restyles an
// existing header, as HighlightTab does.
void CenWuXuanZeGa2::ApplyHeader(CenWuAnNiu1& header, const Text& title, int noCreate) {
    header.transparentColour = headerTransparentColour;
    header.leftMargin = headerLeftMargin;
    header.centreContent = headerCentreContent;
    header.hoverBrightness = headerHoverBrightness;
    // An empty title keeps the header's current text.
    if (!title.IsEmpty()) header.SetText(title);
    header.toggleStyle = 1;
    int style = tabStyle;
    // Style -1 picks a per-tab style from styleByTab by header tag. A tab not seen before gets
    // style 0.
    if (style == -1) {
        const int64_t index = header.UserTag();
        if (!styleByTab.Contains(index)) styleByTab.Set(index, 0);
        style = static_cast<int>(styleByTab.Get(index));
    }
    ApplyHeaderStyle(header, style);
    if (noCreate != 0) return;
    // Headers are kept out of focus and out of the tab order.
    header.surface.SetTabStop(false);
    header.notFocusable = 1;
    // Created at a placeholder size; LayoutHeader moves and sizes it.
    header.CreateAt(this, 0, 0, ScaleByDpiRounded(50), ScaleByDpiRounded(20));
    BindHeader(header);
}

void CenWuXuanZeGa2::SetTabNames(const Text& text) {
    // Each entry is one header's tooltip template. "[序号]" in it is replaced by the tab number
    // counted from 1.
    tipTemplates = NormaliseTitles(text).Split(u"|");
    Relayout(nullptr, 0);
}

void CenWuXuanZeGa2::SetTabIcon(int resourceId, int index) {
    // Setting an icon zeroes the strip's transparent colour and hover brightness, which
    // LayoutHeader copies to every header.
    headerTransparentColour = 0;
    headerHoverBrightness = 0;
    ByteBlock svg;
    if (!HasWindow()) tabIcons.RenderSvgImage(index, resourceId, svg, -1, -1, 1, 0);  // rendered by ApplyFontText
    else if (iconRenderWidth != 0 && iconRenderHeight != 0)
        tabIcons.RenderSvgImage(index, resourceId, svg, iconRenderWidth, iconRenderHeight, 0, 0);
    else tabIcons.RenderSvgImage(index, resourceId, svg, iconSize, iconSize, 1, 0);
    Relayout(nullptr, 0);
}

void CenWuXuanZeGa2::HighlightTab(int index) {
    // Style 1 takes effect only while tabStyle is -1, since ApplyHeader reads styleByTab only
    // then.
    styleByTab.Set(index, 1);
    if (CenWuAnNiu1* header = HeaderAt(index)) ApplyHeader(*header, Text(), 1);
}

void CenWuXuanZeGa2::ApplyFontText(const Text& font) {
    if (!font.IsEmpty()) {
        const TextArray fields = headerFontText.Split(u",", true);
        fontPointSize = LeadingInt32(fields.Get(1));
        measurePainter.SetFontText(font);
        for (int i = 0; i < headers.Count(); ++i) {
            CenWuAnNiu1* header = HeaderAt(i);
            if (!header) continue;
            if (header->HasWindow()) header->ApplyFontText(font, 0, 0);
            else header->fontText = font;
        }
    }
    // iconSize follows the line height. With a window, every stored source is rendered again, at
    // iconSize unless a fixed render size is set.
    iconSize = MeasureLineHeight(measurePainter, Text(), headerFontText);
    if (!HasWindow()) return;
    if (iconRenderWidth != 0 && iconRenderHeight != 0) tabIcons.RerenderAll(iconRenderWidth, iconRenderHeight, 0);
    else tabIcons.RerenderAll(iconSize, iconSize, 1);
}

void CenWuXuanZeGa2::SelectTab(int index) {
    // The index is stored unchecked; GetCurrentIndex treats an out-of-range value as no tab.
    currentIndex = index;
    Relayout(nullptr, 0);
}

int CenWuXuanZeGa2::GetCurrentIndex() const {
    return (currentIndex >= 0 && currentIndex < headers.Count()) ? currentIndex : -1;
}

int CenWuXuanZeGa2::IndexOfHeader(const CenWuAnNiu1* header) const {
    for (int i = 0; i < headers.Count(); ++i)
        if (headers.Get(i) == header) return i;
    return -1;
}

// --- layout ---------------------------------------------------------------------

int CenWuXuanZeGa2::Relayout(CenWuAnNiu1* header, int findOnly) {
    // Each layout pass starts on the first row, headerGap from the left edge.
    layoutX = ScaleByDpi(headerGap);
    layoutY = ScaleByDpi(1);
    // Selecting by header works even when layout is off or the strip is not yet shown, and
    // findOnly returns the index without selecting. A header not in the list leaves the selection
    // unchanged.
    if (header && !header->IsNullObject()) {
        const int i = IndexOfHeader(header);
        if (i >= 0) {
            if (findOnly != 0) return i;
            currentIndex = i;
        }
    }
    // Before the first show, with autoLayout off or without a window, only the selection changes
    // and 0 is returned.
    if (autoLayout == 0 || shownOnce == 0 || !HasWindow()) return 0;

    Liveness::Token alive = ownerRef.GetToken();
    // LayoutHeader sets selectedPage when the current tab has a page.
    selectedPage = nullptr;
    layoutRunning = 1;
    for (int i = 0; i < headers.Count(); ++i) {
        // A layout started from a handler inside this one has finished: stop.
        if (layoutRunning == 0) return GetCurrentIndex();
        if (CenWuAnNiu1* h = HeaderAt(i)) LayoutHeader(*h, i);
        // -1 tells callers that the strip died during layout.
        if (!*alive) return -1;
    }
    layoutRunning = 0;

    const int clientWidth = GetClientWidth();
    const int clientHeight = GetClientHeight();
    // Example at scale 1: headerHeight 45 with one row at top 1 gives 45 + 1 - 1 = 45, so the line
    // sits just under the headers.
    headerAreaHeight = ScaleByDpi(headerHeight) + lastRowTop - 1;
    headerLine.Move(0, headerAreaHeight, clientWidth, headerLine.GetHeight());
    // Without hosted pages the strip shrinks to end at the header line. skipNextSize keeps that
    // resize from laying out again.
    if (hostPages == 0) {
        const int wanted = headerLine.GetTop() + 1;
        if (GetHeight() != wanted) {
            skipNextSize = 1;
            SetHeight(wanted);
        }
    } else if (showFrame != 0) {
        // The lines are shown only when they were hidden, not on every layout.
        const bool wasHidden = !bottomLine.IsVisible();
        bottomLine.Move(0, clientHeight - 1, clientWidth, 1);
        leftLine.Move(0, headerAreaHeight, 1, clientHeight - headerAreaHeight);
        rightLine.Move(clientWidth - 1, headerAreaHeight, 1, clientHeight - headerAreaHeight);
        if (wasHidden) {
            for (LabelControl* line : {&bottomLine, &leftLine, &rightLine}) line->Show();
        }
    } else {
        for (LabelControl* line : {&bottomLine, &leftLine, &rightLine}) line->Hide();
    }

    bool pageWasHidden = false;
    if (selectedPage) {
        const RectInfo r = PageRect();
        const int w = r.Right - r.Left, h = r.Bottom - r.Top;
        WinControl& page = *selectedPage;
        // The page moves only when its rectangle differs.
        if (page.GetLeft() != r.Left || page.GetTop() != r.Top || page.GetWidth() != w || page.GetHeight() != h)
            page.Move(r.Left, r.Top, w, h);
        pageWasHidden = !page.IsVisible();
        page.Show();
    }
    // visiblePages is rebuilt from index 0 on each pass, so every other page in a slot is hidden.
    for (WinControl* page : visiblePages)
        if (page && page != selectedPage) page->Hide();
    // PageShown is raised only when the selected page went from hidden to shown.
    if (pageWasHidden) {
        Raise(PageShown, currentIndex);
        if (!*alive) return -1;
    }
    // HeaderHeightChanged fires only on a change, for example when wrapping adds a row.
    if (headerAreaHeight != lastHeaderAreaHeight) {
        lastHeaderAreaHeight = headerAreaHeight;
        HeaderHeightChanged.Fire(this);
        if (!*alive) return -1;
    }
    return GetCurrentIndex();
}

RectInfo CenWuXuanZeGa2::PageRect() const {
    const int clientWidth = GetClientWidth();
    const int clientHeight = GetClientHeight();
    // Example at scale 1, with the frame on, headerHeight 45, one row at top 1 and a 600 x 420
    // client: the page spans 1,46 to 599,418.
    const int x = showFrame != 0 ? 1 : 0;
    const int y = ScaleByDpi(headerHeight) + lastRowTop;
    const int w = showFrame != 0 ? clientWidth - 2 : clientWidth;
    const int h = showFrame != 0 ? clientHeight - y - 2 : clientHeight - y;
    return RectInfo{x, y, x + w, y + h};
}

int CenWuXuanZeGa2::LayoutHeader(CenWuAnNiu1& header, int index) {
    // A height below 1 is reset to 45.
    if (headerHeight < 1) headerHeight = 45;
    // Redraw is held off while the header changes and is turned back on before the single Redraw
    // below.
    header.autoRedraw = 0;

    // With keepHeaderIcons 0 the icon comes from the image group by tab index, falling back to the
    // first icon when reuseFirstIcon is set.
    if (keepHeaderIcons == 0) {
        const BitmapObject first = tabIcons.GetImage(0);
        BitmapObject icon = index < tabIcons.Count() ? tabIcons.GetImage(index) : BitmapObject();
        if (icon.IsEmpty() && reuseFirstIcon != 0) icon = first;
        header.normalBitmap = icon;
    }
    header.transparentColour = headerTransparentColour;
    header.hoverBrightness = headerHoverBrightness;
    const bool hasIcon = !header.normalBitmap.IsEmpty();

    const Text title = header.GetText();
    int titleWidth;
    if (measureTitles != 0) {
        Text font = headerFontText;
        titleWidth = MeasureLineWidth(measurePainter, title, font);
    } else {
        titleWidth = EstimateTextWidth(title, fontPointSize, 0.6);
    }
    // Computed in 64 bits until the clamp below. Example at scale 1: title 60 wide, padding 5, no
    // icon gives 60 + 15 + 10 = 85; an empty title adds 10 instead of 15.
    int64_t width = static_cast<int64_t>(titleWidth) + ScaleByDpi(titleWidth < 1 ? 10 : 15) +
                    2 * static_cast<int64_t>(ScaleByDpi(headerPadding));
    if (hasIcon) width += header.normalBitmap.GetSize().Width + ScaleByDpi(header.iconGap);

    const int clientWidth = GetClientWidth();
    Text longTitle;
    // rowFitCount lets rowFitCount + 1 headers share a row, and a narrowed header shows its full
    // title in the tooltip. Example: client 600, rowFitCount 3, margin 0: a 200-wide header
    // exceeds 150 and becomes (600 - 0 - 3 - 1) / 4 = 149.
    if (rowFitCount > 0 && clientWidth / (static_cast<int64_t>(rowFitCount) + 1) < width) {
        width = (static_cast<int64_t>(clientWidth) - headerLeftMargin - rowFitCount - 1) / (rowFitCount + 1);
        longTitle = title;
    }
    // An overflowing header wraps to a new row at x 5 when wrapRows is set, but never for the
    // first header. A header that is still too wide is cut to the remaining width.
    if (layoutX + width > clientWidth) {
        if (index > 0 && wrapRows != 0) {
            layoutY += ScaleByDpi(headerHeight + 1);
            layoutX = ScaleByDpi(5);
        }
        if (layoutX + width > clientWidth) width = static_cast<int64_t>(clientWidth) - layoutX;
    }
    // A negative remaining width becomes 0.
    const int w = static_cast<int>(std::clamp<int64_t>(width, 0, 0x7FFFFFFF));
    header.Move(layoutX, layoutY, w, ScaleByDpi(headerHeight));
    layoutX += w + ScaleByDpi(1);
    // The last header's row top sets the header area and the page top in Relayout.
    lastRowTop = layoutY;

    header.checked = index == currentIndex ? 1 : 0;

    const Text number = Text::FromInt(static_cast<long long>(index) + 1);
    // The tab's own template is used first, else the first one when repeatFirstTip is set, else
    // only the long title, which is empty when the header was not narrowed.
    if (index < tipTemplates.Count()) {
        header.SetToolTip(tipTemplates.Get(index).Replace(u"[序号]", number) + longTitle);
    } else if (repeatFirstTip != 0 && tipTemplates.Count() > 0) {
        header.SetToolTip(tipTemplates.Get(0).Replace(u"[序号]", number) + longTitle);
    } else {
        header.SetToolTip(longTitle);
    }

    if (index == 0) visiblePages.clear();
    // Only the first kPageSlots tabs can carry pages.
    WinControl* page = index < kPageSlots ? pages[index] : nullptr;
    header.autoRedraw = 1;
    if (!page) {
        header.Redraw();
    } else {
        visiblePages.push_back(page);
        // A page is created only when its tab is current and it has no window yet.
        if (index != currentIndex || page->HasWindow()) {
            header.Redraw();
        } else {
            // The page is created on its first selection; say so meanwhile.
            // It is made where the layout below puts it, so that it lays out
            // and draws its controls once, at the size it is shown at.
            const Text own = header.GetText();
            header.SetText(u"载入..");
            const RectInfo r = PageRect();
            page->Move(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
            page->Create(this);
            header.SetText(own);
        }
        // A page with a window under another parent is moved into the strip.
        if (page->HasWindow() && page->GetParent() != this) {
            // A page other than the selected one moves in hidden: shown for a
            // moment, it would draw (a browser view renders a whole frame).
            if (index != currentIndex) page->Hide();
            page->SetParent(this);
        }
        if (index == currentIndex) selectedPage = page;
    }
    return layoutX;
}

// --- class support --------------------------------------------------------------

void CenWuXuanZeGa2::CopyFields(const CenWuXuanZeGa2& o) {
    // Copying onto itself does nothing.
    if (&o == this) return;
    ComponentHost::CopyFrom(o);
    ::CopyFields(Fields(), *this, o);
    // A copy never starts mid-layout, whatever the source's state.
    layoutRunning = 0;
    // The cloned headers answer to this strip.
    for (int i = 0; i < headers.Count(); ++i)
        if (CenWuAnNiu1* header = HeaderAt(i)) BindHeader(*header);
    BindHeader(templateButton);
}

void CenWuXuanZeGa2::Save(OutputStream& out) const { SaveFields(Fields(), out, *this); }

void CenWuXuanZeGa2::TipTemplatesForm::Save(OutputStream& out, const TextArray& templates) {
    // The count as 32 bits, then each text, in the order Load below reads them back.
    out.WriteInt32(static_cast<int32_t>(templates.Count()));
    for (int i = 0; i < templates.Count(); ++i) out.WriteText(templates.Get(i));
}

void CenWuXuanZeGa2::TipTemplatesForm::Load(InputStream& in, TextArray& templates) {
    int32_t count = 0;
    in.ReadInto(count);
    TextArray read;
    // Read entry by entry: a forged count costs nothing beyond the stream.
    for (int32_t i = 0; i < count && in.Good(); ++i) {
        Text t = in.ReadText();
        if (in.Good()) read.Add(t);
    }
    // The templates are replaced only when every entry was read; otherwise the old list stays.
    if (in.Good()) templates = read;
}

void CenWuXuanZeGa2::Load(InputStream& in) { LoadFields(Fields(), in, *this); }
