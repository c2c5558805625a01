// The keyword panel's options as one table: their place in section
// "主界面.关键词商品信息" of AppConfig, the field of the options a run or an
// export reads, and the states a restore applies; then the states that depend
// on them.

#include "app/GuanJianCiShangPinXinXiJieMian.h"

#include "app/AppConfig.h"
#include "app/ProductColumns.h"
#include "app/UnsavedFiles.h"
#include "controls/CenWuMFCZuJianPeiZhiLei.h"

#include <tuple>
#include <type_traits>

namespace {

const char16_t kPanelSection[] = u"主界面.关键词商品信息";

using Panel = GuanJianCiShangPinXinXiJieMian;

// What a restore applies to a control once its option is back (a check box's
// or a combo box's handler): a restore raises no events, so the states that
// follow from it are set here.
enum class OnRestore { Nothing, Apply, ApplyWhenChecked };

// Stands for the options struct of a control whose value no run or export
// reads from the table (the panel or its host takes it).
struct Unread {};

// One option: the control that holds it, the field of SearchOptions,
// CollectorOptions or ExportOptions its value fills, what a restore applies,
// and for a list button the key its list is kept under in a side file.
template <class Control, class Options, class Value>
struct OptionRow {
    Control Panel::* control;
    Value Options::* field;
    OnRestore onRestore;
    const char16_t* sideFileKey;
};

template <class C, class O, class V>
OptionRow<C, O, V> Option(C Panel::* control, V O::* field, OnRestore onRestore = OnRestore::Nothing,
                          const char16_t* sideFileKey = nullptr) {
    return {control, field, onRestore, sideFileKey};
}
template <class C> OptionRow<C, Unread, bool> Option(C Panel::* control, OnRestore onRestore = OnRestore::Nothing) {
    return {control, nullptr, onRestore, nullptr};
}

// Every option, in the order the settings keep them. A new option is one row
// here (and its field in the options struct).
const auto& Options() {
    using P = Panel;
    using S = SearchOptions;
    using C = CollectorOptions;
    using E = ExportOptions;
    constexpr OnRestore kApply = OnRestore::Apply, kWhenChecked = OnRestore::ApplyWhenChecked;
    static const auto table = std::make_tuple(
        Option(&P::keywordEdit),  // the start click reads the list itself
        Option(&P::templateEdit, &E::TemplateText),
        Option(&P::pageIntervalEdit, &C::PageInterval),
        Option(&P::queryIntervalEdit, &C::QueryInterval),
        Option(&P::shopLimitEdit, &C::ShopLimit),
        Option(&P::collectLimitEdit, &C::CollectLimit),
        Option(&P::formatPresetCombo, &E::PresetIndex, kApply),
        Option(&P::encodingCombo, &E::Encoding),
        Option(&P::perKeywordFileCheck, &E::PerKeywordFile),
        Option(&P::saveDetailsCheck, &E::SaveDetails),
        Option(&P::downloadImagesCheck, &E::DownloadImages),
        Option(&P::bigImageCheck, &E::BigImage),
        Option(&P::shopFilterCheck, &E::ShopFilter, kApply),
        Option(&P::shopFilterInputButton, &E::ShopList, OnRestore::Nothing, u"过滤店铺名称"),
        Option(&P::priceFilterCheck, &E::PriceFilter, kApply),
        Option(&P::priceFilterInputButton, &E::PriceList, OnRestore::Nothing, u"过滤价格"),
        Option(&P::scrollToEndCheck, &C::ScrollToEnd),
        Option(&P::autoContinueCheck, kApply),  // the host's fetcher takes it
        Option(&P::sortCombo, &S::SortIndex),
        Option(&P::startPriceEdit, &S::StartPrice),
        Option(&P::endPriceEdit, &S::EndPrice),
        Option(&P::jdLogisticsCheck, &S::JdLogistics),
        Option(&P::cashOnDeliveryCheck, &S::CashOnDelivery),
        Option(&P::newProductsCheck, &S::NewProducts),
        Option(&P::plusOnlyCheck, &S::PlusOnly),
        Option(&P::jdInternationalCheck, &S::JdInternational),
        Option(&P::globalDeliveryCheck, &S::GlobalDelivery),
        Option(&P::inStockCheck, &S::InStock),
        Option(&P::productParamsCheck, &C::ProductParams, kWhenChecked),
        Option(&P::detailContentCheck, &C::DetailContent, kWhenChecked),
        Option(&P::useProxyCheck, &C::UseProxy, kApply),
        Option(&P::proxyInputButton, &C::ProxyList));
    return table;
}

// A control's option in the settings, by the control's kind.
void Sync(CenWuMFCZuJianPeiZhiLei& config, CenWuChaoJiBianJiKuang1& edit, const char16_t*) {
    config.SyncSuperEditBox(edit);
}
void Sync(CenWuMFCZuJianPeiZhiLei& config, EditControl& edit, const char16_t*) { config.SyncEditBox(edit); }
void Sync(CenWuMFCZuJianPeiZhiLei& config, CenWuZuGeKuang1& combo, const char16_t*) { config.SyncComboBox(combo); }
void Sync(CenWuMFCZuJianPeiZhiLei& config, CenWuXuanZhongKuang1& box, const char16_t*) { config.SyncCheckBox(box); }
void Sync(CenWuMFCZuJianPeiZhiLei& config, CenWuAnNiu1& button, const char16_t* sideFileKey) {
    if (sideFileKey)
        config.SyncButton(button, sideFileKey, true);
    else
        config.SyncButton(button);
}

// A control's value as the options hold it: checked, the text, the selected
// item, or a list button's list (kept in its name).
bool ValueOf(const CenWuXuanZhongKuang1& box) { return box.checked != 0; }
Text ValueOf(const EditControl& edit) { return edit.GetText(); }
int32_t ValueOf(const CenWuZuGeKuang1& combo) { return combo.GetSelectedIndex(); }
Text ValueOf(const CenWuAnNiu1& button) { return button.GetName(); }

// A field as its control fills it.
template <class V, class C> void Fill(V& field, const C& control) { field = ValueOf(control); }
void Fill(FileEncoding& field, const CenWuZuGeKuang1& combo) { field = ExportEncodingOfItem(combo.GetSelectedIndex()); }

// Fills the field of a row of these options; rows of other options are passed over.
template <class Row, class O> void ReadRow(const Panel&, const Row&, O&) {}
template <class C, class O, class V> void ReadRow(const Panel& p, const OptionRow<C, O, V>& row, O& out) {
    Fill(out.*row.field, p.*row.control);
}

template <class O> void ReadOptions(const Panel& p, O& out) {
    std::apply([&](const auto&... row) { (ReadRow(p, row, out), ...); }, Options());
}

}  // namespace

SearchOptions GuanJianCiShangPinXinXiJieMian::SearchOptionsNow() const {
    SearchOptions o;
    ReadOptions(*this, o);
    return o;
}

CollectorOptions GuanJianCiShangPinXinXiJieMian::CollectorOptionsNow() const {
    CollectorOptions o;
    o.Search = SearchOptionsNow();
    ReadOptions(*this, o);
    return o;
}

ExportOptions GuanJianCiShangPinXinXiJieMian::ExportOptionsNow(const Text& path) const {
    ExportOptions o;
    ReadOptions(*this, o);
    o.AllColumnsTemplate = BuildAllColumnsTemplate();
    o.Path = path;
    return o;
}

void GuanJianCiShangPinXinXiJieMian::TransferSettings(int mode, int keepFile) {
    if (!HasWindow()) return;
    CenWuMFCZuJianPeiZhiLei& config = AppConfig();
    config.SaveMode = mode;
    config.CurrentSection = kPanelSection;

    std::apply([&](const auto&... row) { (Sync(config, this->*row.control, row.sideFileKey), ...); }, Options());

    if (mode == 0) {
        // A restore raises no events: apply what the restored states imply.
        const auto apply = [this](auto& control, OnRestore onRestore) {
            using T = std::remove_cvref_t<decltype(control)>;
            if (onRestore == OnRestore::Nothing) return;
            if constexpr (std::is_same_v<T, CenWuXuanZhongKuang1>) {
                if (onRestore == OnRestore::Apply || control.checked) OnOptionChecked(&control);
            } else if constexpr (std::is_same_v<T, CenWuZuGeKuang1>) {
                OnExportFormatChanged(&control);
            }  // other kinds have nothing that follows from them
        };
        std::apply([&](const auto&... row) { (apply(this->*row.control, row.onRestore), ...); }, Options());
        config.SaveMode = 1;
    } else if (keepFile == 0) {
        config.SaveToFile(Text());
    }
}

void GuanJianCiShangPinXinXiJieMian::SaveSettings() {
    TransferSettings(1, 0);
    // Each file once: every run would ask again, the start-up's box may have
    // named it already, and the close says it anyway.
    const UnsavedFiles lost = FilesTheLastSaveLost(AppConfig()).Without(filesSaid_);
    if (SayFilesNotKept(this, LastSaveLostText(lost))) NoteFilesSaid(lost.Paths());
}

void GuanJianCiShangPinXinXiJieMian::NoteFilesSaid(const TextArray& paths) {
    for (const Text& path : paths) filesSaid_.Add(path);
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
        if (Host) Host->SetAutoContinue(autoContinueCheck.checked != 0);
    } else if (sender == &productParamsCheck) {
        showOptional(ProductColumn::Params, productParamsCheck);
    } else if (sender == &detailContentCheck) {
        showOptional(ProductColumn::Detail, detailContentCheck);
    }
    return 0;
}
