// The keyword panel's controls at their designed places, and their layout on
// every size change.

#include "app/GuanJianCiShangPinXinXiJieMian.h"

#include "app/ProductColumns.h"
#include "platform/os/DpiScale.h"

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

enum class ControlKind {
    Area,    // ComponentHost holding other controls
    Group,   // CenWuBiaoQian heading a group of options
    Title,   // CenWuBiaoQian over the keyword list
    Check,   // CenWuXuanZhongKuang1
    Label,   // LabelControl
    Edit,    // EditControl
    Combo,   // CenWuZuGeKuang1
    Button,  // CenWuAnNiu1
    Lines,   // CenWuChaoJiBianJiKuang1
    Grid,    // CenWuChaoLieKuang
};

// One control of the panel; a null text is an empty one.
struct ControlRow {
    int id;
    ControlKind kind;
    WinControl* control;
    WinControl* parent;
    Place place;
    const char16_t* caption = nullptr;  // a combo box's list, an edit box's text
    const char16_t* font = nullptr;
    int icon = 0;                       // resource id, 0 none
    const char16_t* tip = nullptr;
    const char16_t* name = nullptr;     // the control's name text (where settings and lists keep it)
    // Check: checked. Label, Edit: alignment. Combo: selected item. Button: icon size, 0 the default.
    int option = 0;
    const char16_t* hint = nullptr;     // a combo box's text in its face
};

// A control raised over the later sibling it reaches into, once that one is made.
struct Raise {
    WinControl* after;
    WinControl* raised;
};

bool CreatePlaced(WinControl& control, WinControl& parent, Place p, int id) {
    return control.CreateAt(&parent, ScaleByDpiRounded(p.x), ScaleByDpiRounded(p.y), ScaleByDpiRounded(p.w),
                            ScaleByDpiRounded(p.h), id);
}

void SetUpGroup(CenWuBiaoQian& group, const ControlRow& row) {
    group.SetCaption(row.caption);
    group.SetFontText(row.font);
    group.BarColor = 0xFF;
    group.Relayout();
    group.BarWidth = 1;
    group.Relayout();
    group.LineStyle = 0;
    group.Relayout();
    group.TopLineToText = 1;
    group.Relayout();
    group.GuideLine = 0;
    group.Relayout();
}

void SetUpTitle(CenWuBiaoQian& title, const ControlRow& row) {
    title.SetCaption(row.caption);
    title.SetFontText(row.font);
    title.BarColor = 0xFF0090;
    title.Relayout();
}

void SetUpCheck(CenWuXuanZhongKuang1& box, const ControlRow& row) {
    box.SetText(row.caption);
    box.SetFontText(row.font);
    box.SetChecked(row.option);
    if (row.name) box.SetName(row.name);
}

void SetUpLabel(LabelControl& label, const ControlRow& row) {
    label.SetText(row.caption);
    label.SetFontText(row.font);
    label.SetAlignment(row.option);
}

void SetUpEdit(EditControl& edit, const ControlRow& row) {
    edit.SetText(row.caption);
    edit.SetFontText(row.font);
    edit.SetName(row.name);
    if (row.tip) edit.SetToolTipText(row.tip);
    if (row.option != EditControl::AlignLeft) edit.SetAlignment(row.option);
}

void SetUpCombo(CenWuZuGeKuang1& combo, const ControlRow& row) {
    combo.Mode = 2;
    combo.SetFontText(row.font);
    combo.InitialIndex = row.option;
    combo.SetListText(row.caption);
    combo.SelectIndex(row.option);
    combo.SetName(row.name);
    combo.SetFirstIcon(row.icon);
    if (row.hint) combo.SetHintText(row.hint);
    if (row.tip) combo.UpdateHint(row.tip);
}

void SetUpButton(CenWuAnNiu1& button, const ControlRow& row) {
    button.SetText(row.caption);
    button.SetFontText(row.font);
    button.SetIconById(row.icon);
    if (row.option) button.SetIconSize(row.option);
    // An icon alone sits without the margin a caption's icon keeps.
    if (!row.caption) button.leftMargin = 0;
}

void SetUpLines(CenWuChaoJiBianJiKuang1& edit, const ControlRow& row) {
    edit.SetName(row.name);
    edit.SetText(row.caption);
}

// What a control takes before it is made.
void SetUp(const ControlRow& row) {
    switch (row.kind) {
        case ControlKind::Group: SetUpGroup(static_cast<CenWuBiaoQian&>(*row.control), row); break;
        case ControlKind::Title: SetUpTitle(static_cast<CenWuBiaoQian&>(*row.control), row); break;
        case ControlKind::Check: SetUpCheck(static_cast<CenWuXuanZhongKuang1&>(*row.control), row); break;
        case ControlKind::Label: SetUpLabel(static_cast<LabelControl&>(*row.control), row); break;
        case ControlKind::Edit: SetUpEdit(static_cast<EditControl&>(*row.control), row); break;
        case ControlKind::Combo: SetUpCombo(static_cast<CenWuZuGeKuang1&>(*row.control), row); break;
        case ControlKind::Button: SetUpButton(static_cast<CenWuAnNiu1&>(*row.control), row); break;
        case ControlKind::Lines: SetUpLines(static_cast<CenWuChaoJiBianJiKuang1&>(*row.control), row); break;
        case ControlKind::Area:
        case ControlKind::Grid: break;
    }
}

// What a control takes once it is made: the tool-tips of the drawn controls
// go on their surfaces, which exist from now on.
void FinishSetUp(const ControlRow& row) {
    switch (row.kind) {
        case ControlKind::Group:
        case ControlKind::Title:
            if (row.tip) static_cast<CenWuBiaoQian&>(*row.control).SetToolTip(row.tip);
            break;
        case ControlKind::Check:
        case ControlKind::Button:
            if (row.tip) static_cast<CenWuAnNiu1&>(*row.control).SetToolTip(row.tip);
            break;
        case ControlKind::Grid: static_cast<CenWuChaoLieKuang&>(*row.control).EnableMultiSelect(); break;
        default: break;
    }
}

}  // namespace

int GuanJianCiShangPinXinXiJieMian::DesignWidth() const { return ScaleByDpiRounded(1167); }
int GuanJianCiShangPinXinXiJieMian::DesignHeight() const { return ScaleByDpiRounded(406); }

void GuanJianCiShangPinXinXiJieMian::CreateControls() {
    using K = ControlKind;
    constexpr int kLeft = LabelControl::AlignLeft, kRight = LabelControl::AlignRight;
    constexpr int kCentred = EditControl::AlignCenter;
    const char16_t* const f = kDefaultFont;
    const Text defaultTemplate = DefaultExportTemplate();
    // In the order they are made, which is member order.
    const ControlRow rows[] = {
        // id, kind, control, parent, place, caption, font, icon, tip, name, option, hint
        {101, K::Area, &settingsArea, this, {58, 51, 1062, 301}},

        {102, K::Group, &extraQueryGroup, &settingsArea, {459, 109, 595, 73}, u"扩展查询", kGroupFont},
        {103, K::Check, &detailContentCheck, &extraQueryGroup, {129, 42, 106, 26}, u"详情内容#", f, 0,
         kDetailContentTip, u"25"},
        {104, K::Check, &productParamsCheck, &extraQueryGroup, {14, 42, 106, 26}, u"产品参数#", f, 0,
         kProductParamsTip, u"24"},

        {105, K::Group, &searchParamsGroup, &settingsArea, {459, 4, 595, 104}, u"搜索参数", kGroupFont, 0,
         kSearchLinkTip},
        {106, K::Check, &newProductsCheck, &searchParamsGroup, {536, 42, 66, 26}, u"新品", f},
        {107, K::Check, &plusOnlyCheck, &searchParamsGroup, {432, 42, 106, 26}, u"PLUS专享", f},
        {108, K::Check, &cashOnDeliveryCheck, &searchParamsGroup, {328, 42, 106, 26}, u"货到付款", f},
        {109, K::Combo, &sortCombo, &searchParamsGroup, {70, 42, 135, 26}, kSortList, f, 502, nullptr, u"排序", 1},
        {110, K::Label, &sortLabel, &searchParamsGroup, {14, 42, 63, 26}, u"排序：", f, 0, nullptr, nullptr, kLeft},
        {111, K::Edit, &endPriceEdit, &searchParamsGroup, {154, 74, 52, 26}, nullptr, f, 0, u"结束价格", u"结束价格"},
        {112, K::Label, &priceDashLabel, &searchParamsGroup, {129, 74, 19, 26}, u"-", u", 20, 0, 0, 0, 0, 0", 0,
         nullptr, nullptr, LabelControl::AlignCenter},
        {113, K::Edit, &startPriceEdit, &searchParamsGroup, {70, 74, 52, 26}, nullptr, f, 0, u"开始价格", u"开始价格"},
        {114, K::Label, &priceLabel, &searchParamsGroup, {14, 74, 57, 26}, u"价格：", f, 0, nullptr, nullptr, kLeft},
        {115, K::Check, &inStockCheck, &searchParamsGroup, {432, 74, 106, 26}, u"显示有货", f},
        {116, K::Check, &jdLogisticsCheck, &searchParamsGroup, {228, 42, 106, 26}, u"京东物流", f},
        {117, K::Check, &globalDeliveryCheck, &searchParamsGroup, {328, 74, 106, 26}, u"配送全球", f},
        {118, K::Check, &jdInternationalCheck, &searchParamsGroup, {228, 74, 106, 26}, u"京东国际", f},

        {119, K::Group, &exportSettingsGroup, &settingsArea, {459, 188, 595, 106}, u"导出设置", kGroupFont},
        {120, K::Button, &priceFilterInputButton, &exportSettingsGroup, {512, 72, 79, 26}, u"输入..", f, 503},
        {121, K::Button, &shopFilterInputButton, &exportSettingsGroup, {512, 42, 79, 26}, u"输入..", f, 503},
        {122, K::Check, &priceFilterCheck, &exportSettingsGroup, {416, 72, 115, 26}, u"过滤价格", f},
        {123, K::Check, &shopFilterCheck, &exportSettingsGroup, {416, 42, 115, 26}, u"过滤铺名", f},
        {124, K::Check, &bigImageCheck, &exportSettingsGroup, {230, 42, 192, 26}, u"商品图片取大图", f},
        {125, K::Check, &perKeywordFileCheck, &exportSettingsGroup, {230, 72, 192, 26}, u"不同关键词独立导出", f},
        {126, K::Check, &saveDetailsCheck, &exportSettingsGroup, {13, 72, 224, 26}, u"导出时另外保存详情内容", f},
        {127, K::Check, &downloadImagesCheck, &exportSettingsGroup, {13, 42, 224, 26}, u"导出时下载商品图片", f},

        {128, K::Group, &generalSettingsGroup, &settingsArea, {4, 4, 437, 291}, u"通用设置", kGroupFont},
        {129, K::Combo, &encodingCombo, &generalSettingsGroup, {250, 234, 179, 26}, u"UTF-8Bom\r\nUTF-8\r\nANSI", f,
         504, nullptr, u"排序", 0, u"导出编码"},
        {130, K::Button, &proxyInputButton, &generalSettingsGroup, {189, 234, 30, 26}, nullptr, f, 503, nullptr,
         nullptr, 16},
        {131, K::Check, &useProxyCheck, &generalSettingsGroup, {102, 234, 102, 26}, u"使用代理", f},
        {132, K::Edit, &templateEdit, &generalSettingsGroup, {102, 45, 326, 26}, defaultTemplate.Data(), f, 0, nullptr,
         u"导出格式"},
        {133, K::Combo, &formatPresetCombo, &generalSettingsGroup, {102, 74, 326, 26}, u"Excel兼容csv格式\n0\n自由引用列\n0",
         f, 505, u"右击可以得到全部列的导出格式", u"格式预定义", 0},
        {134, K::Edit, &pageIntervalEdit, &generalSettingsGroup, {102, 108, 326, 26}, u"2", f, 0,
         u"采集搜索结果的下一页时的间隔秒", u"间隔秒", kCentred},
        {135, K::Edit, &collectLimitEdit, &generalSettingsGroup, {319, 171, 110, 26}, u"全部", f, 0,
         u"每个关键词采集数量，填0不限", u"采集数量", kCentred},
        {136, K::Label, &templateLabel, &generalSettingsGroup, {8, 45, 90, 26}, u"导出格式：", f, 0, nullptr, nullptr,
         kRight},
        {137, K::Label, &pageIntervalLabel, &generalSettingsGroup, {8, 108, 90, 26}, u"换页间隔秒：", f, 0, nullptr,
         nullptr, kRight},
        {138, K::Label, &collectLimitLabel, &generalSettingsGroup, {225, 171, 90, 26}, u"采集数量：", f, 0, nullptr,
         nullptr, kRight},
        {139, K::Check, &autoContinueCheck, &generalSettingsGroup, {250, 202, 218, 26}, u"检测已验证时自动继续", f, 0,
         nullptr, nullptr, 1},
        {140, K::Label, &shopLimitLabel, &generalSettingsGroup, {8, 171, 90, 26}, u"每店数量：", f, 0, nullptr, nullptr,
         kRight},
        {141, K::Edit, &shopLimitEdit, &generalSettingsGroup, {102, 171, 110, 26}, u"不限", f, 0,
         u"每个店铺采集数量，填0不限", u"每店数量", kCentred},
        {142, K::Label, &queryIntervalLabel, &generalSettingsGroup, {8, 139, 90, 26}, u"查询间隔秒：", f, 0, nullptr,
         nullptr, kRight},
        {143, K::Edit, &queryIntervalEdit, &generalSettingsGroup, {102, 139, 326, 26}, u"0", f, 0, u"扩展查询时的间隔秒",
         u"查询间隔秒", kCentred},
        {145, K::Check, &scrollToEndCheck, &generalSettingsGroup, {102, 202, 148, 26}, u"始终滚动到末尾", f, 0, nullptr,
         nullptr, 1},
        {146, K::Label, &otherOptionsLabel, &generalSettingsGroup, {8, 202, 90, 26}, u"其它选项：", f, 0, nullptr,
         nullptr, kRight},

        {147, K::Button, &pasteButton, this, {180, 9, 80, 26}, u"粘贴", f, 506, nullptr, nullptr, 16},
        {148, K::Title, &keywordListTitle, this, {4, 4, 256, 41}, u"关键词列表", u"微软雅黑, 16, 0, 0, 0, 0, 0", 0,
         kSearchLinkTip},
        {149, K::Lines, &keywordEdit, this, {4, 48, 256, 298}, u"女装\r\n减肥", nullptr, 0, nullptr, u"关键词列表"},
        {150, K::Grid, &resultGrid, this, {268, 4, 723, 338}},
        {151, K::Area, &buttonBar, this, {4, 353, 1146, 45}},
        {152, K::Button, &copyButton, &buttonBar, {267, 0, 121, 45}, u"复制", kCommandFont, 507, u"复制商品地址"},
        {153, K::Button, &exportButton, &buttonBar, {134, 0, 121, 45}, u"导出", kCommandFont, 505},
        {154, K::Button, &startButton, &buttonBar, {402, 0, 724, 45}, u"开始采集", u"微软雅黑, 18, 0, 0, 0, 0, 0", 508},
        {155, K::Button, &settingsButton, &buttonBar, {0, 0, 121, 45}, kSettingsCaption, kCommandFont, 509, nullptr,
         nullptr, 29},
    };
    // Siblings made earlier lie on top (as in a dialog). The filter check boxes
    // and the proxy check box reach into the list buttons made before them, and
    // the paste button sits inside the list title's rectangle.
    const Raise raises[] = {
        {&shopFilterCheck, &priceFilterInputButton},
        {&shopFilterCheck, &shopFilterInputButton},
        {&useProxyCheck, &proxyInputButton},
        {&keywordListTitle, &pasteButton},
    };
    for (const ControlRow& row : rows) {
        SetUp(row);
        CreatePlaced(*row.control, *row.parent, row.place, row.id);
        FinishSetUp(row);
        for (const Raise& r : raises)
            if (r.after == row.control) r.raised->BringToTop();
    }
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
        settingsArea.Show();
        settingsArea.BringToTop();
    } else {
        settingsButton.SetText(kSettingsCaption);
        settingsArea.Hide();
    }
}
