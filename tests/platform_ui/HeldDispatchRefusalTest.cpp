#include "platform/ui/CommonDialog.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/ShellServices.h"
#include "platform/ui/WinForm.h"
#include "tests/support/doubles/FakeShell.h"
#include "tests/support/input/TestInput.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

std::vector<std::string>& Refusals() {
    static std::vector<std::string> refusals;
    return refusals;
}

void RecordRefusal(const char* what) { Refusals().push_back(what); }

// Records the refusals in place of the abort; the refused call then goes on.
class HeldDispatchRefusal : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HeldDispatchRefusalsCompiledIn()) GTEST_SKIP() << "a Release build leaves the refusal out";
        Refusals().clear();
        before_ = SetHeldDispatchRefusalHandler(RecordRefusal);
        CommonDialog::SetTestResponder([](CommonDialog&) { return false; });
        PopupMenu::SetTestChooser([](const PopupMenu&) { return 0; });
    }
    void TearDown() override {
        SetHeldDispatchRefusalHandler(before_);
        CommonDialog::SetTestResponder(nullptr);
        PopupMenu::SetTestChooser(nullptr);
    }

    HeldDispatchRefusalHandler before_ = nullptr;
    ScopedFakeShell shell_;
};

// What takes the user's input, by the name its refusal gives.
struct Taker {
    const char* name;
    std::function<void()> take;
};

std::vector<Taker> Takers() {
    return {
        {"WaitWithMessagesFor", [] { WaitWithMessagesFor(1, [] { return true; }); }},
        {"WaitWithMessagesUntil", [] { WaitWithMessagesUntil([] { return true; }); }},
        {"A message box", [] { MessageBoxW(nullptr, u"已导出", u"信息:", MB_OK); }},
        {"A file dialog",
         [] {
             CommonDialog dialog;
             dialog.Open();
         }},
        {"A popup menu",
         [] {
             PopupMenu menu;
             WinControl owner;
             menu.TrackPopup(owner, 0, 0);
         }},
    };
}

// Runs call as a handler that the dispatch dispatches (a timer's tick, a posted call).
struct Dispatch {
    const char* name;
    bool held;
    std::function<void(const std::function<void()>& call)> run;
};

void PostAndWait(const std::function<void()>& call, const std::function<bool(const std::function<bool()>&)>& wait) {
    bool ran = false;
    TestInput::PostQueuedCall([&] {
        call();
        ran = true;
    });
    EXPECT_TRUE(wait([&] { return ran; }));
}

std::vector<Dispatch> Dispatches() {
    return {
        {"the pump", true,
         [](const std::function<void()>& call) {
             PostAndWait(call, [](const std::function<bool()>& done) {
                 ProcessPendingMessages();
                 return done();
             });
         }},
        {"a wait without input", true,
         [](const std::function<void()>& call) {
             PostAndWait(call, [](const std::function<bool()>& done) { return WaitWithoutInputFor(2000, done); });
         }},
        // However deep: a pump inside a handler that a wait which takes input runs.
        {"the pump inside a wait", true,
         [](const std::function<void()>& call) {
             PostAndWait([&call] { PostAndWait(call, [](const std::function<bool()>& done) {
                             ProcessPendingMessages();
                             return done();
                         }); },
                         [](const std::function<bool()>& done) { return WaitWithMessagesFor(2000, done); });
         }},
        {"a wait that takes input", false,
         [](const std::function<void()>& call) {
             PostAndWait(call, [](const std::function<bool()>& done) { return WaitWithMessagesFor(2000, done); });
         }},
        {"the pump's handler once it has returned", false,
         [](const std::function<void()>& call) {
             PostAndWait([] {}, [](const std::function<bool()>& done) {
                 ProcessPendingMessages();
                 return done();
             });
             call();
         }},
    };
}

}  // namespace

// A wait, a box, a dialog or a menu under a held dispatch would take a click
// whose work then runs inside another handler's: each is refused there, by
// name, and nowhere else.
TEST_F(HeldDispatchRefusal, WhatTakesInputIsRefusedUnderAHeldDispatchOnly) {
    for (const Dispatch& dispatch : Dispatches()) {
        for (const Taker& taker : Takers()) {
            SCOPED_TRACE(std::string(taker.name) + " from " + dispatch.name);
            Refusals().clear();
            dispatch.run(taker.take);
            if (dispatch.held)
                EXPECT_EQ(Refusals(), std::vector<std::string>{taker.name});
            else
                EXPECT_TRUE(Refusals().empty());
        }
    }
}

// A close the window system delivers just before a held dispatch (a wait's
// last round, then a page read or a drop's read) asks its question after that
// dispatch, at the next round that takes input: never inside it.
TEST_F(HeldDispatchRefusal, AClosesQuestionWaitsUntilTheHeldDispatchHasEnded) {
    const std::function<void()> held[] = {
        [] { ProcessPendingMessages(); },
        [] { EXPECT_FALSE(WaitWithoutInputFor(50, [] { return false; })); },
    };
    for (const auto& dispatch : held) {
        WinForm form;
        form.Move(100, 100, 200, 100);
        ASSERT_TRUE(form.CreateForm());
        TestInput::ShowAndActivate(form);
        int asked = 0;
        bool askedInside = false;
        form.Closing.Bind([&](ObjectBase*, intptr_t, EventArgs&) {
            ++asked;
            askedInside = askedInside || IsInsideHeldDispatch();
            return MessageBoxW(nullptr, u"内容已经修改，确认要放弃？", u"信息:", MB_OKCANCEL | MB_TASKMODAL) == IDOK
                       ? 0
                       : 1;
        });
        shell_->answers.push_back(IDCANCEL);
        TestInput::CloseAsTheWindowSystemDoes(form);
        dispatch();
        EXPECT_EQ(asked, 0);
        EXPECT_TRUE(WaitWithMessagesFor(2000, [&] { return asked == 1; }));
        EXPECT_FALSE(askedInside);
        EXPECT_TRUE(form.HasWindow());
        EXPECT_TRUE(Refusals().empty());
    }
}

namespace {

void WaitInsideThePump() {
    PostAndWait([] { WaitWithMessagesFor(1, [] { return true; }); },
                [](const std::function<bool()>& done) {
                    ProcessPendingMessages();
                    return done();
                });
}

}  // namespace

// Without a handler of its own, a test that reaches a wait under a held
// dispatch fails: the suites' main puts that in place of the user's build's
// message on stderr.
TEST(HeldDispatchRefusalInTheSuites, AWaitUnderAHeldDispatchFailsTheTest) {
    if (!HeldDispatchRefusalsCompiledIn()) GTEST_SKIP() << "a Release build leaves the refusal out";
    EXPECT_NONFATAL_FAILURE(WaitInsideThePump(), "WaitWithMessagesFor ran inside a held dispatch");
}
