#include "app/GuanJianCiShangPinXinXiJieMian.h"

#include "app/ZhuChuangKou1.h"
#include "foundation/text/TextFunctions.h"
#include "grid/CenWuShuRuKuangLei.h"
#include "platform/core/Streams.h"
#include "platform/os/ShellServices.h"

CENWU_IMPLEMENT_CLASS(GuanJianCiShangPinXinXiJieMian, u"App.GuanJianCiShangPinXinXiJieMian")

namespace {

const char16_t kProxyListPrompt[] =
    u"输入代理列表，一行一个，格式为：\r\n\r\n域名或ip地址:端口,用户,密码\r\n\r\n（用户密码没有可以留空）\r\n\r\n"
    u"可以使用隧道代理（也叫云代理，只需设置一个，每次请求时云端自动换ip的那种）,格式同样为：隧道域名:隧道端口号,隧道用户名,隧道密码"
    u"\r\n\r\n当你使用代理时，验证和浏览器访问功能就无效，如果代理不能确保没有验证，那就不必使用代理。并且代理如果不稳定的话，失败率就高";
const char16_t kShopListPrompt[] = u"请输入需要过滤掉的店铺名称数据，一行一个";
const char16_t kPriceListPrompt[] =
    u"请输入需要过滤掉的最高价格数据，每个关键词独立设置一个价格，一行一个，如 关键词,98\r\n"
    u"如需要通用所有关键词过滤，可以忽略关键词只输入 ,98\r\n"
    u"当通用关键词和指定关键词一起提供时，没有指定关键词的将使用通用价格过滤";

}  // namespace

GuanJianCiShangPinXinXiJieMian::GuanJianCiShangPinXinXiJieMian() = default;

GuanJianCiShangPinXinXiJieMian::~GuanJianCiShangPinXinXiJieMian() = default;

void GuanJianCiShangPinXinXiJieMian::CreateComponents() {
    BindEvents();
    settingsArea.SetVisible(false);
    CreateControls();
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

    // In member order: groups and the list title (pressed), check boxes
    // (click, right-click), buttons (click, right-click), combo boxes
    // (selection, right press), then the grid.
    CenWuBiaoQian* labels[] = {&extraQueryGroup, &searchParamsGroup, &exportSettingsGroup, &generalSettingsGroup};
    for (CenWuBiaoQian* label : labels) label->Pressed.Bind(stub(&Self::HandleLinkClick), 0, owner);
    keywordListTitle.BindPressEvent(stub(&Self::HandleLinkClick), owner);

    CenWuXuanZhongKuang1* checks[] = {&detailContentCheck, &productParamsCheck, &newProductsCheck,
                                      &plusOnlyCheck, &cashOnDeliveryCheck, &inStockCheck,
                                      &jdLogisticsCheck, &globalDeliveryCheck, &jdInternationalCheck,
                                      &priceFilterCheck, &shopFilterCheck, &bigImageCheck,
                                      &perKeywordFileCheck, &saveDetailsCheck, &downloadImagesCheck,
                                      &useProxyCheck, &autoContinueCheck, &scrollToEndCheck};
    for (CenWuXuanZhongKuang1* check : checks) {
        check->Click.Bind(stub(&Self::HandleOptionChecked), 0, owner);
        check->RightClick.Bind(stub(&Self::HandleStartRightClick), 0, owner);
    }
    CenWuAnNiu1* buttons[] = {&priceFilterInputButton, &shopFilterInputButton, &proxyInputButton, &pasteButton,
                              &copyButton, &exportButton, &startButton, &settingsButton};
    for (CenWuAnNiu1* button : buttons) {
        button->Click.Bind(stub(&Self::HandleButtonClick), 0, owner);
        button->RightClick.Bind(stub(&Self::HandleStartRightClick), 0, owner);
    }
    CenWuZuGeKuang1* combos[] = {&sortCombo, &encodingCombo, &formatPresetCombo};
    for (CenWuZuGeKuang1* combo : combos) {
        combo->SelectionChanged.Bind(stub(&Self::HandleExportFormatChanged), 0, owner);
        combo->RightClick.Bind([this](ObjectBase* sender, intptr_t, EventArgs&) { return FillAllColumnsTemplate(sender); },
                               0, owner);
    }

    resultGrid.HeaderClick.Bind(
        [this](ObjectBase* sender, intptr_t user, EventArgs& a) {
            return OnHeaderClick(sender, user, static_cast<int>(a.Arg1));
        },
        0, owner);
    resultGrid.HeaderRightClick.Bind(
        [this](ObjectBase* sender, intptr_t, EventArgs&) { return OnHeaderRightClick(sender); }, 0, owner);
    resultGrid.CellActivated.Bind(stub(&Self::HandleGridDoubleClick), 0, owner);
}

int GuanJianCiShangPinXinXiJieMian::HandleGridReady(ObjectBase*, intptr_t, EventArgs&) { return SetUpGrid(); }

int GuanJianCiShangPinXinXiJieMian::HandleLinkClick(ObjectBase* sender, intptr_t, EventArgs&) {
    return OpenFirstKeywordSearch(sender);
}

int GuanJianCiShangPinXinXiJieMian::HandleGridDoubleClick(ObjectBase* sender, intptr_t user, EventArgs& a) {
    return OnGridDoubleClick(sender, user, static_cast<int>(a.Arg1), static_cast<int>(a.Arg2));
}

int GuanJianCiShangPinXinXiJieMian::HandleOptionChecked(ObjectBase* sender, intptr_t, EventArgs&) {
    return OnOptionChecked(sender);
}

int GuanJianCiShangPinXinXiJieMian::HandleExportFormatChanged(ObjectBase* sender, intptr_t, EventArgs&) {
    return OnExportFormatChanged(sender);
}

int GuanJianCiShangPinXinXiJieMian::HandleButtonClick(ObjectBase* sender, intptr_t, EventArgs&) {
    return OnButtonClick(sender);
}

int GuanJianCiShangPinXinXiJieMian::HandleStartRightClick(ObjectBase* sender, intptr_t, EventArgs&) {
    return OnStartRightClick(sender);
}

// --- buttons -----------------------------------------------------------------------------

int GuanJianCiShangPinXinXiJieMian::OnButtonClick(ObjectBase* sender) {
    if (sender == &settingsButton) {
        ToggleSettingsArea();
    } else if (sender == &pasteButton) {
        keywordEdit.SetText(GetClipboardText());
    } else if (sender == &startButton) {
        StartClicked();
    } else if (sender == &proxyInputButton) {
        EditList(proxyInputButton, kProxyListPrompt);
    } else if (sender == &shopFilterInputButton) {
        EditList(shopFilterInputButton, kShopListPrompt);
    } else if (sender == &priceFilterInputButton) {
        EditList(priceFilterInputButton, kPriceListPrompt);
    } else if (sender == &exportButton) {
        ExportClicked();
    } else if (sender == &copyButton) {
        CopyClicked();
    }
    return 0;
}

int GuanJianCiShangPinXinXiJieMian::OnStartRightClick(ObjectBase* sender) {
    if (sender == &startButton) {
        if (collector_) collector_->OnStartRightClick();
    } else if (sender == &copyButton) {
        const int64_t row = LeadingInteger(startPriceEdit.GetText());
        const int64_t column = LeadingInteger(endPriceEdit.GetText());
        resultGrid.EnsureVisible(static_cast<int32_t>(row), static_cast<int32_t>(column));
    }
    return 0;
}

KeywordCollector* GuanJianCiShangPinXinXiJieMian::EnsureCollector() {
    if (!collector_ && MainWindow)
        collector_ = std::make_unique<KeywordCollector>(MainWindow->Fetcher, GridView, *this, &runState);
    return collector_.get();
}

void GuanJianCiShangPinXinXiJieMian::CollectKeyword(int32_t lineIndex) {
    if (KeywordCollector* collector = EnsureCollector()) collector->CollectKeyword(lineIndex);
}

void GuanJianCiShangPinXinXiJieMian::StartClicked() {
    if (!EnsureCollector()) return;
    RunStartHandler([this] {
        if (collector_->Idle()) collector_->Options = CollectorOptionsNow();
        collector_->OnStartClick(keywordEdit.GetText());
    });
}

void GuanJianCiShangPinXinXiJieMian::RunStartHandler(const std::function<void()>& body) {
    // The run lives inside this handler; a close of the main window asked for
    // meanwhile waits until the handler has returned.
    const Liveness::Token alive = eventOwner.GetToken();
    ++startHandlerDepth_;
    body();
    if (!*alive) return;
    --startHandlerDepth_;
    if (startHandlerDepth_ == 0 && MainWindow) MainWindow->OnRunReturned();
}

void GuanJianCiShangPinXinXiJieMian::RequestStop() {
    // The start button's own stop: caption "正在停止采集..", run state -1.
    if (collector_ && !collector_->Idle()) collector_->OnStartClick(Text());
}

SearchOptions GuanJianCiShangPinXinXiJieMian::SearchOptionsNow() const {
    SearchOptions o;
    o.SortIndex = sortCombo.GetSelectedIndex();
    o.StartPrice = startPriceEdit.GetText();
    o.EndPrice = endPriceEdit.GetText();
    o.JdLogistics = jdLogisticsCheck.checked != 0;
    o.CashOnDelivery = cashOnDeliveryCheck.checked != 0;
    o.NewProducts = newProductsCheck.checked != 0;
    o.InStock = inStockCheck.checked != 0;
    o.JdInternational = jdInternationalCheck.checked != 0;
    o.GlobalDelivery = globalDeliveryCheck.checked != 0;
    o.PlusOnly = plusOnlyCheck.checked != 0;
    return o;
}

CollectorOptions GuanJianCiShangPinXinXiJieMian::CollectorOptionsNow() const {
    CollectorOptions o;
    o.Search = SearchOptionsNow();
    o.ProductParams = productParamsCheck.checked != 0;
    o.DetailContent = detailContentCheck.checked != 0;
    o.ScrollToEnd = scrollToEndCheck.checked != 0;
    o.UseProxy = useProxyCheck.checked != 0;
    o.ProxyList = proxyInputButton.GetName();
    o.PageInterval = pageIntervalEdit.GetText();
    o.QueryInterval = queryIntervalEdit.GetText();
    o.CollectLimit = collectLimitEdit.GetText();
    o.ShopLimit = shopLimitEdit.GetText();
    return o;
}

// --- CollectorPanel ---------------------------------------------------------------------

void GuanJianCiShangPinXinXiJieMian::SetStartCaption(const Text& caption) {
    startButton.SetText(caption);
    startButton.Redraw();
}

void GuanJianCiShangPinXinXiJieMian::BringWindowToFront() {
    if (MainWindow) MainWindow->Activate();
}

void GuanJianCiShangPinXinXiJieMian::ShowFailureCode(const Text& text) {
    ShowInputBox(text, Text(), u"失败代码", nullptr);
}

void GuanJianCiShangPinXinXiJieMian::EditList(CenWuAnNiu1& button, const Text& prompt) {
    // The list lives in the button's name text; the box edits a copy.
    Text edited;
    if (ShowInputBox(button.GetName(), prompt, Text(), &edited) == 1) button.SetName(edited);
}

void GuanJianCiShangPinXinXiJieMian::ShowInformation(const Text& text) {
    MessageBoxW(nullptr, text, u"信息:", MB_OK | MB_ICONINFORMATION);
}

// --- object support ------------------------------------------------------------------------

namespace {

template <class F> void ForEachControl(GuanJianCiShangPinXinXiJieMian& p, F f) {
    ObjectBase* controls[] = {&p.settingsArea, &p.extraQueryGroup, &p.detailContentCheck, &p.productParamsCheck,
                              &p.searchParamsGroup, &p.newProductsCheck, &p.plusOnlyCheck, &p.cashOnDeliveryCheck,
                              &p.sortCombo, &p.sortLabel, &p.endPriceEdit, &p.priceDashLabel, &p.startPriceEdit,
                              &p.priceLabel, &p.inStockCheck, &p.jdLogisticsCheck, &p.globalDeliveryCheck,
                              &p.jdInternationalCheck, &p.exportSettingsGroup, &p.priceFilterInputButton,
                              &p.shopFilterInputButton, &p.priceFilterCheck, &p.shopFilterCheck, &p.bigImageCheck,
                              &p.perKeywordFileCheck, &p.saveDetailsCheck, &p.downloadImagesCheck,
                              &p.generalSettingsGroup, &p.encodingCombo, &p.proxyInputButton, &p.useProxyCheck,
                              &p.templateEdit, &p.formatPresetCombo, &p.pageIntervalEdit, &p.collectLimitEdit,
                              &p.templateLabel, &p.pageIntervalLabel, &p.collectLimitLabel, &p.autoContinueCheck,
                              &p.shopLimitLabel, &p.shopLimitEdit, &p.queryIntervalLabel, &p.queryIntervalEdit,
                              &p.scrollToEndCheck, &p.otherOptionsLabel, &p.pasteButton, &p.keywordListTitle,
                              &p.keywordEdit, &p.resultGrid, &p.buttonBar, &p.copyButton, &p.exportButton,
                              &p.startButton, &p.settingsButton};
    for (ObjectBase* c : controls) f(*c);
}

}  // namespace

void GuanJianCiShangPinXinXiJieMian::CopyFrom(const GuanJianCiShangPinXinXiJieMian& o) {
    ComponentHost::CopyFrom(o);
    auto& source = const_cast<GuanJianCiShangPinXinXiJieMian&>(o);
    std::vector<ObjectBase*> from;
    ForEachControl(source, [&](ObjectBase& c) { from.push_back(&c); });
    size_t i = 0;
    ForEachControl(*this, [&](ObjectBase& c) { c.Assign(*from[i++]); });
}

void GuanJianCiShangPinXinXiJieMian::Save(OutputStream& out) const {
    if (!out.Good()) return;
    ComponentHost::Save(out);
    ForEachControl(const_cast<GuanJianCiShangPinXinXiJieMian&>(*this), [&](ObjectBase& c) { c.Save(out); });
}

void GuanJianCiShangPinXinXiJieMian::Load(InputStream& in) {
    if (!in.Good()) return;
    ComponentHost::Load(in);
    ForEachControl(*this, [&](ObjectBase& c) { c.Load(in); });
}
