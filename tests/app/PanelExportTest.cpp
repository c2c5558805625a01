// The keyword panel's export and copy buttons on the offscreen platform: the
// save dialog, the closing message, Start switched off while the export's
// waits run, and the copied addresses with the "已复制" caption.

#include "PanelFixture.h"

#include "controls/CenWuMFCZuJianPeiZhiLei.h"
#include "foundation/GlobalObjects.h"
#include "platform/os/DpiScale.h"
#include "platform/os/Folders.h"
#include "platform/os/MessagePump.h"
#include "platform/os/WindowlessTimer.h"
#include "platform/ui/CommonDialog.h"
#include "tests/support/common/TestSupport.h"
#include "tests/support/doubles/FakeShell.h"
#include "tests/support/doubles/FakeTimerService.h"
#include "tools/testserver/TestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

class PanelExportTest : public PanelFixture {
protected:

    void AddRow(const Text& title, const Text& image = Text()) {
        CenWuChaoLieKuang& grid = panel.resultGrid;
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
    panel.formatPresetCombo.SelectedIndex = 1;
    panel.templateEdit.SetText(u"#6|#3");
    AnswerDialogWith("out.txt");
    panel.OnButtonClick(&panel.exportButton);
    EXPECT_EQ(dialogFilter, Text(u"csv文件|*.csv|txt文件|*.txt"));
    EXPECT_EQ(dialogExtension, Text(u"csv"));
    EXPECT_NE(ReadWholeFile(dir.File("out.txt")).find("连衣裙|10"), std::string::npos);
    ASSERT_EQ(shell->boxes.size(), 1u);
    EXPECT_EQ(shell->boxes[0].text.ToUtf8(), "已导出：" + dir.File("out.txt"));
    EXPECT_EQ(shell->boxes[0].caption, Text(u"信息:"));
    EXPECT_EQ(shell->boxes[0].style, MB_OK);
    // The export's status lines go to the host's title, the last one clearing it.
    ASSERT_GT(host.Statuses.Count(), 0);
    EXPECT_EQ(host.Statuses[host.Statuses.Count() - 1], Text());

    // Cancelled: no file, no message.
    AnswerDialogWith("");
    panel.OnButtonClick(&panel.exportButton);
    EXPECT_EQ(shell->boxes.size(), 1u);
}

TEST_F(PanelExportTest, StartIsOffWhileAnExportRuns) {
    TestServer server;
    ASSERT_TRUE(server.Start());
    server.On("/img.com/n7/a.jpg", TestReply::Page(std::string("\xFF\xD8\xFF", 3) + "x", "image/jpeg").WithDelay(300));
    AddRow(u"甲", Text::FromUtf8(server.Url("/img.com/n7/a.jpg")));
    panel.downloadImagesCheck.SetChecked(1);
    panel.bigImageCheck.SetChecked(0);
    AnswerDialogWith("img.csv");
    ASSERT_TRUE(panel.startButton.IsEnabled());
    std::vector<bool> startEnabled;
    std::vector<bool> exportActive;
    const uintptr_t timer = WindowlessTimer::Start(10, [&](uintptr_t) {
        startEnabled.push_back(panel.startButton.IsEnabled());
        exportActive.push_back(panel.ExportActive());
    });
    panel.OnButtonClick(&panel.exportButton);
    WindowlessTimer::Kill(timer);
    ASSERT_NE(std::find(exportActive.begin(), exportActive.end(), true), exportActive.end());
    for (size_t i = 0; i < startEnabled.size(); ++i)
        if (exportActive[i]) { EXPECT_FALSE(startEnabled[i]); }
    EXPECT_TRUE(panel.startButton.IsEnabled());
    EXPECT_FALSE(panel.ExportActive());
    EXPECT_EQ(ReadWholeFile(dir.File("商品图片/甲.jpg")), std::string("\xFF\xD8\xFF", 3) + "x");
}

TEST_F(PanelExportTest, CopyPutsEveryAddressOnTheClipboardAndSaysSoForHalfASecond) {
    AddRow(u"a");
    AddRow(u"b");
    // The click returns at once; the caption comes back by itself in whatever
    // loop runs then (a run's waits, here the test's).
    panel.OnButtonClick(&panel.copyButton);
    EXPECT_EQ(shell->clipboard, Text(u"https://item.example/1.html\r\nhttps://item.example/2.html"));
    EXPECT_EQ(panel.copyButton.GetCaption(), Text(u"已复制"));
    WaitWithMessagesFor(kHangMs, [&] { return panel.copyButton.GetCaption() == Text(u"复制"); });
    EXPECT_EQ(panel.copyButton.GetCaption(), Text(u"复制"));

    panel.resultGrid.ClearRows();
    panel.OnButtonClick(&panel.copyButton);
    EXPECT_EQ(shell->clipboard, Text());
}

// A second click starts the caption's time again: "已复制" stays its whole half
// second after the second click, and the first click's time running out
// changes nothing.
TEST_F(PanelExportTest, ASecondCopyClickStartsTheCaptionsTimeAgain) {
    AddRow(u"a");
    ScopedFakeTimers timers;
    panel.OnButtonClick(&panel.copyButton);
    const std::vector<uintptr_t> first = timers->RunningWithInterval(500);
    ASSERT_EQ(first.size(), 1u);
    panel.OnButtonClick(&panel.copyButton);
    const std::vector<uintptr_t> running = timers->RunningWithInterval(500);
    ASSERT_FALSE(running.empty());
    const uintptr_t second = running.back();
    ASSERT_NE(second, first[0]);
    // The first click's half second ends.
    timers->Tick(first[0]);
    EXPECT_EQ(panel.copyButton.GetCaption(), Text(u"已复制"));
    // The second's.
    EXPECT_TRUE(timers->Tick(second));
    EXPECT_EQ(panel.copyButton.GetCaption(), Text(u"复制"));
    EXPECT_TRUE(timers->RunningWithInterval(500).empty());
}

TEST_F(PanelExportTest, BigImageFollowsItsCheckBox) {
    const Text address = u"https://img10.360buyimg.com/n7/jfs/a.jpg";
    panel.bigImageCheck.SetChecked(0);
    EXPECT_EQ(panel.ToBigImageUrl(address), address);
    panel.bigImageCheck.SetChecked(1);
    EXPECT_EQ(panel.ToBigImageUrl(address), Text(u"https://img10.360buyimg.com/n0/jfs/a.jpg"));
}
