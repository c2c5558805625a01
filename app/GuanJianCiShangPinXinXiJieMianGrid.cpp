// The product grid's columns and images, and the panel's handlers of the grid,
// the list title and the export-format combo box.

#include "app/GuanJianCiShangPinXinXiJieMian.h"

#include "app/ZhuChuangKou1.h"
#include "controls/IconCache.h"
#include "foundation/text/TextFunctions.h"
#include "web/UrlEncoding.h"

namespace {

struct ColumnSpec {
    const char16_t* title;
    int32_t width;
    int32_t headerImage;
    int32_t sortMode;  // 1 numeric, 0 text
};

constexpr ColumnSpec kColumns[] = {
    {u"序号", 100, 0, 1},     {u"关键词", 150, 1, 0},   {u"价格", 100, 3, 1},     {u"评论数", 100, -1, 1},
    {u"销售额", 100, -1, 1},  {u"商品标题", 300, 1, 0}, {u"商品地址", 200, 2, 0}, {u"商品图片", 200, -1, 0},
    {u"店铺名称", 200, -1, 0}, {u"店铺地址", 200, 2, 0}, {u"标签", 200, -1, 0},    {u"产品参数#", 0, -1, 0},
    {u"详情内容#", 0, -1, 0},
};

struct IconSpec {
    int resource, width, height;
};
constexpr IconSpec kHeaderImages[] = {{512, 26, 26}, {511, 26, 26}, {510, 26, 23}, {513, 26, 26}};
constexpr IconSpec kRowImages[] = {{516, 24, 24}, {514, 24, 24}, {515, 24, 24}};

// Only web addresses leave for the system browser: a scraped cell can hold a
// local path or another scheme.
bool IsWebAddress(const Text& address) {
    return address.StartsWith(u"http://", true) || address.StartsWith(u"https://", true);
}

}  // namespace

int GuanJianCiShangPinXinXiJieMian::SetUpGrid() {
    resultGrid.AutoRefresh = 0;
    for (const IconSpec& i : kHeaderImages) resultGrid.AddHeaderImage(RenderIconById(i.resource, i.width, i.height));
    for (const IconSpec& i : kRowImages) resultGrid.AddRowImage(RenderIconById(i.resource, i.width, i.height));
    resultGrid.NumberedTitles = 1;
    for (const ColumnSpec& c : kColumns) resultGrid.AddColumn(c.title, c.width, c.headerImage);
    resultGrid.AutoRefresh = 1;

    formatPresetCombo.AutoRedraw = 0;
    for (int32_t c = 0; c < resultGrid.ColumnCount(); ++c)
        formatPresetCombo.AddItem(u"单列[" + resultGrid.GetColumnTitle(c) + u"]", Text());
    formatPresetCombo.AutoRedraw = 1;

    // The groups' drawings go under their own option controls.
    CenWuBiaoQian* groups[] = {&generalSettingsGroup, &searchParamsGroup, &extraQueryGroup, &exportSettingsGroup};
    for (CenWuBiaoQian* g : groups) {
        g->DisplaySurface.SendToBack();
    }

    TransferSettings(0, 0);
    return 0;
}

Text GuanJianCiShangPinXinXiJieMian::BuildAllColumnsTemplate() const {
    Text result;
    for (int32_t c = 0; c < resultGrid.ColumnCount(); ++c) {
        if (resultGrid.GetColumnWidth(c) == 0) continue;
        if (!result.IsEmpty()) result += u",";
        result += u"\"#" + Text::FromInt(c + 1) + u"\"";
    }
    return result;
}

int GuanJianCiShangPinXinXiJieMian::FillAllColumnsTemplate(ObjectBase* sender) {
    if (sender == &formatPresetCombo) templateEdit.SetText(BuildAllColumnsTemplate());
    return 0;
}

int GuanJianCiShangPinXinXiJieMian::OnHeaderClick(ObjectBase* sender, intptr_t, int column) {
    if (sender != &resultGrid) return 0;
    // No sorting while a run fills the grid.
    if (collector_ && !collector_->Idle()) return 0;
    GridSortAscending = GridSortAscending == 0 ? 1 : 0;
    const int32_t mode = (column >= 0 && column < static_cast<int>(std::size(kColumns))) ? kColumns[column].sortMode : 0;
    resultGrid.SortRows(mode, column);
    return 0;
}

int GuanJianCiShangPinXinXiJieMian::OnHeaderRightClick(ObjectBase* sender) {
    if (CenWuChaoLieKuang* grid = KindCast<CenWuChaoLieKuang>(sender)) grid->AutoSizeColumns(0.6, 0.6);
    return 0;
}

Text GuanJianCiShangPinXinXiJieMian::BuildSearchUrl(const Text& line, int32_t page, bool list) const {
    const MarketplaceEndpoints endpoints = MainWindow ? MainWindow->Fetcher.Endpoints : MarketplaceEndpoints::Defaults();
    return BuildSearchAddress(endpoints, SearchOptionsNow(), line, page, list);
}

int GuanJianCiShangPinXinXiJieMian::OnGridDoubleClick(ObjectBase* sender, intptr_t, int row, int column) {
    if (sender != &resultGrid) return 0;
    Text address;
    if (column == 1) address = BuildSearchUrl(resultGrid.GetCellText(row, 1), 1, false);
    else if (column == 7) address = resultGrid.GetCellText(row, 7);
    else if (column == 8 || column == 9) address = resultGrid.GetCellText(row, 9);
    else address = resultGrid.GetCellText(row, 6);
    address = FixSchemeRelativeUrl(address.Trimmed());
    if (IsWebAddress(address)) OpenUrlInBrowser(address, Text());
    return 0;
}

int GuanJianCiShangPinXinXiJieMian::OpenFirstKeywordSearch(ObjectBase* sender) {
    if (sender != &keywordListTitle) return 0;
    OpenUrlInBrowser(BuildSearchUrl(FirstCleanLine(keywordEdit.GetText()), 1, false), Text());
    return 0;
}
