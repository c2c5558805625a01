// Mouse, wheel, key, focus and drop events as the controls expect them.
#include "platform/core/Arrays.h"
#include "platform/os/Clock.h"
#include "platform/ui/ComponentHost.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/InputState.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/PainterControl.h"
#include "platform/ui/WinForm.h"
#include "tests/support/common/TestSupport.h"
#include "tests/support/doubles/FakeClock.h"
#include "tests/support/input/TestInput.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A form with two painters side by side that records what arrives.
struct EventFixture : ::testing::Test {
    // The form is 200 by 100, with left covering form x 0 to 99 and right covering form x 100 to
    // 199.
    WinForm form;
    PainterControl left, right;
    std::string log;

    void SetUp() override {
        form.Move(100, 100, 200, 100);
        ASSERT_TRUE(form.CreateForm());
        ASSERT_TRUE(left.CreateAt(&form, 0, 0, 100, 100));
        ASSERT_TRUE(right.CreateAt(&form, 100, 0, 100, 100));
        TestInput::ShowAndActivate(form);
        Record(left, "L");
        Record(right, "R");
    }

    // Each handler appends the control's letter and the event name, and for moves also Arg1 to
    // Arg3 (x, y, flags), each entry followed by a space, so a test can compare the exact order of
    // events.
    void Record(WinControl& c, const std::string& who) {
        // who is captured by value because the caller's string is a temporary built from a literal
        // and is gone once Record returns.
        auto add = [this, who](const char* what, bool withPos) {
            return [this, who, what, withPos](ObjectBase*, intptr_t, EventArgs& a) {
                log += who + what;
                if (withPos) log += "(" + std::to_string(a.Arg1) + "," + std::to_string(a.Arg2) + "," + std::to_string(a.Arg3) + ")";
                log += " ";
                return 0;
            };
        };
        c.LeftButtonDown.Bind(add("down", false));
        c.LeftButtonUp.Bind(add("up", false));
        c.LeftDoubleClick.Bind(add("dbl", false));
        c.RightButtonDown.Bind(add("rdown", false));
        c.RightButtonUp.Bind(add("rup", false));
        c.MouseMove.Bind(add("move", true));
    }
};

TEST_F(EventFixture, DoubleClickArrivesAsDownUpDoubleClickUp) {
    TestInput::DoubleClick(left, TestInput::Left, 5, 6);
    // The double click takes the place of a second down: the left button never sees two downs.
    EXPECT_EQ(log, "Ldown Lup Ldbl Lup ");
}

TEST_F(EventFixture, RightDoubleClickGivesASecondDown) {
    TestInput::DoubleClick(left, TestInput::Right, 5, 6);
    // No handler is bound for a right double click, and the right button shows its second press as
    // an ordinary down instead.
    EXPECT_EQ(log, "Lrdown Lrup Lrdown Lrup ");
}

TEST_F(EventFixture, LeftButtonStateSeesPressesInEveryWindow) {
    WinForm other;
    other.Move(400, 100, 100, 100);
    ASSERT_TRUE(other.CreateForm());
    PainterControl far;
    ASSERT_TRUE(far.CreateAt(&other, 0, 0, 100, 100));
    TestInput::ShowAndActivate(other);
    // GetAsyncKeyState follows presses in any window of the program, in this form and in a second
    // one.
    for (WinControl* c : {static_cast<WinControl*>(&right), static_cast<WinControl*>(&far)}) {
        TestInput::MouseDown(*c, TestInput::Left, 5, 5);
        EXPECT_NE(GetAsyncKeyState(VK_LBUTTON), 0);
        EXPECT_EQ(GetAsyncKeyState(VK_RBUTTON), 0);
        TestInput::MouseUp(*c, TestInput::Left, 5, 5);
        EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), 0);
    }
    // A release that never arrived is mended by the next move without buttons.
    TestInput::MouseDown(far, TestInput::Left, 5, 5);
    // The move carries no buttons, which tells the input state that the left button is up even
    // though no release arrived.
    TestInput::MouseMove(far, 6, 6);
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), 0);
}

TEST_F(EventFixture, LosingActivationCountsAsAClickElsewhere) {
    // While the fake clock is installed it alone drives time; deactivation marks the left button
    // as down for exactly kClickElsewhereMs, so it is still down 1 ms before the limit and clear
    // at the limit.
    FakeClock clock;
    Clock::Install(&clock);
    TestInput::DeactivateApplication();
    EXPECT_NE(GetAsyncKeyState(VK_LBUTTON), 0);
    clock.Advance(kClickElsewhereMs - 1);
    EXPECT_NE(GetAsyncKeyState(VK_LBUTTON), 0);
    clock.Advance(1);
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), 0);
    // Uninstalling the clock puts the system clock back for later tests.
    Clock::Install(nullptr);
}

TEST_F(EventFixture, MovesCarryPositionAndModifierFlags) {
    TestInput::MouseMove(left, 7, 8, 0, KeyFlagCtrl | KeyFlagShift);
    // The modifier flags arrive in Arg3.
    EXPECT_EQ(log, "Lmove(7,8," + std::to_string(KeyFlagCtrl | KeyFlagShift) + ") ");
}

TEST_F(EventFixture, DraggedMovesGoToTheControlUnderThePointer) {
    TestInput::MouseDown(left, TestInput::Left, 50, 50);
    log.clear();
    // The pointer is over the right painter (x 150 in the form).
    TestInput::MouseMove(left, 150, 10, TestInput::Left);
    EXPECT_EQ(log, "Rmove(50,10,0) ");
    log.clear();
    TestInput::MouseUp(left, TestInput::Left, 150, 10);
    // The release also goes to the control under the pointer, not to the control that took the
    // press.
    EXPECT_EQ(log, "Rup ");
}

TEST_F(EventFixture, SendToBackPutsAWindowUnderItsSiblings) {
    // A third painter over the right one, made later: it lies on top.
    PainterControl cover;
    ASSERT_TRUE(cover.CreateAt(&form, 100, 0, 100, 100));
    Record(cover, "C");
    // Returns the letter of the first control that received the drag: the one lying on top at form
    // x 150.
    const auto dragOver = [&] {
        TestInput::MouseDown(left, TestInput::Left, 50, 50);
        log.clear();
        TestInput::MouseMove(left, 150, 10, TestInput::Left);
        TestInput::MouseUp(left, TestInput::Left, 150, 10);
        const std::string seen = log.substr(0, 1);
        log.clear();
        return seen;
    };
    EXPECT_EQ(dragOver(), "C");
    // SendToBack moves the cover below right, so right gets the drag; BringToTop puts the cover
    // back on top.
    cover.SendToBack();
    EXPECT_EQ(dragOver(), "R");
    cover.BringToTop();
    EXPECT_EQ(dragOver(), "C");
}

TEST_F(EventFixture, CapturedMovesStayWithTheCapturingControl) {
    left.SetCapture();
    // With capture held, left keeps the move at its own coordinates (150, 10) even though the
    // pointer lies over right.
    TestInput::MouseMove(left, 150, 10, TestInput::Left);
    // Capture is released before the check, so a failed expectation cannot leave it held for later
    // tests.
    WinControl::ReleaseCapture();
    EXPECT_EQ(log, "Lmove(150,10,0) ");
}

TEST_F(EventFixture, FocusKeysCharactersAndMiddleButton) {
    std::string got;
    auto rec = [&got](const char* what, bool withArgs) {
        return [&got, what, withArgs](ObjectBase*, intptr_t, EventArgs& a) {
            got += what;
            if (withArgs) got += std::to_string(a.Arg1) + "/" + std::to_string(a.Arg2);
            got += " ";
            return 0;
        };
    };
    left.FocusGained.Bind(rec("focus", false));
    left.FocusLost.Bind(rec("lost", false));
    left.KeyDown.Bind(rec("down", true));
    left.KeyUp.Bind(rec("up", true));
    left.CharInput.Bind(rec("char", true));
    left.MiddleButtonDown.Bind(rec("mdown", true));
    left.MiddleButtonUp.Bind(rec("mup", true));
    left.SetFocus();
    // Focus changes arrive through the event queue, so events are processed here for "focus" to
    // come before the keys, and again after right takes focus so that "lost" is logged.
    TestInput::ProcessEvents();
    TestInput::KeyDown(left, 'A', KeyFlagCtrl, u"\x01");
    TestInput::KeyUp(left, 'A', KeyFlagCtrl);
    TestInput::KeyDown(left, VK_RETURN, KeyFlagShift);
    TestInput::MouseDown(left, TestInput::Middle, 3, 4, KeyFlagAlt);
    TestInput::MouseUp(left, TestInput::Middle, 3, 4);
    right.SetFocus();
    TestInput::ProcessEvents();
    // The key code 'A' is 65, and the expected string writes KeyFlagCtrl as 8192 and KeyFlagShift
    // as 32768. Ctrl+A gives character 1 from the text passed in, Enter gives character 13 with no
    // text passed, and the middle button reports its position rather than flags.
    EXPECT_EQ(got, "focus down65/8192 char1/8192 up65/8192 down13/32768 char13/32768 mdown3/4 mup3/4 lost ");
}

TEST_F(EventFixture, WheelHalfStepsAddUpToOneStep) {
    std::string wheel;
    left.MouseWheel.Bind([&](ObjectBase*, intptr_t, EventArgs& a) {
        wheel += "steps " + std::to_string(a.Arg1) + " ";
        return 0;
    });
    int rawDelta = 0;
    left.WindowMessage.Bind([&](ObjectBase*, intptr_t, EventArgs& a) {
        // The wheel delta is the signed high 16 bits of Arg2.
        if (a.Arg1 == WM_MOUSEWHEEL) rawDelta = static_cast<int16_t>((a.Arg2 >> 16) & 0xFFFF);
        return 0;
    });
    // Deltas add up, one step per 120: the first 60 gives no step, the second completes one step,
    // and the message reports the summed delta of 120. A single -240 gives -2 steps at once.
    TestInput::Wheel(left, 60, 5, 5);
    EXPECT_EQ(wheel, "");
    TestInput::Wheel(left, 60, 5, 5);
    EXPECT_EQ(wheel, "steps 1 ");
    EXPECT_EQ(rawDelta, 120);
    TestInput::Wheel(left, -240, 5, 5);
    EXPECT_EQ(wheel, "steps 1 steps -2 ");
    EXPECT_EQ(rawDelta, -240);
}

TEST_F(EventFixture, UnhandledWheelReachesTheParentsHook) {
    ComponentHost host;
    ASSERT_TRUE(host.CreateAt(&form, 0, 0, 100, 100));
    PainterControl inner;
    ASSERT_TRUE(inner.CreateAt(&host, 0, 0, 50, 50));
    int seen = 0;
    host.WindowMessage.Bind([&](ObjectBase* sender, intptr_t, EventArgs& a) {
        if (a.Arg1 == WM_MOUSEWHEEL && sender == &host) ++seen;
        return 0;
    });
    // The inner painter leaves the wheel unhandled, so it reaches the host's WindowMessage exactly
    // once, with the host as sender.
    TestInput::Wheel(inner, 120, 5, 5);
    EXPECT_EQ(seen, 1);
}

TEST(EditControlInput, EnterArrivesAsKey13AndTypedTextIsKept) {
    WinForm form;
    EditControl edit;
    form.Move(0, 0, 200, 50);
    ASSERT_TRUE(form.CreateForm());
    ASSERT_TRUE(edit.CreateAt(&form, 0, 0, 200, 24));
    TestInput::ShowAndActivate(form);
    edit.SetFocus();
    std::string keys;
    int changes = 0;
    edit.KeyDown.Bind([&](ObjectBase*, intptr_t, EventArgs& a) {
        keys += std::to_string(a.Arg1) + " ";
        return 0;
    });
    edit.TextChanged.Bind([&](ObjectBase*, intptr_t, EventArgs&) { return ++changes; });
    // Each typed character raises KeyDown with its upper-case key code ('a' 65, 'b' 66, '9' 57)
    // and changes the text once, which gives 3 changes; Enter raises key 13 and leaves single-line
    // text as it is.
    TestInput::TypeText(edit, u"ab9");
    TestInput::KeyDown(edit, VK_RETURN);
    EXPECT_EQ(keys, "65 66 57 13 ");
    EXPECT_EQ(edit.GetText(), Text(u"ab9"));
    EXPECT_EQ(changes, 3);
    // Text longer than a line edit's usual limit is neither cut nor refused.
    Text longText(40000, u'x');
    edit.SetText(longText);
    EXPECT_EQ(edit.GetText().Length(), 40000);
}

TEST(EditControlInput, MultiLineGivesCrLf) {
    EditControl edit;
    edit.SetMultiLine(true);
    edit.SetText(u"a\r\nb\nc");
    EXPECT_EQ(edit.GetText(), Text(u"a\r\nb\nc"));  // kept as set before the window
    edit.Move(0, 0, 100, 60);
    ASSERT_TRUE(edit.Create(nullptr));
    // Creating the window turns the lone \n into \r\n and keeps the existing \r\n as it is.
    EXPECT_EQ(edit.GetText(), Text(u"a\r\nb\r\nc"));
}

// A shown control that takes dropped files.
struct DropTarget : ::testing::Test {
    PainterControl target;
    void SetUp() override {
        target.Move(0, 0, 50, 50);
        // The control is set to accept files before Create, and it is created with no parent.
        target.SetAcceptFiles(true);
        ASSERT_TRUE(target.Create(nullptr));
        TestInput::ShowAndActivate(target);
    }
};

TEST_F(DropTarget, FilesArriveAfterTheDropHasEnded) {
    TextArray got;
    target.DroppedFiles.Bind([&](ObjectBase*, intptr_t, EventArgs& a) {
        // The list is copied out so that the test can check it after the handler has returned.
        got = *static_cast<const TextArray*>(a.Pointer);
        return 0;
    });
    // The paths are separated by \r\n; the event is held until events are next processed, not
    // raised while the drop is still running.
    TestInput::DropFiles(target, u"/tmp/a.txt\r\n/tmp/b.txt", 5, 5);
    EXPECT_EQ(got.Count(), 0);  // not during the drop
    TestInput::ProcessEvents();
    ASSERT_EQ(got.Count(), 2);
    EXPECT_EQ(got[0], Text(u"/tmp/a.txt"));
    EXPECT_EQ(got[1], Text(u"/tmp/b.txt"));
}

// A drop handler may read for seconds and ask in a box: it must not run inside
// another handler's work that keeps the window alive by pumping.
TEST_F(DropTarget, FilesWaitForTheWorkThatPumpsToEnd) {
    int raised = 0;
    bool insideWork = false;
    bool raisedInsideWork = false;
    target.DroppedFiles.Bind([&](ObjectBase*, intptr_t, EventArgs&) {
        ++raised;
        raisedInsideWork = raisedInsideWork || insideWork;
        return 0;
    });
    TestInput::DropFiles(target, u"/tmp/a.txt", 5, 5);
    // Long work: pumps past several of the held drop's looks.
    insideWork = true;
    const uint64_t start = GetTickCount64();
    while (GetTickCount64() - start < 60) ProcessPendingMessages();
    insideWork = false;
    EXPECT_EQ(raised, 0);
    // Once the work ends, waiting with messages for at most kHangMs delivers the drop exactly
    // once.
    EXPECT_TRUE(WaitWithMessagesFor(kHangMs, [&] { return raised > 0; }));
    EXPECT_FALSE(raisedInsideWork);
    EXPECT_EQ(raised, 1);
}

}  // namespace

#include "platform/ui/HyperlinkControl.h"
#include "tests/support/doubles/FakeShell.h"

namespace {

TEST(HyperlinkTest, ClickRaisesTheEventThenOpensTheAddress) {
    FakeShell shell;
    // The shell is a stack object, so it is uninstalled before the ASSERT below, which would
    // otherwise return early and leave a dangling shell installed.
    ShellServices::Install(&shell);
    HyperlinkControl link;
    link.SetText(u"软件主页");
    link.SetUrl(u"https://example.com/home");
    link.Move(0, 0, 80, 20);
    ASSERT_TRUE(link.Create(nullptr));
    TestInput::ShowAndActivate(link);
    // 99 marks a handler that never ran; a 0 read inside the handler shows that the address was
    // not yet opened when LeftButtonDown was raised.
    size_t openedAtHandler = 99;
    link.LeftButtonDown.Bind([&](ObjectBase*, intptr_t, EventArgs&) {
        openedAtHandler = shell.openedUrls.size();
        return 0;
    });
    TestInput::MouseDown(link, TestInput::Left, 3, 3);
    TestInput::MouseUp(link, TestInput::Left, 3, 3);
    TestInput::ProcessEvents();
    ShellServices::Install(nullptr);
    EXPECT_EQ(openedAtHandler, 0u);
    ASSERT_EQ(shell.openedUrls.size(), 1u);
    EXPECT_EQ(shell.openedUrls[0], Text(u"https://example.com/home"));
}

TEST(HyperlinkTest, LinkColoursFollowVisitAndHover) {
    FakeShell shell;
    ShellServices::Install(&shell);
    HyperlinkControl link;
    // The first colour is shown before any visit and the second after a visit; the third is not
    // checked here.
    link.SetLinkColors(0x0000FF, 0x00FF00, 0xFF0000);
    EXPECT_EQ(link.GetTextColor(), 0x0000FFu);
    link.SetUrl(u"https://example.com/news");
    EXPECT_TRUE(link.OpenUrl());
    EXPECT_TRUE(link.IsVisited());
    EXPECT_EQ(link.GetTextColor(), 0x00FF00u);
    HyperlinkControl empty;
    empty.SetLinkColors(1, 2, 3);
    // With no address set, OpenUrl returns false and the colour stays the first one.
    EXPECT_FALSE(empty.OpenUrl());  // no address: nothing opens, the link stays unvisited
    EXPECT_EQ(empty.GetTextColor(), 1u);
    ShellServices::Install(nullptr);
}

}  // namespace

namespace {

TEST(HandlerSafety, AClickHandlerMayDeleteItsOwnForm) {
    auto* form = new WinForm();
    form->Move(0, 0, 100, 100);
    ASSERT_TRUE(form->CreateForm());
    auto* surface = new PainterControl();
    ASSERT_TRUE(surface->CreateAt(form, 0, 0, 100, 100));
    TestInput::ShowAndActivate(*form);
    bool ran = false;
    // The handler deletes the child before its form, both from inside the child's own event; the
    // test passes if dispatch survives this and the handler ran.
    surface->LeftButtonDown.Bind([&](ObjectBase*, intptr_t, EventArgs&) {
        ran = true;
        delete surface;
        delete form;
        return 0;
    });
    TestInput::MouseDown(*surface, TestInput::Left, 5, 5);
    TestInput::ProcessEvents();
    EXPECT_TRUE(ran);
}

}  // namespace
