// The start-up and the main window on the offscreen platform: settings files,
// the restart, closing (during a run as well), the tabs with their answers,
// the brand strip and the input box's own commands. The keyword panel's own
// behaviour is tested on the panel alone (Panel*Test.cpp).

#include "InputBoxActions.h"
#include "ProgramFixture.h"
#include "SettingsFile.h"

#include "app/ProductColumns.h"
#include "app/startup_class.h"
#include "controls/CenWuMFCZuJianPeiZhiLei.h"
#include "controls/IconCache.h"
#include "foundation/files/ListFileText.h"
#include "foundation/GlobalObjects.h"
#include "grid/CenWuShuRuKuangLei.h"
#include "platform/os/DpiScale.h"
#include "platform/os/Folders.h"
#include "platform/os/MessagePump.h"
#include "platform/os/WindowlessTimer.h"
#include "platform/ui/Application.h"
#include "platform/ui/CommonDialog.h"
#include "platform/ui/InputState.h"
#include "tests/app/FetchDoubles.h"
#include "tests/support/common/LoopbackEndpoints.h"
#include "tests/support/common/AnotherOwner.h"
#include "tests/support/common/LockedFiles.h"
#include "tests/support/common/TestSupport.h"
#include "tests/support/doubles/FakeShell.h"
#include "tests/support/input/FakeInputState.h"
#include "tests/support/input/TestInput.h"
#include "tools/testserver/DeadHost.h"
#include "tools/testserver/TestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string U8(const Text& t) { return t.ToUtf8(); }

const char16_t kPanelSection[] = u"主界面.关键词商品信息";

// A settings folder of its own and a start-up object whose main window has no
// browser engine; the fake shell keeps the desktop out of it.
class MainWindowTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        GridSortAscending = 0;
    }

    std::string IniPath() const { return dir.File("软件配置.ini"); }
    void WriteIni(const std::string& path, const Text& text) { WriteSettingsFile(path, text); }
    // Starts the program's start-up on the settings folder.
    ZhuChuangKou1& Start() {
        EXPECT_TRUE(StartProgram());
        EXPECT_TRUE(Panel().HasWindow());
        return Window();
    }
    // The settings file as it is on disk now.
    std::unique_ptr<CenWuPeiZhiLei> ReadBack() { return ReadSettingsFile(IniPath()); }
    std::string KeywordListPath() const { return dir.File("ini/[主界面.关键词商品信息]岑雾超级编辑框关键词列表"); }
    // A started window with an option changed, which only a save writes, and
    // what the proxy list and the settings file held before.
    struct ChangedStart {
        ZhuChuangKou1& window;
        GuanJianCiShangPinXinXiJieMian& panel;
        Text proxies;
        std::string settingsBefore;
    };
    ChangedStart StartWithAChangedOption() {
        ZhuChuangKou1& w = Start();
        Panel().pageIntervalEdit.SetText(u"4");
        return {w, Panel(), Panel().proxyInputButton.GetName(), ReadWholeFile(IniPath())};
    }
    // The real message boxes until the guard goes, then the fake shell again.
    struct RealBoxes {
        FakeShell* fake;
        ~RealBoxes() { ShellServices::Install(fake); }
    };
    RealBoxes UseRealBoxes() {
        ShellServices::Install(nullptr);
        return {&*shell};
    }
    // A settings file and a fresh "ini" folder with a keyword list, as a start finds them.
    void PutSettingsAndKeywordList() {
        std::filesystem::remove_all(dir.File("ini"));
        std::filesystem::create_directory(dir.File("ini"));
        WriteIni(IniPath(), u"[主界面]\r\nUA=u0\r\n");
        WriteIni(KeywordListPath(), u"连衣裙");
    }
};

TEST_F(MainWindowTest, StartUpReadsTheSettingsFileOrTheTitledOneOrNone) {
    struct Case {
        const char* name;
        const char* file;  // nullptr: none
        const char16_t* interval;
    } cases[] = {
        {"no file", nullptr, u"2"},
        {"软件配置.ini", "软件配置.ini", u"7"},
        {"only the title's ini", "岑雾·鹭禾.ini", u"9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(IniPath().c_str());
        std::remove(dir.File("岑雾·鹭禾.ini").c_str());
        if (c.file)
            WriteIni(dir.File(c.file), Text(u"[主界面.关键词商品信息]\r\n编辑框间隔秒=") + c.interval + u"\r\n");
        Start();
        EXPECT_EQ(U8(ProgramTitle()), "岑雾·鹭禾");
        EXPECT_EQ(U8(Panel().pageIntervalEdit.GetText()), U8(c.interval));
        EXPECT_EQ(U8(AppConfig().FilePath()), IniPath());
    }
}

// A settings file that no close could write is said at the start, naming
// it; the program runs on the defaults, and the close says what it lost.
TEST_F(MainWindowTest, SettingsThatCannotBeSavedAreSaidAtTheStartAndTheClose) {
    const std::string said = "软件配置无法保存，选项的改动不会保留：" + IniPath();
    const std::string lost = "软件配置保存失败，选项的改动没有保留：" + IniPath();
    struct Case {
        const char* name;
        std::function<bool(const std::string& ini)> make;
        bool saysIt;
    } cases[] = {
        {"a file", [&](const std::string& ini) { WriteIni(ini, u"[主界面]\r\nUA=u0\r\n"); return true; }, false},
        {"no file yet", [](const std::string&) { return true; }, false},
        {"a folder", [](const std::string& ini) { return mkdir(ini.c_str(), 0700) == 0; }, true},
        {"a link to a folder",
         [&](const std::string& ini) { return mkdir(dir.File("f").c_str(), 0700) == 0 && symlink("f", ini.c_str()) == 0; },
         true},
        {"a link to itself", [](const std::string& ini) { return symlink("软件配置.ini", ini.c_str()) == 0; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(IniPath());
        std::filesystem::remove_all(dir.File("f"));
        ASSERT_TRUE(c.make(IniPath()));
        shell->boxes.clear();
        ZhuChuangKou1& w = Start();
        ASSERT_EQ(shell->boxes.size(), c.saysIt ? 1u : 0u);
        if (c.saysIt) {
            EXPECT_EQ(U8(shell->boxes[0].text), said);
            EXPECT_EQ(U8(shell->boxes[0].caption), "信息:");
            EXPECT_EQ(U8(Panel().pageIntervalEdit.GetText()), "2");  // the default
        }
        Panel().pageIntervalEdit.SetText(u"4");
        EXPECT_TRUE(w.Close());
        EXPECT_FALSE(w.HasWindow());
        ASSERT_EQ(shell->boxes.size(), c.saysIt ? 2u : 0u);
        if (c.saysIt) {
            EXPECT_EQ(U8(shell->boxes[1].text), lost);
            EXPECT_EQ(U8(shell->boxes[1].caption), "信息:");
        }
    }
}

// Lists whose files no close could write are said at the start too, with the
// settings in the same one box; what the kernel refuses (an immutable file or
// folder) is found as a read-only place is. The close then says that the typed
// keywords were lost, naming the list's file.
TEST_F(MainWindowTest, ListsThatCannotBeSavedAreSaidWithTheSettingsInOneBox) {
    const std::string keywords = KeywordListPath();
    const std::string settingsLine = "软件配置无法保存，选项的改动不会保留：" + IniPath();
    const std::string listsLine = "列表文件无法保存，列表的改动不会保留：";
    const std::string settingsLost = "软件配置保存失败，选项的改动没有保留：" + IniPath();
    const std::string keywordsLost = "列表文件保存失败，列表的改动没有保留：" + keywords;
    std::optional<FileLocks> locks;
    auto lock = [&](const std::string& path) { return locks->Lock(path); };
    auto noIni = [&] { return std::filesystem::remove_all(dir.File("ini")) > 0; };
    struct Case {
        const char* name;
        std::function<bool()> make;  // false: the sandbox cannot make it
        std::string said;            // at the start; empty: no box
        std::string lost;            // at the close; empty: no box
    } cases[] = {
        {"all writable", [] { return true; }, "", ""},
        {"no ini folder yet", noIni, "", ""},
        {"ini a dangling link", [&] { return noIni() && symlink("gone", dir.File("ini").c_str()) == 0; },
         listsLine + dir.File("ini"), keywordsLost},
        {"ini a link to itself", [&] { return noIni() && symlink("ini", dir.File("ini").c_str()) == 0; },
         listsLine + dir.File("ini"), keywordsLost},
        {"ini immutable", [&] { return lock(dir.File("ini")); }, listsLine + dir.File("ini"), keywordsLost},
        {"the keyword list immutable", [&] { return lock(keywords); }, listsLine + keywords, keywordsLost},
        {"the settings file immutable", [&] { return lock(IniPath()); }, settingsLine, settingsLost},
        {"the settings folder immutable, no ini folder", [&] { return noIni() && lock(dir.Path()); },
         settingsLine + "\r\n" + listsLine + dir.File("ini"), settingsLost + "\r\n" + keywordsLost},
    };
    CasesNotMade notMade;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutSettingsAndKeywordList();
        locks.emplace();
        if (!c.make()) {
            notMade.Add(c.name);
            locks.reset();
            continue;
        }
        shell->boxes.clear();
        ZhuChuangKou1& w = Start();
        ASSERT_EQ(shell->boxes.size(), c.said.empty() ? 0u : 1u);
        if (!c.said.empty()) {
            EXPECT_EQ(U8(shell->boxes[0].text), c.said);
            EXPECT_EQ(U8(shell->boxes[0].caption), "信息:");
        }
        shell->boxes.clear();
        Panel().keywordEdit.SetText(u"手机");
        EXPECT_TRUE(w.Close());
        EXPECT_FALSE(w.HasWindow());
        ASSERT_EQ(shell->boxes.size(), c.lost.empty() ? 0u : 1u);
        if (!c.lost.empty()) {
            EXPECT_EQ(U8(shell->boxes[0].text), c.lost);
        }
        // The boxes spoke for the lists exactly when the typed keywords were lost.
        const bool listsSaid = c.said.find(listsLine) != std::string::npos;
        EXPECT_EQ(c.lost.find(keywordsLost) != std::string::npos, listsSaid);
        EXPECT_EQ(ReadWholeFile(keywords) == std::string(ListFileBytes(u"手机").View()), !listsSaid);
        locks.reset();
    }
    if (!notMade.Empty()) GTEST_SKIP() << notMade.Said();
}

TEST_F(MainWindowTest, AnotherOwnersSettingsFileIsSaidAndLeftAlone) {
    WriteIni(IniPath(), u"[主界面.关键词商品信息]\r\n编辑框间隔秒=7\r\n");
    chmod(IniPath().c_str(), 0644);
    if (!GiveToAnotherOwner(IniPath())) GTEST_SKIP() << kNeedsRootToChangeOwners;
    const std::string before = ReadWholeFile(IniPath());
    ZhuChuangKou1& w = Start();
    EXPECT_EQ(U8(Panel().pageIntervalEdit.GetText()), "7");  // still read
    ASSERT_EQ(shell->boxes.size(), 1u);
    EXPECT_EQ(U8(shell->boxes[0].text), "软件配置无法保存，选项的改动不会保留：" + IniPath());
    Panel().pageIntervalEdit.SetText(u"4");
    EXPECT_TRUE(w.Close());
    EXPECT_EQ(ReadWholeFile(IniPath()), before);
    struct stat st {};
    ASSERT_EQ(stat(IniPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_EQ(st.st_uid, 65534u);
}

// Lists another editor saved as UTF-8 show as their editor wrote them, and a
// close that changed none of them leaves their files as they are.
TEST_F(MainWindowTest, ListsSavedAsUtf8AreShownAndLeftAsTheyAre) {
    const std::string side = dir.File("ini/[主界面.关键词商品信息]");
    const std::string keywords = side + "岑雾超级编辑框关键词列表", shops = side + "岑雾按钮过滤店铺名称",
                      prices = side + "岑雾按钮过滤价格";
    const std::string keywordBytes = "正常\r\niphone 15\r\n", shopBytes = "\xEF\xBB\xBF" "店甲\n店乙",
                      priceBytes = std::string(ByteBlock::FromText(u"正常").View());  // the program's own
    std::filesystem::create_directory(dir.File("ini"));
    ASSERT_TRUE(WriteWholeFile(keywords, keywordBytes));
    ASSERT_TRUE(WriteWholeFile(shops, shopBytes));
    ASSERT_TRUE(WriteWholeFile(prices, priceBytes));
    ZhuChuangKou1& w = Start();
    EXPECT_EQ(U8(Panel().keywordEdit.GetText()), "正常\r\niphone 15\r\n");
    EXPECT_EQ(U8(Panel().shopFilterInputButton.GetName()), "店甲\n店乙");
    EXPECT_EQ(U8(Panel().priceFilterInputButton.GetName()), "正常");
    EXPECT_TRUE(w.Close());
    EXPECT_EQ(ReadWholeFile(keywords), keywordBytes);
    EXPECT_EQ(ReadWholeFile(shops), shopBytes);
    EXPECT_EQ(ReadWholeFile(prices), priceBytes);

    // A changed list is written in the program's form.
    ZhuChuangKou1& again = Start();
    Panel().keywordEdit.SetText(Panel().keywordEdit.GetText() + u"手机");
    EXPECT_TRUE(again.Close());
    EXPECT_EQ(ReadWholeFile(keywords), std::string(ByteBlock::FromText(u"正常\r\niphone 15\r\n手机").View()));
    EXPECT_EQ(ReadWholeFile(shops), shopBytes);
}

// The program restarted over a keyword list an editor saved as UTF-8 after
// the program wrote it shows the list as written; its own one-line list of
// Chinese characters (bytes that are valid UTF-8 too) shows as it was typed.
TEST_F(MainWindowTest, AListEditedAfterTheProgramWroteItIsShownAsWrittenAfterARestart) {
    PutSettingsAndKeywordList();
    ZhuChuangKou1& first = Start();
    Panel().keywordEdit.SetText(u"正常");
    EXPECT_TRUE(first.Close());
    // Its bytes are also the UTF-8 "ck8^": the mark says which they are.
    ASSERT_EQ(ReadWholeFile(KeywordListPath()), "\xFF\xFE" + std::string(ByteBlock::FromText(u"正常").View()));

    ZhuChuangKou1& second = Start();
    EXPECT_EQ(U8(Panel().keywordEdit.GetText()), "正常");
    EXPECT_TRUE(second.Close());

    ASSERT_TRUE(WriteWholeFile(KeywordListPath(), "iphone"));
    ZhuChuangKou1& third = Start();
    EXPECT_EQ(U8(Panel().keywordEdit.GetText()), "iphone");
    EXPECT_TRUE(third.Close());
    EXPECT_EQ(ReadWholeFile(KeywordListPath()), "iphone");
    ZhuChuangKou1& fourth = Start();
    EXPECT_EQ(U8(Panel().keywordEdit.GetText()), "iphone");
    EXPECT_TRUE(fourth.Close());
}

// A save at the close that fails after a good start (a file made immutable
// since, a disk that takes no more) is said in one box before the window
// goes, naming the settings file and each list it did not keep; the close
// goes on, and what it did keep is on disk.
TEST_F(MainWindowTest, EachSaveThatFailsAtTheCloseIsSaidBeforeTheWindowGoes) {
    const std::string keywords = KeywordListPath();
    const std::string shops = dir.File("ini/[主界面.关键词商品信息]岑雾按钮过滤店铺名称");
    const std::string settingsLost = "软件配置保存失败，选项的改动没有保留：" + IniPath();
    const std::string keywordsLost = "列表文件保存失败，列表的改动没有保留：" + keywords;
    const std::string shopsLost = "列表文件保存失败，列表的改动没有保留：" + shops;
    std::optional<FileLocks> locks;
    struct Case {
        const char* name;
        std::function<bool()> fail;   // after the start; false: the sandbox cannot
        unsigned long long fileLimit;  // bytes the close may write a file with; 0: any
        std::string lost;              // empty: no box
    } cases[] = {
        {"all kept", [] { return true; }, 0, ""},
        {"a full disk", [] { return true; }, 1, settingsLost + "\r\n" + shopsLost + "\r\n" + keywordsLost},
        {"the keyword list made immutable", [&] { return locks->Lock(keywords); }, 0, keywordsLost},
        {"the settings file made immutable", [&] { return locks->Lock(IniPath()); }, 0, settingsLost},
        {"the ini folder made immutable", [&] { return locks->Lock(dir.File("ini")); }, 0,
         shopsLost + "\r\n" + keywordsLost},
    };
    CasesNotMade notMade;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutSettingsAndKeywordList();
        WriteIni(shops, u"店甲");
        const std::string iniBefore = ReadWholeFile(IniPath()), keywordsBefore = ReadWholeFile(keywords),
                          shopsBefore = ReadWholeFile(shops);
        shell->boxes.clear();
        ZhuChuangKou1& w = Start();
        ASSERT_TRUE(shell->boxes.empty());
        locks.emplace();
        if (!c.fail()) {
            notMade.Add(c.name);
            locks.reset();
            EXPECT_TRUE(w.Close());
            continue;
        }
        Panel().keywordEdit.SetText(u"手机");
        Panel().shopFilterInputButton.SetName(u"店乙");
        Panel().pageIntervalEdit.SetText(u"4");
        {
            std::optional<ScopedFileSizeLimit> full;
            if (c.fileLimit) {
                ASSERT_TRUE(full.emplace(c.fileLimit).Active());
            }
            EXPECT_TRUE(w.Close());
        }
        locks.reset();
        EXPECT_FALSE(w.HasWindow());
        ASSERT_EQ(shell->boxes.size(), c.lost.empty() ? 0u : 1u);
        if (!c.lost.empty()) {
            EXPECT_EQ(U8(shell->boxes[0].text), c.lost);
            EXPECT_EQ(U8(shell->boxes[0].caption), "信息:");
            EXPECT_EQ(shell->boxes[0].style, MB_OK | MB_ICONWARNING | MB_TASKMODAL);
        }
        // Each file named kept what it held; every other one took the change.
        EXPECT_EQ(ReadWholeFile(keywords) == keywordsBefore, c.lost.find(keywordsLost) != std::string::npos);
        EXPECT_EQ(ReadWholeFile(shops) == shopsBefore, c.lost.find(shopsLost) != std::string::npos);
        EXPECT_EQ(ReadWholeFile(IniPath()) == iniBefore, c.lost.find(settingsLost) != std::string::npos);
    }
    if (!notMade.Empty()) GTEST_SKIP() << notMade.Said();
}

// A run's start saves the settings and lists too: what that save did not keep
// is said once, not at every start, and not at all when the start-up's box
// has named it already; the close, where the edits are lost, says it all.
TEST_F(MainWindowTest, ASaveThatFailsAtARunsStartIsSaidOnceUnlessTheStartSaidIt) {
    const std::string keywords = KeywordListPath();
    const std::string settingsSaid = "软件配置无法保存，选项的改动不会保留：" + IniPath();
    const std::string iniSaid = "列表文件无法保存，列表的改动不会保留：" + dir.File("ini");
    const std::string settingsLost = "软件配置保存失败，选项的改动没有保留：" + IniPath();
    const std::string keywordsLost = "列表文件保存失败，列表的改动没有保留：" + keywords;
    std::optional<FileLocks> locks;
    const auto nothing = [] { return true; };
    const auto lock = [&](const std::string& path) { return [&locks, path] { return locks->Lock(path); }; };
    struct Case {
        const char* name;
        std::function<bool()> beforeStart, afterStart;  // false: the sandbox cannot
        std::string atStart, atRunStart, atClose;        // each box's text; empty: no box
    } cases[] = {
        {"a list made immutable after the start", nothing, lock(keywords), "", keywordsLost, keywordsLost},
        {"the settings file immutable from the start", lock(IniPath()), nothing, settingsSaid, "", settingsLost},
        {"the ini folder immutable from the start", lock(dir.File("ini")), nothing, iniSaid, "", keywordsLost},
        {"the settings file immutable from the start, a list after it", lock(IniPath()), lock(keywords), settingsSaid,
         keywordsLost, settingsLost + "\r\n" + keywordsLost},
    };
    const auto expectBox = [&](const std::string& text) {
        ASSERT_EQ(shell->boxes.size(), text.empty() ? 0u : 1u);
        if (!text.empty()) {
            EXPECT_EQ(U8(shell->boxes[0].text), text);
            EXPECT_EQ(U8(shell->boxes[0].caption), "信息:");
        }
        shell->boxes.clear();
    };
    CasesNotMade notMade;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutSettingsAndKeywordList();
        locks.emplace();
        if (!c.beforeStart()) {
            notMade.Add(c.name);
            locks.reset();
            continue;
        }
        shell->boxes.clear();
        ZhuChuangKou1& w = Start();
        expectBox(c.atStart);
        if (!c.afterStart()) {
            notMade.Add(c.name);
            locks.reset();
            EXPECT_TRUE(w.Close());
            shell->boxes.clear();
            TestInput::ForgetQuit();
            continue;
        }
        // An empty list: each run ends at once, in its "失败代码" window.
        Panel().keywordEdit.SetText(Text());
        int failureWindows = 0;
        for (int run = 0; run < 2; ++run) {
            WhenInputBoxShown([&failureWindows] {
                ++failureWindows;
                InputBox().Close();
            });
            PressButton(Panel().startButton);
            ASSERT_FALSE(w.Busy().IsBusy());
        }
        EXPECT_EQ(failureWindows, 2);
        expectBox(c.atRunStart);
        EXPECT_TRUE(w.Close());
        expectBox(c.atClose);
        locks.reset();
        // The closed window asked the message loop to end; the next start's
        // failure window waits on it.
        TestInput::ForgetQuit();
    }
    if (!notMade.Empty()) GTEST_SKIP() << notMade.Said();
}

TEST_F(MainWindowTest, HelpTextHasSeventeenLinesAfterTheCredit) {
    const Text help = BuildHelpText();
    const TextArray lines = help.Split(u"\r\n");
    ASSERT_EQ(lines.Count(), 18);
    EXPECT_TRUE(lines[0].EndsWith(u"出品鹭禾。"));
    EXPECT_EQ(U8(lines[2]), "【提示】");
    EXPECT_TRUE(lines[17].StartsWith(u"分类搜索链接如：http://search.jd.com/Search?enc=utf-8&keyword="));
    EXPECT_FALSE(help.EndsWith(u"\n"));
}

TEST_F(MainWindowTest, ExceptionTextsOfTheStartRoutine) {
    AppRuntimeError e{5, u"x"};
    EXPECT_EQ(U8(StartUpExceptionText(&e)), "俘获到异常,代码值为: 5, 描述为: x");
    EXPECT_EQ(U8(StartUpExceptionText(nullptr)), "程序在运行时抛出了未被管理的异常");
}

TEST(StartUpGuard, AnExceptionLeavingTheStartEndsTheProcessWithMinusOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto throwing = [](bool runtimeType) {
        ScopedFakeShell shell;
        App::RunGuarded([runtimeType]() -> bool {
            if (runtimeType) throw AppRuntimeError{5, u"x"};
            throw 42;
        });
    };
    EXPECT_EXIT(throwing(true), ::testing::ExitedWithCode(255), "");
    EXPECT_EXIT(throwing(false), ::testing::ExitedWithCode(255), "");
    EXPECT_TRUE(App::RunGuarded([] { return true; }));
    EXPECT_FALSE(App::RunStartUpGuarded());  // no start-up object
}

TEST_F(MainWindowTest, CookiesWithALineBreakRoundTrip) {
    ZhuChuangKou1& w = Start();
    w.CookieText = u"a=1\r\nb=2";
    w.UserAgent = u"UA/1";
    w.SaveSession();
    EXPECT_EQ(U8(*ReadBack()->FindValue(u"主界面", u"Cookies")), "a=1\x1E" "b=2");
    ZhuChuangKou1& again = Start();
    EXPECT_EQ(U8(again.CookieText), "a=1\r\nb=2");
    EXPECT_EQ(U8(again.UserAgent), "UA/1");
}

TEST_F(MainWindowTest, ClosingSavesTheWindowAndPanelButNotTheSession) {
    WriteIni(IniPath(), u"[主界面]\r\nCookies=c0\r\nUA=u0\r\n");
    ZhuChuangKou1& w = Start();
    EXPECT_EQ(U8(w.CookieText), "c0");
    w.CookieText = u"changed";
    w.UserAgent = u"changed";
    Panel().pageIntervalEdit.SetText(u"4");
    EXPECT_TRUE(w.Close());
    EXPECT_FALSE(w.HasWindow());
    auto saved = ReadBack();
    EXPECT_EQ(U8(*saved->FindValue(u"主界面", u"Cookies")), "c0");
    EXPECT_EQ(U8(*saved->FindValue(u"主界面", u"UA")), "u0");
    EXPECT_NE(saved->FindValue(u"主界面", u"岑雾选择夹岑雾选择夹1"), nullptr);
    EXPECT_NE(saved->FindValue(u"主界面", u"窗口位置<DPI" + CenWuMFCZuJianPeiZhiLei::DpiText() + u">主窗口"),
              nullptr);
    EXPECT_EQ(U8(*saved->FindValue(kPanelSection, u"编辑框间隔秒")), "4");
}

// The panel hands the restored "检测已验证时自动继续" to its host; the real
// window is that host and passes it to the fetcher its runs go through.
TEST_F(MainWindowTest, RestoredAutoContinueReachesTheWindowsFetcher) {
    for (const bool saved : {true, false}) {
        SCOPED_TRACE(saved ? "saved on" : "saved off");
        WriteIni(IniPath(), Text(u"[") + kPanelSection + u"]\r\n岑雾选中框检测已验证时自动继续=" +
                                (saved ? u"真" : u"假") + u"\r\n");
        ZhuChuangKou1& w = Start();
        EXPECT_EQ(Panel().autoContinueCheck.checked, saved ? 1 : 0);
        EXPECT_EQ(w.Fetcher.AutoContinue(), saved);
        // A change in the panel reaches the same fetcher.
        Panel().autoContinueCheck.SetChecked(saved ? 0 : 1);
        Panel().OnOptionChecked(&Panel().autoContinueCheck);
        EXPECT_EQ(w.Fetcher.AutoContinue(), !saved);
    }
}

// A saved tab index that names no tab starts on the first tab, and the close
// writes that tab back, never -1; a real tab index is kept.
TEST_F(MainWindowTest, SavedTabOutsideTheTabsStartsOnTheFirstTab) {
    struct Case {
        const char16_t* stored;
        int shown;
    } cases[] = {{u"5", 0}, {u"-1", 0}, {u"1", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(c.stored));
        WriteIni(IniPath(), Text(u"[主界面]\r\n岑雾选择夹岑雾选择夹1=") + c.stored + u"\r\n");
        ASSERT_TRUE(StartProgram());
        ZhuChuangKou1& w = Window();
        EXPECT_EQ(w.TabStrip.GetCurrentIndex(), c.shown);
        EXPECT_TRUE(w.Close());
        TestInput::ForgetQuit();
        const auto settings = ReadBack();
        const Text* saved = settings->FindValue(u"主界面", u"岑雾选择夹岑雾选择夹1");
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(U8(*saved), std::to_string(c.shown));
    }
}

// Nothing is pumped while the window is made and first shown (its controls'
// pumps would only run other work ahead of it): a close asked for meanwhile
// is taken by the loop once the start-up has handed over, an ordinary close
// that ends the loop with exit code 0.
TEST_F(MainWindowTest, CloseWhileTheWindowComesUpEndsTheProgramNormally) {
    startup = std::make_unique<startup_class>();
    startup->MainWindow.CreateBrowserView = 0;
    bool closed = false;
    TestInput::PostZeroTimer([&] {
        closed = true;
        EXPECT_TRUE(Window().Close());
    });
    ASSERT_TRUE(App::StartUp(*startup));
    EXPECT_FALSE(closed) << "a message pump ran while the window came up";
    EXPECT_TRUE(Window().HasWindow());
    EXPECT_EQ(Application::Run(), 0);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(Window().HasWindow());
    EXPECT_NE(ReadBack()->FindValue(u"主界面", u"岑雾选择夹岑雾选择夹1"), nullptr);
}

// The icons of the first window are in the cache file when the start-up ends,
// before any close: the next process (after a kill, say) renders none of them.
TEST_F(MainWindowTest, StartUpKeepsItsRenderedIconsWithoutAClose) {
    ResetIconCacheForTests();
    const int rendersBefore = IconCacheRenderCount();
    ASSERT_TRUE(StartProgram());
    const int rendered = IconCacheRenderCount() - rendersBefore;
    EXPECT_GT(rendered, 0);
    EXPECT_FALSE(ReadWholeFile(dir.File("cenwu.svgs")).empty());
    ResetIconCacheForTests();
    ASSERT_TRUE(StartProgram());
    EXPECT_EQ(IconCacheRenderCount() - rendersBefore, rendered);
}

TEST_F(MainWindowTest, TabSelectingAnswersOnlyForTheAnswerTabs) {
    ZhuChuangKou1& w = Start();
    const HandOverReply none = HandOverReply::None;
    struct Case {
        int index, result;
        HandOverReply answer;
    } cases[] = {{-1, 0, none}, {0, 0, none}, {1, 0, none}, {2, 1, HandOverReply::Continue}, {3, 1, HandOverReply::Cancel}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        w.HandOverAnswer = none;
        EXPECT_EQ(w.OnTabSelecting(&w.TabStrip, c.index), c.result);
        EXPECT_EQ(w.HandOverAnswer, c.answer);
    }
    // Another sender never answers.
    EXPECT_EQ(w.OnTabSelecting(&w.BrowserPage, 3), 0);
}

TEST_F(MainWindowTest, RightClickOnTheFirstTabOpensTheHomePage) {
    ZhuChuangKou1& w = Start();
    ScopedFakeInputState keys;
    EXPECT_EQ(w.OnTabClick(&w.TabStrip, 0), 1);
    ASSERT_EQ(shell->openedUrls.size(), 1u);
    EXPECT_EQ(U8(shell->openedUrls[0]), "https://www.jd.com/");
    // With Ctrl the browser view opens it instead; tab 1 opens nothing.
    keys->SetKeyDown(VK_CONTROL, true);
    w.OnTabClick(&w.TabStrip, 0);
    w.OnTabClick(&w.TabStrip, 1);
    EXPECT_EQ(shell->openedUrls.size(), 1u);
}

TEST_F(MainWindowTest, CloseDuringARunWaitsUntilTheRunReturns) {
    ZhuChuangKou1& w = Start();
    bool closedDuringRun = true;
    Panel().RunStartHandler([&] {
        EXPECT_TRUE(w.Busy().IsBusy());
        EXPECT_FALSE(w.Close());
        EXPECT_TRUE(w.ClosePending());
        closedDuringRun = !w.HasWindow();
    });
    EXPECT_FALSE(closedDuringRun);
    EXPECT_FALSE(w.Busy().IsBusy());
    EXPECT_FALSE(w.HasWindow());
    EXPECT_NE(ReadBack()->FindValue(kPanelSection, u"编辑框间隔秒"), nullptr);
}

// A close while an export waits for an image host that never answers stops
// the export at once: every row reaches the file and the images not fetched
// are counted as failed in its message. The message is read before the window
// goes: a close during the export, another while the message is up, or one
// only once it is up each wait for its OK, and the window closes right after
// it (and after a run around the export), its settings saved.
TEST_F(MainWindowTest, CloseDuringAnExportEndsItsImageReadsAndClosesAfterItsMessage) {
    const std::string jpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "jpeg body";
    TestServer hanging, good;
    hanging.OnUnrouted([](const TestRequest&) { return TestReply::Page("", "image/jpeg").WithDelay(kHangMs); });
    good.OnUnrouted([&jpeg](const TestRequest&) { return TestReply::Page(jpeg, "image/jpeg"); });
    ASSERT_TRUE(hanging.Start());
    ASSERT_TRUE(good.Start());
    struct Case {
        const char* name;
        bool inRun;
        int closesDuringExport;  // 0: the export fetches every image
        int closesAtMessage;
    } cases[] = {
        {"an export, closed during it", false, 1, 0},
        {"an export inside a run, closed during it", true, 1, 0},
        {"an export, two closes in a row", false, 1, 1},
        {"an export inside a run, three closes in a row", true, 2, 1},
        {"an export, closed just after it ended", false, 0, 1},
        {"an export inside a run, closed twice at its message", true, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hanging.ClearRequests();
        good.ClearRequests();
        shell->boxes.clear();
        ZhuChuangKou1& w = Start();
        GuanJianCiShangPinXinXiJieMian& panel = Panel();
        const bool stopped = c.closesDuringExport > 0;
        const std::pair<const char16_t*, std::string> rows[] = {{u"甲", good.Url("/n7/a.jpg")},
                                                                {u"乙", (stopped ? hanging : good).Url("/n7/b.jpg")},
                                                                {u"丙", good.Url("/n7/c.jpg")},
                                                                {u"丁", ""}};
        for (const auto& [title, image] : rows) {
            TextArray cells;
            for (int col = 0; col < 13; ++col) cells.Add(Text());
            cells.Set(ProductColumn::Title, title);
            cells.Set(ProductColumn::Image, Text::FromUtf8(image));
            panel.resultGrid.InsertRow(-1, Text(), -1, 0, cells);
        }
        panel.downloadImagesCheck.SetChecked(1);
        panel.bigImageCheck.SetChecked(0);
        const std::string file = dir.File(c.inRun ? "run.csv" : "alone.csv");
        CommonDialog::SetTestResponder([file](CommonDialog& d) {
            d.FileName = Text::FromUtf8(file);
            return true;
        });
        auto closedAt = std::chrono::steady_clock::time_point::max();
        const uintptr_t timer = WindowlessTimer::Start(10, [&](uintptr_t id) {
            if (hanging.RequestCount() == 0) return;
            WindowlessTimer::Kill(id);
            for (int i = 0; i < c.closesDuringExport; ++i) {
                EXPECT_FALSE(w.Close());
                EXPECT_TRUE(w.ClosePending());
            }
            closedAt = std::chrono::steady_clock::now();
        });
        ASSERT_NE(timer, 0u);
        bool upWithTheWindow = false;
        shell->whileShown = [&](const FakeShell::Box& box) {
            if (!box.text.StartsWith(u"已导出")) return;
            for (int i = 0; i < c.closesAtMessage; ++i) {
                EXPECT_FALSE(w.Close());
                EXPECT_TRUE(w.ClosePending());
            }
            upWithTheWindow = w.HasWindow();
        };
        const auto exportNow = [&] {
            panel.OnButtonClick(&panel.exportButton);
            EXPECT_EQ(w.HasWindow(), c.inRun);
        };
        if (c.inRun) panel.RunStartHandler(exportNow);
        else exportNow();
        shell->whileShown = nullptr;
        WindowlessTimer::Kill(timer);
        EXPECT_TRUE(upWithTheWindow);
        EXPECT_FALSE(w.HasWindow());
        ASSERT_FALSE(shell->boxes.empty());
        EXPECT_EQ(U8(shell->boxes.back().text), "已导出：" + file + (stopped ? "\r\n商品图片下载失败：2" : ""));
        const std::string written = ReadWholeFile(file);
        for (const char* title : {"甲", "乙", "丙", "丁"}) EXPECT_NE(written.find(title), std::string::npos) << title;
        EXPECT_EQ(hanging.RequestCount(), stopped ? 1 : 0);
        EXPECT_EQ(good.RequestCount(), stopped ? 1 : 3);
        if (stopped) {
            ASSERT_NE(closedAt, std::chrono::steady_clock::time_point::max());
            // Far short of the read's time-out (twice 60 s).
            EXPECT_LT(std::chrono::steady_clock::now() - closedAt, std::chrono::milliseconds(kHangMs / 2));
        }
        EXPECT_NE(ReadBack()->FindValue(kPanelSection, u"编辑框间隔秒"), nullptr);
        // The closed window asked the message loop to end; the next start waits on it.
        TestInput::ForgetQuit();
    }
}

// However an export ends, it leaves the busy work: its save dialog cancelled, a
// second click while it runs (ignored), a file that cannot be written, no rows
// at all, an image that cannot be fetched. A close afterwards closes the
// window at once, its settings saved.
TEST_F(MainWindowTest, ACloseAfterEveryEndOfAnExportClosesTheWindow) {
    TestServer images;
    images.On("/n7/slow.jpg", TestReply::Page(std::string("\xFF\xD8\xFF", 3) + "x", "image/jpeg").WithDelay(300));
    ASSERT_TRUE(images.Start());
    DeadHost refusing(DeadHost::Kind::Refuses);
    ASSERT_TRUE(refusing.Start());
    ASSERT_TRUE(WriteWholeFile(dir.File("taken"), "a file"));
    struct Case {
        const char* name;
        const char* file;  // empty: the dialog is cancelled
        std::string image;  // empty: no row at all
        bool clickAgain;    // a second click while the image is read
        std::string message;
    } cases[] = {
        {"its save dialog cancelled", "", images.Url("/n7/slow.jpg"), false, ""},
        {"a second click while it runs", "again.csv", images.Url("/n7/slow.jpg"), true, "已导出：again.csv"},
        // Its folder is a file: its image cannot be saved either.
        {"its file cannot be written", "taken/x.csv", images.Url("/n7/slow.jpg"), false,
         "导出失败！taken/x.csv\r\n商品图片保存失败：1"},
        {"no rows to export", "empty.csv", "", false, "已导出：empty.csv"},
        {"its image not fetched", "refused.csv", refusing.Url("/n7/a.jpg"), false,
         "已导出：refused.csv\r\n商品图片下载失败：1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        images.ClearRequests();
        shell->boxes.clear();
        ZhuChuangKou1& w = Start();
        GuanJianCiShangPinXinXiJieMian& panel = Panel();
        if (!c.image.empty()) {
            TextArray cells;
            for (int col = 0; col < 13; ++col) cells.Add(Text());
            cells.Set(ProductColumn::Title, u"甲");
            cells.Set(ProductColumn::Image, Text::FromUtf8(c.image));
            panel.resultGrid.InsertRow(-1, Text(), -1, 0, cells);
        }
        panel.downloadImagesCheck.SetChecked(1);
        panel.bigImageCheck.SetChecked(0);
        int dialogs = 0;
        const std::string file = *c.file ? dir.File(c.file) : std::string();
        CommonDialog::SetTestResponder([&dialogs, file](CommonDialog& d) {
            ++dialogs;
            d.FileName = Text::FromUtf8(file);
            return !file.empty();
        });
        bool clickedAgain = false;
        const uintptr_t timer = WindowlessTimer::Start(10, [&](uintptr_t id) {
            if (!c.clickAgain || images.RequestCount() == 0) return;
            WindowlessTimer::Kill(id);
            clickedAgain = true;
            EXPECT_TRUE(panel.ExportActive());
            panel.OnButtonClick(&panel.exportButton);
        });
        ASSERT_NE(timer, 0u);
        panel.OnButtonClick(&panel.exportButton);
        WindowlessTimer::Kill(timer);
        EXPECT_EQ(clickedAgain, c.clickAgain);
        EXPECT_EQ(dialogs, 1);
        if (c.message.empty()) {
            EXPECT_TRUE(shell->boxes.empty());
        } else {
            ASSERT_EQ(shell->boxes.size(), 1u);
            EXPECT_EQ(U8(shell->boxes[0].text.Replace(Text::FromUtf8(dir.File("")), Text())), c.message);
        }
        EXPECT_FALSE(panel.ExportActive());
        EXPECT_FALSE(w.Busy().IsBusy());
        EXPECT_TRUE(w.Close());
        EXPECT_FALSE(w.HasWindow());
        EXPECT_FALSE(w.ClosePending());
        EXPECT_NE(ReadBack()->FindValue(kPanelSection, u"编辑框间隔秒"), nullptr);
        TestInput::ForgetQuit();
    }
}

// A close asks the open input box first whether its edited text may go, before
// anything is stopped or saved. Cancel leaves everything as it was: the window,
// the box with its text, the busy work not stopped, nothing pending, the
// settings file untouched; a second close while the question is up asks
// nothing more. OK closes the box, then the close goes on as without it: at
// once when idle, else once the run, the task or the export's message is done.
TEST_F(MainWindowTest, AnEditedInputBoxAsksFirstAndItsCancelKeepsEverything) {
    const Text question = u"内容已经修改，确认要放弃？";
    enum Where { Idle, Task, Run, ExportMessage };
    struct Case {
        const char* name;
        Where where;
    } cases[] = {
        {"idle", Idle},
        {"during a task that can stop", Task},
        {"during a run", Run},
        {"while the export's message is up", ExportMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto [w, panel, proxies, settingsBefore] = StartWithAChangedOption();
        const bool busy = c.where != Idle;
        int stops = 0;
        BusyWork::Hold task;
        if (c.where == Task) task = w.Busy().Enter([&stops] { ++stops; });
        const auto questions = [&] {
            int n = 0;
            for (const FakeShell::Box& box : shell->boxes) n += box.text == question ? 1 : 0;
            return n;
        };
        shell->boxes.clear();
        bool closedAgain = false;
        shell->whileShown = [&](const FakeShell::Box& box) {
            if (box.text.StartsWith(u"已导出")) {
                panel.OnButtonClick(&panel.proxyInputButton);
            } else if (box.text == question && !closedAgain) {
                closedAgain = true;
                w.Close();
            }
        };
        bool boxShown = false;
        WhenInputBoxShown([&] {
            boxShown = true;
            CenWuShuRuKuangLei& box = InputBox();
            box.EditArea.SetText(u"127.0.0.1:8080");
            shell->answers = {IDCANCEL};
            EXPECT_FALSE(w.Close());
            EXPECT_TRUE(closedAgain);
            EXPECT_EQ(questions(), 1);
            EXPECT_TRUE(w.HasWindow());
            EXPECT_TRUE(box.HasWindow());
            EXPECT_EQ(U8(box.EditArea.GetText()), "127.0.0.1:8080");
            EXPECT_FALSE(w.ClosePending());
            EXPECT_EQ(w.Busy().IsBusy(), busy);
            EXPECT_EQ(stops, 0);
            EXPECT_EQ(ReadWholeFile(IniPath()), settingsBefore);

            shell->answers = {IDOK};
            EXPECT_EQ(w.Close(), !busy);
            EXPECT_EQ(questions(), 2);
            EXPECT_FALSE(box.HasWindow());
            EXPECT_EQ(w.HasWindow(), busy);
            EXPECT_EQ(w.ClosePending(), busy);
            EXPECT_EQ(stops, c.where == Task ? 1 : 0);
        });
        const auto openBox = [&] { panel.OnButtonClick(&panel.proxyInputButton); };
        if (c.where == Run) {
            panel.RunStartHandler(openBox);
        } else if (c.where == ExportMessage) {
            const std::string file = dir.File("export.csv");
            CommonDialog::SetTestResponder([file](CommonDialog& d) {
                d.FileName = Text::FromUtf8(file);
                return true;
            });
            panel.OnButtonClick(&panel.exportButton);
        } else {
            openBox();
        }
        EXPECT_TRUE(boxShown);
        if (c.where == Task) {
            EXPECT_TRUE(w.HasWindow());
            task.Leave();
        }
        shell->whileShown = nullptr;
        EXPECT_FALSE(w.HasWindow());
        EXPECT_FALSE(w.Busy().IsBusy());
        // The box's text was dropped, not taken into the list.
        EXPECT_EQ(panel.proxyInputButton.GetName(), proxies);
        EXPECT_EQ(U8(*ReadBack()->FindValue(kPanelSection, u"编辑框间隔秒")), "4");
        TestInput::ForgetQuit();
    }
}

// A close while the input box's own question is up (its title bar was
// closed) waits for that answer: it asks nothing and changes nothing.
TEST_F(MainWindowTest, ACloseWhileTheInputBoxAsksOfItsOwnCloseWaitsForTheAnswer) {
    ZhuChuangKou1& w = Start();
    const std::string settingsBefore = ReadWholeFile(IniPath());
    bool closedMeanwhile = false;
    shell->whileShown = [&](const FakeShell::Box&) {
        if (closedMeanwhile) return;
        closedMeanwhile = true;
        EXPECT_FALSE(w.Close());
    };
    WhenInputBoxShown([&] {
        CenWuShuRuKuangLei& box = InputBox();
        box.EditArea.SetText(u"127.0.0.1:8080");
        shell->answers = {IDCANCEL};
        EXPECT_FALSE(box.Close());
        EXPECT_TRUE(closedMeanwhile);
        EXPECT_EQ(shell->boxes.size(), 1u);
        EXPECT_TRUE(w.HasWindow());
        EXPECT_TRUE(box.HasWindow());
        EXPECT_EQ(U8(box.EditArea.GetText()), "127.0.0.1:8080");
        EXPECT_EQ(ReadWholeFile(IniPath()), settingsBefore);
        shell->answers = {IDOK};
        EXPECT_TRUE(w.Close());
    });
    Panel().OnButtonClick(&Panel().proxyInputButton);
    shell->whileShown = nullptr;
    EXPECT_EQ(shell->boxes.size(), 2u);
    EXPECT_FALSE(w.HasWindow());
}

// The window system's closes are answered at once and a close's question
// comes after them: closes that come while a close asks (a double click on
// either close button, or a close of the other window) change nothing. After
// Cancel both windows are on the screen, the box keeps its text and nothing
// is saved; the next close asks again and its OK closes both and saves.
TEST_F(MainWindowTest, ClosesFromTheWindowSystemWhileACloseAsksChangeNothing) {
    const Text question = u"内容已经修改，确认要放弃？";
    enum Target { Main, Box, Both };
    struct Case {
        const char* name;
        bool boxAsks;  // the box's own close asks, else the main window's
        Target again;
    } cases[] = {
        {"the main window's close asks; it is closed again", false, Main},
        {"the main window's close asks; the box is closed", false, Box},
        {"the main window's close asks; both are closed", false, Both},
        {"the box's close asks; the main window is closed", true, Main},
        {"the box's close asks; it is closed again", true, Box},
        {"the box's close asks; both are closed", true, Both},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto [w, panel, proxies, settingsBefore] = StartWithAChangedOption();
        shell->boxes.clear();
        int asked = 0;
        shell->whileShown = [&](const FakeShell::Box& box) {
            if (box.text != question) return;
            ++asked;
            for (int i = 0; i < 2; ++i) {
                if (c.again != Box) TestInput::CloseAsTheWindowSystemDoes(w);
                if (c.again != Main) TestInput::CloseAsTheWindowSystemDoes(InputBox());
                TestInput::ProcessEvents();
                EXPECT_TRUE(TestInput::IsOnScreen(w));
                EXPECT_TRUE(TestInput::IsOnScreen(InputBox()));
            }
        };
        WhenInputBoxShown([&] {
            CenWuShuRuKuangLei& box = InputBox();
            box.EditArea.SetText(u"127.0.0.1:8080");
            shell->answers = {IDCANCEL};
            if (c.boxAsks) TestInput::CloseAsTheWindowSystemDoes(box);
            else TestInput::CloseAsTheWindowSystemDoes(w);
            TestInput::ProcessEvents();
            EXPECT_EQ(asked, 1);
            EXPECT_TRUE(TestInput::IsOnScreen(w));
            EXPECT_TRUE(TestInput::IsOnScreen(box));
            EXPECT_EQ(U8(box.EditArea.GetText()), "127.0.0.1:8080");
            EXPECT_FALSE(w.ClosePending());
            EXPECT_EQ(ReadWholeFile(IniPath()), settingsBefore);

            shell->answers = {IDOK};
            TestInput::CloseAsTheWindowSystemDoes(w);
            TestInput::ProcessEvents();
        });
        panel.OnButtonClick(&panel.proxyInputButton);
        shell->whileShown = nullptr;
        EXPECT_EQ(asked, 2);
        EXPECT_FALSE(w.HasWindow());
        EXPECT_EQ(panel.proxyInputButton.GetName(), proxies);
        EXPECT_EQ(U8(*ReadBack()->FindValue(kPanelSection, u"编辑框间隔秒")), "4");
        TestInput::ForgetQuit();
    }
}

// A close that waits for busy work, whose work ends while the box asks about
// its own close, waits for that answer: after OK the window goes, after
// Cancel both windows stay and nothing is pending.
TEST_F(MainWindowTest, ACloseThatWaitedForWorkWaitsForTheBoxsOwnQuestion) {
    for (const int answer : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(answer == IDOK ? "OK" : "Cancel");
        ZhuChuangKou1& w = Start();
        BusyWork::Hold task = w.Busy().Enter([] {});
        EXPECT_FALSE(w.Close());
        EXPECT_TRUE(w.ClosePending());
        shell->answers = {answer};
        shell->whileShown = [&](const FakeShell::Box&) {
            task.Leave();
            EXPECT_TRUE(w.HasWindow());
        };
        bool boxStayed = false;
        WhenInputBoxShown([&] {
            InputBox().EditArea.SetText(u"127.0.0.1:8080");
            TestInput::CloseAsTheWindowSystemDoes(InputBox());
            TestInput::ProcessEvents();
            boxStayed = TestInput::IsOnScreen(InputBox());
            if (boxStayed) PressButton(InputBox().CloseButton);
        });
        Panel().OnButtonClick(&Panel().proxyInputButton);
        shell->whileShown = nullptr;
        EXPECT_EQ(boxStayed, answer == IDCANCEL);
        EXPECT_EQ(w.HasWindow(), answer == IDCANCEL);
        EXPECT_FALSE(w.ClosePending());
        if (w.HasWindow()) {
            EXPECT_TRUE(w.Close());
        }
        TestInput::ForgetQuit();
    }
}

// A run that finds nothing while a list's box is open says so all the same,
// in a box of its own, and leaves the edit alone. A close then asks about the
// edit, closes the failure's box without a question and goes once the run has
// unwound.
TEST_F(MainWindowTest, ARunThatFindsNothingSaysSoWhileTheInputBoxIsOpen) {
    ZhuChuangKou1& w = Start();
    GuanJianCiShangPinXinXiJieMian& panel = Panel();
    panel.keywordEdit.SetText(Text());
    bool failureShown = false, runEnded = false;
    std::function<void()> whenFailureShown = [&] {
        CenWuShuRuKuangLei* reading = ReadingBox();
        if (runEnded) return;
        if (!reading || !reading->IsWindowVisible()) return TestInput::PostZeroTimer(whenFailureShown);
        failureShown = true;
        EXPECT_EQ(U8(reading->GetText()), "失败代码");
        EXPECT_EQ(U8(InputBox().EditArea.GetText()), "127.0.0.1:8080");
        shell->answers = {IDOK};
        EXPECT_FALSE(w.Close());
        EXPECT_TRUE(w.ClosePending());
        EXPECT_FALSE(InputBox().HasWindow());
        EXPECT_FALSE(reading->HasWindow());
        // Should it stay, the run would wait in it: the test fails, it does not hang.
        if (reading->HasWindow()) reading->Close();
    };
    WhenInputBoxShown([&] {
        InputBox().EditArea.SetText(u"127.0.0.1:8080");
        TestInput::PostZeroTimer(whenFailureShown);
        PressButton(panel.startButton);
        runEnded = true;
        if (!failureShown) PressButton(InputBox().CloseButton);
    });
    panel.OnButtonClick(&panel.proxyInputButton);
    EXPECT_TRUE(failureShown);
    EXPECT_EQ(shell->boxes.size(), 1u);
    EXPECT_FALSE(w.Busy().IsBusy());
    EXPECT_FALSE(w.HasWindow());
}

// A close while the start says what it cannot save waits for that box's OK:
// the window stays under it, and goes right after it.
TEST_F(MainWindowTest, ACloseWhileTheStartsBoxIsUpWaitsForItsOk) {
    // A folder where the settings file goes: no save can write it.
    ASSERT_EQ(mkdir(IniPath().c_str(), 0700), 0);
    shell->boxes.clear();
    bool upWithTheWindow = false;
    shell->whileShown = [&](const FakeShell::Box& box) {
        if (!box.text.StartsWith(u"软件配置无法保存")) return;
        for (int i = 0; i < 2; ++i) {
            TestInput::CloseAsTheWindowSystemDoes(Window());
            TestInput::ProcessEvents();
        }
        upWithTheWindow = TestInput::IsOnScreen(Window()) && Window().ClosePending();
    };
    EXPECT_TRUE(StartProgram());
    shell->whileShown = nullptr;
    EXPECT_TRUE(upWithTheWindow);
    EXPECT_FALSE(Window().HasWindow());
    // The start's box, then the close's.
    ASSERT_EQ(shell->boxes.size(), 2u);
    EXPECT_TRUE(shell->boxes[1].text.StartsWith(u"软件配置保存失败"));
}

// A decided close ends the export's save dialog as cancelled: a name typed
// there starts no export, also when a run holds the close. A name accepted
// over a file that exists has the dialog ask whether to replace it: the close
// ends that question too, so no 是 given afterwards hands the file to an
// export under the decided close.
TEST_F(MainWindowTest, ADecidedCloseEndsTheExportsSaveDialogAsCancelled) {
    struct Case {
        const char* name;
        bool duringARun;
        bool replacing;
    } cases[] = {
        {"idle", false, false},
        {"during a run", true, false},
        {"asked to replace, idle", false, true},
        {"asked to replace, during a run", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZhuChuangKou1& w = Start();
        GuanJianCiShangPinXinXiJieMian& panel = Panel();
        CommonDialog::SetTestResponder(nullptr);
        const std::string file = dir.File(c.replacing ? "kept.csv" : "typed.csv");
        if (c.replacing) {
            ASSERT_TRUE(WriteWholeFile(file, "old"));
        }
        bool dialogStayed = true, asked = false, questionStayed = true;
        shell->boxes.clear();
        const auto closeNow = [&] {
            w.RequestClose();
            TestInput::ProcessEvents();
        };
        const auto exportThenClose = [&] {
            if (c.replacing) {
                TestInput::AcceptFileDialogWhenShown(Text::FromUtf8(file), [&](bool wasAsked) {
                    asked = wasAsked;
                    // The close is handled by the question's own loop, as the
                    // window manager's is; then the user answers 是 to what is
                    // still on the screen.
                    w.RequestClose();
                    TestInput::PostZeroTimer([&] {
                        questionStayed = TestInput::AnswerFileDialogsQuestionYes();
                        dialogStayed = TestInput::CancelFileDialogs();
                    });
                });
            } else {
                TestInput::TypeIntoFileDialogWhenShown(Text::FromUtf8(file), [&] {
                    closeNow();
                    dialogStayed = TestInput::CancelFileDialogs();
                });
            }
            panel.OnButtonClick(&panel.exportButton);
        };
        if (c.duringARun) panel.RunStartHandler(exportThenClose);
        else exportThenClose();
        TestInput::ProcessEvents();
        EXPECT_FALSE(dialogStayed);
        EXPECT_FALSE(w.HasWindow());
        if (c.replacing) {
            EXPECT_TRUE(asked);
            EXPECT_FALSE(questionStayed);
            EXPECT_EQ(ReadWholeFile(file), "old");
        } else {
            EXPECT_FALSE(std::filesystem::exists(file));
        }
        EXPECT_TRUE(shell->boxes.empty());
        TestInput::ForgetQuit();
    }
}

// 确定 takes effect when it is clicked, on the list its box was opened for:
// a run started under the box holds the box's loop, and a close, the run's
// end message, the failure's box or a second list's box may all come before
// that loop returns. After the exit each list file holds its own text.
TEST_F(MainWindowTest, AListConfirmedUnderARunIsKeptInItsOwnList) {
    enum When { DuringTheRun, AtTheEndMessage, BesideTheFailure, WithASecondList };
    struct Case {
        const char* name;
        When when;
    } cases[] = {
        {"closed during the run", DuringTheRun},
        {"closed at the run's end message", AtTheEndMessage},
        {"closed beside the failure's box", BesideTheFailure},
        {"a second list edited in the run", WithASecondList},
    };
    const auto listOnDisk = [&](const char16_t* key) {
        auto saved = ReadBack();
        saved->CurrentSection = kPanelSection;
        return U8(saved->GetFileText(key, Text()));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutSettingsAndKeywordList();
        ZhuChuangKou1& w = Start();
        GuanJianCiShangPinXinXiJieMian& panel = Panel();
        panel.shopFilterInputButton.SetName(u"店甲");
        bool ran = false, closedAfterTheRun = false;
        const auto confirmPrice = [&] {
            CenWuShuRuKuangLei& box = InputBox();
            box.EditArea.SetText(u",9999");
            PressButton(box.OkButton);
            EXPECT_FALSE(box.HasWindow());
            EXPECT_EQ(U8(panel.priceFilterInputButton.GetName()), ",9999");
        };
        WhenInputBoxShown([&] {
            if (c.when == BesideTheFailure) {
                // An empty keyword list: the run ends in its "失败代码" box,
                // shown beside the input box.
                panel.keywordEdit.SetText(Text());
                WhenReadingBoxShown([&] {
                    ran = true;
                    confirmPrice();
                    EXPECT_FALSE(w.Close());
                    EXPECT_TRUE(w.ClosePending());
                    EXPECT_EQ(ReadingBox(), nullptr);
                });
                PressButton(panel.startButton);
                return;
            }
            panel.RunStartHandler([&] {
                ran = true;
                confirmPrice();
                if (c.when == DuringTheRun) {
                    EXPECT_FALSE(w.Close());
                } else if (c.when == AtTheEndMessage) {
                    shell->whileShown = [&](const FakeShell::Box&) { EXPECT_FALSE(w.Close()); };
                    panel.ShowInformation(u"采集完成！总共已采集 0 个");
                    shell->whileShown = nullptr;
                } else {
                    WhenInputBoxShown([&] {
                        InputBox().EditArea.SetText(u"shopX");
                        PressButton(InputBox().OkButton);
                    });
                    panel.OnButtonClick(&panel.shopFilterInputButton);
                    EXPECT_EQ(U8(panel.shopFilterInputButton.GetName()), "shopX");
                }
            });
            if (c.when == WithASecondList) closedAfterTheRun = w.Close();
        });
        panel.OnButtonClick(&panel.priceFilterInputButton);
        EXPECT_TRUE(ran);
        EXPECT_EQ(closedAfterTheRun, c.when == WithASecondList);
        EXPECT_FALSE(w.HasWindow());
        EXPECT_EQ(listOnDisk(u"岑雾按钮过滤价格"), ",9999");
        EXPECT_EQ(listOnDisk(u"岑雾按钮过滤店铺名称"), c.when == WithASecondList ? "shopX" : "店甲");
        TestInput::ForgetQuit();
    }
}

// Closes while the close says what its save could not keep wait for that
// box's OK; the window goes right after it.
TEST_F(MainWindowTest, ClosesWhileTheCloseSaysWhatItCouldNotKeepWaitForItsOk) {
    ZhuChuangKou1& w = Start();
    Panel().pageIntervalEdit.SetText(u"4");
    shell->boxes.clear();
    bool upWithTheWindow = true;
    shell->whileShown = [&](const FakeShell::Box&) {
        for (int i = 0; i < 3; ++i) {
            TestInput::CloseAsTheWindowSystemDoes(w);
            TestInput::ProcessEvents();
            upWithTheWindow = upWithTheWindow && TestInput::IsOnScreen(w);
        }
    };
    {
        ScopedFileSizeLimit full(1);
        ASSERT_TRUE(full.Active());
        TestInput::CloseAsTheWindowSystemDoes(w);
        TestInput::ProcessEvents();
    }
    shell->whileShown = nullptr;
    ASSERT_EQ(shell->boxes.size(), 1u);
    EXPECT_TRUE(shell->boxes[0].text.StartsWith(u"软件配置保存失败"));
    EXPECT_TRUE(upWithTheWindow);
    EXPECT_FALSE(w.HasWindow());
}

// While a close asks, no other window of the program takes input: 开始采集 and
// 导出 clicked under the question start nothing, 确定 clicked in the box under
// it confirms nothing. After Cancel the next close asks again.
TEST_F(MainWindowTest, WhileACloseAsksNoOtherWindowTakesInput) {
    const Text question = u"内容已经修改，确认要放弃？";
    auto [w, panel, proxies, settingsBefore] = StartWithAChangedOption();
    // A run that got through would end at once.
    panel.keywordEdit.SetText(Text());
    int dialogs = 0;
    CommonDialog::SetTestResponder([&dialogs](CommonDialog&) { return ++dialogs, false; });
    // The real boxes: their hold on the other windows is what is tried.
    const RealBoxes real = UseRealBoxes();
    bool clicked = false, askedAgain = false;
    WhenInputBoxShown([&] {
        CenWuShuRuKuangLei& box = InputBox();
        box.EditArea.SetText(u"127.0.0.1:8080");
        TestInput::AnswerMessageBoxWhenShown(IDCANCEL, question, nullptr, [&] {
            clicked = true;
            // Should a click get through, the empty run it starts would wait in
            // its failure's box: close that, so the test fails rather than hangs.
            const uintptr_t watchdog = WindowlessTimer::Start(10, [](uintptr_t) {
                if (CenWuShuRuKuangLei* reading = ReadingBox()) reading->Close();
            });
            for (CenWuAnNiu1* b : {&panel.startButton, &panel.exportButton, &box.OkButton})
                TestInput::ClickAsTheWindowSystemDoes(b->surface);
            TestInput::ProcessEvents();
            WindowlessTimer::Kill(watchdog);
        });
        TestInput::CloseAsTheWindowSystemDoes(w);
        TestInput::ProcessEvents();
        EXPECT_TRUE(clicked);
        EXPECT_EQ(dialogs, 0);
        EXPECT_FALSE(w.Busy().IsBusy());
        EXPECT_EQ(ReadWholeFile(IniPath()), settingsBefore);
        EXPECT_EQ(box.Confirmed, 0);
        EXPECT_TRUE(TestInput::IsOnScreen(box));
        EXPECT_TRUE(TestInput::IsOnScreen(w));

        TestInput::AnswerMessageBoxWhenShown(IDOK, question, nullptr, [&] { askedAgain = true; });
        TestInput::CloseAsTheWindowSystemDoes(w);
        TestInput::ProcessEvents();
    });
    panel.OnButtonClick(&panel.proxyInputButton);
    EXPECT_TRUE(askedAgain);
    EXPECT_FALSE(w.HasWindow());
    EXPECT_EQ(panel.proxyInputButton.GetName(), proxies);
    EXPECT_EQ(U8(*ReadBack()->FindValue(kPanelSection, u"编辑框间隔秒")), "4");
}

// The close's box saying what its save could not keep holds the whole
// program too: 导出 clicked under it opens no dialog.
TEST_F(MainWindowTest, WhileTheCloseSaysWhatItCouldNotKeepNoOtherWindowTakesInput) {
    ZhuChuangKou1& w = Start();
    GuanJianCiShangPinXinXiJieMian& panel = Panel();
    panel.pageIntervalEdit.SetText(u"4");
    int dialogs = 0;
    CommonDialog::SetTestResponder([&dialogs](CommonDialog&) { return ++dialogs, false; });
    const RealBoxes real = UseRealBoxes();
    const Text lost = Text::FromUtf8("软件配置保存失败，选项的改动没有保留：" + IniPath());
    bool clicked = false;
    TestInput::AnswerMessageBoxWhenShown(IDOK, lost, nullptr, [&] {
        clicked = true;
        TestInput::ClickAsTheWindowSystemDoes(panel.exportButton.surface);
        TestInput::ProcessEvents();
    });
    {
        ScopedFileSizeLimit full(1);
        ASSERT_TRUE(full.Active());
        TestInput::CloseAsTheWindowSystemDoes(w);
        TestInput::ProcessEvents();
    }
    EXPECT_TRUE(clicked);
    EXPECT_EQ(dialogs, 0);
    EXPECT_FALSE(w.HasWindow());
}

// A close with the export's save dialog open and the box edited: Cancel on
// the box's question leaves the dialog up; only a close that is decided
// ends it.
TEST_F(MainWindowTest, CancelAtACloseKeepsTheExportsSaveDialog) {
    const Text question = u"内容已经修改，确认要放弃？";
    ZhuChuangKou1& w = Start();
    GuanJianCiShangPinXinXiJieMian& panel = Panel();
    CommonDialog::SetTestResponder(nullptr);
    bool upAfterCancel = false, closedWithIt = false;
    shell->answers = {IDCANCEL, IDOK};
    WhenInputBoxShown([&] {
        InputBox().EditArea.SetText(u"127.0.0.1:8080");
        // Once the dialog is up, the window is closed twice, as the window
        // system's close of a blocked window reaches it.
        WhenModalDialogUp([&] {
            w.RequestClose();
            TestInput::ProcessEvents();
            upAfterCancel = TestInput::IsModalDialogUp() && InputBox().HasWindow();
            w.RequestClose();
            TestInput::ProcessEvents();
            closedWithIt = !w.HasWindow();
        });
        panel.OnButtonClick(&panel.exportButton);
    });
    panel.OnButtonClick(&panel.proxyInputButton);
    EXPECT_TRUE(upAfterCancel);
    EXPECT_TRUE(closedWithIt);
    EXPECT_FALSE(TestInput::IsModalDialogUp());
    EXPECT_EQ(shell->boxes.size(), 2u);
}

TEST_F(MainWindowTest, CommandsAddedInTheInputBoxLandInTheSettings) {
    Start();
    WhenInputBoxShown([] {
        InputBox().EditArea.SetText(u"自己的指令");
        PressButton(InputBox().AddButton);
        PressButton(InputBox().CloseButton);
    });
    Text output;
    ShowInputBox(u"", u"", u"", &output, u"甲\r\n乙", u"", u"代理");
    AppConfig().CurrentSection = u"代理";
    EXPECT_EQ(U8(AppConfig().GetText(u"自定义", Text())), "自己的指令");
}

TEST_F(MainWindowTest, BrandStripKeepsItsHeightAndIsWholeWithEmptyAddresses) {
    for (double scale : {1.0, 1.5}) {
        SCOPED_TRACE(scale);
        SetDpiScale(scale);
        ResetControlDpiFactor();
        ZhuChuangKou1& w = Start();
        const int height = static_cast<int>(91 * scale) + 2;
        EXPECT_EQ(w.BrandStrip.GetHeight(), height);
        EXPECT_EQ(w.TabStrip.GetTop(), height);
        EXPECT_EQ(w.TabStrip.GetHeight(), w.GetClientHeight() - height);
        EXPECT_EQ(w.BrandStrip.GetWidth(), w.GetClientWidth());
        // No publisher address is known: every button shows and none opens anything.
        EXPECT_TRUE(w.BrandStrip.HomeButton.IsVisible());
        EXPECT_TRUE(w.BrandStrip.HomeLink.IsVisible());
        EXPECT_EQ(U8(w.BrandStrip.ContactLink.GetText()), "联系客服");
        for (CenWuAnNiu1* b : {&w.BrandStrip.LogoButton, &w.BrandStrip.HomeButton, &w.BrandStrip.ContactButton,
                               &w.BrandStrip.NewsButton})
            PressButton(*b);
        EXPECT_TRUE(shell->openedUrls.empty());
        EXPECT_TRUE(shell->openedPaths.empty());
    }
}

TEST_F(MainWindowTest, AnswerTabsComeAndGo) {
    ZhuChuangKou1& w = Start();
    EXPECT_EQ(w.TabStrip.headers.Count(), 2);
    // The window comes up with both headers made, titled and with their tips.
    const char* titles[] = {"关键词采集商品信息", "登录或验证"};
    const char* tips[] = {"使用关键词采集京东搜索页面的详细商品信息", "登录或验证京东"};
    for (int i = 0; i < 2; ++i) {
        auto* header = w.TabStrip.headers.GetAs<CenWuAnNiu1>(i);
        ASSERT_NE(header, nullptr);
        EXPECT_TRUE(header->HasWindow());
        EXPECT_EQ(U8(header->GetText()), titles[i]);
        EXPECT_EQ(U8(header->toolTipText), tips[i]);
    }
    w.ShowAnswerTabs();
    EXPECT_EQ(U8(w.TabStrip.titlesText), "关键词采集商品信息|登录或验证|我已完成登录或验证，继续采集|取消采集");
    EXPECT_EQ(w.TabStrip.headers.Count(), 4);
    w.RestoreTabs();
    EXPECT_EQ(w.TabStrip.headers.Count(), 2);
    EXPECT_EQ(w.SelectedTab(), 0);
}

}  // namespace

// A click on 开始采集 that waits while the logo's tick falls due (the program
// held, then let go) starts its run after the tick, never inside it: the logo
// moves on during the run.
TEST_F(MainWindowTest, ARunClickedWhileTheLogosTickIsDueLeavesTheLogoMoving) {
    ZhuChuangKou1& w = Start();
    TestInput::ShowAndActivate(w);
    GuanJianCiShangPinXinXiJieMian& panel = Panel();
    // A search page never comes (no browser engine): the run waits for it until stopped.
    panel.keywordEdit.SetText(u"连衣裙");
    CenWuAnNiu1& logo = w.BrandStrip.LogoButton;
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE(start);
        bool ran = false, ended = false, moved = false;
        int leftAtStart = 0;
        uint64_t runStart = 0;
        // Looks at the logo during the run; stops the run once it has moved,
        // or after a second without a move.
        const uintptr_t watch = WindowlessTimer::Start(30, [&](uintptr_t) {
            if (!w.Busy().IsBusy()) {
                ended = ran;
                return;
            }
            if (!ran) {
                ran = true;
                leftAtStart = logo.GetLeft();
                runStart = GetTickCount64();
                return;
            }
            moved = moved || logo.GetLeft() != leftAtStart;
            if (moved || GetTickCount64() - runStart > 1000) panel.RequestStop();
        });
        TestInput::QueueClickAsTheWindowSystemDoes(panel.startButton);
        Sleep(30);  // the tick falls due behind the click
        EXPECT_TRUE(WaitWithMessagesFor(20000, [&] { return ended; }));
        WindowlessTimer::Kill(watch);
        EXPECT_TRUE(ran);
        EXPECT_TRUE(moved);
    }
}
