// The keyword panel's options on the offscreen platform: the defaults of a
// first start and what follows from them, and the options saved to the
// settings file and restored into a panel made anew, as the program's next
// start makes it.

#include "PanelFixture.h"
#include "SettingsFile.h"

#include "app/AppConfig.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace {

const char16_t kPanelSection[] = u"主界面.关键词商品信息";

std::string U8(const Text& t) { return t.ToUtf8(); }

class PanelSettingsTest : public PanelFixture {
protected:
    std::string IniPath() const { return dir.File("软件配置.ini"); }
    // Reads the settings file as the program's start does and makes a panel
    // from it.
    GuanJianCiShangPinXinXiJieMian& StartPanel() {
        AppConfig().LoadFromFile(AppConfigPath(), 2);
        return MakePanel();
    }
    // Saves the panel's options into the settings file, as the main window's
    // close does; true when the file holds the panel's section then.
    bool SaveToFile(GuanJianCiShangPinXinXiJieMian& p) {
        p.SaveSettings();
        return ReadSettingsFile(IniPath())->FindValue(kPanelSection, u"编辑框间隔秒") != nullptr;
    }
};

}  // namespace

// The fixture's panel is a first start's: made from a settings folder
// without a settings file.
TEST_F(PanelSettingsTest, FirstStartShowsTheDefaultsAndTheirDependentStates) {
    GuanJianCiShangPinXinXiJieMian& p = panel;
    EXPECT_FALSE(p.settingsArea.IsVisible());
    EXPECT_EQ(U8(p.settingsButton.GetCaption()), "设置");
    EXPECT_EQ(p.shopFilterInputButton.state, 3);
    EXPECT_EQ(p.priceFilterInputButton.state, 3);
    EXPECT_EQ(p.proxyInputButton.state, 3);
    EXPECT_EQ(p.resultGrid.GetColumnWidth(11), 0);
    EXPECT_EQ(p.resultGrid.GetColumnWidth(12), 0);
    EXPECT_FALSE(p.templateEdit.IsEnabled());
    EXPECT_EQ(U8(p.formatPresetCombo.GetCurrentText()), "Excel兼容csv格式");
    EXPECT_EQ(U8(p.sortCombo.GetCurrentText()), "销量");
    EXPECT_TRUE(host.AutoContinue);
    EXPECT_EQ(U8(p.keywordEdit.GetText()), "女装\r\n减肥");
    EXPECT_EQ(U8(p.templateEdit.GetText()), "\"#1\",\"#2\",\"#3\",\"#4\",\"#5\",\"#6\",\"#7\",\"#8\"");

    // The grid's columns and the single-column export items.
    ASSERT_EQ(p.resultGrid.ColumnCount(), 13);
    EXPECT_EQ(U8(p.resultGrid.GetColumnTitle(0)), "1.序号");
    EXPECT_EQ(U8(p.resultGrid.GetColumnTitle(12)), "13.详情内容#");
    ASSERT_EQ(p.formatPresetCombo.ItemCount(), 15);
    EXPECT_EQ(U8(p.formatPresetCombo.GetItemText(2)), "单列[1.序号]");
    EXPECT_EQ(U8(p.formatPresetCombo.GetItemText(14)), "单列[13.详情内容#]");
    EXPECT_EQ(U8(p.BuildAllColumnsTemplate()),
              "\"#1\",\"#2\",\"#3\",\"#4\",\"#5\",\"#6\",\"#7\",\"#8\",\"#9\",\"#10\",\"#11\"");
}

TEST_F(PanelSettingsTest, EveryOptionSurvivesARestartWithItsDependentStates) {
    {
        GuanJianCiShangPinXinXiJieMian& p = panel;
        p.keywordEdit.SetText(u"连衣裙,1343\r\n手机");
        p.templateEdit.SetText(u"\"#2\"|\"#6\"");
        p.pageIntervalEdit.SetText(u"3");
        p.queryIntervalEdit.SetText(u"1");
        p.shopLimitEdit.SetText(u"5");
        p.collectLimitEdit.SetText(u"100");
        p.formatPresetCombo.SelectIndex(1);
        p.encodingCombo.SelectIndex(2);
        p.sortCombo.SelectIndex(4);
        p.startPriceEdit.SetText(u"10");
        p.endPriceEdit.SetText(u"99");
        CenWuXuanZhongKuang1* flipped[] = {
            &p.perKeywordFileCheck, &p.saveDetailsCheck, &p.downloadImagesCheck, &p.bigImageCheck,
            &p.shopFilterCheck, &p.priceFilterCheck, &p.scrollToEndCheck, &p.autoContinueCheck,
            &p.jdLogisticsCheck, &p.cashOnDeliveryCheck, &p.newProductsCheck, &p.plusOnlyCheck,
            &p.jdInternationalCheck, &p.globalDeliveryCheck, &p.inStockCheck, &p.productParamsCheck,
            &p.detailContentCheck, &p.useProxyCheck};
        for (CenWuXuanZhongKuang1* c : flipped) c->SetChecked(c->checked ? 0 : 1);
        p.shopFilterInputButton.SetName(u"店甲\r\n店乙");
        p.priceFilterInputButton.SetName(u"100\r\n200");
        p.proxyInputButton.SetName(u"http://u:p@127.0.0.1:1\r\nhttp://127.0.0.1:2");
        p.TransferSettings(1, 0);
    }
    auto saved = ReadSettingsFile(IniPath());
    saved->CurrentSection = kPanelSection;
    // The lists of the filter buttons are side files; the proxy list an entry.
    EXPECT_EQ(saved->FindValue(kPanelSection, u"岑雾按钮过滤店铺名称"), nullptr);
    EXPECT_EQ(U8(saved->GetFileText(u"岑雾按钮过滤店铺名称", Text())), "店甲\r\n店乙");
    EXPECT_EQ(U8(*saved->FindValue(kPanelSection, u"岑雾按钮")),
              "http://u:p@127.0.0.1:1\x1Ehttp://127.0.0.1:2");
    EXPECT_EQ(U8(*saved->FindValue(kPanelSection, u"组合框导出编码")), "2");
    EXPECT_EQ(U8(*saved->FindValue(kPanelSection, u"组合框排序")), "4");
    EXPECT_EQ(U8(*saved->FindValue(kPanelSection, u"岑雾选中框检测已验证时自动继续")), "假");

    GuanJianCiShangPinXinXiJieMian& p = StartPanel();
    EXPECT_EQ(U8(p.keywordEdit.GetText()), "连衣裙,1343\r\n手机");
    EXPECT_EQ(U8(p.templateEdit.GetText()), "\"#2\"|\"#6\"");
    EXPECT_EQ(U8(p.pageIntervalEdit.GetText()), "3");
    EXPECT_EQ(U8(p.queryIntervalEdit.GetText()), "1");
    EXPECT_EQ(U8(p.shopLimitEdit.GetText()), "5");
    EXPECT_EQ(U8(p.collectLimitEdit.GetText()), "100");
    EXPECT_EQ(p.formatPresetCombo.GetSelectedIndex(), 1);
    EXPECT_EQ(p.encodingCombo.GetSelectedIndex(), 2);
    EXPECT_EQ(p.sortCombo.GetSelectedIndex(), 4);
    EXPECT_EQ(U8(p.startPriceEdit.GetText()), "10");
    EXPECT_EQ(U8(p.endPriceEdit.GetText()), "99");
    EXPECT_EQ(p.perKeywordFileCheck.checked, 1);
    EXPECT_EQ(p.scrollToEndCheck.checked, 0);
    EXPECT_EQ(p.inStockCheck.checked, 1);
    EXPECT_EQ(p.useProxyCheck.checked, 1);
    EXPECT_EQ(U8(p.shopFilterInputButton.GetName()), "店甲\r\n店乙");
    EXPECT_EQ(U8(p.priceFilterInputButton.GetName()), "100\r\n200");
    EXPECT_EQ(U8(p.proxyInputButton.GetName()), "http://u:p@127.0.0.1:1\r\nhttp://127.0.0.1:2");
    // Dependent states follow the restored options.
    EXPECT_TRUE(p.templateEdit.IsEnabled());
    EXPECT_EQ(p.resultGrid.GetColumnWidth(11), 150);
    EXPECT_EQ(p.resultGrid.GetColumnWidth(12), 150);
    EXPECT_EQ(p.shopFilterInputButton.state, 0);
    EXPECT_EQ(p.priceFilterInputButton.state, 0);
    EXPECT_EQ(p.proxyInputButton.state, 0);
    EXPECT_FALSE(host.AutoContinue);
    EXPECT_EQ(AppConfig().SaveMode, 1);

    // Unchecking takes effect at once.
    p.productParamsCheck.SetChecked(0);
    p.OnOptionChecked(&p.productParamsCheck);
    EXPECT_EQ(p.resultGrid.GetColumnWidth(11), 0);
    p.formatPresetCombo.SelectIndex(0);
    p.OnExportFormatChanged(&p.formatPresetCombo);
    EXPECT_FALSE(p.templateEdit.IsEnabled());
    EXPECT_EQ(U8(p.BuildAllColumnsTemplate()).substr(0, 5), "\"#1\",");
    EXPECT_NE(U8(p.BuildAllColumnsTemplate()).find("\"#11\",\"#13\""), std::string::npos);
}

// The hidden settings area's windows are made at its first showing; before
// that its options are restored, read by a run and saved all the same, and a
// save with the area never shown writes the same file as one after it was.
TEST_F(PanelSettingsTest, SettingsAreaIsMadeAtItsFirstShowingWithTheRestoredOptions) {
    WriteSettingsFile(IniPath(), Text(u"[主界面.关键词商品信息]\r\n编辑框导出格式=\"#2\"|\"#6\"\r\n"
                             u"组合框格式预定义=1\r\n组合框导出编码=2\r\n编辑框间隔秒=5\r\n"
                             u"岑雾选中框使用代理=真\r\n岑雾按钮=127.0.0.1:1\r\n"));
    GuanJianCiShangPinXinXiJieMian& p = StartPanel();
    EXPECT_TRUE(p.pasteButton.HasWindow());
    for (const WinControl* c : std::initializer_list<const WinControl*>{
             &p.settingsArea, &p.generalSettingsGroup, &p.templateEdit, &p.encodingCombo, &p.useProxyCheck})
        EXPECT_FALSE(c->HasWindow());
    const CollectorOptions run = p.CollectorOptionsNow();
    EXPECT_EQ(U8(run.PageInterval), "5");
    EXPECT_TRUE(run.UseProxy);
    EXPECT_EQ(U8(run.ProxyList), "127.0.0.1:1");
    EXPECT_TRUE(p.templateEdit.IsEnabled());
    EXPECT_EQ(p.proxyInputButton.state, 0);
    EXPECT_TRUE(SaveToFile(p));
    const std::string savedUnshown = ReadWholeFile(IniPath());

    GuanJianCiShangPinXinXiJieMian& q = StartPanel();
    q.OnButtonClick(&q.settingsButton);
    for (const WinControl* c : std::initializer_list<const WinControl*>{
             &q.settingsArea, &q.generalSettingsGroup, &q.templateEdit, &q.encodingCombo, &q.useProxyCheck})
        EXPECT_TRUE(c->IsWindowVisible());
    // The windows show what was restored into the objects.
    EXPECT_EQ(U8(q.templateEdit.GetText()), "\"#2\"|\"#6\"");
    EXPECT_TRUE(q.templateEdit.IsEnabled());
    EXPECT_EQ(U8(q.encodingCombo.GetCurrentText()), "ANSI");
    EXPECT_EQ(q.useProxyCheck.checked, 1);
    EXPECT_EQ(q.templateEdit.GetRect(), (RectInfo{102, 45, 102 + 326, 45 + 26}));
    EXPECT_TRUE(SaveToFile(q));
    EXPECT_EQ(ReadWholeFile(IniPath()), savedUnshown);
}
