/*
 * Exercises the desktop services the program calls: the clipboard, message boxes answered by
 * scripted presses, the filter that decides which addresses and paths may be opened, and the DPI
 * scale. Tests that run while a ScopedFakeShell is alive see their calls land in its records
 * (opened addresses, opened paths, boxes, beeps) rather than in the real desktop. The tests that
 * use the system services or the real screen scale restore anything they change, so later tests
 * start from the same state.
 */
#include "platform/os/DpiScale.h"
#include "platform/ui/Dpi.h"
#include "platform/ui/ShellServices.h"
#include "tests/support/common/TestSupport.h"
#include "tests/support/doubles/FakeShell.h"
#include "tests/support/input/TestInput.h"

#include <gtest/gtest.h>

#include <string>

// The text mixes ASCII with non-ASCII characters, so the round trip checks that UTF-16 text
// survives the clipboard unchanged.
TEST(ShellServices, ClipboardTextRoundTrip) {
    EXPECT_TRUE(SetClipboardText(u"https://item.jd.com/100.html 价格"));
    EXPECT_EQ(GetClipboardText(), u"https://item.jd.com/100.html 价格");
}

TEST(ShellServices, MessageBoxAnswersAsWindowsNumbersThem) {
    // press: the button pressed, 0 closes the box by its frame.
    struct Case { unsigned style; int press; int answer; } cases[] = {
        {MB_OK | MB_ICONINFORMATION, IDOK, IDOK},
        {MB_OKCANCEL | MB_ICONQUESTION, IDOK, IDOK},
        {MB_OKCANCEL | MB_ICONQUESTION, IDCANCEL, IDCANCEL},
        {MB_YESNOCANCEL, IDYES, IDYES},
        {MB_YESNOCANCEL, IDNO, IDNO},
        {MB_YESNOCANCEL | MB_ICONWARNING, IDCANCEL, IDCANCEL},
        {MB_YESNO, IDNO, IDNO},
        {MB_OKCANCEL, 0, IDCANCEL},  // closed by its frame
        {MB_OK | MB_ICONERROR, 0, IDOK},
    };
    // Each case gets its own numbered text, and the same text goes to AnswerMessageBoxWhenShown
    // and to the box, so each scripted press is tied to its own box and not to an earlier one.
    int i = 0;
    for (const auto& c : cases) {
        Text text = Text::FromUtf8("question " + std::to_string(i++));
        TestInput::AnswerMessageBoxWhenShown(c.press, text);
        // A press of 0 closes the box by its frame: a box with a Cancel button answers IDCANCEL,
        // while an OK-only box answers IDOK, as the last two cases show.
        EXPECT_EQ(MessageBoxW(nullptr, text, u"信息:", c.style), c.answer) << "case " << i - 1;
    }
}

TEST(ShellServices, OnlyWebAddressesAndPlainFilesAreOpened) {
    struct Case { const char16_t* address; bool web; } cases[] = {
        {u"https://search.jd.com/Search?keyword=%E4%B8%AD", true},
        {u"http://item.jd.com/1.html", true},
        {u"HTTPS://item.jd.com/中文", true},
        {u"  https://a.example/  ", true},
        {u"https://", false},
        {u"file:///etc/passwd", false},
        {u"javascript:alert(1)", false},
        {u"ftp://example.com/x", false},
        {u"item.jd.com/1.html", false},
        {u"", false},
    };
    // Only http and https are accepted, in any letter case and with surrounding spaces; a scheme
    // with nothing after it and an address without a scheme are refused.
    for (const auto& c : cases) EXPECT_EQ(IsWebAddress(c.address), c.web) << Text(c.address).ToUtf8();

    // The system shell refuses without starting anything.
    EXPECT_FALSE(ShellServices::System().OpenUrl(u"file:///etc/passwd"));
    EXPECT_FALSE(ShellServices::System().OpenPath(u"/bin/sh"));  // executables never run
    EXPECT_FALSE(ShellServices::System().OpenPath(u"relative/path"));
    EXPECT_FALSE(ShellServices::System().OpenPath(u"/no/such/file"));
    TempDir dir;
    ASSERT_TRUE(WriteWholeFile(dir.File("run.Desktop"), "[Desktop Entry]\nExec=sh\n"));
    // The mixed-case extension shows that a launcher is recognised however its name is cased.
    EXPECT_FALSE(ShellServices::System().OpenPath(Text::FromUtf8(dir.File("run.Desktop"))));  // a launcher

    // OpenInShell sends web addresses to the URL list and absolute paths to the path list; the two
    // refused inputs reach neither list, which the counts of 1 prove.
    ScopedFakeShell shell;
    EXPECT_TRUE(OpenInShell(u"https://item.jd.com/1.html"));
    EXPECT_TRUE(OpenInShell(u"/tmp/export.csv"));
    EXPECT_FALSE(OpenInShell(u"javascript:alert(1)"));
    EXPECT_FALSE(OpenInShell(u"calc.exe"));
    ASSERT_EQ(shell->openedUrls.size(), 1u);
    EXPECT_EQ(shell->openedUrls[0], u"https://item.jd.com/1.html");
    ASSERT_EQ(shell->openedPaths.size(), 1u);
    EXPECT_EQ(shell->openedPaths[0], u"/tmp/export.csv");
}

TEST(ShellServices, FakeShellRecordsAndAnswers) {
    ScopedFakeShell shell;
    shell->answers = {IDNO};
    EXPECT_EQ(MessageBoxW(nullptr, u"保存?", u"信息:", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
    // The one scripted answer was used by the first box, so this box takes its first button, IDOK.
    EXPECT_EQ(MessageBoxW(nullptr, u"ok?", u"信息:", MB_OKCANCEL), IDOK);  // first button by default
    ASSERT_EQ(shell->boxes.size(), 2u);
    EXPECT_EQ(shell->boxes[0].caption, u"信息:");
    EXPECT_EQ(shell->boxes[0].style, MB_YESNOCANCEL | MB_ICONQUESTION);
    EXPECT_TRUE(SetClipboardText(u"x"));
    EXPECT_EQ(GetClipboardText(), u"x");
    Beep();
    EXPECT_EQ(shell->beeps, 1);
}

TEST(Dpi, ScaleComesFromTheScreenAndTestsMaySetIt) {
    double fromScreen = UpdateDpiScaleFromScreen();
    EXPECT_GE(fromScreen, 1.0);
    EXPECT_DOUBLE_EQ(GetDpiScale(), fromScreen);
    SetDpiScale(1.25);
    EXPECT_DOUBLE_EQ(GetDpiScale(), 1.25);
    // Putting the screen's own scale back keeps later tests from running at 1.25.
    SetDpiScale(fromScreen);
}
