// The product grid's columns and images, and the panel's handlers of the grid,
// the list title and the export-format combo box.

#include "app/GuanJianCiShangPinXinXiJieMian.h"

#include "app/ProductColumns.h"
#include "controls/IconCache.h"
#include "foundation/text/TextFunctions.h"
#include "platform/core/WebAddress.h"
#include "web/UrlEncoding.h"

namespace {

struct IconSpec {
    int resource, width, height;
};
// In HeaderIcon order.
constexpr IconSpec kHeaderImages[] = {{512, 26, 26}, {511, 26, 26}, {510, 26, 23}, {513, 26, 26}};
constexpr IconSpec kRowImages[] = {{516, 24, 24}, {514, 24, 24}, {515, 24, 24}};

}  // namespace

int GuanJianCiShangPinXinXiJieMian::SetUpGrid() {
    resultGrid.AutoRefresh = 0;
    for (const IconSpec& i : kHeaderImages) resultGrid.AddHeaderImage(RenderIconById(i.resource, i.width, i.height));
    for (const IconSpec& i : kRowImages) resultGrid.AddRowImage(RenderIconById(i.resource, i.width, i.height));
    resultGrid.NumberedTitles = 1;
    for (const ProductColumnSpec& c : kProductColumns)
        resultGrid.AddColumn(c.title, c.width, static_cast<int32_t>(c.icon));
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
        result += u"\"" + ColumnPlaceholder(c) + u"\"";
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
    const ProductColumnSpec* spec = ProductColumnAt(column);
    resultGrid.SortRows(static_cast<int32_t>(spec ? spec->sort : ColumnSort::Text), column);
    return 0;
}

int GuanJianCiShangPinXinXiJieMian::OnHeaderRightClick(ObjectBase* sender) {
    if (CenWuChaoLieKuang* grid = KindCast<CenWuChaoLieKuang>(sender)) grid->AutoSizeColumns(0.6, 0.6);
    return 0;
}

Text GuanJianCiShangPinXinXiJieMian::BuildSearchUrl(const Text& line, int32_t page, bool list) const {
    const MarketplaceEndpoints endpoints = Host ? Host->Endpoints() : MarketplaceEndpoints::Defaults();
    return BuildSearchAddress(endpoints, SearchOptionsNow(), line, page, list);
}

int GuanJianCiShangPinXinXiJieMian::OnGridDoubleClick(ObjectBase* sender, intptr_t, int row, int column) {
    if (sender != &resultGrid) return 0;
    Text address;
    // The keyword opens its search page, the image its address, the shop its
    // page; every other column the product's page.
    if (column == ProductColumn::Keyword)
        address = BuildSearchUrl(resultGrid.GetCellText(row, ProductColumn::Keyword), 1, false);
    else if (column == ProductColumn::Image)
        address = resultGrid.GetCellText(row, ProductColumn::Image);
    else if (column == ProductColumn::ShopName || column == ProductColumn::ShopAddress)
        address = resultGrid.GetCellText(row, ProductColumn::ShopAddress);
    else
        address = resultGrid.GetCellText(row, ProductColumn::Address);
    // Only web addresses with a host leave for the system browser: a scraped
    // cell can hold a local path, another scheme or a broken address, and
    // anything else does nothing at all (no refusal box, no clipboard).
    address = FixSchemeRelativeUrl(address.Trimmed());
    if (IsWebAddress(address)) OpenUrlInBrowser(address, Text());
    return 0;
}

int GuanJianCiShangPinXinXiJieMian::OpenFirstKeywordSearch(ObjectBase* sender) {
    if (sender != &keywordListTitle) return 0;
    OpenUrlInBrowser(BuildSearchUrl(FirstCleanLine(keywordEdit.GetText()), 1, false), Text());
    return 0;
}
