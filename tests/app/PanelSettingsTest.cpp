// The keyword panel's options on the offscreen platform: the defaults of a
// first start and what follows from them, and the options saved to the
// settings file and restored into a panel made anew, as the program's next
// start makes it.

#include "PanelFixture.h"
#include "SettingsFile.h"

#include "app/AppConfig.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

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
};

}  // namespace

TEST_F(PanelSettingsTest, FirstStartShowsTheDefaultsAndTheirDependentStates) {
    GuanJianCiShangPinXinXiJieMian& p = StartPanel();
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
    EXPECT_TRUE(host.Fetcher.AutoContinue);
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
