// The panel's export and copy buttons: the export gathers the export settings,
// asks for the file and hands the rest to ProductExport; the copy puts the
// product addresses on the clipboard.

#include "app/GuanJianCiShangPinXinXiJieMian.h"

#include "app/PageFetcher.h"
#include "controls/WindowHelpers.h"
#include "foundation/time/Waits.h"
#include "platform/os/ShellServices.h"

namespace {

constexpr int kCopiedCaptionMs = 500;

}  // namespace

ExportOptions GuanJianCiShangPinXinXiJieMian::ExportOptionsNow(const Text& path) const {
    ExportOptions o;
    o.PresetIndex = formatPresetCombo.GetSelectedIndex();
    o.AllColumnsTemplate = BuildAllColumnsTemplate();
    o.TemplateText = templateEdit.GetText();
    o.EncodingIndex = encodingCombo.GetSelectedIndex();
    o.ShopFilter = shopFilterCheck.checked != 0;
    o.ShopList = shopFilterInputButton.GetName();
    o.PriceFilter = priceFilterCheck.checked != 0;
    o.PriceList = priceFilterInputButton.GetName();
    o.PerKeywordFile = perKeywordFileCheck.checked != 0;
    o.SaveDetails = saveDetailsCheck.checked != 0;
    o.DownloadImages = downloadImagesCheck.checked != 0;
    o.BigImage = bigImageCheck.checked != 0;
    o.Path = path;
    return o;
}

Text GuanJianCiShangPinXinXiJieMian::ToBigImageUrl(const Text& address) const {
    return ::ToBigImageUrl(address, bigImageCheck.checked != 0);
}

void GuanJianCiShangPinXinXiJieMian::ExportClicked() {
    // A second click while the export's waits run would start another one
    // over the same files.
    if (exporting_) return;
    Text path;
    if (!ShowFileDialog(this, path, u"csv文件|*.csv|txt文件|*.txt", Text())) return;

    const Liveness::Token alive = eventOwner.GetToken();
    PanelHost* host = Host;
    auto status = [alive, host](const Text& text) {
        if (*alive && host) host->RunFetcher().Title.ShowStatus(text);
    };
    ProductExport exporter(resultGrid, collector_ ? collector_->KeywordLines : TextArray(), ExportOptionsNow(path),
                           status);
    // Start stays off while the export runs: its waits process messages, and a
    // run started inside them would clear the grid under the export.
    exporting_ = true;
    const bool startEnabled = startButton.IsEnabled();
    startButton.SetEnabled(false);
    const ExportResult result = exporter.Run();
    if (!*alive) return;
    startButton.SetEnabled(startEnabled);
    exporting_ = false;
    MessageBoxW(this, result.Message, u"信息:", MB_OK);
}

void GuanJianCiShangPinXinXiJieMian::CopyClicked() {
    SetClipboardText(RowAddresses(resultGrid));
    const Liveness::Token alive = eventOwner.GetToken();
    copyButton.SetText(u"已复制");
    copyButton.Redraw();
    DelayWithMessages(kCopiedCaptionMs, BoxedBool(false));
    if (!*alive) return;
    copyButton.SetText(u"复制");
    copyButton.Redraw();
}
