// The button and the check box: input through the framework's test input and
// the fake input state, and the drawn face in pixel regions.
#include "controls/CenWuAnNiu1.h"
#include "controls/CenWuXuanZhongKuang1.h"
#include "controls/IconCache.h"
#include "platform/core/Streams.h"
#include "platform/os/DpiScale.h"
#include "platform/os/Folders.h"
#include "platform/ui/AppInstance.h"
#include "platform/ui/InputState.h"
#include "platform/ui/PainterControl.h"
#include "platform/ui/WinForm.h"
#include "tests/support/common/TestSupport.h"
#include "tests/support/doubles/FakeClock.h"
#include "tests/support/input/FakeInputState.h"
#include "tests/support/input/PointerWaysOff.h"
#include "tests/support/input/TestInput.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

ByteBlock SolidSvg(const char* colour) {
    return ByteBlock(std::string("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 4 4'>"
                                 "<rect width='4' height='4' fill='") +
                     colour + "'/></svg>");
}

// A form with a button (or check box) and a plain painter beside it; every
// event of the button is written to log.
template <class Control>
struct ControlFixture : ::testing::Test {
    TempDir dir;
    ScopedFakeInputState input;
    WinForm form;
    Control button;
    PainterControl other;
    std::string log;
    int vetoChecking = 0;

    static constexpr int kLeft = 10, kTop = 10, kWidth = 120, kHeight = 40;

    void SetUp() override {
        OverrideSettingsFolder(Text::FromUtf8(dir.Path()));
        ResetIconCacheForTests();
        form.Move(100, 100, 300, 120);
        ASSERT_TRUE(form.CreateForm());
        button.SetText(u"确定");
        Bind();
        ASSERT_TRUE(button.CreateAt(&form, kLeft, kTop, kWidth, kHeight));
        ASSERT_TRUE(other.CreateAt(&form, 200, 10, 80, 40));
        TestInput::ShowAndActivate(form);
        ASSERT_EQ(button.ready, 1);
        log.clear();
    }
    void TearDown() override { OverrideSettingsFolder(Text()); }

    void Bind() {
        auto add = [this](const char* what, bool args) {
            return [this, what, args](ObjectBase* sender, intptr_t, EventArgs& a) {
                EXPECT_EQ(sender, &button);
                log += what;
                if (args) log += "(" + std::to_string(a.Arg1) + "," + std::to_string(a.Arg2) + ")";
                log += " ";
                return 0;
            };
        };
        button.Click.Bind(add("click", false));
        button.DoubleClick.Bind(add("dbl", false));
        button.RightClick.Bind(add("right", false));
        button.KeyPressed.Bind(add("key", true));
        button.CheckedChanging.Bind([this](ObjectBase*, intptr_t, EventArgs&) {
            log += "checking ";
            return vetoChecking;
        });
    }
    // The cursor on the screen over the surface's point (x, y).
    void CursorAt(int x, int y) {
        PointInfo p = button.surface.ClientToScreen(PointInfo{x, y});
        input->SetCursorPos(p.X, p.Y);
    }
    void Tick() { button.hoverTimer.Tick.Fire(&button.hoverTimer); }
    // The pointer brought to rest on the button, its window active.
    PointerRest RestOnButton() {
        TestInput::ShowAndActivate(form);
        TestInput::PointerTo(*input, button.surface, 31, 20);
        TestInput::PointerTo(*input, button.surface, 30, 20);
        Tick();
        Tick();
        return PointerRest{*input, button.surface, 30, 20, [this] { Tick(); }, [this] { return button.state == 1; }};
    }
    uint32_t Pixel(int x, int y) { return button.surface.GetPixel(x, y); }
};

using ButtonFixture = ControlFixture<CenWuAnNiu1>;
using CheckBoxFixture = ControlFixture<CenWuXuanZhongKuang1>;

TEST_F(ButtonFixture, ChildrenFillTheButtonAndTheSurfaceIsATabStop) {
    EXPECT_EQ(button.canvas.GetClientWidth(), kWidth);
    EXPECT_EQ(button.surface.GetClientHeight(), kHeight);
    EXPECT_FALSE(button.canvas.IsVisible());
    EXPECT_TRUE(button.surface.IsTabStop());
    EXPECT_GT(button.lineHeight, 0);
}

TEST_F(ButtonFixture, ClickIsRaisedOnThePressNotOnTheRelease) {
    CursorAt(5, 5);
    TestInput::MouseDown(button.surface, TestInput::Left, 5, 5);
    EXPECT_EQ(log, "checking click ");
    EXPECT_EQ(button.state, 2);
    EXPECT_EQ(button.checked, 1);  // every button toggles, not only toggle-style ones
    TestInput::MouseUp(button.surface, TestInput::Left, 5, 5);
    EXPECT_EQ(log, "checking click ");
    EXPECT_EQ(button.state, 1);
    EXPECT_EQ(button.pressed, 0);
}

TEST_F(ButtonFixture, DoubleClickInTheWindowsOrder) {
    button.CheckedChanging.Unbind();
    CursorAt(5, 5);
    // Down, up, double-click, up: the second press arrives as the double-click,
    // so only the release that follows it (within 500 ms, with the focus) stands
    // in for that press. Never a click for each of the four messages.
    TestInput::DoubleClick(button.surface, TestInput::Left, 5, 5);
    ASSERT_EQ(button.hasFocus, 1);
    EXPECT_EQ(log, "click dbl click ");
    EXPECT_EQ(button.checked, 0);
}

TEST_F(ButtonFixture, ASlowOrUnfocusedReleaseRaisesNothing) {
    ScopedFakeClock clock;
    button.CheckedChanging.Unbind();
    struct Case {
        int focus;
        uint64_t waited;
        const char* expected;
    } cases[] = {
        {1, 499, "click dbl click "},
        {1, 500, "click dbl "},
        {0, 10, "click dbl "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        log.clear();
        button.OnPress();
        button.OnMouseUpNoClick();
        button.OnDoubleClick();
        button.hasFocus = c.focus;
        clock->Advance(c.waited);
        button.OnMouseUpNoClick();
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(ButtonFixture, PressDragOffAndReleaseElsewhereRunsNoClick) {
    CursorAt(5, 5);
    TestInput::MouseDown(button.surface, TestInput::Left, 5, 5);
    EXPECT_EQ(log, "checking click ");
    log.clear();
    // Dragged onto the other painter and released there.
    TestInput::MouseMove(button.surface, 200, 10, TestInput::Left);
    TestInput::MouseUp(button.surface, TestInput::Left, 200, 10);
    EXPECT_EQ(log, "");
    EXPECT_EQ(button.state, 2);
    // The next poll tick finds the cursor outside and ends the pressed look.
    CursorAt(200, 10);
    Tick();
    EXPECT_EQ(button.state, 0);
    EXPECT_EQ(button.hoverTimer.GetInterval(), 0);
    EXPECT_EQ(log, "");
}

TEST_F(ButtonFixture, HoverEntersOnAMoveAndLeavesOnTheTickAfterTheCursorLeft) {
    int moves = 0;
    button.MouseMoved.Bind([&](ObjectBase*, intptr_t, EventArgs& a) {
        ++moves;
        EXPECT_EQ(a.Arg3, KeyFlagShift);
        return 0;
    });
    CursorAt(30, 20);
    TestInput::MouseMove(button.surface, 30, 20, 0, KeyFlagShift);
    EXPECT_EQ(button.state, 1);
    EXPECT_EQ(button.hoverTimer.GetInterval(), 50);
    EXPECT_EQ(button.mouseX, 30);
    EXPECT_EQ(moves, 1);
    // A later move neither re-arms nor re-anchors the poll.
    CursorAt(40, 20);
    TestInput::MouseMove(button.surface, 40, 20, 0, KeyFlagShift);
    EXPECT_EQ(button.mouseX, 30);
    EXPECT_EQ(moves, 2);
    CursorAt(kWidth - 1, kHeight - 1);  // the last pixel inside
    Tick();
    EXPECT_EQ(button.state, 1);
    CursorAt(kWidth, 20);  // the pixel past the right edge is off it
    Tick();
    EXPECT_EQ(button.state, 0);
    EXPECT_EQ(button.hoverTimer.GetInterval(), 0);
    CursorAt(30, 20);
    TestInput::MouseMove(button.surface, 30, 20, 0, KeyFlagShift);
    CursorAt(30, kHeight);  // and so is the one past the bottom edge
    Tick();
    EXPECT_EQ(button.state, 0);
}

// A pointer resting on a button costs no poll; the window system's leave event
// ends the hover look at once, wherever the pointer went.
TEST_F(ButtonFixture, APointerAtRestLetsThePollSleepUntilAMoveOrItsLeave) {
    auto pointerTo = [&](int x, int y) { TestInput::PointerTo(*input, button.surface, x, y); };
    struct Case {
        const char* name;
        int leaveX, leaveY;  // where the pointer goes from its rest on the button
        int state;           // the state after that
    } cases[] = {
        {"onto the painter beside it", 200 - kLeft, 20, 0},
        {"off the form's right edge at once", 400, 20, 0},
        {"onto the form below it", 30, kHeight + 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pointerTo(30, 20);
        EXPECT_EQ(button.state, 1);
        EXPECT_EQ(button.hoverTimer.GetInterval(), 50);
        pointerTo(35, 22);
        Tick();  // moved since the move that armed it: it follows
        EXPECT_EQ(button.hoverTimer.GetInterval(), 50);
        Tick();  // at rest
        EXPECT_EQ(button.hoverTimer.GetInterval(), 0);
        EXPECT_EQ(button.state, 1);
        pointerTo(36, 22);  // the next move arms it again
        EXPECT_EQ(button.hoverTimer.GetInterval(), 50);
        Tick();
        EXPECT_EQ(button.hoverTimer.GetInterval(), 0);
        pointerTo(c.leaveX, c.leaveY);
        EXPECT_EQ(button.state, c.state);
        EXPECT_EQ(button.hoverTimer.GetInterval(), 0);
    }
    EXPECT_EQ(log, "");
}

// A press at rest keeps the poll going, so a drag out ends the pressed look at
// the next tick, before the window system says anything at the release.
TEST_F(ButtonFixture, APressKeepsThePollUntilThePointerIsOff) {
    TestInput::PointerTo(*input, button.surface, 30, 20);
    Tick();
    ASSERT_EQ(button.hoverTimer.GetInterval(), 0);
    input->SetKeyDown(VK_LBUTTON, true);
    TestInput::MouseDown(button.surface, TestInput::Left, 30, 20);
    EXPECT_EQ(button.state, 2);
    EXPECT_EQ(button.hoverTimer.GetInterval(), 50);
    Tick();  // pressed and still: no sleep
    EXPECT_EQ(button.hoverTimer.GetInterval(), 50);
    CursorAt(200, 10);
    Tick();
    EXPECT_EQ(button.state, 0);
    // Released over the painter beside it: the button never hears of it, and
    // its poll still sleeps when the pointer comes back to rest on it.
    input->SetKeyDown(VK_LBUTTON, false);
    TestInput::MouseUp(button.surface, TestInput::Left, 200, 10);

    TestInput::PointerTo(*input, button.surface, 32, 20);
    Tick();
    EXPECT_EQ(button.state, 1);
    EXPECT_EQ(button.hoverTimer.GetInterval(), 0);
}

// The hover look lasts only while the pointer is over the button: each way the
// pointer goes from a rest on it ends the look, with the poll asleep, a move
// over the form after it leaves it ended, and the next move onto the button
// brings it back.
TEST_F(ButtonFixture, TheHoverLookEndsEachWayThePointerGoes) {
    auto pointerTo = [&](int x, int y) { TestInput::PointerTo(*input, button.surface, x, y); };
    for (const PointerWayOff& way : PointerWaysOff()) {
        SCOPED_TRACE(way.name);
        PointerRest rest = RestOnButton();
        ASSERT_EQ(button.state, 1);
        ASSERT_EQ(button.hoverTimer.GetInterval(), 0);  // at rest: the poll sleeps
        std::shared_ptr<void> window = way.go(rest);
        EXPECT_FALSE(rest.lookNotBack);
        EXPECT_EQ(button.state, 0);
        EXPECT_EQ(button.hoverTimer.GetInterval(), 0);
        window.reset();
        TestInput::ShowAndActivate(form);
        pointerTo(kWidth + 40, kHeight + 20);  // over the form
        EXPECT_EQ(button.state, 0);
        pointerTo(30, 20);
        EXPECT_EQ(button.state, 1);
        pointerTo(kWidth + 40, kHeight + 20);
        ASSERT_EQ(button.state, 0);
    }
    EXPECT_EQ(log, "");
}

// A look the pointer lost without moving comes back once the pointer rests on
// the button again, each way, with the poll asleep; and it goes again with
// the pointer, also where only the program sees the move off the button.
TEST_F(ButtonFixture, TheHoverLookComesBackUnderAPointerAtRestEachWay) {
    auto pointerTo = [&](int x, int y) { TestInput::PointerTo(*input, button.surface, x, y); };
    for (const PointerWayBack& way : PointerWaysBack()) {
        SCOPED_TRACE(way.name);
        PointerRest rest = RestOnButton();
        ASSERT_EQ(button.state, 1);
        ASSERT_EQ(button.hoverTimer.GetInterval(), 0);
        way.go(rest);
        EXPECT_EQ(rest.lookMeanwhile, way.keeps);
        EXPECT_EQ(button.state, 1);
        EXPECT_EQ(button.hoverTimer.GetInterval(), 0);
        pointerTo(kWidth + 40, kHeight + 20);  // one move straight off, over the form
        EXPECT_EQ(button.state, 0);
    }
    EXPECT_EQ(log, "");
}

// A list's button opens its box on the press, over the button; a quick release
// comes inside the box's wait, after the box ended the hover but before the
// window system has put the box under the pointer, so the release reaches the
// button. Its look must still go with the pointer, as any hover look does.
TEST_F(ButtonFixture, AReleaseUnderTheBoxItsPressOpenedKeepsNoLookOnceThePointerGoes) {
    auto pointerTo = [&](int x, int y) { TestInput::PointerTo(*input, button.surface, x, y); };
    pointerTo(31, 20);
    pointerTo(30, 20);
    Tick();
    Tick();
    ASSERT_EQ(button.state, 1);
    const PointInfo p = button.surface.ClientToScreen(PointInfo{30, 20});
    std::shared_ptr<WinForm> box;
    button.Click.Bind([&](ObjectBase*, intptr_t, EventArgs&) {
        // Shown and active, not yet where it will lie.
        box = std::make_shared<WinForm>();
        box->Move(p.X + 400, p.Y, 160, 90);
        EXPECT_TRUE(box->CreateForm());
        TestInput::ShowAndActivate(*box);
        return 0;
    });
    TestInput::MouseDown(button.surface, TestInput::Left, 30, 20);
    ASSERT_TRUE(box);
    TestInput::MouseUp(button.surface, TestInput::Left, 30, 20);
    // The box comes over the button, which the window system tells as a leave
    // with the pointer still at rest over the button's place; the pointer goes
    // over the box to its buttons, the box is confirmed, and the pointer moves
    // on over the form.
    box->Move(p.X - 40, p.Y - 30, 160, 90);
    TestInput::PointerCoveredAsTheWindowSystemDoes(button.surface);
    // No tick of the poll here: it sleeps, the pointer having rested.
    TestInput::PointerTo(*input, *box, 100, 60);
    EXPECT_EQ(button.state, 0);
    box.reset();
    TestInput::ShowAndActivate(form);
    pointerTo(kWidth + 40, kHeight + 20);
    EXPECT_EQ(button.state, 0);
    EXPECT_EQ(button.hoverTimer.GetInterval(), 0);
}

TEST_F(ButtonFixture, ADisabledButtonRaisesNothingButMovesAndKeys) {
    button.state = 3;
    int moves = 0;
    button.MouseMoved.Bind([&](ObjectBase*, intptr_t, EventArgs&) { return ++moves, 0; });
    CursorAt(5, 5);
    TestInput::MouseMove(button.surface, 5, 5);
    TestInput::DoubleClick(button.surface, TestInput::Left, 5, 5);
    TestInput::MouseDown(button.surface, TestInput::Right, 5, 5);
    TestInput::MouseUp(button.surface, TestInput::Right, 5, 5);
    CursorAt(500, 500);
    Tick();
    EXPECT_EQ(button.state, 3);
    EXPECT_EQ(button.checked, 0);
    EXPECT_GE(moves, 1);
    button.surface.SetFocus();
    TestInput::KeyDown(button.surface, VK_RETURN);
    EXPECT_EQ(log, "key(13,0) ");
}

TEST_F(ButtonFixture, KeyDownCarriesTheCodeAndTheModifiers) {
    button.surface.SetFocus();
    TestInput::ProcessEvents();
    TestInput::KeyDown(button.surface, 'A', KeyFlagCtrl | KeyFlagShift);
    EXPECT_EQ(log, "key(65," + std::to_string(KeyFlagCtrl | KeyFlagShift) + ") ");
}

TEST_F(ButtonFixture, RightClickIsRaisedOnTheRelease) {
    CursorAt(5, 5);
    TestInput::MouseDown(button.surface, TestInput::Right, 5, 5);
    EXPECT_EQ(log, "");
    EXPECT_EQ(button.state, 2);
    TestInput::MouseUp(button.surface, TestInput::Right, 5, 5);
    EXPECT_EQ(log, "right ");
    EXPECT_EQ(button.state, 1);
    // A release whose press happened elsewhere still counts.
    log.clear();
    TestInput::MouseDown(other, TestInput::Right, 5, 5);
    TestInput::MouseMove(other, -150, 5, TestInput::Right);
    TestInput::MouseUp(other, TestInput::Right, -150, 5);
    EXPECT_EQ(log, "right ");
}

TEST_F(ButtonFixture, FaceAndBorderColoursPerState) {
    struct Case {
        int state;
        uint32_t face, border;
    } cases[] = {
        {0, 0xECECEC, 0xC0C0C0},
        {1, 0xFBF1E5, 0xDB8417},
        {2, 0xFBF1E5, 0xC0C0C0},  // -2: the normal entry
        {3, 0xECECEC, 0xC0C0C0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        button.state = c.state;
        button.Redraw();
        EXPECT_EQ(Pixel(3, 3), c.face);
        EXPECT_EQ(Pixel(kWidth - 4, kHeight - 4), c.face);
        EXPECT_EQ(Pixel(0, 0), c.border);
        EXPECT_EQ(Pixel(kWidth - 1, kHeight / 2), c.border);
        EXPECT_EQ(Pixel(kWidth / 2, kHeight - 1), c.border);
    }
}

TEST_F(ButtonFixture, SpecialColourValues) {
    for (int i = 0; i < 4; ++i) button.faceColours[i] = button.textColours[i] = button.borderColours[i] = -2;
    button.Redraw();
    EXPECT_EQ(Pixel(3, 3), 0xECECECu);
    EXPECT_EQ(Pixel(0, 0), 0x000000u);  // the border takes the text colour
    button.faceColours[0] = static_cast<int32_t>(0xFF000000u);
    button.Redraw();
    EXPECT_EQ(Pixel(3, 3), SystemFaceColorValue);  // backColour -1
    button.backColour = 0x123456;
    button.Redraw();
    EXPECT_EQ(Pixel(3, 3), 0x123456u);
}

TEST_F(ButtonFixture, AToggleButtonThatIsCheckedLooksPressed) {
    button.toggleStyle = 1;
    button.SetChecked(1);
    EXPECT_EQ(Pixel(3, 3), 0xFBF1E5u);
    EXPECT_EQ(Pixel(0, 0), 0xC0C0C0u);
}

TEST_F(ButtonFixture, AutoRedrawOffKeepsTheLastImage) {
    button.autoRedraw = 0;
    button.state = 1;
    button.Redraw();
    EXPECT_EQ(Pixel(3, 3), 0xECECECu);
}

TEST_F(ButtonFixture, TheIconIsDrawnAtItsSizeInTheMiddle) {
    button.SetText(Text());
    button.svgSources[0] = SolidSvg("#00ff00");
    button.SetIconSize(16);
    ASSERT_EQ(button.normalBitmap.GetSize().Width, 16);
    int x = (kWidth - 16) / 2, y = (kHeight - 16) / 2;
    for (int dy = 0; dy < 16; dy += 5) {
        for (int dx = 0; dx < 16; dx += 5) EXPECT_EQ(Pixel(x + dx, y + dy), 0x00FF00u) << dx << "," << dy;
    }
    EXPECT_EQ(Pixel(x + 15, y + 15), 0x00FF00u);
    EXPECT_EQ(Pixel(x - 1, y + 8), 0xECECECu);
    EXPECT_EQ(Pixel(x + 16, y + 8), 0xECECECu);
    EXPECT_EQ(Pixel(x + 8, y - 1), 0xECECECu);
    EXPECT_EQ(Pixel(x + 8, y + 16), 0xECECECu);
}

TEST_F(ButtonFixture, ContentWiderThanTheButtonStartsAtTheLeftMargin) {
    button.SetText(u"一段比按钮宽得多的文字，图标仍然从左边距开始");
    button.svgSources[0] = SolidSvg("#00ff00");
    button.SetIconSize(16);
    int y = (kHeight - 16) / 2;
    EXPECT_EQ(Pixel(5, y + 8), 0x00FF00u);
    EXPECT_EQ(Pixel(20, y + 8), 0x00FF00u);
    EXPECT_EQ(Pixel(4, y + 8), 0xECECECu);
}

TEST_F(ButtonFixture, SettingTheSameCheckedValueDoesNotRedraw) {
    button.state = 1;  // not drawn yet
    button.SetChecked(0);
    EXPECT_EQ(Pixel(3, 3), 0xECECECu);
    button.SetChecked(1);
    EXPECT_EQ(Pixel(3, 3), 0xFBF1E5u);
}

TEST_F(ButtonFixture, SetIconSizeOnlyChangesTheWidthOnceAHeightIsSet) {
    button.iconHeight = 29;
    button.SetIconSize(16);
    EXPECT_EQ(button.iconWidth, 16);
    EXPECT_EQ(button.iconHeight, 29);
}

TEST_F(ButtonFixture, TheHoverImageFollowsTheNormalImage) {
    button.SetText(Text());
    button.hoverBrightness = 50;
    button.SetIconSize(16);
    AppInstance::RegisterResource(9101, SolidSvg("#00ff00"));
    AppInstance::RegisterResource(9102, SolidSvg("#0000ff"));
    int cx = kWidth / 2, cy = kHeight / 2;
    button.SetIconById(9101);
    button.state = 1;
    button.Redraw();
    EXPECT_EQ(Pixel(cx, cy), MakeRgb(50, 255, 50));
    // A new normal image makes a new hover image.
    button.SetIconById(9102);
    EXPECT_EQ(Pixel(cx, cy), MakeRgb(50, 50, 255));
    button.svgSources[0] = SolidSvg("#ff0000");
    button.RerenderIcons(0);
    EXPECT_EQ(Pixel(cx, cy), MakeRgb(255, 50, 50));
    button.state = 0;
    button.Redraw();
    EXPECT_EQ(Pixel(cx, cy), MakeRgb(255, 0, 0));
    AppInstance::UnregisterResource(9101);
    AppInstance::UnregisterResource(9102);
}

TEST_F(ButtonFixture, TheHoverImageKeepsTheIconsTransparency) {
    button.SetText(Text());
    button.hoverBrightness = 50;
    button.svgSources[0] = ByteBlock(std::string_view(
        "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 16'>"
        "<rect x='4' y='4' width='8' height='8' fill='#000080'/></svg>"));
    button.SetIconSize(16);
    button.state = 1;
    button.Redraw();
    int x = (kWidth - 16) / 2, y = (kHeight - 16) / 2;
    EXPECT_EQ(Pixel(x + 1, y + 1), 0xFBF1E5u);
    EXPECT_EQ(Pixel(x + 8, y + 8), MakeRgb(50, 50, 178));
}

TEST_F(ButtonFixture, AnOwnHoverIconIsKeptWhenTheNormalOneChanges) {
    button.SetText(Text());
    button.hoverBrightness = 50;
    button.svgSources[1] = SolidSvg("#000000");
    button.SetIconSize(16);
    button.svgSources[0] = SolidSvg("#ff0000");
    button.RerenderIcons(1);
    button.state = 1;
    button.Redraw();
    EXPECT_EQ(Pixel(kWidth / 2, kHeight / 2), 0x000000u);
}

TEST_F(ButtonFixture, NothingIsDrawnBeforeTheFirstShow) {
    CenWuAnNiu1 hidden;
    hidden.SetVisible(false);
    ASSERT_TRUE(hidden.CreateAt(&form, 0, 60, 50, 20));
    hidden.state = 1;
    hidden.Redraw();
    EXPECT_EQ(hidden.ready, 0);
    EXPECT_NE(hidden.surface.GetPixel(3, 3), 0xFBF1E5u);
    hidden.Show();
    TestInput::ProcessEvents();
    EXPECT_EQ(hidden.ready, 1);
    EXPECT_EQ(hidden.surface.GetPixel(3, 3), 0xFBF1E5u);
}

TEST_F(ButtonFixture, AHandlerMayDestroyTheButton) {
    for (int veto : {0, 1}) {
        auto* doomed = new CenWuAnNiu1;
        ASSERT_TRUE(doomed->CreateAt(&form, 0, 60, 50, 20));
        TestInput::ProcessEvents();
        auto destroy = [&doomed](ObjectBase*, intptr_t, EventArgs&) {
            delete doomed;
            doomed = nullptr;
            return 1;
        };
        if (veto) doomed->CheckedChanging.Bind(destroy);
        else doomed->Click.Bind(destroy);
        TestInput::MouseDown(doomed->surface, TestInput::Left, 5, 5);
        TestInput::ProcessEvents();
        EXPECT_EQ(doomed, nullptr);
    }
}

TEST_F(ButtonFixture, ClassSupport) {
    button.iconGap = 9;
    button.svgSources[2] = SolidSvg("#123456");
    std::unique_ptr<ObjectBase> copy(button.Clone());
    auto* b = KindCast<CenWuAnNiu1>(copy.get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->iconGap, 9);
    EXPECT_EQ(b->svgSources[2], button.svgSources[2]);
    EXPECT_EQ(b->GetCaption(), Text(u"确定"));
    EXPECT_TRUE(button.Equals(button));
    EXPECT_FALSE(button.Equals(*b));  // only a button equals itself
    CenWuXuanZhongKuang1 box;
    EXPECT_FALSE(box.Assign(button));
    EXPECT_TRUE(box.IsKindOf<CenWuAnNiu1>());
    EXPECT_TRUE(box.IsKindOf<ComponentHost>());
    EXPECT_FALSE(button.IsKindOf<CenWuXuanZhongKuang1>());
    b->Reset();
    EXPECT_EQ(b->iconGap, 5);
}

TEST_F(ButtonFixture, PropertiesStreamRoundTripAndShortRead) {
    button.iconColour = -1;
    button.lastPressTime = 0x123456789LL;
    button.svgSources[3] = SolidSvg("#abcdef");
    button.textColours[3] = 0x010203;
    MemoryOutputStream out;
    button.Save(out);
    CenWuAnNiu1 loaded;
    MemoryInputStream in(out.Block());
    loaded.Load(in);
    EXPECT_TRUE(in.Good());
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(loaded.iconColour, -1);
    EXPECT_EQ(loaded.lastPressTime, 0x123456789LL);
    EXPECT_EQ(loaded.svgSources[3], button.svgSources[3]);
    EXPECT_EQ(loaded.textColours[3], 0x010203);
    EXPECT_EQ(loaded.borderColours[1], 0xDB8417);
    CenWuAnNiu1 cut;
    MemoryInputStream shortIn(out.Block().Data(), 12);
    cut.Load(shortIn);
    EXPECT_EQ(shortIn.Status(), -3);
    EXPECT_EQ(cut.state, 0);
}

TEST_F(CheckBoxFixture, ItTogglesAndItsCheckingEventCanRefuse) {
    CursorAt(5, 5);
    TestInput::MouseDown(button.surface, TestInput::Left, 5, 5);
    TestInput::MouseUp(button.surface, TestInput::Left, 5, 5);
    EXPECT_EQ(button.checked, 1);
    EXPECT_EQ(log, "checking click ");
    log.clear();
    vetoChecking = 1;
    TestInput::MouseDown(button.surface, TestInput::Left, 5, 5);
    EXPECT_EQ(button.checked, 1);
    EXPECT_EQ(button.state, 0);
    EXPECT_EQ(log, "checking ");
}

TEST_F(CheckBoxFixture, TheMarkSitsInsideItsBox) {
    int k = button.lineHeight;
    ASSERT_GT(k, 8);
    int y = (kHeight - k) / 2;
    uint32_t face = SystemFaceColorValue;
    struct Case {
        int checked, hover;
        uint32_t outline, centre;
    } cases[] = {
        {0, 0, 0xAD9EB1, 0xFFFFFF},
        {1, 0, 0xAD9EB1, 0x6666FF},
        {1, 1, 0x6666FF, 0x6666FF},  // the hover outline stays while checked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.checked * 10 + c.hover);
        button.checked = c.checked;
        button.state = c.hover;
        button.Redraw();
        EXPECT_EQ(Pixel(0, y + k / 2), c.outline);
        EXPECT_EQ(Pixel(k - 1, y + k / 2), c.outline);
        EXPECT_EQ(Pixel(k / 2, y), c.outline);
        EXPECT_EQ(Pixel(k / 2, y + k / 2), c.centre);
        EXPECT_EQ(Pixel(1, y + 1), 0xFFFFFFu);
        EXPECT_EQ(Pixel(k / 2, y - 1), face);
        EXPECT_EQ(Pixel(k + 1, y + 1), face);
    }
}

TEST_F(CheckBoxFixture, TheRoundMarkIsDrawnInPlaceAtAnySize) {
    button.antiAliasedMark = 1;
    button.markKind = 1;  // the control height less the gap
    button.Move(kLeft, kTop, 240, 140);
    TestInput::ProcessEvents();
    button.SetChecked(1);
    int k = 140 - 5;
    int y = (140 - k) / 2;
    uint32_t face = SystemFaceColorValue;
    EXPECT_EQ(Pixel(k / 2, y + k / 2), 0x6666FFu);
    // Beyond 100 pixels the circle is still whole.
    EXPECT_EQ(Pixel(k / 2, y + k - 8), 0x6666FFu);
    EXPECT_EQ(Pixel(k - 8, y + k / 2), 0x6666FFu);
    // The corners of the mark's square keep the face.
    EXPECT_EQ(Pixel(1, y + 1), face);
    EXPECT_EQ(Pixel(k - 2, y + k - 2), face);
    EXPECT_EQ(Pixel(239, 139), face);
}

}  // namespace
