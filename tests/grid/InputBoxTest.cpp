// The input box offscreen: both modes, the close question, the local loop
// (a second show, a quit request), the command list with its stored commands,
// dropped files and the layout.
#include "grid/CenWuShuRuKuangLei.h"

#include "foundation/settings/CenWuPeiZhiLei.h"
#include "platform/os/DpiScale.h"
#include "platform/os/MessagePump.h"
#include "platform/ui/InputState.h"
#include "platform/ui/ShellServices.h"
#include "platform/ui/WinForm.h"
#include "tests/support/common/TestSupport.h"
#include "tests/support/doubles/FakeShell.h"
#include "tests/support/input/FakeInputState.h"
#include "tests/support/input/TestInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// ShowInputBox waits in its own loop: the user's actions arrive as queued
// calls, run once the box is on the screen.
void WhenShown(std::function<void()> action) {
    TestInput::PostZeroTimer([action] {
        if (InputBox().IsWindowVisible()) action();
        else WhenShown(action);
    });
}

// The same for the box a text for reading gets beside the input box.
void WhenReadingBoxShown(std::function<void()> action) {
    TestInput::PostZeroTimer([action] {
        if (ReadingBox() && ReadingBox()->IsWindowVisible()) action();
        else WhenReadingBoxShown(action);
    });
}

// Runs action once done holds.
void WhenTrue(std::function<bool()> done, std::function<void()> action) {
    TestInput::PostZeroTimer([done, action] {
        if (done()) action();
        else WhenTrue(done, action);
    });
}

void Press(CenWuAnNiu1& button) {
    TestInput::MouseDown(button.surface, TestInput::Left, 4, 4);
    TestInput::MouseUp(button.surface, TestInput::Left, 4, 4);
}

// The drop is raised from a zero-delay timer: close once it has arrived.
void CloseWhenTextChanges(const Text& old) {
    TestInput::PostZeroTimer([old] {
        if (InputBox().EditArea.GetText() != old) Press(InputBox().CloseButton);
        else CloseWhenTextChanges(old);
    });
}

Text StoredCommands(CenWuPeiZhiLei& settings) {
    settings.CurrentSection = u"代理";
    return settings.GetText(u"自定义", u"");
}

Text Items(const CenWuZuGeKuang1& list) {
    TextArray texts;
    for (int i = 0; i < list.ItemCount(); ++i) texts.Add(list.GetItemText(i));
    return texts.Join(u"|");
}

class InputBoxTest : public ::testing::Test {
protected:
    ScopedFakeShell shell;
    ScopedFakeInputState input;
    void TearDown() override {
        TestInput::ForgetQuit();
        ReleaseGlobalInputBox();
    }
};

TEST(InputBoxTexts, StripCustomMarks) {
    struct Case {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"【自定义】abc", u"abc"},    {u"12【x】rest", u"rest"},     {u"123【x】rest", u"rest"},
        {u"1234【x】rest", u"1234【x】rest"}, {u"【no close", u"【no close"}, {u"plain", u"plain"},
        {u"", u""},                    {u"【】", u""},
    };
    for (const Case& c : cases) EXPECT_EQ(StripCustomMarks(c.in), Text(c.out)) << Text(c.in).ToUtf8();
}

TEST(InputBoxTexts, CommandLinesAreSplitTrimmedAndBlanksDropped) {
    EXPECT_EQ(SplitCommandLines(u" a \r\n\r\n\tb\rc\n  \n").Join(u"|"), Text(u"a|b|c"));
    EXPECT_TRUE(SplitCommandLines(u" \r\n ").IsEmpty());
}

TEST_F(InputBoxTest, ConfirmReturnsTheEditedText) {
    Text output = u"旧";
    WhenShown([] {
        CenWuShuRuKuangLei& box = InputBox();
        EXPECT_EQ(box.GetText(), Text(u"输入："));
        EXPECT_EQ(box.EditArea.GetText(), Text(u"旧"));
        EXPECT_FALSE(box.EditArea.IsReadOnly());
        EXPECT_EQ(box.CloseButton.GetCaption(), Text(u"取消"));
        EXPECT_TRUE(box.OkButton.IsVisible());
        EXPECT_FALSE(box.CommandList.IsVisible());
        box.EditArea.SetText(u"新的代理\r\n第二行");
        Press(box.OkButton);
    });
    EXPECT_EQ(ShowInputBox(output, u"每行一个代理", u"", &output), 1);
    EXPECT_EQ(output, Text(u"新的代理\r\n第二行"));
    EXPECT_FALSE(InputBox().HasWindow());
    EXPECT_TRUE(shell->boxes.empty());
}

TEST_F(InputBoxTest, UnchangedTextIsStillCopiedOnConfirm) {
    Text output = u"x";
    WhenShown([] { Press(InputBox().OkButton); });
    EXPECT_EQ(ShowInputBox(u"同样", u"", u"", &output), 1);
    EXPECT_EQ(output, Text(u"同样"));
}

TEST_F(InputBoxTest, CancelAndCloseKeepTheOutput) {
    Text output = u"原值";
    // 取消 never asks, even for an edited text.
    WhenShown([] {
        InputBox().EditArea.SetText(u"改过");
        Press(InputBox().CloseButton);
    });
    EXPECT_EQ(ShowInputBox(output, u"", u"", &output), 0);
    EXPECT_EQ(output, Text(u"原值"));
    EXPECT_TRUE(shell->boxes.empty());

    // The title-bar close asks about an edited text: Cancel keeps the box, OK
    // closes it. While the question is up the box says so, and another close
    // is refused without a second question. Nothing else of the program takes
    // input meanwhile.
    shell->answers = {IDCANCEL, IDOK};
    int refusedMeanwhile = 0;
    shell->whileShown = [&refusedMeanwhile](const FakeShell::Box&) {
        EXPECT_TRUE(InputBox().IsClosing());
        refusedMeanwhile += InputBox().Close() ? 0 : 1;
    };
    WhenShown([] {
        CenWuShuRuKuangLei& box = InputBox();
        box.EditArea.SetText(u"改过");
        EXPECT_FALSE(box.IsClosing());
        EXPECT_FALSE(box.Close());
        EXPECT_FALSE(box.IsClosing());
        EXPECT_TRUE(box.HasWindow());
        EXPECT_TRUE(box.Close());
    });
    EXPECT_EQ(ShowInputBox(output, u"", u"", &output), 0);
    EXPECT_EQ(output, Text(u"原值"));
    shell->whileShown = nullptr;
    EXPECT_EQ(refusedMeanwhile, 2);
    ASSERT_EQ(shell->boxes.size(), 2u);
    EXPECT_EQ(shell->boxes[0].text, Text(u"内容已经修改，确认要放弃？"));
    EXPECT_EQ(shell->boxes[0].caption, Text(u"信息:"));
    EXPECT_EQ(shell->boxes[0].style, MB_OKCANCEL | MB_TASKMODAL);

    // Esc with the text unchanged closes without a question.
    shell->boxes.clear();
    WhenShown([] { TestInput::KeyDown(InputBox().EditArea, VK_ESCAPE); });
    EXPECT_EQ(ShowInputBox(output, u"", u"", &output), 0);
    EXPECT_TRUE(shell->boxes.empty());
}

// The close button, as the window system delivers it, is answered at once and
// the question comes after: more clicks on it while the question is up (a
// double click, another later) leave the box and its text on the screen.
TEST_F(InputBoxTest, ClosesFromTheWindowSystemWhileItAsksChangeNothing) {
    Text output = u"原值";
    shell->answers = {IDCANCEL, IDOK};
    int asked = 0;
    shell->whileShown = [&asked](const FakeShell::Box&) {
        ++asked;
        CenWuShuRuKuangLei& box = InputBox();
        for (int i = 0; i < 2; ++i) {
            TestInput::CloseAsTheWindowSystemDoes(box);
            TestInput::ProcessEvents();
            EXPECT_TRUE(TestInput::IsOnScreen(box));
        }
    };
    WhenShown([&asked] {
        CenWuShuRuKuangLei& box = InputBox();
        box.EditArea.SetText(u"改过");
        TestInput::CloseAsTheWindowSystemDoes(box);
        EXPECT_EQ(asked, 0) << "the question came inside the toolkit's close";
        TestInput::ProcessEvents();
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(TestInput::IsOnScreen(box));
        EXPECT_EQ(box.EditArea.GetText(), Text(u"改过"));
        TestInput::CloseAsTheWindowSystemDoes(box);
        TestInput::ProcessEvents();
    });
    EXPECT_EQ(ShowInputBox(output, u"", u"", &output), 0);
    shell->whileShown = nullptr;
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(shell->boxes.size(), 2u);
    EXPECT_FALSE(InputBox().HasWindow());
    EXPECT_EQ(output, Text(u"原值"));
}

// A text for reading goes into the input box, or, while that holds a list
// being edited, into a box of its own: the edit stays as it was.
TEST_F(InputBoxTest, ATextForReadingLeavesAnOpenEditAlone) {
    bool readingShown = false;
    WhenShown([&readingShown] {
        InputBox().EditArea.SetText(u"改过");
        WhenReadingBoxShown([&readingShown] {
            CenWuShuRuKuangLei* reading = ReadingBox();
            readingShown = true;
            EXPECT_EQ(reading->GetText(), Text(u"失败代码"));
            EXPECT_EQ(reading->EditArea.GetText(), Text(u"<html>页面</html>"));
            EXPECT_TRUE(reading->EditArea.IsReadOnly());
            EXPECT_TRUE(reading->Close());
        });
        ShowTextForReading(u"<html>页面</html>", u"失败代码");
        EXPECT_EQ(ReadingBox(), nullptr);
        CenWuShuRuKuangLei& box = InputBox();
        EXPECT_TRUE(box.HasWindow());
        EXPECT_EQ(box.GetText(), Text(u"输入："));
        EXPECT_EQ(box.EditArea.GetText(), Text(u"改过"));
        Press(box.OkButton);
    });
    Text output;
    EXPECT_EQ(ShowInputBox(u"代理", u"", u"", &output), 1);
    EXPECT_TRUE(readingShown);
    EXPECT_EQ(output, Text(u"改过"));
    EXPECT_TRUE(shell->boxes.empty());

    // With the input box free, the text is shown there.
    WhenShown([] {
        EXPECT_EQ(ReadingBox(), nullptr);
        EXPECT_EQ(InputBox().EditArea.GetText(), Text(u"说明"));
        Press(InputBox().CloseButton);
    });
    ShowTextForReading(u"说明", u"失败代码");
}

// A text for reading that comes while another is up (a second run failing
// under the first one's box) is not dropped: it gets a box over the first.
TEST_F(InputBoxTest, ASecondTextForReadingGetsABoxOfItsOwn) {
    std::vector<Text> read;
    WhenShown([&] {
        WhenReadingBoxShown([&] {
            CenWuShuRuKuangLei* first = ReadingBox();
            WhenTrue([first] { return ReadingBox() != first && ReadingBox()->IsWindowVisible(); }, [&, first] {
                read.push_back(ReadingBox()->EditArea.GetText());
                // A close of the window closes every text for reading.
                CloseReadingBoxes();
                EXPECT_FALSE(first->HasWindow());
            });
            ShowTextForReading(u"第二页", u"失败代码");
            read.push_back(first->EditArea.GetText());
            // Should the second be dropped, the test fails rather than hangs.
            if (first->HasWindow()) first->Close();
        });
        ShowTextForReading(u"第一页", u"失败代码");
        EXPECT_EQ(ReadingBox(), nullptr);
        Press(InputBox().CloseButton);
    });
    Text output;
    ShowInputBox(u"代理", u"", u"", &output);
    EXPECT_EQ(read, (std::vector<Text>{u"第二页", u"第一页"}));
}

// 确定 hands the text to the opening it was clicked in, when it is clicked:
// work started under the box (a run) holds the first opening's loop, and the
// box opened again meanwhile for another list hands that list its own text.
TEST_F(InputBoxTest, EachOpeningTakesItsOwnConfirmedTextWhenClicked) {
    Text first, second = u"乙";
    int secondResult = -1;
    WhenShown([&] {
        InputBox().EditArea.SetText(u"甲改");
        Press(InputBox().OkButton);
        EXPECT_EQ(first, Text(u"甲改"));
        WhenShown([] {
            InputBox().EditArea.SetText(u"乙改");
            Press(InputBox().OkButton);
        });
        secondResult = ShowInputBox(second, u"", u"", &second);
        // A third opening, cancelled, hands nothing to anyone.
        WhenShown([] {
            InputBox().EditArea.SetText(u"丙改");
            Press(InputBox().CloseButton);
        });
        EXPECT_EQ(EditInInputBox(u"丙", u"", u"", [](const Text&) { ADD_FAILURE() << "cancelled, yet confirmed"; }),
                  0);
    });
    EXPECT_EQ(EditInInputBox(u"甲", u"", u"", [&first](const Text& text) { first = text; }), 1);
    EXPECT_EQ(secondResult, 1);
    EXPECT_EQ(first, Text(u"甲改"));
    EXPECT_EQ(second, Text(u"乙改"));
    EXPECT_FALSE(InputBox().HasWindow());
}

TEST_F(InputBoxTest, InformationModeShowsTheTextReadOnly) {
    WhenShown([] {
        CenWuShuRuKuangLei& box = InputBox();
        EXPECT_EQ(box.GetText(), Text(u"疑点说明"));
        EXPECT_EQ(box.EditArea.GetText(), Text(u"说明文字"));
        EXPECT_TRUE(box.EditArea.IsReadOnly());
        EXPECT_EQ(box.EditArea.GetBackColor(), 0xECECECu);
        EXPECT_FALSE(box.OkButton.IsVisible());
        EXPECT_FALSE(box.Toolbar.IsVisible());
        EXPECT_EQ(box.CloseButton.GetCaption(), Text(u"关闭"));
        // Read-only: Esc closes without a question.
        TestInput::KeyDown(box.EditArea, VK_ESCAPE);
    });
    EXPECT_EQ(ShowInputBox(u"说明文字", u"", u"疑点说明", nullptr), 0);
    EXPECT_TRUE(shell->boxes.empty());

    WhenShown([] {
        EXPECT_EQ(InputBox().GetText(), Text(u"信息："));
        Press(InputBox().CloseButton);
    });
    EXPECT_EQ(ShowInputBox(u"失败代码", u"", u"", nullptr), 0);
}

TEST_F(InputBoxTest, ASecondShowWhileOpenReturnsAtOnce) {
    Text output = u"a";
    int inner = -1;
    Text innerOutput = u"unchanged";
    WhenShown([&] {
        inner = ShowInputBox(u"other", u"", u"", &innerOutput);
        EXPECT_EQ(InputBox().EditArea.GetText(), Text(u"a"));
        Press(InputBox().OkButton);
    });
    EXPECT_EQ(ShowInputBox(output, u"", u"", &output), 1);
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(innerOutput, Text(u"unchanged"));
}

TEST_F(InputBoxTest, AQuitRequestEndsTheWaitAsCancelled) {
    Text output = u"原值";
    WhenShown([] {
        InputBox().EditArea.SetText(u"改过");
        RequestQuit(0);
    });
    EXPECT_EQ(ShowInputBox(output, u"", u"", &output), 0);
    EXPECT_EQ(output, Text(u"原值"));
    EXPECT_FALSE(InputBox().HasWindow());
    EXPECT_TRUE(IsQuitRequested());  // left for the main loop
    TestInput::ForgetQuit();
}

TEST_F(InputBoxTest, TheMainWindowClosingEndsTheWait) {
    WinForm mainWindow;
    mainWindow.Move(0, 0, 200, 100);
    ASSERT_TRUE(mainWindow.CreateAsMainWindow());
    WhenShown([&] { mainWindow.DestroyWindow(); });
    EXPECT_EQ(ShowInputBox(u"", u"", u"", nullptr), 0);
    EXPECT_FALSE(InputBox().HasWindow());
    TestInput::ForgetQuit();
}

TEST_F(InputBoxTest, MinusOneKeepsTheLastTextAndRestoreBringsItBack) {
    Text output;
    WhenShown([] { Press(InputBox().CloseButton); });
    ShowInputBox(u"上次的内容", u"", u"", &output);
    WhenShown([this] {
        CenWuShuRuKuangLei& box = InputBox();
        EXPECT_EQ(box.EditArea.GetText(), Text(u"上次的内容"));
        Press(box.ClearButton);
        EXPECT_TRUE(box.EditArea.GetText().IsEmpty());
        Press(box.RestoreButton);
        EXPECT_EQ(box.EditArea.GetText(), Text(u"上次的内容"));
        shell->clipboard = u"剪贴板";
        Press(box.PasteButton);
        EXPECT_EQ(box.EditArea.GetText(), Text(u"剪贴板"));
        Press(box.OkButton);
    });
    EXPECT_EQ(ShowInputBox(u"-1", u"", u"", &output), 1);
    EXPECT_EQ(output, Text(u"剪贴板"));
}

TEST_F(InputBoxTest, ZeroCharacterWidthStillLaysOut) {
    CenWuShuRuKuangLei& box = InputBox();
    ASSERT_TRUE(box.PrepareShow(u"", u"一个很长的提示文字，会折成好几行", u"", false));
    ASSERT_TRUE(box.CreateForm());
    box.TextMetrics.Value10 = 0;
    box.LayoutChildren(400, 300);
    EXPECT_GT(box.PromptField.GetHeight(), 0);
    box.DestroyWindow();
}

TEST_F(InputBoxTest, LayoutFollowsTheClientSize) {
    if (ControlDpiFactor() != 1) GTEST_SKIP() << "needs a DPI factor of 1";
    CenWuShuRuKuangLei& box = InputBox();
    ASSERT_TRUE(box.PrepareShow(u"", u"提示", u"", false, u"甲\r\n乙"));
    ASSERT_TRUE(box.CreateForm());
    EXPECT_GE(box.TextMetrics.Value10, 1);
    box.LayoutChildren(884, 610);
    EXPECT_EQ(box.PromptField.GetLeft(), 5);
    EXPECT_EQ(box.PromptField.GetWidth(), 874);
    EXPECT_EQ(box.CommandList.GetTop(), box.PromptField.GetTop() + box.PromptField.GetHeight() + 5);
    EXPECT_EQ(box.AddButton.GetLeft(), box.CommandList.GetLeft() + box.CommandList.GetWidth() + 7);
    EXPECT_EQ(box.DeleteButton.GetLeft() + box.DeleteButton.GetWidth(), 5 + 874 - 5 + 7 - 2);
    EXPECT_EQ(box.EditArea.GetTop(), box.CommandList.GetTop() + box.CommandList.GetHeight() + 5);
    EXPECT_EQ(box.Toolbar.GetTop(), box.EditArea.GetTop() + box.EditArea.GetHeight() + 5);
    EXPECT_EQ(box.Toolbar.GetWidth(), 445 + 136);
    EXPECT_EQ(box.CloseButton.GetLeft(), 884 - 96 - 5);
    EXPECT_EQ(box.OkButton.GetLeft(), 884 - 96 - 5 - 96 - 5);
    EXPECT_EQ(box.Toolbar.GetTop() + box.Toolbar.GetHeight(), 610 - 5);
    box.DestroyWindow();
}

TEST_F(InputBoxTest, CommandListAddsChoosesRemovesAndKeepsItsCommands) {
    TempDir dir;
    const Text file = Text::FromUtf8(dir.File("软件配置.ini"));
    CenWuPeiZhiLei settings;
    InputBox().CommandSettings = &settings;
    Text output;
    WhenShown([&] {
        CenWuShuRuKuangLei& box = InputBox();
        EXPECT_TRUE(box.CommandList.IsVisible());
        EXPECT_TRUE(box.AddButton.IsVisible());
        EXPECT_EQ(Items(box.CommandList), Text(u"甲|乙"));
        // Nothing typed: a notice, nothing added.
        box.EditArea.SetText(u" \r\n");
        Press(box.AddButton);
        ASSERT_EQ(shell->boxes.size(), 1u);
        EXPECT_EQ(shell->boxes[0].text, Text(u"指令为空，不能添加！"));
        // Three lines become three commands in their order, above the separator.
        box.EditArea.SetText(u" 一 \r\n\r\n二\r\n三");
        Press(box.AddButton);
        EXPECT_EQ(Items(box.CommandList), Text(u"【自定义】一|【自定义】二|【自定义】三|[-]|甲|乙"));
        EXPECT_EQ(box.CommandList.SelectedIndex, 0);
        EXPECT_EQ(box.EditArea.GetText(), Text(u" 一 \r\n\r\n二\r\n三"));  // selecting item 0 applied nothing
        EXPECT_EQ(StoredCommands(settings), Text(u"一\r\n二\r\n三"));
        // Choosing a command puts its text, without the mark, into the edit area.
        box.CommandList.SelectIndex(1);
        box.OnCustomCommandSelected();
        EXPECT_EQ(box.EditArea.GetText(), Text(u"二"));
        // 修改 takes the first line.
        box.EditArea.SetText(u"\r\n贰\r\n另一行");
        Press(box.ModifyButton);
        EXPECT_EQ(box.CommandList.GetItemText(1), Text(u"【自定义】贰"));
        // A caller's command cannot be removed.
        box.CommandList.SelectIndex(4);
        Press(box.DeleteButton);
        EXPECT_EQ(shell->boxes.back().text, Text(u"请先选择一个你自己的添加的指令才能删除！"));
        box.CommandList.SelectIndex(0);
        Press(box.DeleteButton);
        EXPECT_EQ(Items(box.CommandList), Text(u"【自定义】贰|【自定义】三|[-]|甲|乙"));
        Press(box.CloseButton);
    });
    ShowInputBox(u"", u"", u"", &output, u"甲\r\n乙", u"常用", u"代理");
    EXPECT_EQ(StoredCommands(settings), Text(u"贰\r\n三"));
    ASSERT_TRUE(settings.SaveToFile(file));

    // A fresh settings set from the file lists them again; deleting the last own
    // command takes the separator with it.
    CenWuPeiZhiLei reloaded;
    reloaded.LoadFromFile(file, 0);
    InputBox().CommandSettings = &reloaded;
    WhenShown([] {
        CenWuShuRuKuangLei& box = InputBox();
        EXPECT_EQ(Items(box.CommandList), Text(u"【自定义】贰|【自定义】三|[-]|甲|乙"));
        EXPECT_EQ(box.CommandList.SelectedIndex, -1);
        for (int i = 0; i < 2; ++i) {
            box.CommandList.SelectIndex(0);
            Press(box.DeleteButton);
        }
        EXPECT_EQ(Items(box.CommandList), Text(u"甲|乙"));
        Press(box.CloseButton);
    });
    ShowInputBox(u"", u"", u"", &output, u"甲\r\n乙", u"", u"代理");
    EXPECT_TRUE(StoredCommands(reloaded).IsEmpty());
    InputBox().CommandSettings = nullptr;
}

TEST_F(InputBoxTest, DroppedFilesReplaceTheText) {
    TempDir dir;
    ASSERT_TRUE(WriteWholeFile(dir.File("a.txt"), "1"));
    ASSERT_TRUE(WriteWholeFile(dir.File("b.csv"), "2"));
    const Text a = Text::FromUtf8(dir.File("a.txt"));
    const Text b = Text::FromUtf8(dir.File("b.csv"));
    // Information mode too: the drop replaces the shown text.
    WhenShown([&] {
        TestInput::DropFiles(InputBox().EditArea, a + u"\r\n" + b, 10, 10);
        CloseWhenTextChanges(u"旧文字");
    });
    ShowInputBox(u"旧文字", u"", u"", nullptr);
    EXPECT_EQ(InputBox().EditArea.GetText(), a + u"\r\n" + b);
}

// Files dropped on the box land only in the opening they were dropped on: not
// in the box opened for another list once the first is confirmed, whether
// that comes before the drop is handled (the drop is handled on a later turn)
// or while the files are read (the read asks about the folder and pumps
// messages).
TEST_F(InputBoxTest, DroppedFilesLandOnlyInTheOpeningTheyWereDroppedOn) {
    TempDir dir;
    ASSERT_TRUE(WriteWholeFile(dir.File("a.txt"), "1"));
    const Text file = Text::FromUtf8(dir.File("a.txt"));
    struct Case {
        const char* name;
        bool beforeTheRead;
    } cases[] = {
        {"confirmed and opened again before the drop is handled", true},
        {"confirmed and opened again while the files are read", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Text first, second, secondShown;
        bool secondOpened = false;
        const auto confirmAndOpenForAnother = [&] {
            Press(InputBox().OkButton);
            WhenShown([&] {
                // Whatever was still due for the box arrives now.
                TestInput::ProcessEvents();
                secondShown = InputBox().EditArea.GetText();
                Press(InputBox().OkButton);
            });
            secondOpened = true;
            EditInInputBox(u"乙", u"", u"", [&](const Text& text) { second = text; });
        };
        WhenShown([&] {
            if (c.beforeTheRead) {
                TestInput::DropFiles(InputBox().EditArea, file, 10, 10);
                confirmAndOpenForAnother();
                return;
            }
            // The folder's question comes from inside the read.
            shell->whileShown = [&](const FakeShell::Box&) {
                shell->whileShown = nullptr;
                confirmAndOpenForAnother();
            };
            TestInput::DropFiles(InputBox().EditArea, Text::FromUtf8(dir.Path()), 10, 10);
        });
        EXPECT_EQ(EditInInputBox(u"甲", u"", u"", [&](const Text& text) { first = text; }), 1);
        TestInput::ProcessEvents();
        shell->whileShown = nullptr;
        EXPECT_TRUE(secondOpened);
        EXPECT_EQ(first.ToUtf8(), "甲");
        EXPECT_EQ(secondShown.ToUtf8(), "乙");
        EXPECT_EQ(second.ToUtf8(), "乙");
        EXPECT_FALSE(InputBox().HasWindow());
    }
}

}  // namespace
