// The keyword panel's control table, and what walks it: the copy and stream
// forms, the making of the controls at their designed places and the binding
// of their events; then their layout on every size change.

#include "app/GuanJianCiShangPinXinXiJieMian.h"

#include "app/ProductColumns.h"
#include "platform/os/DpiScale.h"

#include <algorithm>
#include <tuple>
#include <type_traits>
#include <vector>

namespace {

const char16_t kDefaultFont[] = u"微软雅黑, 11, 0, 0, 0, 0, 0";
const char16_t kGroupFont[] = u"微软雅黑, 13, 0, 0, 0, 0, 0";
const char16_t kCommandFont[] = u"微软雅黑, 15, 0, 0, 0, 0, 0";
const char16_t kSettingsCaption[] = u"设置";
const char16_t kCloseCaption[] = u"关闭";

const char16_t kSearchLinkTip[] = u"点击浏览器打开第一个关键词的搜索结果";
const char16_t kDetailContentTip[] = u"因为搜索列表中没有详情内容，这里选中可以查询详情内容，可能有验证和失败";
const char16_t kProductParamsTip[] = u"因为搜索列表中没有产品参数，这里选中可以查询产品参数，可能有验证，会导致变慢或失败";
const char16_t kSortList[] = u"综合\n0\n销量\n0\n评论数\n0\n新品\n0\n价格低\n0\n价格高\n0";

// The designed place (96-DPI pixels) of a control, scaled half up.
struct Place {
    int x, y, w, h;
};

// CenWuBiaoQian's option: a heading of a group of options or the keyword list's title.
constexpr int kGroupHeading = 0;
constexpr int kListTitle = 1;

// What a control takes to be made; a null text is an empty one.
struct ControlLook {
    int id;
    Place place;
    const char16_t* caption = nullptr;  // a combo box's list, an edit box's text
    const char16_t* font = nullptr;
    int icon = 0;                       // resource id, 0 none
    const char16_t* tip = nullptr;
    const char16_t* name = nullptr;     // the control's name text (where settings and lists keep it)
    // CenWuBiaoQian: kGroupHeading or kListTitle. Check: checked. Label, Edit:
    // alignment. Combo: selected item. Button: icon size, 0 the default.
    int option = 0;
    const char16_t* hint = nullptr;     // a combo box's text in its face
};

using Panel = GuanJianCiShangPinXinXiJieMian;

// A control of the panel: a field copied and streamed in its own form, the
// window it is made in, and its look.
template <class T>
struct ControlRow : FieldRow<Panel, T, T, kFieldCopiedStreamed> {
    WinControl& (*parent)(Panel&);
    ControlLook look;
};

template <class T> ControlRow<T> Control(T Panel::* member, WinControl& (*parent)(Panel&), ControlLook look) {
    return {{member}, parent, look};
}

WinControl& OnPanel(Panel& p) { return p; }
template <auto Member> WinControl& In(Panel& p) { return p.*Member; }

// A control raised over the later sibling it reaches into, once that one is made.
struct Raise {
    WinControl* after;
    WinControl* raised;
};

void Position(WinControl& control, Place p, int id) {
    control.Move(ScaleByDpiRounded(p.x), ScaleByDpiRounded(p.y), ScaleByDpiRounded(p.w), ScaleByDpiRounded(p.h));
    control.SetId(id);
}

// What a control takes before it is made.
void SetUp(CenWuBiaoQian& heading, const ControlLook& look) {
    heading.SetCaption(look.caption);
    heading.SetFontText(look.font);
    if (look.option == kListTitle) {
        heading.BarColor = 0xFF0090;
        heading.Relayout();
        return;
    }
    heading.BarColor = 0xFF;
    heading.Relayout();
    heading.BarWidth = 1;
    heading.Relayout();
    heading.LineStyle = 0;
    heading.Relayout();
    heading.TopLineToText = 1;
    heading.Relayout();
    heading.GuideLine = 0;
    heading.Relayout();
}

void SetUp(CenWuXuanZhongKuang1& box, const ControlLook& look) {
    box.SetText(look.caption);
    box.SetFontText(look.font);
    box.SetChecked(look.option);
    if (look.name) box.SetName(look.name);
}

void SetUp(LabelControl& label, const ControlLook& look) {
    label.SetText(look.caption);
    label.SetFontText(look.font);
    label.SetAlignment(look.option);
}

void SetUp(EditControl& edit, const ControlLook& look) {
    edit.SetText(look.caption);
    edit.SetFontText(look.font);
    edit.SetName(look.name);
    if (look.tip) edit.SetToolTipText(look.tip);
    if (look.option != EditControl::AlignLeft) edit.SetAlignment(look.option);
}

void SetUp(CenWuZuGeKuang1& combo, const ControlLook& look) {
    combo.Mode = 2;
    combo.SetFontText(look.font);
    combo.InitialIndex = look.option;
    combo.SetListText(look.caption);
    combo.SelectIndex(look.option);
    combo.SetName(look.name);
    combo.SetFirstIcon(look.icon);
    if (look.hint) combo.SetHintText(look.hint);
    if (look.tip) combo.UpdateHint(look.tip);
}

void SetUp(CenWuAnNiu1& button, const ControlLook& look) {
    button.SetText(look.caption);
    button.SetFontText(look.font);
    button.SetIconById(look.icon);
    if (look.option) button.SetIconSize(look.option);
    // An icon alone sits without the margin a caption's icon keeps.
    if (!look.caption) button.leftMargin = 0;
}

void SetUp(CenWuChaoJiBianJiKuang1& edit, const ControlLook& look) {
    edit.SetName(look.name);
    edit.SetText(look.caption);
}

// The areas and the grid take nothing.
void SetUp(WinControl&, const ControlLook&) {}

// What a control takes once it is made: the tool-tips of the drawn controls
// go on their surfaces, which exist from now on.
void FinishSetUp(CenWuBiaoQian& heading, const ControlLook& look) {
    if (look.tip) heading.SetToolTip(look.tip);
}
void FinishSetUp(CenWuAnNiu1& button, const ControlLook& look) {
    if (look.tip) button.SetToolTip(look.tip);
}
void FinishSetUp(CenWuChaoLieKuang& grid, const ControlLook&) { grid.EnableMultiSelect(); }
void FinishSetUp(WinControl&, const ControlLook&) {}

// Rows that are no control (the run's working state) are passed over.
template <class Row, class F> void VisitControl(Panel&, const Row&, F&) {}
template <class T, class F> void VisitControl(Panel& p, const ControlRow<T>& row, F& f) { f(p.*row.Member, row); }

}  // namespace

// Each control in member order, which is the order they are made and
// streamed in; then the run's working state, neither copied nor streamed.
auto GuanJianCiShangPinXinXiJieMian::Fields() {
    using P = Panel;
    constexpr int kLeft = LabelControl::AlignLeft, kRight = LabelControl::AlignRight;
    constexpr int kCentred = EditControl::AlignCenter;
    const char16_t* const f = kDefaultFont;
    static const Text defaultTemplate = DefaultExportTemplate();
    return FieldList(
        // control, parent, {id, place, caption, font, icon, tip, name, option, hint}
        Control(&P::settingsArea, OnPanel, {101, {58, 51, 1062, 301}}),

        Control(&P::extraQueryGroup, In<&P::settingsArea>, {102, {459, 109, 595, 73}, u"扩展查询", kGroupFont}),
        Control(&P::detailContentCheck, In<&P::extraQueryGroup>,
                {103, {129, 42, 106, 26}, u"详情内容#", f, 0, kDetailContentTip, u"25"}),
        Control(&P::productParamsCheck, In<&P::extraQueryGroup>,
                {104, {14, 42, 106, 26}, u"产品参数#", f, 0, kProductParamsTip, u"24"}),

        Control(&P::searchParamsGroup, In<&P::settingsArea>,
                {105, {459, 4, 595, 104}, u"搜索参数", kGroupFont, 0, kSearchLinkTip}),
        Control(&P::newProductsCheck, In<&P::searchParamsGroup>, {106, {536, 42, 66, 26}, u"新品", f}),
        Control(&P::plusOnlyCheck, In<&P::searchParamsGroup>, {107, {432, 42, 106, 26}, u"PLUS专享", f}),
        Control(&P::cashOnDeliveryCheck, In<&P::searchParamsGroup>, {108, {328, 42, 106, 26}, u"货到付款", f}),
        Control(&P::sortCombo, In<&P::searchParamsGroup>,
                {109, {70, 42, 135, 26}, kSortList, f, 502, nullptr, u"排序", 1}),
        Control(&P::sortLabel, In<&P::searchParamsGroup>,
                {110, {14, 42, 63, 26}, u"排序：", f, 0, nullptr, nullptr, kLeft}),
        Control(&P::endPriceEdit, In<&P::searchParamsGroup>, {111, {154, 74, 52, 26}, nullptr, f, 0, u"结束价格", u"结束价格"}),
        Control(&P::priceDashLabel, In<&P::searchParamsGroup>,
                {112, {129, 74, 19, 26}, u"-", u", 20, 0, 0, 0, 0, 0", 0, nullptr, nullptr, LabelControl::AlignCenter}),
        Control(&P::startPriceEdit, In<&P::searchParamsGroup>,
                {113, {70, 74, 52, 26}, nullptr, f, 0, u"开始价格", u"开始价格"}),
        Control(&P::priceLabel, In<&P::searchParamsGroup>,
                {114, {14, 74, 57, 26}, u"价格：", f, 0, nullptr, nullptr, kLeft}),
        Control(&P::inStockCheck, In<&P::searchParamsGroup>, {115, {432, 74, 106, 26}, u"显示有货", f}),
        Control(&P::jdLogisticsCheck, In<&P::searchParamsGroup>, {116, {228, 42, 106, 26}, u"京东物流", f}),
        Control(&P::globalDeliveryCheck, In<&P::searchParamsGroup>, {117, {328, 74, 106, 26}, u"配送全球", f}),
        Control(&P::jdInternationalCheck, In<&P::searchParamsGroup>, {118, {228, 74, 106, 26}, u"京东国际", f}),

        Control(&P::exportSettingsGroup, In<&P::settingsArea>, {119, {459, 188, 595, 106}, u"导出设置", kGroupFont}),
        Control(&P::priceFilterInputButton, In<&P::exportSettingsGroup>, {120, {512, 72, 79, 26}, u"输入..", f, 503}),
        Control(&P::shopFilterInputButton, In<&P::exportSettingsGroup>, {121, {512, 42, 79, 26}, u"输入..", f, 503}),
        Control(&P::priceFilterCheck, In<&P::exportSettingsGroup>, {122, {416, 72, 115, 26}, u"过滤价格", f}),
        Control(&P::shopFilterCheck, In<&P::exportSettingsGroup>, {123, {416, 42, 115, 26}, u"过滤铺名", f}),
        Control(&P::bigImageCheck, In<&P::exportSettingsGroup>, {124, {230, 42, 192, 26}, u"商品图片取大图", f}),
        Control(&P::perKeywordFileCheck, In<&P::exportSettingsGroup>, {125, {230, 72, 192, 26}, u"不同关键词独立导出", f}),
        Control(&P::saveDetailsCheck, In<&P::exportSettingsGroup>, {126, {13, 72, 224, 26}, u"导出时另外保存详情内容", f}),
        Control(&P::downloadImagesCheck, In<&P::exportSettingsGroup>, {127, {13, 42, 224, 26}, u"导出时下载商品图片", f}),

        Control(&P::generalSettingsGroup, In<&P::settingsArea>, {128, {4, 4, 437, 291}, u"通用设置", kGroupFont}),
        Control(&P::encodingCombo, In<&P::generalSettingsGroup>,
                {129, {250, 234, 179, 26}, u"UTF-8Bom\r\nUTF-8\r\nANSI", f, 504, nullptr, u"排序", 0, u"导出编码"}),
        Control(&P::proxyInputButton, In<&P::generalSettingsGroup>,
                {130, {189, 234, 30, 26}, nullptr, f, 503, nullptr, nullptr, 16}),
        Control(&P::useProxyCheck, In<&P::generalSettingsGroup>, {131, {102, 234, 102, 26}, u"使用代理", f}),
        Control(&P::templateEdit, In<&P::generalSettingsGroup>,
                {132, {102, 45, 326, 26}, defaultTemplate.Data(), f, 0, nullptr, u"导出格式"}),
        Control(&P::formatPresetCombo, In<&P::generalSettingsGroup>,
                {133, {102, 74, 326, 26}, u"Excel兼容csv格式\n0\n自由引用列\n0", f, 505, u"右击可以得到全部列的导出格式", u"格式预定义", 0}),
        Control(&P::pageIntervalEdit, In<&P::generalSettingsGroup>,
                {134, {102, 108, 326, 26}, u"2", f, 0, u"采集搜索结果的下一页时的间隔秒", u"间隔秒", kCentred}),
        Control(&P::collectLimitEdit, In<&P::generalSettingsGroup>,
                {135, {319, 171, 110, 26}, u"全部", f, 0, u"每个关键词采集数量，填0不限", u"采集数量", kCentred}),
        Control(&P::templateLabel, In<&P::generalSettingsGroup>,
                {136, {8, 45, 90, 26}, u"导出格式：", f, 0, nullptr, nullptr, kRight}),
        Control(&P::pageIntervalLabel, In<&P::generalSettingsGroup>,
                {137, {8, 108, 90, 26}, u"换页间隔秒：", f, 0, nullptr, nullptr, kRight}),
        Control(&P::collectLimitLabel, In<&P::generalSettingsGroup>,
                {138, {225, 171, 90, 26}, u"采集数量：", f, 0, nullptr, nullptr, kRight}),
        Control(&P::autoContinueCheck, In<&P::generalSettingsGroup>,
                {139, {250, 202, 218, 26}, u"检测已验证时自动继续", f, 0, nullptr, nullptr, 1}),
        Control(&P::shopLimitLabel, In<&P::generalSettingsGroup>,
                {140, {8, 171, 90, 26}, u"每店数量：", f, 0, nullptr, nullptr, kRight}),
        Control(&P::shopLimitEdit, In<&P::generalSettingsGroup>,
                {141, {102, 171, 110, 26}, u"不限", f, 0, u"每个店铺采集数量，填0不限", u"每店数量", kCentred}),
        Control(&P::queryIntervalLabel, In<&P::generalSettingsGroup>,
                {142, {8, 139, 90, 26}, u"查询间隔秒：", f, 0, nullptr, nullptr, kRight}),
        Control(&P::queryIntervalEdit, In<&P::generalSettingsGroup>,
                {143, {102, 139, 326, 26}, u"0", f, 0, u"扩展查询时的间隔秒", u"查询间隔秒", kCentred}),
        Control(&P::scrollToEndCheck, In<&P::generalSettingsGroup>,
                {145, {102, 202, 148, 26}, u"始终滚动到末尾", f, 0, nullptr, nullptr, 1}),
        Control(&P::otherOptionsLabel, In<&P::generalSettingsGroup>,
                {146, {8, 202, 90, 26}, u"其它选项：", f, 0, nullptr, nullptr, kRight}),

        Control(&P::pasteButton, OnPanel, {147, {180, 9, 80, 26}, u"粘贴", f, 506, nullptr, nullptr, 16}),
        Control(&P::keywordListTitle, OnPanel,
                {148, {4, 4, 256, 41}, u"关键词列表", u"微软雅黑, 16, 0, 0, 0, 0, 0", 0, kSearchLinkTip, nullptr, kListTitle}),
        Control(&P::keywordEdit, OnPanel, {149, {4, 48, 256, 298}, u"女装\r\n减肥", nullptr, 0, nullptr, u"关键词列表"}),
        Control(&P::resultGrid, OnPanel, {150, {268, 4, 723, 338}}),
        Control(&P::buttonBar, OnPanel, {151, {4, 353, 1146, 45}}),
        Control(&P::copyButton, In<&P::buttonBar>, {152, {267, 0, 121, 45}, u"复制", kCommandFont, 507, u"复制商品地址"}),
        Control(&P::exportButton, In<&P::buttonBar>, {153, {134, 0, 121, 45}, u"导出", kCommandFont, 505}),
        Control(&P::startButton, In<&P::buttonBar>, {154, {402, 0, 724, 45}, u"开始采集", u"微软雅黑, 18, 0, 0, 0, 0, 0", 508}),
        Control(&P::settingsButton, In<&P::buttonBar>,
                {155, {0, 0, 121, 45}, kSettingsCaption, kCommandFont, 509, nullptr, nullptr, 29}),

        Field<kFieldUnused>(&P::Host),
        Field<kFieldUnused>(&P::GridView),
        Field<kFieldUnused>(&P::runState),
        Field<kFieldUnused>(&P::collector_),
        Field<kFieldUnused>(&P::exportState_),
        Field<kFieldUnused>(&P::filesSaid_),
        Field<kFieldUnused>(&P::copiedCaptionTimer_),
        Field<kFieldUnused>(&P::eventOwner));
}

template <class F> void GuanJianCiShangPinXinXiJieMian::ForEachControl(F f) {
    std::apply([&](const auto&... row) { (VisitControl(*this, row, f), ...); }, Fields());
}

void GuanJianCiShangPinXinXiJieMian::CopyFrom(const GuanJianCiShangPinXinXiJieMian& o) {
    ComponentHost::CopyFrom(o);
    CopyFields(Fields(), *this, o);
}

void GuanJianCiShangPinXinXiJieMian::Save(OutputStream& out) const {
    if (!out.Good()) return;
    ComponentHost::Save(out);
    SaveFields(Fields(), out, *this);
}

void GuanJianCiShangPinXinXiJieMian::Load(InputStream& in) {
    if (!in.Good()) return;
    ComponentHost::Load(in);
    LoadFields(Fields(), in, *this);
}

int GuanJianCiShangPinXinXiJieMian::DesignWidth() const { return ScaleByDpiRounded(1167); }
int GuanJianCiShangPinXinXiJieMian::DesignHeight() const { return ScaleByDpiRounded(406); }

template <class F> void GuanJianCiShangPinXinXiJieMian::ForEachControlIn(bool inSettingsArea, F f) {
    // The rows come parents first: a control lies in the area when it is the
    // area or its parent does.
    std::vector<const WinControl*> area;
    ForEachControl([&](auto& control, const auto& row) {
        const WinControl* parent = &row.parent(*this);
        const bool inArea = &control == static_cast<const WinControl*>(&settingsArea) ||
                            std::find(area.begin(), area.end(), parent) != area.end();
        if (inArea) area.push_back(&control);
        if (inArea == inSettingsArea) f(control, row);
    });
}

void GuanJianCiShangPinXinXiJieMian::CreateControls() {
    // Every control takes its look and place now, so the options can be
    // restored, read and saved before the hidden settings area is first shown;
    // the area's windows are made then.
    ForEachControl([&](auto& control, const auto& row) {
        SetUp(control, row.look);
        Position(control, row.look.place, row.look.id);
    });
    MakeWindows(false);
}

void GuanJianCiShangPinXinXiJieMian::MakeWindows(bool inSettingsArea) {
    // Siblings made earlier lie on top (as in a dialog). The filter check boxes
    // and the proxy check box reach into the list buttons made before them, and
    // the paste button sits inside the list title's rectangle.
    const Raise raises[] = {
        {&shopFilterCheck, &priceFilterInputButton},
        {&shopFilterCheck, &shopFilterInputButton},
        {&useProxyCheck, &proxyInputButton},
        {&keywordListTitle, &pasteButton},
    };
    ForEachControlIn(inSettingsArea, [&](auto& control, const auto& row) {
        control.Create(&row.parent(*this));
        FinishSetUp(control, row.look);
        for (const Raise& r : raises)
            if (r.after == &control) r.raised->BringToTop();
    });
}

void GuanJianCiShangPinXinXiJieMian::BindEvents() {
    const Liveness::Token owner = eventOwner.GetToken();
    using Self = GuanJianCiShangPinXinXiJieMian;
    const auto stub = [this](int (Self::*handler)(ObjectBase*, intptr_t, EventArgs&)) {
        return [this, handler](ObjectBase* sender, intptr_t user, EventArgs& args) {
            return (this->*handler)(sender, user, args);
        };
    };
    Created.Bind(stub(&Self::HandleGridReady), 0, owner);
    Resized.Bind([this](ObjectBase*, intptr_t, EventArgs&) { return ArrangeChildren(); }, 0, owner);

    // By kind: the headings open the first keyword's search when pressed;
    // check boxes and buttons take clicks and right-clicks, combo boxes their
    // selection and right press, the grid its header and double-click.
    ForEachControl([&](auto& control, const auto& row) {
        using T = std::remove_cvref_t<decltype(control)>;
        if constexpr (std::is_same_v<T, CenWuBiaoQian>) {
            if (row.look.option == kListTitle)
                control.BindPressEvent(stub(&Self::HandleLinkClick), owner);
            else
                control.Pressed.Bind(stub(&Self::HandleLinkClick), 0, owner);
        } else if constexpr (std::is_same_v<T, CenWuXuanZhongKuang1>) {
            control.Click.Bind(stub(&Self::HandleOptionChecked), 0, owner);
            control.RightClick.Bind(stub(&Self::HandleStartRightClick), 0, owner);
        } else if constexpr (std::is_same_v<T, CenWuAnNiu1>) {
            control.Click.Bind(stub(&Self::HandleButtonClick), 0, owner);
            control.RightClick.Bind(stub(&Self::HandleStartRightClick), 0, owner);
        } else if constexpr (std::is_same_v<T, CenWuZuGeKuang1>) {
            control.SelectionChanged.Bind(stub(&Self::HandleExportFormatChanged), 0, owner);
            control.RightClick.Bind(
                [this](ObjectBase* sender, intptr_t, EventArgs&) { return FillAllColumnsTemplate(sender); }, 0, owner);
        } else if constexpr (std::is_same_v<T, CenWuChaoLieKuang>) {
            control.HeaderClick.Bind(
                [this](ObjectBase* sender, intptr_t user, EventArgs& a) {
                    return OnHeaderClick(sender, user, static_cast<int>(a.Arg1));
                },
                0, owner);
            control.HeaderRightClick.Bind(
                [this](ObjectBase* sender, intptr_t, EventArgs&) { return OnHeaderRightClick(sender); }, 0, owner);
            control.CellActivated.Bind(stub(&Self::HandleGridDoubleClick), 0, owner);
        }
    });
}

int GuanJianCiShangPinXinXiJieMian::ArrangeChildren() {
    const int cw = GetClientWidth();
    const int ch = GetClientHeight();
    if (cw <= 0 || ch <= 0) return 0;
    const int m = keywordEdit.GetLeft();
    const int barHeight = buttonBar.GetHeight();
    keywordEdit.SetHeight(ch - 2 * m - keywordEdit.GetTop() - barHeight);
    resultGrid.Move(resultGrid.GetLeft(), resultGrid.GetTop(), cw - resultGrid.GetLeft() - m,
                    ch - 2 * m - resultGrid.GetTop() - barHeight);
    buttonBar.Move(m, keywordEdit.GetTop() + keywordEdit.GetHeight() + m, cw - m, barHeight);
    startButton.SetWidth(buttonBar.GetClientWidth() - m - startButton.GetLeft());
    settingsArea.Move(buttonBar.GetLeft(), buttonBar.GetTop() - settingsArea.GetHeight() - 2, settingsArea.GetWidth(),
                      settingsArea.GetHeight());
    return 0;
}

void GuanJianCiShangPinXinXiJieMian::ToggleSettingsArea() {
    if (settingsButton.GetCaption() == kSettingsCaption) {
        settingsButton.SetText(kCloseCaption);
        if (!settingsArea.HasWindow()) MakeWindows(true);
        settingsArea.Show();
        settingsArea.BringToTop();
    } else {
        settingsButton.SetText(kSettingsCaption);
        settingsArea.Hide();
    }
}
