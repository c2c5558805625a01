#pragma once
// CenWuXuanZeGa2: the tab strip. A row of header buttons (CenWuAnNiu1 in toggle
// style, one per tab, titles from one text separated by "|") above the selected
// tab's page. Pages are window components the owner puts into `pages`; the
// strip re-parents the selected one under the headers, shows it and hides the
// others. Clicks select at once, or ask the owner first (Selecting /
// RightSelecting: a non-zero answer refuses).
//
// `currentIndex` may hold any number (SelectTab stores it unchecked); every
// reader takes an index outside the headers as "none" (-1): no header is
// checked and no page is shown.

#include "controls/CenWuAnNiu1.h"
#include "controls/CenWuTuPianZu.h"
#include "platform/core/Arrays.h"
#include "platform/core/EventConnection.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Maps.h"
#include "platform/ui/ComponentHost.h"
#include "platform/ui/LabelControl.h"
#include "platform/ui/PainterControl.h"

#include <cstdint>
#include <vector>

class CenWuXuanZeGa2 : public ComponentHost {
    CENWU_DECLARE_CLASS(CenWuXuanZeGa2, ComponentHost)
public:
    static constexpr int kPageSlots = 100;

    CenWuXuanZeGa2();
    ~CenWuXuanZeGa2() override;

    // --- methods ---------------------------------------------------------------
    // With a window the headers are rebuilt at once, else the titles are kept
    // for the created event.
    void SetTabTitles(const Text& text);
    // "\r\n" counts as "|"; one header per title (user tag = its index);
    // titlesText = the normalised text; lays out unless noLayout.
    void BuildHeaders(const Text& text, int noLayout);
    // BuildHeaders from titlesText, laid out.
    void RebuildHeaders();
    // Gives the header the strip's look for its style; unless noCreate creates
    // its window in the strip and binds its click, right-click and double-click.
    void ApplyHeader(CenWuAnNiu1& header, const Text& title, int noCreate);
    // Tool-tip templates by tab ("[序号]" becomes the tab number), "|"-separated.
    void SetTabNames(const Text& text);
    // The SVG resource as the icon of tab index (rendered at the explicit icon
    // size, else at the line height; without a window only stored).
    void SetTabIcon(int resourceId, int index);
    // Gives tab index header style 1.
    void HighlightTab(int index);
    // A non-empty font goes to the measuring painter and every header; then the
    // icon size is measured in headerFontText and the icons rendered at it.
    void ApplyFontText(const Text& font);
    // Stores index as it is (no range check) and lays out again.
    void SelectTab(int index);
    // The selected tab: currentIndex, or -1 when it names no header.
    int GetCurrentIndex() const;
    // findOnly 1: the header's index, nothing changed (an unknown header lays
    // out without selecting). findOnly 0: the header's tab becomes current and
    // the strip is laid out; returns the current tab (-1 when none). A null or
    // null-object header only lays out.
    int Relayout(CenWuAnNiu1* header, int findOnly);
    // Places one header at the layout cursor; returns the next x.
    int LayoutHeader(CenWuAnNiu1& header, int index);

    // Raisers: the handler's result, 0 when unbound.
    int RaiseTabEvent(int index);                 // Selecting
    int RaiseTabSwitched(int index);              // Selected
    int RaiseTabSwitchedByRightClick(int index);  // RightSelected
    int RaiseTabRightClicked(int index);          // RightSelecting
    int RaiseTabDoubleClicked(int index);         // DoubleClick

    // --- handlers (bound by BindEvents and ApplyHeader) --------------------------
    int OnCreated();
    int OnResize(int clientWidth, int clientHeight);
    int OnShown();
    int OnStripDoubleClick();
    int OnStripRightDown();
    int OnLineFocusGained(ObjectBase* source);
    int OnLineFocusLost(ObjectBase* source);
    int OnHeaderClick(ObjectBase* source);
    int OnHeaderRightClick(ObjectBase* source);
    int OnHeaderDoubleClick(ObjectBase* source);

    // Every field; the headers are cloned. The copy keeps its own events.
    void CopyFields(const CenWuXuanZeGa2& o);

    int DesignWidth() const override;
    int DesignHeight() const override;
    void CreateComponents() override;
    void BindEvents() override;

    // The plain properties (numbers, texts, icons, templates) in declaration
    // order; children, pages and headers are not streamed. Nothing is read
    // from a failed stream; a short read sets -3.
    void Load(InputStream& in) override;
    void Save(OutputStream& out) const override;

    // --- fields ------------------------------------------------------------------
    LabelControl headerLine;     // the line under the header rows
    PainterControl measurePainter;
    LabelControl bottomLine;     // frame line and the strip's focus holder
    LabelControl leftLine, rightLine;
    ObjectArray headers;         // CenWuAnNiu1, one per tab
    int32_t currentIndex = 0;
    int32_t headerHeight = 45;   // px at 96 DPI; below 1 counts as 45
    // Set by the owner before the first layout; not owned.
    WinControl* pages[kPageSlots] = {};
    CenWuTuPianZu tabIcons;      // icon by tab index
    int32_t iconSize = 0;        // line height of headerFontText
    // Explicit icon size (px at 96 DPI), used when both are set.
    int32_t iconRenderWidth = 0, iconRenderHeight = 0;
    Text titlesText;
    IntToIntMap styleByTab;      // tab index -> header style
    TextArray tipTemplates;
    int32_t wrapRows = 0;
    int32_t reservedValue3 = 0;
    int32_t headerGap = 5;
    int32_t hostPages = 0;       // 0: the strip shrinks to its header rows
    int32_t autoLayout = 1;
    CenWuAnNiu1 templateButton;  // never created; copied and streamed only
    int32_t layoutRunning = 0;
    int32_t lastHeaderAreaHeight = 0;
    int32_t headerAreaHeight = 0;
    int32_t showFrame = 0;
    int32_t skipNextSize = 0;
    int32_t headerTransparentColour = 0xFFFFFF;
    int32_t headerHoverBrightness = 30;
    Text headerFontText = u"微软雅黑, 13, 0, 0, 0, 0, 0";
    int32_t headerLeftMargin = 5;
    int32_t headerCentreContent = 1;
    int32_t fontPointSize = 13;
    int32_t headerPadding = 0;
    int32_t tabStyle = -1;       // -1: each tab's style from styleByTab
    int32_t layoutX = 0, layoutY = 0, lastRowTop = 0;
    int32_t reuseFirstIcon = 0;  // a tab without an icon takes the first one
    int32_t repeatFirstTip = 0;
    int32_t measureTitles = 0;   // 0 estimates title widths
    int32_t keepHeaderIcons = 0;  // 1 leaves each header's own icon
    int32_t rowFitCount = 0;
    WinControl* selectedPage = nullptr;
    std::vector<WinControl*> visiblePages;
    int32_t leftClickSelects = 1;
    int32_t rightClickSelects = 1;
    int32_t askedIndex = -1;
    int32_t shownOnce = 0;

    // --- events (Arg1 the tab index unless said otherwise) -----------------------
    EventConnection HeaderHeightChanged;  // no arguments
    EventConnection PageShown;
    EventConnection Selecting;       // non-zero refuses when the strip asks first
    EventConnection Selected;
    EventConnection RightSelected;
    EventConnection RightSelecting;  // non-zero refuses when the strip asks first
    EventConnection DoubleClick;     // -1 outside the headers
    // The focus holder's focus; these hide the window's own events of the same
    // name (still reachable as WinControl::FocusGained / FocusLost).
    EventConnection FocusGained, FocusLost;

protected:
    void CopyFrom(const CenWuXuanZeGa2& o) { CopyFields(o); }
    // Identity: a tab strip equals only itself.
    bool SameAs(const CenWuXuanZeGa2& o) const { return this == &o; }

private:
    CenWuAnNiu1* HeaderAt(int index) const { return headers.GetAs<CenWuAnNiu1>(index); }
    int IndexOfHeader(const CenWuAnNiu1* header) const;
    void ApplyHeaderStyle(CenWuAnNiu1& header, int style);
    void BindHeader(CenWuAnNiu1& header);
    int Raise(const EventConnection& ev, int index);
    // Where the selected page goes: under the header rows laid out so far.
    RectInfo PageRect() const;

    // Headers replaced while one of them raises an event are kept until that
    // event has returned.
    ObjectArray retiredHeaders_;
    int headerEventDepth_ = 0;

public:
    // The owner record of every binding; declared last, so it dies first.
    Liveness ownerRef;

private:
    // The count, then each text; a short read keeps the list as it was.
    struct TipTemplatesForm {
        static void Save(OutputStream& out, const TextArray& templates);
        static void Load(InputStream& in, TextArray& templates);
    };
    // The child windows, headers, pages and layout state are copied, never
    // streamed; a copy is not inside the source's layout.
    static constexpr auto Fields() {
        return FieldList(Field<kFieldCopied>(&ThisClass::headerLine),
                         Field<kFieldCopied>(&ThisClass::measurePainter),
                         Field<kFieldCopied>(&ThisClass::bottomLine),
                         Field<kFieldCopied>(&ThisClass::leftLine),
                         Field<kFieldCopied>(&ThisClass::rightLine),
                         Field<kFieldCopied>(&ThisClass::headers),
                         Field<kFieldCopiedStreamed>(&ThisClass::currentIndex),
                         Field<kFieldCopiedStreamed>(&ThisClass::headerHeight),
                         Field<kFieldCopied>(&ThisClass::pages),
                         Field<kFieldCopiedStreamed>(&ThisClass::tabIcons),
                         Field<kFieldCopiedStreamed>(&ThisClass::iconSize),
                         Field<kFieldCopiedStreamed>(&ThisClass::iconRenderWidth),
                         Field<kFieldCopiedStreamed>(&ThisClass::iconRenderHeight),
                         Field<kFieldCopiedStreamed>(&ThisClass::titlesText),
                         Field<kFieldCopied>(&ThisClass::styleByTab),
                         FieldWithForm<TipTemplatesForm, kFieldCopiedStreamed>(&ThisClass::tipTemplates),
                         Field<kFieldCopiedStreamed>(&ThisClass::wrapRows),
                         Field<kFieldCopiedStreamed>(&ThisClass::reservedValue3),
                         Field<kFieldCopiedStreamed>(&ThisClass::headerGap),
                         Field<kFieldCopiedStreamed>(&ThisClass::hostPages),
                         Field<kFieldCopiedStreamed>(&ThisClass::autoLayout),
                         Field<kFieldCopied>(&ThisClass::templateButton),
                         Field<kFieldUnused>(&ThisClass::layoutRunning),
                         Field<kFieldCopiedStreamed>(&ThisClass::lastHeaderAreaHeight),
                         Field<kFieldCopiedStreamed>(&ThisClass::headerAreaHeight),
                         Field<kFieldCopiedStreamed>(&ThisClass::showFrame),
                         Field<kFieldCopied>(&ThisClass::skipNextSize),
                         Field<kFieldCopiedStreamed>(&ThisClass::headerTransparentColour),
                         Field<kFieldCopiedStreamed>(&ThisClass::headerHoverBrightness),
                         Field<kFieldCopiedStreamed>(&ThisClass::headerFontText),
                         Field<kFieldCopiedStreamed>(&ThisClass::headerLeftMargin),
                         Field<kFieldCopiedStreamed>(&ThisClass::headerCentreContent),
                         Field<kFieldCopiedStreamed>(&ThisClass::fontPointSize),
                         Field<kFieldCopiedStreamed>(&ThisClass::headerPadding),
                         Field<kFieldCopiedStreamed>(&ThisClass::tabStyle),
                         Field<kFieldCopied>(&ThisClass::layoutX),
                         Field<kFieldCopied>(&ThisClass::layoutY),
                         Field<kFieldCopied>(&ThisClass::lastRowTop),
                         Field<kFieldCopiedStreamed>(&ThisClass::reuseFirstIcon),
                         Field<kFieldCopiedStreamed>(&ThisClass::repeatFirstTip),
                         Field<kFieldCopiedStreamed>(&ThisClass::measureTitles),
                         Field<kFieldCopiedStreamed>(&ThisClass::keepHeaderIcons),
                         Field<kFieldCopiedStreamed>(&ThisClass::rowFitCount),
                         Field<kFieldCopied>(&ThisClass::selectedPage),
                         Field<kFieldCopied>(&ThisClass::visiblePages),
                         Field<kFieldCopiedStreamed>(&ThisClass::leftClickSelects),
                         Field<kFieldCopiedStreamed>(&ThisClass::rightClickSelects),
                         Field<kFieldCopied>(&ThisClass::askedIndex),
                         Field<kFieldCopied>(&ThisClass::shownOnce),
                         Field<kFieldUnused>(&ThisClass::HeaderHeightChanged),
                         Field<kFieldUnused>(&ThisClass::PageShown),
                         Field<kFieldUnused>(&ThisClass::Selecting),
                         Field<kFieldUnused>(&ThisClass::Selected),
                         Field<kFieldUnused>(&ThisClass::RightSelected),
                         Field<kFieldUnused>(&ThisClass::RightSelecting),
                         Field<kFieldUnused>(&ThisClass::DoubleClick),
                         Field<kFieldUnused>(&ThisClass::FocusGained),
                         Field<kFieldUnused>(&ThisClass::FocusLost),
                         Field<kFieldUnused>(&ThisClass::retiredHeaders_),
                         Field<kFieldUnused>(&ThisClass::headerEventDepth_),
                         Field<kFieldUnused>(&ThisClass::ownerRef));
    }
};
