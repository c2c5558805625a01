// The panel's export and copy buttons: the export asks for the file and hands
// it with the export settings to ProductExport; the copy puts the product
// addresses on the clipboard.

#include "app/GuanJianCiShangPinXinXiJieMian.h"

#include "controls/WindowHelpers.h"
#include "platform/os/ShellServices.h"
#include "platform/os/WindowlessTimer.h"

namespace {

constexpr int kCopiedCaptionMs = 500;

}  // namespace

Text GuanJianCiShangPinXinXiJieMian::ToBigImageUrl(const Text& address) const {
    return ::ToBigImageUrl(address, bigImageCheck.checked != 0);
}

void GuanJianCiShangPinXinXiJieMian::ExportClicked() {
    // A second click while the export's waits run would start another one
    // over the same files.
    if (ExportActive()) return;
    Text path;
    if (!ShowFileDialog(this, path, u"csv文件|*.csv|txt文件|*.txt", Text())) return;

    const Liveness::Token alive = eventOwner.GetToken();
    PanelHost* host = Host;
    auto status = [alive, host](const Text& text) {
        if (*alive && host) host->ShowStatus(text);
    };
    // A close of the window asked for meanwhile stops the export: its image
    // reads end at once and the rows are written. The close then waits until
    // the export's message has been read.
    BusyWork::Hold busy = EnterBusyWork([this] { StopExport(); });
    exportState_.State.Value = CenWuYunHangZhuangTaiLei::kRunning;
    ProductExport exporter(resultGrid, collector_ ? collector_->KeywordLines : TextArray(), ExportOptionsNow(path),
                           status, exportState_.StopCheck());
    // Start stays off while the export runs: its waits process messages, and a
    // run started inside them would clear the grid under the export.
    const bool startEnabled = startButton.IsEnabled();
    startButton.SetEnabled(false);
    const ExportResult result = exporter.Run();
    if (!*alive) return;
    startButton.SetEnabled(startEnabled);
    exportState_.State.Value = CenWuYunHangZhuangTaiLei::kIdle;
    // Nothing is left to stop, but the message, with its count of what was
    // not written, is read before the window may go.
    busy.SetStop(nullptr);
    MessageBoxW(this, result.Message, u"信息:", MB_OK);
}

void GuanJianCiShangPinXinXiJieMian::CopyClicked() {
    SetClipboardText(RowAddresses(resultGrid));
    copyButton.SetText(u"已复制");
    copyButton.Redraw();
    // The caption comes back by a timer, not a wait: a run started meanwhile
    // would hold a wait, and the caption with it, until the run's end. A
    // second click starts the time again.
    if (copiedCaptionTimer_ != 0) WindowlessTimer::Kill(copiedCaptionTimer_);
    copiedCaptionTimer_ = WindowlessTimer::Start(kCopiedCaptionMs, [this, alive = eventOwner.GetToken()](uintptr_t id) {
        WindowlessTimer::Kill(id);
        if (!*alive) return;
        copiedCaptionTimer_ = 0;
        copyButton.SetText(u"复制");
        copyButton.Redraw();
    });
}
