// The keyword panel's export and copy buttons on the offscreen platform: the
// save dialog, the closing message, Start switched off while the export's
// waits run, and the copied addresses with the "已复制" caption.

#include "ProgramFixture.h"

#include "app/startup_class.h"
#include "controls/CenWuMFCZuJianPeiZhiLei.h"
#include "foundation/GlobalObjects.h"
#include "platform/os/DpiScale.h"
#include "platform/os/Folders.h"
#include "platform/os/MessagePump.h"
#include "platform/os/WindowlessTimer.h"
#include "platform/ui/CommonDialog.h"
#include "tests/support/common/TestSupport.h"
#include "tests/support/doubles/FakeShell.h"
#include "tools/testserver/TestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

class PanelExportTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        ASSERT_TRUE(StartProgram());
        ASSERT_TRUE(Panel().HasWindow());
    }

    void AddRow(const Text& title, const Text& image = Text()) {
        CenWuChaoLieKuang& grid = Panel().resultGrid;
        TextArray cells;
        for (int c = 0; c < 13; ++c) cells.Add(Text());
        cells.Set(2, u"10");
        cells.Set(5, title);
        cells.Set(6, u"https://item.example/" + Text::FromInt(grid.RowCount() + 1) + u".html");
        cells.Set(7, image);
        grid.InsertRow(-1, Text(), -1, 0, cells);
    }

    // The save dialog answers with this file (or is cancelled with an empty one).
    void AnswerDialogWith(const std::string& file) {
        CommonDialog::SetTestResponder([this, file](CommonDialog& d) {
            dialogFilter = d.Filter;
            dialogExtension = d.DefaultExtension;
            if (file.empty()) return false;
            d.FileName = Text::FromUtf8(dir.File(file));
            return true;
        });
    }

    Text dialogFilter;
    Text dialogExtension;
};

}  // namespace

TEST_F(PanelExportTest, ExportAsksForTheFileAndReportsIt) {
    AddRow(u"连衣裙");
    Panel().formatPresetCombo.SelectedIndex = 1;
    Panel().templateEdit.SetText(u"#6|#3");
    AnswerDialogWith("out.txt");
    Panel().OnButtonClick(&Panel().exportButton);
    EXPECT_EQ(dialogFilter, Text(u"csv文件|*.csv|txt文件|*.txt"));
    EXPECT_EQ(dialogExtension, Text(u"csv"));
    EXPECT_NE(ReadWholeFile(dir.File("out.txt")).find("连衣裙|10"), std::string::npos);
    ASSERT_EQ(shell->boxes.size(), 1u);
    EXPECT_EQ(shell->boxes[0].text.ToUtf8(), "已导出：" + dir.File("out.txt"));
    EXPECT_EQ(shell->boxes[0].caption, Text(u"信息:"));
    EXPECT_EQ(shell->boxes[0].style, MB_OK);

    // Cancelled: no file, no message.
    AnswerDialogWith("");
    Panel().OnButtonClick(&Panel().exportButton);
    EXPECT_EQ(shell->boxes.size(), 1u);
}

TEST_F(PanelExportTest, StartIsOffWhileAnExportRuns) {
    TestServer server;
    ASSERT_TRUE(server.Start());
    server.On("/img.com/n7/a.jpg", TestReply::Page(std::string("\xFF\xD8\xFF", 3) + "x", "image/jpeg").WithDelay(300));
    AddRow(u"甲", Text::FromUtf8(server.Url("/img.com/n7/a.jpg")));
    Panel().downloadImagesCheck.SetChecked(1);
    Panel().bigImageCheck.SetChecked(0);
    AnswerDialogWith("img.csv");
    ASSERT_TRUE(Panel().startButton.IsEnabled());
    std::vector<bool> startEnabled;
    std::vector<bool> exportActive;
    const uintptr_t timer = WindowlessTimer::Start(10, [&](uintptr_t) {
        startEnabled.push_back(Panel().startButton.IsEnabled());
        exportActive.push_back(Panel().ExportActive());
    });
    Panel().OnButtonClick(&Panel().exportButton);
    WindowlessTimer::Kill(timer);
    ASSERT_NE(std::find(exportActive.begin(), exportActive.end(), true), exportActive.end());
    for (size_t i = 0; i < startEnabled.size(); ++i)
        if (exportActive[i]) { EXPECT_FALSE(startEnabled[i]); }
    EXPECT_TRUE(Panel().startButton.IsEnabled());
    EXPECT_FALSE(Panel().ExportActive());
    EXPECT_EQ(ReadWholeFile(dir.File("商品图片/甲.jpg")), std::string("\xFF\xD8\xFF", 3) + "x");
}

TEST_F(PanelExportTest, CopyPutsEveryAddressOnTheClipboardAndSaysSoForHalfASecond) {
    AddRow(u"a");
    AddRow(u"b");
    std::vector<Text> captions;
    const uintptr_t timer =
        WindowlessTimer::Start(50, [&](uintptr_t) { captions.push_back(Panel().copyButton.GetCaption()); });
    Panel().OnButtonClick(&Panel().copyButton);
    WindowlessTimer::Kill(timer);
    EXPECT_EQ(shell->clipboard, Text(u"https://item.example/1.html\r\nhttps://item.example/2.html"));
    ASSERT_FALSE(captions.empty());
    EXPECT_EQ(captions.front(), Text(u"已复制"));
    EXPECT_EQ(Panel().copyButton.GetCaption(), Text(u"复制"));

    Panel().resultGrid.ClearRows();
    Panel().OnButtonClick(&Panel().copyButton);
    EXPECT_EQ(shell->clipboard, Text());
}

TEST_F(PanelExportTest, BigImageFollowsItsCheckBox) {
    const Text address = u"https://img10.360buyimg.com/n7/jfs/a.jpg";
    Panel().bigImageCheck.SetChecked(0);
    EXPECT_EQ(Panel().ToBigImageUrl(address), address);
    Panel().bigImageCheck.SetChecked(1);
    EXPECT_EQ(Panel().ToBigImageUrl(address), Text(u"https://img10.360buyimg.com/n0/jfs/a.jpg"));
}
