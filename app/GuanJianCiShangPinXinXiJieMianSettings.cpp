// The keyword panel's options in section "主界面.关键词商品信息" of AppConfig,
// and the states that depend on them.

#include "app/GuanJianCiShangPinXinXiJieMian.h"

#include "app/AppConfig.h"
#include "app/PageFetcher.h"
#include "app/ProductColumns.h"
#include "controls/CenWuMFCZuJianPeiZhiLei.h"

namespace {
const char16_t kPanelSection[] = u"主界面.关键词商品信息";
}  // namespace

void GuanJianCiShangPinXinXiJieMian::TransferSettings(int mode, int keepFile) {
    if (!HasWindow()) return;
    CenWuMFCZuJianPeiZhiLei& config = AppConfig();
    config.SaveMode = mode;
    config.CurrentSection = kPanelSection;

    config.SyncSuperEditBox(keywordEdit);
    config.SyncEditBox(templateEdit);
    config.SyncEditBox(pageIntervalEdit);
    config.SyncEditBox(queryIntervalEdit);
    config.SyncEditBox(shopLimitEdit);
    config.SyncEditBox(collectLimitEdit);
    config.SyncComboBox(formatPresetCombo);
    config.SyncComboBox(encodingCombo);
    config.SyncCheckBox(perKeywordFileCheck);
    config.SyncCheckBox(saveDetailsCheck);
    config.SyncCheckBox(downloadImagesCheck);
    config.SyncCheckBox(bigImageCheck);
    config.SyncCheckBox(shopFilterCheck);
    config.SyncButton(shopFilterInputButton, u"过滤店铺名称", true);
    config.SyncCheckBox(priceFilterCheck);
    config.SyncButton(priceFilterInputButton, u"过滤价格", true);
    config.SyncCheckBox(scrollToEndCheck);
    config.SyncCheckBox(autoContinueCheck);
    config.SyncComboBox(sortCombo);
    config.SyncEditBox(startPriceEdit);
    config.SyncEditBox(endPriceEdit);
    config.SyncCheckBox(jdLogisticsCheck);
    config.SyncCheckBox(cashOnDeliveryCheck);
    config.SyncCheckBox(newProductsCheck);
    config.SyncCheckBox(plusOnlyCheck);
    config.SyncCheckBox(jdInternationalCheck);
    config.SyncCheckBox(globalDeliveryCheck);
    config.SyncCheckBox(inStockCheck);
    config.SyncCheckBox(productParamsCheck);
    config.SyncCheckBox(detailContentCheck);
    config.SyncCheckBox(useProxyCheck);
    config.SyncButton(proxyInputButton);

    if (mode == 0) {
        // A restore raises no events: apply what the restored states imply.
        if (productParamsCheck.checked) OnOptionChecked(&productParamsCheck);
        if (detailContentCheck.checked) OnOptionChecked(&detailContentCheck);
        OnExportFormatChanged(&formatPresetCombo);
        OnOptionChecked(&shopFilterCheck);
        OnOptionChecked(&priceFilterCheck);
        OnOptionChecked(&autoContinueCheck);
        OnOptionChecked(&useProxyCheck);
        config.SaveMode = 1;
    } else if (keepFile == 0) {
        config.SaveToFile(Text());
    }
}

int GuanJianCiShangPinXinXiJieMian::OnExportFormatChanged(ObjectBase* sender) {
    if (sender != &formatPresetCombo) return 0;
    int i = formatPresetCombo.GetSelectedIndex();
    if (i < 0 || i >= formatPresetCombo.ItemCount()) i = -1;
    templateEdit.SetEnabled(i == 1);
    return 0;
}

int GuanJianCiShangPinXinXiJieMian::OnOptionChecked(ObjectBase* sender) {
    const auto follow = [](CenWuAnNiu1& button, const CenWuXuanZhongKuang1& check) {
        button.state = check.checked ? 0 : 3;
        button.Redraw();
    };
    // A query's column shows while its check box is checked.
    const auto showOptional = [this](ProductColumn::Id column, const CenWuXuanZhongKuang1& check) {
        resultGrid.SetColumnWidth(column, check.checked ? kOptionalColumnWidth : 0, false, false);
    };
    if (sender == &useProxyCheck) {
        follow(proxyInputButton, useProxyCheck);
    } else if (sender == &shopFilterCheck) {
        follow(shopFilterInputButton, shopFilterCheck);
    } else if (sender == &priceFilterCheck) {
        follow(priceFilterInputButton, priceFilterCheck);
    } else if (sender == &autoContinueCheck) {
        if (Host) Host->RunFetcher().AutoContinue = autoContinueCheck.checked != 0;
    } else if (sender == &productParamsCheck) {
        showOptional(ProductColumn::Params, productParamsCheck);
    } else if (sender == &detailContentCheck) {
        showOptional(ProductColumn::Detail, detailContentCheck);
    }
    return 0;
}
