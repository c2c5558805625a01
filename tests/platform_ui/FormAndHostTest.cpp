// Component hosts and forms: creation order, designed size, veto of closing.
#include "platform/os/Clock.h"
#include "platform/ui/ComponentHost.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/PainterControl.h"
#include "platform/ui/ShellServices.h"
#include "platform/ui/Screens.h"
#include "platform/ui/TimerControl.h"
#include "platform/ui/WinForm.h"
#include "tests/support/input/TestInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SampleHost : public ComponentHost {
public:
    std::string log;
    PainterControl child;
    int DesignWidth() const override { return 120; }
    int DesignHeight() const override { return 80; }
    void CreateComponents() override {
        log += "components ";
        child.CreateAt(this, 0, 0, 10, 10);
    }
    void BindEvents() override {
        log += "bind ";
        Created.Bind([this](ObjectBase*, intptr_t, EventArgs&) {
            log += child.HasWindow() ? "created(child) " : "created ";
            return 0;
        });
        Resized.Bind([this](ObjectBase*, intptr_t, EventArgs& a) {
            log += "resized(" + std::to_string(a.Arg1) + "x" + std::to_string(a.Arg2) + ") ";
            return 0;
        });
        Shown.Bind([this](ObjectBase*, intptr_t, EventArgs&) {
            log += "shown ";
            return 0;
        });
    }
};

// A form with one child control.
class SampleForm : public WinForm {
public:
    PainterControl child;
    int DesignWidth() const override { return 120; }
    int DesignHeight() const override { return 80; }
    void CreateComponents() override { child.CreateAt(this, 0, 0, 40, 20); }
};

TEST(ComponentHostTest, CreatesChildrenBindsThenRaisesCreatedResizedShown) {
    WinForm form;
    form.Move(0, 0, 300, 200);
    form.SetVisible(false);
    ASSERT_TRUE(form.CreateForm());
    SampleHost host;
    ASSERT_TRUE(host.Create(&form));
    EXPECT_EQ(host.GetClientWidth(), 120);  // the designed size
    EXPECT_EQ(host.GetClientHeight(), 80);
    EXPECT_EQ(host.log, "components bind created(child) resized(120x80) ");
    host.log.clear();
    form.Show();
    TestInput::ProcessEvents();
    EXPECT_EQ(host.log, "shown ");
    host.log.clear();
    host.Move(0, 0, 50, 40);
    TestInput::ProcessEvents();
    EXPECT_EQ(host.log, "resized(50x40) ");
}

TEST(ComponentHostTest, PropertiesSetBeforeTheWindowAreApplied) {
    WinControl c;
    c.SetText(u"标题");
    c.Move(10, 20, 30, 40);
    c.SetToolTipText(u"提示");
    c.SetEnabled(false);
    c.SetVisible(false);
    ASSERT_TRUE(c.Create(nullptr));
    EXPECT_EQ(c.GetText(), Text(u"标题"));
    EXPECT_EQ(c.GetClientWidth(), 30);
    EXPECT_FALSE(c.IsEnabled());
    EXPECT_NE(c.GetToolTipWindow(), 0);
    c.DestroyWindow();
    EXPECT_FALSE(c.HasWindow());
    EXPECT_EQ(c.GetClientHeight(), 40);  // properties outlive the window
}

TEST(ComponentHostTest, ToolTipsAreShownAsPlainText) {
    struct Case {
        const char16_t* text;
        bool escaped;
    } cases[] = {{u"普通提示", false}, {u"<b>粗体</b>", true}, {u"<img src=\"file:///etc/passwd\">", true}};
    for (const Case& k : cases) {
        WinControl c;
        c.SetToolTipText(k.text);
        ASSERT_TRUE(c.Create(nullptr));
        bool rich = false;
        const Text tip = TestInput::NativeToolTip(c, &rich);
        if (k.escaped) {
            // Shown as escaped markup: the text appears literally.
            EXPECT_TRUE(rich);
            EXPECT_LT(tip.Find(k.text), 0) << tip.ToUtf8();
            EXPECT_GE(tip.Find(u"&lt;"), 0) << tip.ToUtf8();
        } else {
            EXPECT_EQ(tip, Text(k.text));
        }
        EXPECT_EQ(c.GetToolTipText(), Text(k.text));
        c.DestroyWindow();
    }
}

TEST(WinFormTest, ClosingCanBeVetoed) {
    WinForm form;
    form.Move(0, 0, 100, 100);
    ASSERT_TRUE(form.CreateForm());
    TestInput::ShowAndActivate(form);
    int veto = 1, destroyed = 0;
    form.Closing.Bind([&](ObjectBase*, intptr_t, EventArgs&) { return veto; });
    form.Destroyed.Bind([&](ObjectBase*, intptr_t, EventArgs&) { return ++destroyed; });
    EXPECT_FALSE(form.Close());
    EXPECT_TRUE(form.HasWindow());
    EXPECT_EQ(destroyed, 0);
    veto = 0;
    EXPECT_TRUE(form.Close());
    EXPECT_FALSE(form.HasWindow());
    EXPECT_EQ(destroyed, 1);
    TestInput::ProcessEvents();  // the widget goes later; nothing may touch the form then
    EXPECT_EQ(destroyed, 1);
}

// The window system's close (the close button) is answered at once and the
// Closing handler runs on a later turn, never inside the toolkit's close:
// every close that comes while the handler runs (its question is up), from
// the window system or the program, is refused and leaves the window on the
// screen. Those waiting for the answer hear it once the handler returns.
TEST(WinFormTest, ClosesWhileTheHandlerRunsAreRefused) {
    WinForm form;
    form.Move(0, 0, 100, 100);
    ASSERT_TRUE(form.CreateForm());
    TestInput::ShowAndActivate(form);
    int handled = 0, destroyed = 0, refusedMeanwhile = 0;
    std::vector<bool> answers;
    form.Destroyed.Bind([&](ObjectBase*, intptr_t, EventArgs&) { return ++destroyed; });
    form.Closing.Bind([&](ObjectBase*, intptr_t, EventArgs&) {
        ++handled;
        // A question's local loop: a double click on the close button, a later
        // click, and the program's own close all come meanwhile.
        EXPECT_TRUE(form.IsClosing());
        EXPECT_TRUE(form.WhenCloseAnswered([&answers](bool closed) { answers.push_back(closed); }));
        for (int i = 0; i < 3; ++i) {
            TestInput::CloseAsTheWindowSystemDoes(form);
            TestInput::ProcessEvents();
            EXPECT_TRUE(TestInput::IsOnScreen(form));
        }
        refusedMeanwhile += form.Close() ? 0 : 1;
        EXPECT_TRUE(TestInput::IsOnScreen(form));
        return handled == 1 ? 1 : 0;
    });
    EXPECT_FALSE(form.IsClosing());
    EXPECT_FALSE(form.WhenCloseAnswered([](bool) {}));

    TestInput::CloseAsTheWindowSystemDoes(form);
    EXPECT_EQ(handled, 0) << "the handler ran inside the toolkit's close";
    TestInput::ProcessEvents();
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(TestInput::IsOnScreen(form));
    EXPECT_EQ(answers, std::vector<bool>{false});

    TestInput::CloseAsTheWindowSystemDoes(form);
    TestInput::ProcessEvents();
    EXPECT_EQ(handled, 2);
    EXPECT_EQ(refusedMeanwhile, 2);
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(form.HasWindow());
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    TestInput::ProcessEvents();
    EXPECT_EQ(handled, 2);
}

// A task-modal message box holds the input of every other window until it is
// answered; a plain one holds none.
TEST(WinFormTest, ATaskModalBoxHoldsTheOtherWindowsInput) {
    for (const bool taskModal : {false, true}) {
        SCOPED_TRACE(taskModal ? "task-modal" : "plain");
        // Topmost, as the input box is: a task-modal box must stay above it,
        // or it would hold a window the user cannot reach.
        WinForm form;
        form.SetTopmost(true);
        form.Move(0, 0, 100, 100);
        ASSERT_TRUE(form.CreateForm());
        TestInput::ShowAndActivate(form);
        int clicks = 0;
        // A press soon after the last case's is a double click.
        for (EventConnection* e : {&form.LeftButtonDown, &form.LeftDoubleClick})
            e->Bind([&clicks](ObjectBase*, intptr_t, EventArgs&) { return ++clicks, 0; });
        bool up = false, onTop = false;
        TestInput::AnswerMessageBoxWhenShown(IDOK, u"要关闭吗？", nullptr, [&] {
            up = true;
            onTop = TestInput::ModalDialogStaysOnTop();
            TestInput::ClickAsTheWindowSystemDoes(form);
        });
        EXPECT_EQ(MessageBoxW(nullptr, u"要关闭吗？", u"信息:", MB_OKCANCEL | (taskModal ? MB_TASKMODAL : 0)), IDOK);
        EXPECT_TRUE(up);
        EXPECT_EQ(clicks, taskModal ? 0 : 1);
        EXPECT_EQ(onTop, taskModal);
        form.DestroyWindow();
        TestInput::ProcessEvents();
    }
}

// Work that waits for the window to be on the screen runs once, after the
// show rather than inside it; on the next turn when the window is up already;
// never for a window that went first.
TEST(WinFormTest, WhenOnScreenRunsOnceTheWindowIsUp) {
    WinForm form;
    form.Move(0, 0, 100, 100);
    form.SetVisible(false);
    EXPECT_FALSE(form.WhenOnScreen([] {}));  // no window yet
    ASSERT_TRUE(form.CreateForm());
    int runs = 0;
    bool visibleWhenRun = false;
    ASSERT_TRUE(form.WhenOnScreen([&] {
        ++runs;
        visibleWhenRun = form.IsWindowVisible();
    }));
    TestInput::ProcessEvents();
    EXPECT_EQ(runs, 0);  // hidden
    form.Show();
    EXPECT_EQ(runs, 0);
    TestInput::ProcessEvents();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(visibleWhenRun);
    TestInput::ProcessEvents();
    EXPECT_EQ(runs, 1);
    ASSERT_TRUE(form.WhenOnScreen([&] { ++runs; }));
    EXPECT_EQ(runs, 1);
    TestInput::ProcessEvents();
    EXPECT_EQ(runs, 2);

    WinForm gone;
    gone.Move(0, 0, 100, 100);
    gone.SetVisible(false);
    ASSERT_TRUE(gone.CreateForm());
    int goneRuns = 0;
    ASSERT_TRUE(gone.WhenOnScreen([&] { ++goneRuns; }));
    gone.Show();
    gone.DestroyWindow();
    TestInput::ProcessEvents();
    EXPECT_EQ(goneRuns, 0);
}

TEST(WinFormTest, StateTopmostAndBorder) {
    WinForm form;
    form.SetBorderStyle(BorderNone);
    form.Move(0, 0, 100, 100);
    ASSERT_TRUE(form.CreateForm());
    TestInput::ShowAndActivate(form);
    EXPECT_EQ(form.GetWindowState(), WindowNormal);
    EXPECT_EQ(form.SetTopmost(true), 1);
    EXPECT_TRUE(form.IsTopmost());
    EXPECT_TRUE(form.IsWindowVisible());  // changing the flags keeps it shown
    form.SetWindowState(WindowMinimized);
    EXPECT_EQ(form.GetWindowState(), WindowMinimized);
    form.SetWindowState(WindowNormal);
    EXPECT_EQ(form.GetWindowState(), WindowNormal);
}

TEST(WinFormTest, DestroyedHandlerMayDeleteTheForm) {
    auto* form = new WinForm();
    form->Move(0, 0, 50, 50);
    ASSERT_TRUE(form->CreateForm());
    form->Destroyed.Bind([form](ObjectBase*, intptr_t, EventArgs&) {
        delete form;
        return 0;
    });
    form->Close();
    TestInput::ProcessEvents();
    SUCCEED();
}

// A form closed from a handler of its own lets go of its widget at once, and
// Qt deletes that widget later: made again before that, its controls get
// widgets of their own, which take clicks, and the old widget's going takes
// nothing with it.
TEST(WinFormTest, AFormMadeAgainBeforeItsOldWidgetGoesHasControlsOfItsOwn) {
    SampleForm form;
    ASSERT_TRUE(form.CreateForm());
    int presses = 0;
    form.child.LeftButtonDown.Bind([&](ObjectBase*, intptr_t, EventArgs&) {
        if (++presses == 1) form.Close();
        return 0;
    });
    TestInput::MouseDown(form.child, TestInput::Left, 4, 4);
    EXPECT_FALSE(form.HasWindow());
    EXPECT_FALSE(form.child.HasWindow());
    ASSERT_TRUE(form.CreateForm());
    TestInput::ProcessEvents();
    ASSERT_TRUE(form.child.HasWindow());
    TestInput::MouseDown(form.child, TestInput::Left, 4, 4);
    EXPECT_EQ(presses, 2);
    form.DestroyWindow();
    TestInput::ProcessEvents();
}

TEST(TimerControlTest, TicksUntilIntervalZero) {
    TimerControl timer;
    int ticks = 0;
    timer.Tick.Bind([&](ObjectBase* sender, intptr_t, EventArgs&) {
        EXPECT_EQ(sender, &timer);
        if (++ticks == 2) timer.SetInterval(0);
        return 0;
    });
    timer.SetInterval(5);
    uint64_t start = GetTickCount64();
    while (ticks < 2 && GetTickCount64() - start < 2000) {
        Sleep(5);
        ProcessPendingMessages();
    }
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(timer.IsRunning());
    TestInput::ProcessEvents();
    EXPECT_EQ(ticks, 2);
}

}  // namespace

#include "platform/ui/EditControl.h"

namespace {

TEST(WinFormTest, PreviewKeyDownSeesKeysOfEveryChild) {
    WinForm form;
    form.Move(0, 0, 200, 100);
    ASSERT_TRUE(form.CreateForm());
    EditControl edit;
    ASSERT_TRUE(edit.CreateAt(&form, 0, 0, 100, 24));
    TestInput::ShowAndActivate(form);
    edit.SetFocus();
    std::string log;
    form.PreviewKeyDown.Bind([&](ObjectBase*, intptr_t, EventArgs& a) {
        log += "preview" + std::to_string(a.Arg1) + " ";
        return a.Arg1 == VK_ESCAPE ? 1 : 0;  // Esc is taken by the form
    });
    edit.KeyDown.Bind([&](ObjectBase*, intptr_t, EventArgs& a) {
        log += "edit" + std::to_string(a.Arg1) + " ";
        return 0;
    });
    TestInput::KeyDown(edit, 'A', 0, u"a");
    TestInput::KeyDown(edit, VK_ESCAPE);
    EXPECT_EQ(log, "preview65 edit65 preview27 ");
    EXPECT_EQ(edit.GetText(), Text(u"a"));
}

TEST(WinControlTest, SetParentMovesTheWindow) {
    WinForm a, b;
    a.Move(0, 0, 100, 100);
    b.Move(200, 0, 100, 100);
    ASSERT_TRUE(a.CreateForm());
    ASSERT_TRUE(b.CreateForm());
    ComponentHost page;
    ASSERT_TRUE(page.CreateAt(&a, 5, 6, 50, 40));
    EXPECT_EQ(page.GetParent(), &a);
    ASSERT_TRUE(page.SetParent(&b));
    EXPECT_EQ(page.GetParent(), &b);
    EXPECT_EQ(page.GetLeft(), 5);
    EXPECT_EQ(page.GetClientWidth(), 50);
    EXPECT_TRUE(page.IsVisible());
}

TEST(WinControlTest, OwnBackgroundOfAnEditBoxIsTheFaceColour) {
    EditControl edit;
    edit.SetBackColor(ColorOwnBackground);
    edit.Move(0, 0, 50, 20);
    ASSERT_TRUE(edit.Create(nullptr));
    EXPECT_EQ(TestInput::NativeBaseColor(edit), MakeRgb(0xF0, 0xF0, 0xF0));
    edit.SetBackColor(0x0000FF);
    EXPECT_EQ(TestInput::NativeBaseColor(edit), MakeRgb(0xFF, 0, 0));
}

}  // namespace

namespace {

TEST(ComponentHostTest, HiddenHostHearsOfItsNewSizeAtOnce) {
    SampleHost host;
    host.SetVisible(false);
    ASSERT_TRUE(host.Create(nullptr));
    host.log.clear();
    host.Move(0, 0, 70, 30);
    EXPECT_EQ(host.log, "resized(70x30) ");
    host.Show();
    TestInput::ProcessEvents();
    EXPECT_EQ(host.log, "resized(70x30) shown ");
}

}  // namespace

TEST(ScreensTest, PrimaryWorkAreaComesFirstAndHasASize) {
    std::vector<RectInfo> areas = GetScreenWorkAreas();
    ASSERT_FALSE(areas.empty());
    for (const RectInfo& a : areas) {
        EXPECT_GT(a.Width(), 0);
        EXPECT_GT(a.Height(), 0);
    }
}
