/*
 * Implements the keyword panel's event handling, its run start and stop, and its CollectorPanel
 * calls. Each bound Handle stub passes its arguments to the matching On handler. OnButtonClick and
 * OnStartRightClick pick their action by comparing the sender's address with each control. A start
 * click creates the collector from the host's fetcher on first use and runs it inside a busy-work
 * hold whose stop ends the run. Callbacks that may fire after the panel is gone carry the event
 * owner's liveness token and do nothing once it has died.
 */
#include "app/GuanJianCiShangPinXinXiJieMian.h"

#include "foundation/text/TextFunctions.h"
#include "grid/CenWuShuRuKuangLei.h"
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

// Events are bound before the controls are created. The settings area is hidden first, so
// CreateControls leaves its windows for its first showing.
void GuanJianCiShangPinXinXiJieMian::CreateComponents() {
    BindEvents();
    settingsArea.SetVisible(false);
    CreateControls();
}

int GuanJianCiShangPinXinXiJieMian::HandleGridReady(ObjectBase*, intptr_t, EventArgs&) { return SetUpGrid(); }

int GuanJianCiShangPinXinXiJieMian::HandleLinkClick(ObjectBase* sender, intptr_t, EventArgs&) {
    return OpenFirstKeywordSearch(sender);
}

int GuanJianCiShangPinXinXiJieMian::HandleGridDoubleClick(ObjectBase* sender, intptr_t user, EventArgs& a) {
    // Arg1 and Arg2 arrive as the row and the column and are narrowed to int.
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
    // A sender that is none of these buttons does nothing; every click returns 0.
    if (sender == &settingsButton) {
        ToggleSettingsArea();
    } else if (sender == &pasteButton) {
        // The clipboard text replaces the whole keyword list.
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
        // Before the first start has created a collector, this right-click does nothing.
        if (collector_) collector_->OnStartRightClick();
    } else if (sender == &copyButton) {
        // The two price edits give a row and a column. For example, "12" and "3" scroll row 12,
        // column 3 into view.
        const int64_t row = LeadingInteger(startPriceEdit.GetText());
        const int64_t column = LeadingInteger(endPriceEdit.GetText());
        resultGrid.EnsureVisible(static_cast<int32_t>(row), static_cast<int32_t>(column));
    }
    return 0;
}

KeywordCollector* GuanJianCiShangPinXinXiJieMian::EnsureCollector() {
    PageFetcher* fetcher = Host ? Host->RunFetcher() : nullptr;
    // Created once and sharing the panel's runState. With no host or no fetcher it stays null, and
    // each later call tries again.
    if (!collector_ && fetcher) collector_ = std::make_unique<KeywordCollector>(*fetcher, GridView, *this, &runState);
    return collector_.get();
}

void GuanJianCiShangPinXinXiJieMian::CollectKeyword(int32_t lineIndex) {
    if (KeywordCollector* collector = EnsureCollector()) collector->CollectKeyword(lineIndex);
}

void GuanJianCiShangPinXinXiJieMian::StartClicked() {
    if (!EnsureCollector()) return;
    RunStartHandler([this] {
        // Options are read from the controls only when idle, so a click during a run keeps the
        // options that run began with.
        if (collector_->Idle()) collector_->Options = CollectorOptionsNow();
        collector_->OnStartClick(keywordEdit.GetText());
    });
}

void GuanJianCiShangPinXinXiJieMian::RunStartHandler(const std::function<void()>& body) {
    // The run lives inside this handler; a close of the main window asked for
    // meanwhile stops it and waits until the handler has returned.
    const BusyWork::Hold busy = EnterBusyWork([this] { StopRun(); });
    body();
}

BusyWork::Hold GuanJianCiShangPinXinXiJieMian::EnterBusyWork(std::function<void()> stop) {
    // An empty hold belongs to no busy work, so leaving it does nothing.
    if (!Host) return BusyWork::Hold();
    // The stop runs only while the panel's event owner is alive, since the busy work may ask after
    // the panel has gone.
    return Host->Busy().Enter([alive = eventOwner.GetToken(), stop = std::move(stop)] {
        if (*alive) stop();
    });
}

void GuanJianCiShangPinXinXiJieMian::RequestStop() {
    StopRun();
    StopExport();
}

void GuanJianCiShangPinXinXiJieMian::StopRun() {
    // Empty text given to OnStartClick while a run is active is how the run is told to stop.
    // Nothing happens when idle or without a collector.
    if (collector_ && !collector_->Idle()) collector_->OnStartClick(Text());
}

void GuanJianCiShangPinXinXiJieMian::StopExport() {
    // Only an active export is marked stopped; its image reads check this state.
    if (ExportActive()) exportState_.State.Value = CenWuYunHangZhuangTaiLei::kStopped;
}

// --- CollectorPanel ---------------------------------------------------------------------

void GuanJianCiShangPinXinXiJieMian::SetStartCaption(const Text& caption) {
    startButton.SetText(caption);
    // The caption is redrawn at once, even while a run keeps the handler busy.
    startButton.Redraw();
}

void GuanJianCiShangPinXinXiJieMian::BringWindowToFront() {
    // A panel without a host has no window to raise.
    if (Host) Host->BringToFront();
}

void GuanJianCiShangPinXinXiJieMian::ShowFailureCode(const Text& text) {
    ShowTextForReading(text, u"失败代码");
}

void GuanJianCiShangPinXinXiJieMian::EditList(CenWuAnNiu1& button, const Text& prompt) {
    // The list lives in the button's name text; the box edits a copy and
    // hands it back at 确定. The box's loop may return long after that (a run
    // started under it), when a close has saved or the box edited another list.
    EditInInputBox(button.GetName(), prompt, Text(), [alive = eventOwner.GetToken(), &button](const Text& edited) {
        if (*alive) button.SetName(edited);
    });
}

void GuanJianCiShangPinXinXiJieMian::ShowInformation(const Text& text) {
    // The box has no owner window and only an OK button.
    MessageBoxW(nullptr, text, u"信息:", MB_OK | MB_ICONINFORMATION);
}
