#include "app/startup_class.h"

#include "app/MarketplaceEndpoints.h"
#include "app/UnsavedFiles.h"
#include "controls/CenWuMFCZuJianPeiZhiLei.h"
#include "controls/IconCache.h"
#include "foundation/GlobalObjects.h"
#include "grid/CenWuShuRuKuangLei.h"
#include "platform/os/Folders.h"
#include "platform/os/MessagePump.h"
#include "platform/os/ShellServices.h"
#include "web/RedirectDetection.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

CENWU_IMPLEMENT_CLASS(startup_class, u"App.startup_class")

startup_class* StartupObject = nullptr;

namespace {

// A start-up object is created first in the process; this runs before the
// main window member is constructed.
startup_class* Register(startup_class* self) {
    StartupObject = self;
    return self;
}

// The publisher's credit line of the about text.
const char16_t kPublisherCredit[] = u"岑雾软件工作室（https://cenwu.example）";

// True when a debugger traces the process: exceptions then reach it.
bool DebuggerAttached() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return false;
    char line[256];
    bool traced = false;
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, "TracerPid:", 10) == 0) {
            traced = std::atoi(line + 10) != 0;
            break;
        }
    }
    std::fclose(f);
    return traced;
}

[[noreturn]] void ReportAndExit(const AppRuntimeError* error) {
    MessageBoxW(nullptr, StartUpExceptionText(error), u"运行时异常", MB_OK | MB_ICONERROR);
    // Without the destructors of static objects: the window system may be
    // half set up, and tearing it down from here can crash.
    std::fflush(nullptr);
    std::_Exit(-1);
}

}  // namespace

startup_class::startup_class() { Register(this); }

startup_class::~startup_class() {
    if (StartupObject == this) StartupObject = nullptr;
}

void startup_class::CopyFrom(const startup_class& o) {
    ObjectBase::CopyFrom(o);
    CopyFields(Fields(), *this, o);
}

void ShowStatusInTitle(const Text& status, const Text& seconds) {
    if (StartupObject) StartupObject->MainWindow.Fetcher.Title().ShowStatus(status, seconds);
}

Text BuildHelpText() {
    const Text searchHost = UrlHostPart(MarketplaceEndpoints::Defaults().Search, false);
    const char16_t* lines[] = {
        u"",
        u"【提示】",
        u"1、点击表头可以排序，右击表头自动列宽",
        u"2、右击开始采集按钮可以暂停和继续。",
        u"3、双击对应列可以浏览器打开（方便人工查看）。",
        u"",
        u"【关键词列表格式】",
        u"请输入商品词，一行一个，也可以使用|隔开多个商品词。如果需要指定分类采集，可以在商品词后面用英文逗号隔开再输入分类id。",
        u"",
        u"如：商品词,分类id,子分类id，也可以只填子分类id",
        u"例1：连衣裙,1343",
        u"例2：连衣裙,1343,9719",
        u"例3：连衣裙,,9719",
        u"",
        u"分类id可以在京东搜索中进入该关键字的分类搜索链接，复制链接中的cid2的值即分类id，cid3的值即子分类id",
        u"",
    };
    Text text = Text(kPublisherCredit) + u"出品鹭禾。";
    for (const char16_t* line : lines) text += Text(u"\r\n") + line;
    text += u"\r\n分类搜索链接如：http://" + searchHost +
            u"/Search?enc=utf-8&keyword=%E8%BF%9E%E8%A1%A3%E8%A3%99&cid2=1343&cid3=9719&psort=4";
    return text;
}

Text StartUpExceptionText(const AppRuntimeError* error) {
    if (!error) return u"程序在运行时抛出了未被管理的异常";
    return u"俘获到异常,代码值为: " + Text::FromInt(error->Code) + u", 描述为: " + error->Description;
}

namespace App {

bool StartUp(startup_class& startup) {
    ProgramTitle() = Text();
    ProgramTitle() = u"岑雾·鹭禾";
    if (HelpText().IsEmpty()) HelpText() = BuildHelpText();
    AppConfig().LoadFromFile(AppConfigPath(), 2);
    // The input box keeps the user's own commands ("自定义") in the settings file.
    InputBox().CommandSettings = &AppConfig();
    startup.MainWindow.Fetcher.SetEndpoints(MarketplaceEndpoints::FromSettings(AppConfig()));
    {
        // The controls pump messages while they are made and first painted;
        // before the window is on the screen that would only run the browser
        // engine's start-up and the timers ahead of it. The loop runs them
        // once the start-up has handed over.
        const PendingMessagesHold hold;
        startup.MainWindow.CreateAsMainWindow();
    }
    // Settings or lists that cannot be written would lose every change at each
    // close without a word: said once, in one box over the window; the program
    // then runs on what it could read. A run's start need not say them again.
    if (startup.MainWindow.HasWindow()) {
        // A message to be read first: a close meanwhile waits for its OK.
        const BusyWork::Hold reading = startup.MainWindow.Busy().Enter();
        const UnsavedFiles unsaved = FilesNoSaveCanWrite(AppConfig());
        if (SayFilesNotKept(&startup.MainWindow, StartCannotSaveText(unsaved)))
            startup.MainWindow.KeywordPanel.NoteFilesSaid(unsaved.Paths());
    }
    // The icons rendered for the first window are kept now, not only at a
    // normal close: a program that is killed or loses its session would
    // otherwise render them again at every start.
    SaveIconCacheIfChanged();
    // A close asked for while the window came up is taken by the loop as an
    // ordinary close; one that a wait took inside the start-up left a quit
    // request, which ends the loop at once.
    return startup.MainWindow.HasWindow() || IsQuitRequested();
}

bool RunGuarded(const std::function<bool()>& start) {
    if (DebuggerAttached()) return start();
    try {
        return start();
    } catch (const AppRuntimeError& e) {
        ReportAndExit(&e);
    } catch (...) {
        ReportAndExit(nullptr);
    }
}

bool RunStartUpGuarded() {
    if (!StartupObject) return false;
    return RunGuarded([] { return StartUp(*StartupObject); });
}

}  // namespace App
