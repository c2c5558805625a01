// Carets stop blinking after a rest without input and blink again at the next
// key, click or focus change.
#include "platform/os/MessagePump.h"
#include "platform/ui/CaretBlinkRest.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/WinForm.h"
#include "tests/support/common/TestSupport.h"
#include "tests/support/input/TestInput.h"

#include <gtest/gtest.h>

namespace {

constexpr int kRestMs = 30;

int FlashTime() { return TestInput::CaretFlashTime(); }

// The program's own application object watches for the rest, with the
// desktop toolkit's ten seconds; the tests below only shorten it.
TEST(CaretBlinkRest, TheApplicationObjectInstallsTheRest) {
    EXPECT_EQ(CaretBlinkRest::RestMs(), CaretBlinkRest::kRestMs);
}

struct CaretFixture : ::testing::Test {
    WinForm form;
    EditControl edit;
    int userFlash = 0;

    void SetUp() override {
        // The application's own watch, with its own rest while the form is
        // made: a test shortens it only once the desktop's blink is set
        // (StartRest), or a slow set-up would rest under the blink the test
        // sets and take it for the user's.
        ASSERT_TRUE(CaretBlinkRest::SetRestMs(CaretBlinkRest::kRestMs)) << "the application object installs no rest";
        userFlash = FlashTime();
        form.Move(100, 100, 200, 100);
        ASSERT_TRUE(form.CreateForm());
        ASSERT_TRUE(edit.CreateAt(&form, 10, 10, 150, 24));
        TestInput::ShowAndActivate(form);
    }
    void TearDown() override {
        CaretBlinkRest::Install();  // after a test's Uninstall
        CaretBlinkRest::SetRestMs(CaretBlinkRest::kRestMs);
        TestInput::SetDesktopCaretFlashTime(userFlash);
    }
    // The short rest, counted from now.
    static void StartRest() { CaretBlinkRest::SetRestMs(kRestMs); }
    static bool WaitForRest() {
        return WaitWithMessagesFor(kHangMs, [] { return CaretBlinkRest::Resting(); });
    }
};

TEST_F(CaretFixture, CaretsRestAfterAQuietSpellAndBlinkAgainAtInput) {
    TestInput::SetDesktopCaretFlashTime(1000);
    StartRest();
    ASSERT_TRUE(WaitForRest());
    EXPECT_EQ(FlashTime(), 0);
    struct Case {
        const char* name;
        void (*input)(EditControl&);
    } cases[] = {
        {"a key", [](EditControl& e) { TestInput::KeyDown(e, 'A', 0, u"a"); }},
        {"a click", [](EditControl& e) { TestInput::MouseDown(e, TestInput::Left, 5, 5); }},
        {"a focus change", [](EditControl& e) { e.SetFocus(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WaitForRest());
        form.SetFocus();
        TestInput::ProcessEvents();
        ASSERT_TRUE(WaitForRest());
        c.input(edit);
        EXPECT_FALSE(CaretBlinkRest::Resting());
        EXPECT_EQ(FlashTime(), 1000);
    }
    // And the rest comes again after the input.
    EXPECT_TRUE(WaitForRest());
    CaretBlinkRest::Uninstall();
    EXPECT_EQ(FlashTime(), 1000);
}

// A blink the desktop sets meanwhile is the user's from then on; no blink at
// all is left alone.
TEST_F(CaretFixture, TheUsersOwnBlinkIsKept) {
    TestInput::SetDesktopCaretFlashTime(1000);
    TestInput::SetDesktopCaretFlashTime(600);
    StartRest();
    ASSERT_TRUE(WaitForRest());
    TestInput::KeyDown(edit, 'A', 0, u"a");
    EXPECT_EQ(FlashTime(), 600);

    TestInput::SetDesktopCaretFlashTime(0);
    TestInput::KeyDown(edit, 'A', 0, u"a");
    EXPECT_FALSE(WaitWithMessagesFor(10 * kRestMs, [] { return CaretBlinkRest::Resting(); }));
    EXPECT_EQ(FlashTime(), 0);
}

}  // namespace
