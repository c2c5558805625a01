#pragma once
// GuanJianCiShangPinXinXiJieMian: the keyword collection panel, content of the
// main window's first tab. The keyword list on the left, the product grid on
// the right, a bar of four command buttons along the bottom and a settings
// area with the search, export and run options that floats above the button
// bar, hidden until the settings button opens it.
//
// The controls are one table of their places, captions, fonts, icons and
// tool-tips (Fields, in GuanJianCiShangPinXinXiJieMianLayout.cpp) that the
// copy, the stream forms, the event binding and CreateControls walk; they are
// set up in one loop at their designed places (96-DPI pixels times the scale,
// rounded half up), and the hidden settings area's windows are made only when
// it is first shown (its options live in the control objects); ArrangeChildren fits the list, the grid, the bar, the start
// button and the settings area to the panel on every size change.
// The options are one table too (Options, in
// GuanJianCiShangPinXinXiJieMianSettings.cpp): each option's control, the
// field of the run's or the export's options it fills and what a restore
// applies. They are saved to and restored from section "主界面.关键词商品信息" of
// AppConfig (TransferSettings); a run reads them through CollectorOptionsNow,
// an export through ExportOptionsNow, and fills the grid through GridView.

#include "app/BusyWork.h"
#include "app/CollectorPanel.h"
#include "app/KeywordCollector.h"
#include "app/PanelHost.h"
#include "app/ProductExport.h"
#include "app/ResultGridView.h"
#include "controls/CenWuAnNiu1.h"
#include "controls/CenWuBiaoQian.h"
#include "controls/CenWuChaoJiBianJiKuang1.h"
#include "controls/CenWuXuanZhongKuang1.h"
#include "controls/CenWuZuGeKuang1.h"
#include "foundation/text/CenWuZhengZeBiaoDaShiLei.h"
#include "grid/CenWuChaoLieKuang.h"
#include "platform/core/FieldTable.h"
#include "platform/ui/ComponentHost.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/LabelControl.h"

#include <cstdint>
#include <functional>
#include <memory>

class GuanJianCiShangPinXinXiJieMian : public ComponentHost, public CollectorPanel {
    CENWU_DECLARE_CLASS(GuanJianCiShangPinXinXiJieMian, ComponentHost)
public:
    GuanJianCiShangPinXinXiJieMian();
    // Cuts the event owner first, so events on their way reach nothing.
    ~GuanJianCiShangPinXinXiJieMian() override;

    // The window that holds the panel (the main window): the fetcher a run
    // goes through, with the title and the auto-continue flag, activation and
    // the busy work its runs and exports are in. Null for a panel on its own.
    // Not owned.
    PanelHost* Host = nullptr;

    // --- controls, in member order ------------------------------------------------
    ComponentHost settingsArea;
    CenWuBiaoQian extraQueryGroup;
    CenWuXuanZhongKuang1 detailContentCheck;
    CenWuXuanZhongKuang1 productParamsCheck;
    CenWuBiaoQian searchParamsGroup;
    CenWuXuanZhongKuang1 newProductsCheck;
    CenWuXuanZhongKuang1 plusOnlyCheck;
    CenWuXuanZhongKuang1 cashOnDeliveryCheck;
    CenWuZuGeKuang1 sortCombo;
    LabelControl sortLabel;
    EditControl endPriceEdit;
    LabelControl priceDashLabel;
    EditControl startPriceEdit;
    LabelControl priceLabel;
    CenWuXuanZhongKuang1 inStockCheck;
    CenWuXuanZhongKuang1 jdLogisticsCheck;
    CenWuXuanZhongKuang1 globalDeliveryCheck;
    CenWuXuanZhongKuang1 jdInternationalCheck;
    CenWuBiaoQian exportSettingsGroup;
    CenWuAnNiu1 priceFilterInputButton;
    CenWuAnNiu1 shopFilterInputButton;
    CenWuXuanZhongKuang1 priceFilterCheck;
    CenWuXuanZhongKuang1 shopFilterCheck;
    CenWuXuanZhongKuang1 bigImageCheck;
    CenWuXuanZhongKuang1 perKeywordFileCheck;
    CenWuXuanZhongKuang1 saveDetailsCheck;
    CenWuXuanZhongKuang1 downloadImagesCheck;
    CenWuBiaoQian generalSettingsGroup;
    CenWuZuGeKuang1 encodingCombo;
    CenWuAnNiu1 proxyInputButton;
    CenWuXuanZhongKuang1 useProxyCheck;
    EditControl templateEdit;
    CenWuZuGeKuang1 formatPresetCombo;
    EditControl pageIntervalEdit;
    EditControl collectLimitEdit;
    LabelControl templateLabel;
    LabelControl pageIntervalLabel;
    LabelControl collectLimitLabel;
    CenWuXuanZhongKuang1 autoContinueCheck;
    LabelControl shopLimitLabel;
    EditControl shopLimitEdit;
    LabelControl queryIntervalLabel;
    EditControl queryIntervalEdit;
    CenWuXuanZhongKuang1 scrollToEndCheck;
    LabelControl otherOptionsLabel;
    CenWuAnNiu1 pasteButton;
    CenWuBiaoQian keywordListTitle;
    CenWuChaoJiBianJiKuang1 keywordEdit;
    CenWuChaoLieKuang resultGrid;
    ComponentHost buttonBar;
    CenWuAnNiu1 copyButton;
    CenWuAnNiu1 exportButton;
    CenWuAnNiu1 startButton;
    CenWuAnNiu1 settingsButton;
    // The grid as a run fills it.
    ResultGridView GridView{resultGrid};

    // Designed size 1167 x 406 times the scale, rounded half up.
    int DesignWidth() const override;
    int DesignHeight() const override;
    void CreateComponents() override;
    void BindEvents() override;

    // --- layout -----------------------------------------------------------------------
    int ArrangeChildren();
    // Shows or hides the settings area and renames the settings button; the
    // area's windows are made at its first showing.
    void ToggleSettingsArea();

    // --- settings binding ---------------------------------------------------------------
    // mode 1 saves the options into AppConfig (keepFile 0 also writes the
    // file), mode 0 restores them and applies their dependent states. Nothing
    // without a window.
    void TransferSettings(int mode, int keepFile);
    int OnExportFormatChanged(ObjectBase* sender);
    int OnOptionChecked(ObjectBase* sender);

    // --- grid set-up and handlers ---------------------------------------------------------
    int SetUpGrid();
    // "#1","#2",... for every shown column, numbered by position.
    Text BuildAllColumnsTemplate() const;
    int FillAllColumnsTemplate(ObjectBase* sender);
    int OnHeaderClick(ObjectBase* sender, intptr_t userValue, int column);
    int OnHeaderRightClick(ObjectBase* sender);
    int OnGridDoubleClick(ObjectBase* sender, intptr_t userValue, int row, int column);
    int OpenFirstKeywordSearch(ObjectBase* sender);
    // The search address of a keyword line at page 1 with the panel's options.
    Text BuildSearchUrl(const Text& line, int32_t page, bool list) const;

    // --- buttons ---------------------------------------------------------------------------
    int OnButtonClick(ObjectBase* sender);
    // The export settings as the controls hold them now, for the file at path.
    ExportOptions ExportOptionsNow(const Text& path) const;
    // The large image's address when "商品图片取大图" is checked, else the address.
    Text ToBigImageUrl(const Text& address) const;
    // True while an export runs (its waits process messages).
    bool ExportActive() const { return exportState_.State.Value != CenWuYunHangZhuangTaiLei::kIdle; }
    int OnStartRightClick(ObjectBase* sender);

    // --- event stubs: each passes its arguments on to the handler named after it
    int HandleGridReady(ObjectBase* sender, intptr_t userValue, EventArgs& args);        // SetUpGrid
    int HandleLinkClick(ObjectBase* sender, intptr_t userValue, EventArgs& args);        // OpenFirstKeywordSearch
    int HandleGridDoubleClick(ObjectBase* sender, intptr_t userValue, EventArgs& args);  // OnGridDoubleClick
    int HandleOptionChecked(ObjectBase* sender, intptr_t userValue, EventArgs& args);    // OnOptionChecked
    int HandleExportFormatChanged(ObjectBase* sender, intptr_t userValue, EventArgs& args);  // OnExportFormatChanged
    int HandleButtonClick(ObjectBase* sender, intptr_t userValue, EventArgs& args);      // OnButtonClick
    int HandleStartRightClick(ObjectBase* sender, intptr_t userValue, EventArgs& args);  // OnStartRightClick

    // --- what a run reads and drives -----------------------------------------------------
    // The options as the controls hold them now.
    CollectorOptions CollectorOptionsNow() const;
    SearchOptions SearchOptionsNow() const;
    // The run's state (0 idle, 1 running, 2 paused, -1 stopped); the collector
    // drives it and every fetch and wait of a run watches it.
    CenWuYunHangZhuangTaiLei runState;
    // The run of the start button (created with the host's fetcher at the
    // first click; null before).
    KeywordCollector* Collector() const { return collector_.get(); }
    // The collector, created at first use; null without a host.
    KeywordCollector* EnsureCollector();
    // Collects the keyword line at that index of the collector's keyword
    // lines; nothing for a panel without a host.
    void CollectKeyword(int32_t lineIndex);
    // Runs the start button's handler body as a run: the run is in the host's
    // busy work meanwhile (a close of the main window stops it and waits
    // until the body has returned).
    void RunStartHandler(const std::function<void()>& body);
    // Asks the active run and the active export to stop.
    void RequestStop();

    // --- CollectorPanel ---------------------------------------------------------------------
    Text StartCaption() { return startButton.GetCaption(); }
    void SetStartCaption(const Text& caption) override;
    // Also says what the save did not keep, leaving out the files a box has
    // named already.
    void SaveSettings() override;
    // Files a box has named as not kept (the start-up's, a run start's): a
    // run's start names only others; the close names them all again.
    void NoteFilesSaid(const TextArray& paths);
    void BringWindowToFront() override;
    void ShowFailureCode(const Text& text) override;
    void ShowInformation(const Text& text) override;

    // Every control's state in member order (not the run's working state:
    // runState and the collector's).
    void Load(InputStream& in) override;
    void Save(OutputStream& out) const override;

protected:
    void CopyFrom(const GuanJianCiShangPinXinXiJieMian& o);
    // Identity: two distinct panels never compare equal.
    bool SameAs(const GuanJianCiShangPinXinXiJieMian& o) const { return this == &o; }

private:
    // The panel's fields: each control with what its making takes, then the
    // run's working state, neither copied nor streamed. In
    // GuanJianCiShangPinXinXiJieMianLayout.cpp, with every walk of it: the
    // copy and stream forms, CreateControls and BindEvents.
    static auto Fields();
    // Calls f(control, row) for each control row of Fields(), in order.
    template <class F> void ForEachControl(F f);
    // The same for the controls in the settings area (the area and what lies
    // in it) or for the others.
    template <class F> void ForEachControlIn(bool inSettingsArea, F f);
    // Sets every control up at its place and makes the windows of all but the
    // settings area's controls.
    void CreateControls();
    // Makes the windows of the controls in the settings area or of the others.
    void MakeWindows(bool inSettingsArea);
    void StartClicked();
    void ExportClicked();
    void CopyClicked();
    // Edits the button's list in the input box; a confirmed text replaces it.
    void EditList(CenWuAnNiu1& button, const Text& prompt);

    // A place in the host's busy work for a task of the panel, whose stop
    // runs only while the panel lives; none without a host.
    BusyWork::Hold EnterBusyWork(std::function<void()> stop);
    // The start button's own stop: caption "正在停止采集..", run state -1.
    void StopRun();
    // Ends the export's image reads at once; the rows are still written.
    void StopExport();

    std::unique_ptr<KeywordCollector> collector_;
    // The export's state: running while it runs, stopped once a stop asked
    // it to end; its image reads take its stop check.
    CenWuYunHangZhuangTaiLei exportState_;
    // What NoteFilesSaid was told: files, or folders of files.
    TextArray filesSaid_;
    // The timer that gives the copy button its caption back (0 when none runs).
    uintptr_t copiedCaptionTimer_ = 0;

public:
    // The owner of every binding; declared last, so it dies first.
    Liveness eventOwner;
};
