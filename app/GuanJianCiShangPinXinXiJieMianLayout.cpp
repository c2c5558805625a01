// The keyword panel's controls at their designed places, and their layout on
// every size change.

#include "app/GuanJianCiShangPinXinXiJieMian.h"

#include "platform/os/DpiScale.h"

namespace {

const char16_t kDefaultFont[] = u"微软雅黑, 11, 0, 0, 0, 0, 0";
const char16_t kGroupFont[] = u"微软雅黑, 13, 0, 0, 0, 0, 0";
const char16_t kCommandFont[] = u"微软雅黑, 15, 0, 0, 0, 0, 0";
const char16_t kSettingsCaption[] = u"设置";
const char16_t kCloseCaption[] = u"关闭";

// The designed place (96-DPI pixels) of a control, scaled half up.
struct Place {
    int x, y, w, h;
};

bool CreatePlaced(WinControl& control, WinControl& parent, Place p, int id) {
    return control.CreateAt(&parent, ScaleByDpiRounded(p.x), ScaleByDpiRounded(p.y), ScaleByDpiRounded(p.w),
                            ScaleByDpiRounded(p.h), id);
}

void SetUpGroup(CenWuBiaoQian& group, const Text& caption) {
    group.SetCaption(caption);
    group.SetFontText(kGroupFont);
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

void SetUpCheck(CenWuXuanZhongKuang1& box, const Text& caption, bool checked = false) {
    box.SetText(caption);
    box.SetFontText(kDefaultFont);
    box.SetChecked(checked ? 1 : 0);
}

void SetUpLabel(LabelControl& label, const Text& text, int align = LabelControl::AlignLeft,
                const Text& font = kDefaultFont) {
    label.SetText(text);
    label.SetFontText(font);
    label.SetAlignment(align);
}

void SetUpEdit(EditControl& edit, const Text& text, const Text& name, const Text& tip, bool centred) {
    edit.SetText(text);
    edit.SetFontText(kDefaultFont);
    edit.SetName(name);
    if (!tip.IsEmpty()) edit.SetToolTipText(tip);
    if (centred) edit.SetAlignment(EditControl::AlignCenter);
}

void SetUpCombo(CenWuZuGeKuang1& combo, const Text& listText, int selected, const Text& name, int icon) {
    combo.Mode = 2;
    combo.SetFontText(kDefaultFont);
    combo.InitialIndex = selected;
    combo.SetListText(listText);
    combo.SelectIndex(selected);
    combo.SetName(name);
    combo.SetFirstIcon(icon);
}

void SetUpButton(CenWuAnNiu1& button, const Text& caption, const Text& font, int icon) {
    button.SetText(caption);
    button.SetFontText(font);
    button.SetIconById(icon);
}

}  // namespace

int GuanJianCiShangPinXinXiJieMian::DesignWidth() const { return ScaleByDpiRounded(1167); }
int GuanJianCiShangPinXinXiJieMian::DesignHeight() const { return ScaleByDpiRounded(406); }

void GuanJianCiShangPinXinXiJieMian::CreateControls() {
    CreatePlaced(settingsArea, *this, {58, 51, 1062, 301}, 101);

    SetUpGroup(extraQueryGroup, u"扩展查询");
    CreatePlaced(extraQueryGroup, settingsArea, {459, 109, 595, 73}, 102);
    SetUpCheck(detailContentCheck, u"详情内容#");
    detailContentCheck.SetName(u"25");
    CreatePlaced(detailContentCheck, extraQueryGroup, {129, 42, 106, 26}, 103);
    detailContentCheck.SetToolTip(u"因为搜索列表中没有详情内容，这里选中可以查询详情内容，可能有验证和失败");
    SetUpCheck(productParamsCheck, u"产品参数#");
    productParamsCheck.SetName(u"24");
    CreatePlaced(productParamsCheck, extraQueryGroup, {14, 42, 106, 26}, 104);
    productParamsCheck.SetToolTip(u"因为搜索列表中没有产品参数，这里选中可以查询产品参数，可能有验证，会导致变慢或失败");

    SetUpGroup(searchParamsGroup, u"搜索参数");
    CreatePlaced(searchParamsGroup, settingsArea, {459, 4, 595, 104}, 105);
    searchParamsGroup.SetToolTip(u"点击浏览器打开第一个关键词的搜索结果");
    SetUpCheck(newProductsCheck, u"新品");
    CreatePlaced(newProductsCheck, searchParamsGroup, {536, 42, 66, 26}, 106);
    SetUpCheck(plusOnlyCheck, u"PLUS专享");
    CreatePlaced(plusOnlyCheck, searchParamsGroup, {432, 42, 106, 26}, 107);
    SetUpCheck(cashOnDeliveryCheck, u"货到付款");
    CreatePlaced(cashOnDeliveryCheck, searchParamsGroup, {328, 42, 106, 26}, 108);
    SetUpCombo(sortCombo, u"综合\n0\n销量\n0\n评论数\n0\n新品\n0\n价格低\n0\n价格高\n0", 1, u"排序", 502);
    CreatePlaced(sortCombo, searchParamsGroup, {70, 42, 135, 26}, 109);
    SetUpLabel(sortLabel, u"排序：");
    CreatePlaced(sortLabel, searchParamsGroup, {14, 42, 63, 26}, 110);
    SetUpEdit(endPriceEdit, Text(), u"结束价格", u"结束价格", false);
    CreatePlaced(endPriceEdit, searchParamsGroup, {154, 74, 52, 26}, 111);
    SetUpLabel(priceDashLabel, u"-", LabelControl::AlignCenter, u", 20, 0, 0, 0, 0, 0");
    CreatePlaced(priceDashLabel, searchParamsGroup, {129, 74, 19, 26}, 112);
    SetUpEdit(startPriceEdit, Text(), u"开始价格", u"开始价格", false);
    CreatePlaced(startPriceEdit, searchParamsGroup, {70, 74, 52, 26}, 113);
    SetUpLabel(priceLabel, u"价格：");
    CreatePlaced(priceLabel, searchParamsGroup, {14, 74, 57, 26}, 114);
    SetUpCheck(inStockCheck, u"显示有货");
    CreatePlaced(inStockCheck, searchParamsGroup, {432, 74, 106, 26}, 115);
    SetUpCheck(jdLogisticsCheck, u"京东物流");
    CreatePlaced(jdLogisticsCheck, searchParamsGroup, {228, 42, 106, 26}, 116);
    SetUpCheck(globalDeliveryCheck, u"配送全球");
    CreatePlaced(globalDeliveryCheck, searchParamsGroup, {328, 74, 106, 26}, 117);
    SetUpCheck(jdInternationalCheck, u"京东国际");
    CreatePlaced(jdInternationalCheck, searchParamsGroup, {228, 74, 106, 26}, 118);

    SetUpGroup(exportSettingsGroup, u"导出设置");
    CreatePlaced(exportSettingsGroup, settingsArea, {459, 188, 595, 106}, 119);
    SetUpButton(priceFilterInputButton, u"输入..", kDefaultFont, 503);
    CreatePlaced(priceFilterInputButton, exportSettingsGroup, {512, 72, 79, 26}, 120);
    SetUpButton(shopFilterInputButton, u"输入..", kDefaultFont, 503);
    CreatePlaced(shopFilterInputButton, exportSettingsGroup, {512, 42, 79, 26}, 121);
    SetUpCheck(priceFilterCheck, u"过滤价格");
    CreatePlaced(priceFilterCheck, exportSettingsGroup, {416, 72, 115, 26}, 122);
    SetUpCheck(shopFilterCheck, u"过滤铺名");
    CreatePlaced(shopFilterCheck, exportSettingsGroup, {416, 42, 115, 26}, 123);
    // The check boxes reach into the list buttons made before them, which lie on top.
    priceFilterInputButton.BringToTop();
    shopFilterInputButton.BringToTop();
    SetUpCheck(bigImageCheck, u"商品图片取大图");
    CreatePlaced(bigImageCheck, exportSettingsGroup, {230, 42, 192, 26}, 124);
    SetUpCheck(perKeywordFileCheck, u"不同关键词独立导出");
    CreatePlaced(perKeywordFileCheck, exportSettingsGroup, {230, 72, 192, 26}, 125);
    SetUpCheck(saveDetailsCheck, u"导出时另外保存详情内容");
    CreatePlaced(saveDetailsCheck, exportSettingsGroup, {13, 72, 224, 26}, 126);
    SetUpCheck(downloadImagesCheck, u"导出时下载商品图片");
    CreatePlaced(downloadImagesCheck, exportSettingsGroup, {13, 42, 224, 26}, 127);

    SetUpGroup(generalSettingsGroup, u"通用设置");
    CreatePlaced(generalSettingsGroup, settingsArea, {4, 4, 437, 291}, 128);
    SetUpCombo(encodingCombo, u"UTF-8Bom\r\nUTF-8\r\nANSI", 0, u"排序", 504);
    encodingCombo.SetHintText(u"导出编码");
    CreatePlaced(encodingCombo, generalSettingsGroup, {250, 234, 179, 26}, 129);
    SetUpButton(proxyInputButton, Text(), kDefaultFont, 503);
    proxyInputButton.SetIconSize(16);
    proxyInputButton.leftMargin = 0;
    CreatePlaced(proxyInputButton, generalSettingsGroup, {189, 234, 30, 26}, 130);
    SetUpCheck(useProxyCheck, u"使用代理");
    CreatePlaced(useProxyCheck, generalSettingsGroup, {102, 234, 102, 26}, 131);
    proxyInputButton.BringToTop();
    SetUpEdit(templateEdit, u"\"#1\",\"#2\",\"#3\",\"#4\",\"#5\",\"#6\",\"#7\",\"#8\"", u"导出格式", Text(), false);
    CreatePlaced(templateEdit, generalSettingsGroup, {102, 45, 326, 26}, 132);
    SetUpCombo(formatPresetCombo, u"Excel兼容csv格式\n0\n自由引用列\n0", 0, u"格式预定义", 505);
    formatPresetCombo.UpdateHint(u"右击可以得到全部列的导出格式");
    CreatePlaced(formatPresetCombo, generalSettingsGroup, {102, 74, 326, 26}, 133);
    SetUpEdit(pageIntervalEdit, u"2", u"间隔秒", u"采集搜索结果的下一页时的间隔秒", true);
    CreatePlaced(pageIntervalEdit, generalSettingsGroup, {102, 108, 326, 26}, 134);
    SetUpEdit(collectLimitEdit, u"全部", u"采集数量", u"每个关键词采集数量，填0不限", true);
    CreatePlaced(collectLimitEdit, generalSettingsGroup, {319, 171, 110, 26}, 135);
    SetUpLabel(templateLabel, u"导出格式：", LabelControl::AlignRight);
    CreatePlaced(templateLabel, generalSettingsGroup, {8, 45, 90, 26}, 136);
    SetUpLabel(pageIntervalLabel, u"换页间隔秒：", LabelControl::AlignRight);
    CreatePlaced(pageIntervalLabel, generalSettingsGroup, {8, 108, 90, 26}, 137);
    SetUpLabel(collectLimitLabel, u"采集数量：", LabelControl::AlignRight);
    CreatePlaced(collectLimitLabel, generalSettingsGroup, {225, 171, 90, 26}, 138);
    SetUpCheck(autoContinueCheck, u"检测已验证时自动继续", true);
    CreatePlaced(autoContinueCheck, generalSettingsGroup, {250, 202, 218, 26}, 139);
    SetUpLabel(shopLimitLabel, u"每店数量：", LabelControl::AlignRight);
    CreatePlaced(shopLimitLabel, generalSettingsGroup, {8, 171, 90, 26}, 140);
    SetUpEdit(shopLimitEdit, u"不限", u"每店数量", u"每个店铺采集数量，填0不限", true);
    CreatePlaced(shopLimitEdit, generalSettingsGroup, {102, 171, 110, 26}, 141);
    SetUpLabel(queryIntervalLabel, u"查询间隔秒：", LabelControl::AlignRight);
    CreatePlaced(queryIntervalLabel, generalSettingsGroup, {8, 139, 90, 26}, 142);
    SetUpEdit(queryIntervalEdit, u"0", u"查询间隔秒", u"扩展查询时的间隔秒", true);
    CreatePlaced(queryIntervalEdit, generalSettingsGroup, {102, 139, 326, 26}, 143);
    SetUpCheck(scrollToEndCheck, u"始终滚动到末尾", true);
    CreatePlaced(scrollToEndCheck, generalSettingsGroup, {102, 202, 148, 26}, 145);
    SetUpLabel(otherOptionsLabel, u"其它选项：", LabelControl::AlignRight);
    CreatePlaced(otherOptionsLabel, generalSettingsGroup, {8, 202, 90, 26}, 146);

    SetUpButton(pasteButton, u"粘贴", kDefaultFont, 506);
    pasteButton.SetIconSize(16);
    CreatePlaced(pasteButton, *this, {180, 9, 80, 26}, 147);
    keywordListTitle.SetCaption(u"关键词列表");
    keywordListTitle.SetFontText(u"微软雅黑, 16, 0, 0, 0, 0, 0");
    keywordListTitle.BarColor = 0xFF0090;
    keywordListTitle.Relayout();
    CreatePlaced(keywordListTitle, *this, {4, 4, 256, 41}, 148);
    keywordListTitle.SetToolTip(u"点击浏览器打开第一个关键词的搜索结果");
    // Siblings made earlier lie on top (as in a dialog): the paste button sits
    // inside the title's rectangle.
    pasteButton.BringToTop();
    keywordEdit.SetName(u"关键词列表");
    keywordEdit.SetText(u"女装\r\n减肥");
    CreatePlaced(keywordEdit, *this, {4, 48, 256, 298}, 149);
    CreatePlaced(resultGrid, *this, {268, 4, 723, 338}, 150);
    resultGrid.EnableMultiSelect();
    CreatePlaced(buttonBar, *this, {4, 353, 1146, 45}, 151);
    SetUpButton(copyButton, u"复制", kCommandFont, 507);
    CreatePlaced(copyButton, buttonBar, {267, 0, 121, 45}, 152);
    copyButton.SetToolTip(u"复制商品地址");
    SetUpButton(exportButton, u"导出", kCommandFont, 505);
    CreatePlaced(exportButton, buttonBar, {134, 0, 121, 45}, 153);
    SetUpButton(startButton, u"开始采集", u"微软雅黑, 18, 0, 0, 0, 0, 0", 508);
    CreatePlaced(startButton, buttonBar, {402, 0, 724, 45}, 154);
    SetUpButton(settingsButton, kSettingsCaption, kCommandFont, 509);
    settingsButton.SetIconSize(29);
    CreatePlaced(settingsButton, buttonBar, {0, 0, 121, 45}, 155);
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
