// The custom-drawn scroll bar: clicks, drags, wheel, clamping and painting.
#include "controls/CenWuGunDongTiao1.h"
#include "platform/core/Streams.h"
#include "platform/os/Clock.h"
#include "platform/os/DpiScale.h"
#include "platform/ui/InputState.h"
#include "platform/ui/WinForm.h"
#include "tests/support/input/FakeInputState.h"
#include "tests/support/input/TestInput.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A form holding one bar of the given orientation and size along the axis;
// 17 pixels thick.
struct BarFixture {
    WinForm form;
    CenWuGunDongTiao1 bar;
    std::vector<int> reported;

    // A horizontal bar 200 pixels long with a maximum of 10 by default. Each reported position is
    // recorded in `reported`.
    explicit BarFixture(int orientation = 0, int length = 200, int maximum = 10) {
        form.Move(0, 0, 400, 400);
        EXPECT_TRUE(form.CreateForm());
        bar.Orientation = orientation;
        bar.Maximum = maximum;
        bar.PositionChanged.Bind([this](ObjectBase*, intptr_t, EventArgs& a) {
            reported.push_back(static_cast<int>(a.Arg1));
            return 0;
        });
        if (orientation == 1) EXPECT_TRUE(bar.CreateAt(&form, 10, 10, 17, length));
        else EXPECT_TRUE(bar.CreateAt(&form, 10, 10, length, 17));
        TestInput::ShowAndActivate(form);
    }
    // (x, y) of a point at p along the axis, in the middle across it.
    int X(int p) const { return bar.Orientation == 1 ? 8 : p; }
    int Y(int p) const { return bar.Orientation == 1 ? p : 8; }
    void LeftClick(int p) {
        TestInput::MouseDown(bar.DisplaySurface, TestInput::Left, X(p), Y(p));
        TestInput::MouseUp(bar.DisplaySurface, TestInput::Left, X(p), Y(p));
    }
};

class ScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The expected pixel figures below are those of 96 DPI.
        if (ControlDpiFactor() != 1) GTEST_SKIP() << "needs a DPI factor of 1";
    }
    // A fake input state, so the cursor position and button state read by the hold timer come from
    // the test.
    ScopedFakeInputState input;
};

TEST_F(ScrollBarTest, GeometryAfterCreation) {
    BarFixture f;
    EXPECT_EQ(f.bar.Length, 200);
    EXPECT_EQ(f.bar.Thickness, 17);
    // inner 164 - 10 positions x 5 pixels.
    EXPECT_EQ(f.bar.ThumbLength, 114);
    EXPECT_DOUBLE_EQ(f.bar.Step, 50.0 / 9);
    // Position 1 puts the thumb at 18, just past the 17-pixel start box; the step is (164 - 114) /
    // (10 - 1) = 50/9 pixels per position.
    EXPECT_EQ(f.bar.ThumbStart, 18);
    // The first paint reports the position, as the last report was none.
    EXPECT_EQ(f.reported, std::vector<int>{1});
}

TEST_F(ScrollBarTest, LeftPressesMoveThePosition) {
    struct Case {
        const char* name;
        int orientation, length, maximum, start, p, expected;
    } cases[] = {
        {"start box steps down", 0, 200, 10, 5, 5, 4},
        {"end box steps up", 0, 200, 10, 5, 195, 6},
        {"start box clamps at 1", 0, 200, 10, 1, 5, 1},
        {"end box clamps at the maximum", 0, 200, 10, 10, 195, 10},
        {"track before the thumb", 0, 200, 10, 10, 40, 4},
        {"track after the thumb", 0, 200, 10, 1, 150, 4},
        {"track right after the start box shows 1", 0, 200, 10, 10, 17, 1},
        {"vertical start box", 1, 200, 10, 5, 5, 4},
        {"vertical end box", 1, 200, 10, 5, 195, 6},
        {"vertical track after the thumb", 1, 200, 10, 1, 150, 4},
        // No room for the thumb: the track is shorter than boxes and thumb.
        {"short track keeps its position", 0, 40, 10, 5, 17, 5},
        {"short vertical track keeps its position", 1, 40, 10, 5, 17, 5},
        // A single position or none: no step to divide by.
        {"maximum 1 keeps its position", 0, 200, 1, 1, 17, 1},
        {"maximum 0 ends at the maximum", 0, 200, 0, 1, 17, 0},
        {"boxes of a short track still step", 0, 40, 10, 5, 38, 6},
    };
    // No room means the thumb and the boxes fill the track, and a maximum of 0 or 1 leaves no step
    // to divide by, yet the boxes of a short track still step.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BarFixture f(c.orientation, c.length, c.maximum);
        f.bar.SetPosition(c.start);
        f.LeftClick(c.p);
        EXPECT_EQ(f.bar.Position, c.expected);
        EXPECT_EQ(f.bar.ReportedPosition, c.expected);
        // Stops the hold timer that the press can start, before the fixture goes away.
        f.bar.HoldTimer.SetInterval(0);
    }
}

TEST_F(ScrollBarTest, WheelAndRightClicksJumpAndClamp) {
    struct Case {
        const char* name;
        int start;
        int wheelSteps;  // 0: a right click at p instead
        int p;
        int expected;
    } cases[] = {
        {"notch toward the user", 5, -1, 0, 6},
        {"notch away from the user", 5, 1, 0, 4},
        {"toward the user at the maximum", 10, -1, 0, 10},
        {"away from the user at 1", 1, 3, 0, 1},
        {"right click in the start box", 7, 0, 5, 1},
        {"right click in the end box", 3, 0, 195, 10},
        {"right click on the track changes nothing", 3, 0, 100, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BarFixture f;
        f.bar.SetPosition(c.start);
        if (c.wheelSteps != 0) {
            // 120 is one notch. A positive delta moves toward 1, a negative one toward the
            // maximum, and both clamp.
            TestInput::Wheel(f.bar.DisplaySurface, c.wheelSteps * 120, 100, 8);
        } else {
            TestInput::MouseDown(f.bar.DisplaySurface, TestInput::Right, c.p, 8);
            // Highlight is 1 in the start box (below 17), 2 in the end box (above 200 - 17 = 183)
            // and 0 on the track; the release clears it.
            EXPECT_EQ(f.bar.Highlight, c.p < 17 ? 1 : c.p > 183 ? 2 : 0);
            TestInput::MouseUp(f.bar.DisplaySurface, TestInput::Right, c.p, 8);
            EXPECT_EQ(f.bar.Highlight, 0);
        }
        EXPECT_EQ(f.bar.Position, c.expected);
    }
}

TEST_F(ScrollBarTest, ThumbDragFollowsTheCursorAndClamps) {
    BarFixture f;
    int ended = 0;
    f.bar.DragEnded.Bind([&](ObjectBase*, intptr_t, EventArgs&) { return ++ended; });
    // The press happens at cursor x 1000, which becomes PressCoordinate, and the drag measures the
    // cursor from there.
    input->SetCursorPos(1000, 500);
    input->SetKeyDown(VK_LBUTTON, true);
    TestInput::MouseDown(f.bar.DisplaySurface, TestInput::Left, 50, 8);
    EXPECT_EQ(f.bar.Dragging, 1);
    EXPECT_EQ(f.bar.Highlight, 3);
    EXPECT_EQ(f.bar.PressCoordinate, 1000);
    struct Step {
        int cursorX, expected;
    } steps[] = {{1020, 5}, {1000, 1}, {5000, 10}, {0, 1}, {1006, 3}};
    for (const Step& s : steps) {
        input->SetCursorPos(s.cursorX, 500);
        // The tick is called directly, so the steps do not depend on the real timer.
        f.bar.OnHoldTimerTick();
        EXPECT_EQ(f.bar.Position, s.expected) << "cursor " << s.cursorX;
        EXPECT_EQ(f.bar.LastCursorCoordinate, s.cursorX);
    }
    input->SetKeyDown(VK_LBUTTON, false);
    // A tick that sees the button up ends the drag, clears Held and Highlight, raises DragEnded
    // once and stops the timer.
    f.bar.OnHoldTimerTick();
    EXPECT_EQ(f.bar.Dragging, 0);
    EXPECT_EQ(f.bar.Held, 0);
    EXPECT_EQ(f.bar.Highlight, 0);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(f.bar.HoldTimer.IsRunning());
}

TEST_F(ScrollBarTest, DragWithoutTrackRoomKeepsThePosition) {
    BarFixture f(0, 40);
    f.bar.SetPosition(5);
    input->SetCursorPos(1000, 500);
    input->SetKeyDown(VK_LBUTTON, true);
    TestInput::MouseDown(f.bar.DisplaySurface, TestInput::Left, 20, 8);  // on the thumb
    ASSERT_EQ(f.bar.Dragging, 1);
    input->SetCursorPos(1100, 500);
    f.bar.OnHoldTimerTick();
    // A 40-pixel track has no room to move the thumb, so the drag keeps position 5.
    EXPECT_EQ(f.bar.Position, 5);
    f.bar.HoldTimer.SetInterval(0);
}

TEST_F(ScrollBarTest, HoldTimerRunsWhileHeldAndStopsOnRelease) {
    BarFixture f;
    input->SetCursorPos(1000, 500);
    input->SetKeyDown(VK_LBUTTON, true);
    TestInput::MouseDown(f.bar.DisplaySurface, TestInput::Left, 50, 8);
    ASSERT_TRUE(f.bar.HoldTimer.IsRunning());
    // The timer runs every 30 ms while the button is held.
    EXPECT_EQ(f.bar.HoldTimer.GetInterval(), 30);
    // The real timer's ticks follow the cursor: several moves, each seen.
    for (int target : {3, 6}) {
        // Travel of (target - 1) x 50 / 9 pixels in integers: 11 for 3 and 27 for 6.
        input->SetCursorPos(1000 + (target - 1) * 50 / 9, 500);
        // A 3-second limit makes a stalled timer fail the test instead of hanging it.
        const uint64_t until = GetTickCount64() + 3000;
        while (f.bar.Position != target && GetTickCount64() < until) TestInput::ProcessEvents();
        EXPECT_EQ(f.bar.Position, target);
        EXPECT_TRUE(f.bar.HoldTimer.IsRunning());
    }
    input->SetKeyDown(VK_LBUTTON, false);
    TestInput::MouseUp(f.bar.DisplaySurface, TestInput::Left, 50, 8);
    const uint64_t until = GetTickCount64() + 3000;
    while (f.bar.HoldTimer.IsRunning() && GetTickCount64() < until) TestInput::ProcessEvents();
    EXPECT_FALSE(f.bar.HoldTimer.IsRunning());
    EXPECT_EQ(f.bar.Held, 0);
}

TEST_F(ScrollBarTest, HeldBoxStepsOnce) {
    BarFixture f;
    f.bar.SetPosition(5);
    input->SetKeyDown(VK_LBUTTON, true);
    TestInput::MouseDown(f.bar.DisplaySurface, TestInput::Left, 195, 8);
    EXPECT_EQ(f.bar.Held, 1);
    EXPECT_EQ(f.bar.Highlight, 2);
    // Three ticks with the button still down move the position only once, from 5 to 6.
    for (int i = 0; i < 3; ++i) f.bar.OnHoldTimerTick();
    EXPECT_EQ(f.bar.Position, 6);
    input->SetKeyDown(VK_LBUTTON, false);
    f.bar.OnHoldTimerTick();
    EXPECT_EQ(f.bar.Highlight, 0);
    EXPECT_FALSE(f.bar.HoldTimer.IsRunning());
}

TEST_F(ScrollBarTest, PressAndReleaseEventsCarryTheClick) {
    BarFixture f;
    std::string log;
    f.bar.LeftButtonDown.Bind([&](ObjectBase* s, intptr_t, EventArgs& a) {
        log += (s == &f.bar ? "down(" : "other(") + std::to_string(a.Arg1) + "," + std::to_string(a.Arg2) + ") ";
        return 0;
    });
    f.bar.LeftButtonUp.Bind([&](ObjectBase*, intptr_t, EventArgs& a) {
        log += "up(" + std::to_string(a.Arg1) + "," + std::to_string(a.Arg3) + ") ";
        return 0;
    });
    TestInput::MouseDown(f.bar.DisplaySurface, TestInput::Left, 150, 8);
    TestInput::MouseUp(f.bar.DisplaySurface, TestInput::Left, 150, 8, KeyFlagShift);
    // The release carries the key flags in Arg3, and the press carries x and y.
    EXPECT_EQ(log, "down(150,8) up(150," + std::to_string(KeyFlagShift) + ") ");
}

TEST_F(ScrollBarTest, SetPositionReportsOnlyChanges) {
    BarFixture f;
    f.reported.clear();
    f.bar.SetPosition(1);  // already reported
    f.bar.SetPosition(0);  // clamped to 1: no change
    EXPECT_TRUE(f.reported.empty());
    f.bar.SetPosition(50);  // clamped to 10
    f.bar.SetPosition(10);
    f.bar.SetPosition(4);
    // 50 clamps to 10 and is reported, a second 10 is no change, and 4 is reported.
    EXPECT_EQ(f.reported, (std::vector<int>{10, 4}));
}

TEST_F(ScrollBarTest, HandlerThatSetsThePositionIsPaintedByTheRunningDrain) {
    BarFixture f;
    int calls = 0;
    f.bar.PositionChanged.Bind([&](ObjectBase*, intptr_t, EventArgs& a) {
        ++calls;
        if (a.Arg1 == 3) f.bar.SetPosition(7);  // queued while the paint runs
        return 0;
    });
    f.bar.SetPosition(3);
    // The nested SetPosition(7) is painted and reported by the drain that is already running: two
    // calls, an empty queue and QueueBusy back at 0.
    EXPECT_EQ(f.bar.Position, 7);
    EXPECT_EQ(f.bar.ReportedPosition, 7);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(f.bar.PaintQueue.empty());
    EXPECT_EQ(f.bar.QueueBusy, 0);
}

TEST_F(ScrollBarTest, ThumbLengthRules) {
    struct Case {
        // For the first case the proportional length is only a few pixels, so it is raised to the
        // 17-pixel thickness. With no items the thumb takes 164 minus 5 pixels per position: 164 -
        // 15 for a maximum of 3. A 20-pixel bar has no room for its boxes and ends at 17.
        const char* name;
        int length, maximum, items, expected;
    } cases[] = {
        {"proportional, raised to the thickness", 200, 980, 1000, 17},
        {"proportional", 200, 10, 40, 122},  // 164 / 40 x 30 in doubles is just below 123
        {"five pixels per position", 200, 3, 0, 164 - 15},
        {"too short for its boxes", 20, 10, 0, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BarFixture f(1, c.length, c.maximum);
        f.bar.ItemCount = c.items;
        // Painting works the geometry out again after ItemCount has changed.
        f.bar.Paint(0, 0, 0);
        EXPECT_EQ(f.bar.ThumbLength, c.expected);
        // Step never goes negative, even when the track has no room.
        EXPECT_GE(f.bar.Step, 0);
    }
}

TEST_F(ScrollBarTest, PaintDrawsBoxesAndHighlightedThumb) {
    BarFixture f;
    const PainterControl& s = f.bar.DrawingSurface;
    EXPECT_EQ(s.GetPixel(0, 0), 0xB99D7Fu);      // start box frame
    EXPECT_EQ(s.GetPixel(199, 0), 0xB99D7Fu);    // end box frame, last column
    EXPECT_EQ(s.GetPixel(8, 8), 0xEEF5FFu);      // box fill
    EXPECT_EQ(s.GetPixel(150, 8), 0xECECECu);    // bare track
    // 3 is the Highlight value seen while the thumb is dragged, so the thumb is drawn in the
    // highlight colour.
    f.bar.Paint(3, 1, 0);
    EXPECT_EQ(s.GetPixel(75, 0), 0x8050FFu);     // thumb edge in the highlight colour
    // Painting reaches the displayed surface as well.
    EXPECT_EQ(f.bar.DisplaySurface.GetPixel(75, 0), 0x8050FFu);
}

TEST_F(ScrollBarTest, CopiesShareLocksAndEqualOnlyThemselves) {
    CenWuGunDongTiao1 a;
    a.Maximum = 42;
    a.Position = 7;
    a.SmallStep = 10;
    std::unique_ptr<ObjectBase> b(a.Clone());
    auto* copy = static_cast<CenWuGunDongTiao1*>(b.get());
    EXPECT_EQ(copy->Maximum, 42);
    EXPECT_EQ(copy->Position, 7);
    EXPECT_EQ(copy->SmallStep, 10);
    // The clone refers to the same lock objects rather than to copies of them.
    EXPECT_EQ(&copy->ComponentLock.Native(), &a.ComponentLock.Native());
    EXPECT_EQ(&copy->PaintLock.Native(), &a.PaintLock.Native());
    EXPECT_TRUE(a.Equals(a));
    // Equals compares identity, so even a field-for-field clone is unequal.
    EXPECT_FALSE(a.Equals(*copy));
    copy->Reset();
    // Reset brings back the default maximum of 100.
    EXPECT_EQ(copy->Maximum, 100);

    MemoryOutputStream out;
    a.Save(out);
    ByteBlock bytes = out.Block();
    CenWuGunDongTiao1 c;
    MemoryInputStream in(bytes);
    c.Load(in);
    EXPECT_TRUE(in.Good());
    EXPECT_EQ(c.Maximum, 42);
    EXPECT_EQ(c.SmallStep, 10);
    // Ten bytes are too few for the saved fields, so the load fails with status -3.
    MemoryInputStream shortIn(bytes.Data(), 10);
    CenWuGunDongTiao1 d;
    d.Load(shortIn);
    EXPECT_EQ(shortIn.Status(), -3);
}

}  // namespace
