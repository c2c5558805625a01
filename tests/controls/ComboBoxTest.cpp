// The combo box: opening and closing, choosing by click, keys and wheel, the
// list's placement and scrolling, re-parenting, the edit part, values, links
// and drawing.
#include "controls/CenWuZuGeKuang1.h"
#include "platform/os/DpiScale.h"
#include "platform/ui/BitmapObject.h"
#include "platform/ui/InputState.h"
#include "platform/ui/WinForm.h"
#include "tests/support/common/TestSupport.h"
#include "tests/support/doubles/FakeClock.h"
#include "tests/support/doubles/FakeShell.h"
#include "tests/support/input/FakeInputState.h"
#include "tests/support/input/PointerWaysOff.h"
#include "tests/support/input/TestInput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

// Builds n lines named by their index, joined by CRLF with none after the last; n of 0 gives empty
// text.
Text Lines(int n) {
    Text t;
    for (int i = 0; i < n; ++i) {
        if (i) t += u"\r\n";
        t += Text(u"项目") + Text::FromInt(i);
    }
    return t;
}

// Members are built in declaration order, so the fake shell exists before the form and the combo
// and is destroyed after them. log collects the three bound events in the order they fire, each
// followed by a space.
struct ComboFixture : ::testing::Test {
    ScopedFakeShell shell;
    WinForm form;
    CenWuZuGeKuang1 combo;
    std::string log;

    void SetUp() override {
        form.Move(100, 100, 420, 400);
        ASSERT_TRUE(form.CreateForm());
        TestInput::ShowAndActivate(form);
    }
    void Create(WinControl* parent, int x, int y, int w = 200, int h = 28) {
        // ProcessEvents lets the combo finish its setup, shown by Ready turning 1, before the
        // handlers are bound.
        ASSERT_TRUE(combo.CreateAt(parent, x, y, w, h));
        TestInput::ProcessEvents();
        ASSERT_EQ(combo.Ready, 1);
        // Each handler appends to log and returns 0 through the comma operator; for some events a
        // non-zero answer matters, as VetoedOpeningStaysClosed shows.
        combo.SelectionChanged.Bind([this](ObjectBase*, intptr_t, EventArgs&) { return log += "changed ", 0; });
        combo.EditModeChosen.Bind([this](ObjectBase*, intptr_t, EventArgs&) { return log += "edit-chosen ", 0; });
        combo.DropDownClosed.Bind([this](ObjectBase*, intptr_t, EventArgs&) { return log += "closed ", 0; });
    }
    // The pointer brought to rest on the face, the form active.
    PointerRest RestOnFace(FakeInputState& input) {
        // x, y lies on the face, left of the drop button. Two moves a pixel apart make the last
        // position a real move. The two ticks go straight to the shared timer handler with the
        // poll timer's id and let the tracker see the pointer still, so callers find the poll
        // asleep at interval 0. The returned rest carries the same tick and a check of the hover
        // look.
        const int x = 30, y = combo.FaceHeight / 2;
        auto tick = [this] { CenWuShiZhongLei::OnTimer(nullptr, 0, combo.HoverTracker.PollTimer.TimerId(), 0); };
        TestInput::ShowAndActivate(form);
        TestInput::PointerTo(input, combo.Surface, x + 1, y);
        TestInput::PointerTo(input, combo.Surface, x, y);
        tick();
        tick();
        return PointerRest{input, combo.Surface, x, y, tick, [this] { return combo.Hovered == 1; }};
    }
    // A press and release on the face, left of the drop button.
    void ClickFace() { Click(10, combo.FaceHeight / 2); }
    // Four pixels inside the right edge, on the drop button.
    void ClickButton() { Click(combo.GetClientWidth() - 4, combo.FaceHeight / 2); }
    void Click(int x, int y) {
        // The move comes first so the hover and the row under the pointer are set before the
        // press.
        TestInput::MouseMove(combo.Surface, x, y);
        TestInput::MouseDown(combo.Surface, TestInput::Left, x, y);
        TestInput::MouseUp(combo.Surface, TestInput::Left, x, y);
    }
    // The middle of a list row as it is drawn.
    int RowY(int row) {
        // The list starts at ListTop plus the scaled inner spacing, and rows are counted from the
        // first visible one, so a row scrolled off above gets a y above the list.
        return combo.ListTop() + ScaleByDpi(combo.InnerSpacing) + (row - combo.FirstVisibleRow) * combo.RowHeight() +
               combo.RowHeight() / 2;
    }
};

TEST_F(ComboFixture, FaceClickOpensAndARowClickChooses) {
    combo.SetListText(u"综合\r\n销量\r\n评论数");
    Create(&form, 20, 20);
    EXPECT_EQ(combo.GetSelectedIndex(), 0);  // InitialIndex
    EXPECT_EQ(combo.FaceHeight, 28);
    ClickFace();
    ASSERT_EQ(combo.ListOpen, 1);
    EXPECT_EQ(combo.OpensUpward, 0);
    EXPECT_EQ(combo.GetHeight(), 28 + combo.ListHeight);
    // The list's height is the scaled inner spacing plus one row height per item, since all three
    // fit.
    EXPECT_EQ(combo.ListHeight, ScaleByDpi(combo.InnerSpacing) + 3 * combo.RowHeight());
    Click(30, RowY(2));
    EXPECT_EQ(combo.ListOpen, 0);
    EXPECT_EQ(combo.GetSelectedIndex(), 2);
    EXPECT_EQ(combo.GetCurrentText(), Text(u"评论数"));
    EXPECT_EQ(combo.GetHeight(), 28);
    // Only the selection event is logged; this choice raises no closed event, unlike
    // InnerContainerPutsItBack, where the combo had been moved to another parent.
    EXPECT_EQ(log, "changed ");
}

TEST_F(ComboFixture, RowEdgesHitTheRowDrawnThere) {
    combo.SetListText(Lines(4));
    Create(&form, 20, 20);
    ClickFace();
    // top is the first pixel of row 0, so top + rh is the first pixel of row 1 and top + 2 * rh -
    // 1 its last.
    int top = combo.ListTop() + ScaleByDpi(combo.InnerSpacing);
    int rh = combo.RowHeight();
    // The first and last pixel of row 1 belong to row 1, not its neighbours.
    EXPECT_EQ(combo.RowAt(top + rh), 1);
    EXPECT_EQ(combo.RowAt(top + 2 * rh - 1), 1);
    EXPECT_EQ(combo.RowAt(top - 1), -1);
    EXPECT_EQ(combo.RowAt(5), -1);  // the face
    Click(30, top + 2 * rh - 1);
    EXPECT_EQ(combo.GetSelectedIndex(), 1);
}

TEST_F(ComboFixture, KeysMoveTheRowEnterChoosesEscapeCloses) {
    combo.SetListText(Lines(5));
    Create(&form, 20, 20);
    combo.Surface.SetFocus();  // test clicks do not move the focus
    ClickFace();
    ASSERT_EQ(combo.ListOpen, 1);
    TestInput::MouseMove(combo.Surface, 10, 5);  // back on the face: no row under the pointer
    // With the selection at 0, two downs land on row 2; one up and Enter then choose row 1.
    TestInput::KeyDown(combo.Surface, VK_DOWN);
    TestInput::KeyDown(combo.Surface, VK_DOWN);
    EXPECT_EQ(combo.HoveredRow, 2);
    TestInput::KeyDown(combo.Surface, VK_UP);
    TestInput::KeyDown(combo.Surface, VK_RETURN);
    EXPECT_EQ(combo.ListOpen, 0);
    EXPECT_EQ(combo.GetSelectedIndex(), 1);
    EXPECT_EQ(log, "changed ");
    ClickFace();
    TestInput::KeyDown(combo.Surface, VK_DOWN);
    // Escape closes without choosing, so the selection stays 1 and nothing is logged.
    TestInput::KeyDown(combo.Surface, VK_ESCAPE);
    EXPECT_EQ(combo.ListOpen, 0);
    EXPECT_EQ(combo.GetSelectedIndex(), 1);
    EXPECT_EQ(log, "changed ");
}

TEST_F(ComboFixture, WheelStepsTheSelectionAndWraps) {
    combo.SetListText(Lines(3));
    Create(&form, 20, 20);
    TestInput::MouseMove(combo.Surface, 10, 5);
    // Wheel turns need the hover, set by the move above.
    ASSERT_EQ(combo.Hovered, 1);
    TestInput::Wheel(combo.Surface, 120, 10, 5);  // away from the user: previous, wrapping
    EXPECT_EQ(combo.GetSelectedIndex(), 2);
    TestInput::Wheel(combo.Surface, -120, 10, 5);
    EXPECT_EQ(combo.GetSelectedIndex(), 0);
    EXPECT_EQ(log, "changed changed ");
    // Over an empty list a turn away clears the text and still reports; towards does nothing.
    combo.SetListText(u"");
    combo.RemoveItem(0);
    log.clear();
    // The wheel delta is read from bits 16 and up, so -120 << 16 is a turn towards the user and
    // 120 << 16 one away.
    combo.OnWheelMessage(WM_MOUSEWHEEL, static_cast<int64_t>(-120) << 16);
    EXPECT_EQ(log, "");
    combo.OnWheelMessage(WM_MOUSEWHEEL, static_cast<int64_t>(120) << 16);
    EXPECT_EQ(log, "changed ");
    EXPECT_EQ(combo.GetSelectedIndex(), -1);
}

TEST_F(ComboFixture, WheelScrollsAnOpenList) {
    combo.SetListText(Lines(40));
    Create(&form, 20, 20);
    ClickFace();
    ASSERT_TRUE(combo.ListScrollBar && combo.ListScrollBar->IsWindowVisible());
    // With the list open, a turn scrolls it one row and leaves the selection at 0.
    combo.OnWheelMessage(WM_MOUSEWHEEL, static_cast<int64_t>(-120) << 16);
    // ProcessEvents delivers the scroll before FirstVisibleRow is read.
    TestInput::ProcessEvents();
    EXPECT_EQ(combo.FirstVisibleRow, 1);
    EXPECT_EQ(combo.GetSelectedIndex(), 0);
}

TEST_F(ComboFixture, OpensUpwardNearTheBottom) {
    combo.SetListText(Lines(10));
    // 40 above the client bottom leaves 12 pixels below the 28-high face, too little for the list.
    // It opens upward and the combo's top moves up by the list height.
    Create(&form, 20, form.GetClientHeight() - 40);
    int top = combo.GetTop();
    ClickButton();
    ASSERT_EQ(combo.ListOpen, 1);
    EXPECT_EQ(combo.OpensUpward, 1);
    EXPECT_EQ(combo.GetTop(), top - combo.ListHeight);
    EXPECT_EQ(combo.GetHeight(), 28 + combo.ListHeight);
    Click(30, RowY(3));
    EXPECT_EQ(combo.GetSelectedIndex(), 3);
    // On closing, the top and height return to the face alone.
    EXPECT_EQ(combo.GetTop(), top);
    EXPECT_EQ(combo.GetHeight(), 28);
}

TEST_F(ComboFixture, ListHeightAndDirection) {
    // Ten rows of 22 (spacing 5) in a parent 300 high, face 28.
    struct Case {
        int top, height, upward, rows;
    } cases[] = {{250, 225, 1, 10}, {100, 172, 0, 7}, {20, 225, 0, 10}};
    WinForm small;
    small.Move(0, 0, 300, 300);
    ASSERT_TRUE(small.CreateForm());
    CenWuZuGeKuang1 c;
    c.SetListText(Lines(10));
    ASSERT_TRUE(c.CreateAt(&small, 10, 10, 200, 28));
    // LineHeight and FaceHeight are fixed here, so the row height asserted next does not depend on
    // the created control's own values.
    c.LineHeight = 17;
    c.FaceHeight = 28;
    ASSERT_EQ(c.RowHeight(), 22);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.top);
        // ComputeListHeight takes the top to test instead of the combo's own, and also sets
        // OpensUpward, which is read next.
        EXPECT_EQ(c.ComputeListHeight(k.top), k.height);
        EXPECT_EQ(c.OpensUpward, k.upward);
        EXPECT_EQ(c.VisibleRowCount(), k.rows);
    }
}

TEST_F(ComboFixture, VetoedOpeningStaysClosed) {
    combo.SetListText(Lines(3));
    Create(&form, 20, 20);
    int veto = 1;
    // The opening handler's answer is the veto: non-zero keeps the list shut, 0 lets it open.
    // Capturing veto by reference lets one binding give both answers.
    combo.DropDownOpening.Bind([&](ObjectBase*, intptr_t, EventArgs&) { return veto; });
    ClickFace();
    EXPECT_EQ(combo.ListOpen, 0);
    EXPECT_EQ(combo.GetHeight(), 28);
    veto = 0;
    ClickFace();
    EXPECT_EQ(combo.ListOpen, 1);
    // Neither the opening nor the vetoed attempt logs anything.
    EXPECT_EQ(log, "");
}

TEST_F(ComboFixture, EmptyListOpensOnlyFromTheButton) {
    Create(&form, 20, 20);
    int faceClicks = 0;
    combo.FaceClicked.Bind([&](ObjectBase*, intptr_t, EventArgs&) { return ++faceClicks, 0; });
    // With no items, a face click only raises FaceClicked; the drop button alone toggles the list.
    ClickFace();
    EXPECT_EQ(combo.ListOpen, 0);
    EXPECT_EQ(faceClicks, 1);
    ClickButton();
    EXPECT_EQ(combo.ListOpen, 1);
    ClickButton();
    EXPECT_EQ(combo.ListOpen, 0);
    EXPECT_EQ(log, "");
    // A face click handler answering 1 keeps a full list closed.
    combo.SetListText(Lines(2));
    combo.FaceClicked.Bind([](ObjectBase*, intptr_t, EventArgs&) { return 1; });
    ClickFace();
    EXPECT_EQ(combo.ListOpen, 0);
}

TEST_F(ComboFixture, SeparatorsAndDisabledRowsChooseNothing) {
    // Row 1 is the separator [-]; row 2 carries extra parts after b that mark it disabled.
    combo.SetListText(u"a\r\n[-]\r\nb|0|0|0|1\r\nc");
    Create(&form, 20, 20);
    // Clicking either row closes the list and leaves the selection at 0.
    for (int row : {1, 2}) {
        ClickFace();
        Click(30, RowY(row));
        EXPECT_EQ(combo.ListOpen, 0);
        EXPECT_EQ(combo.GetSelectedIndex(), 0);
    }
    EXPECT_EQ(log, "");
    EXPECT_EQ(combo.FindSeparatorItem(), 1);
}

// Runs events (timers included) until done() holds, or until a hang.
template <class Pred> bool RunUntil(Pred done) {
    // kHangMs bounds the wait. The 10 ms sleep lets real timers come due between passes, and
    // done() is read once more at the end, so a timeout returns false.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kHangMs);
    while (!done() && std::chrono::steady_clock::now() < end) {
        TestInput::ProcessEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

TEST_F(ComboFixture, ClickOnAnotherControlClosesWithoutChoice) {
    // Here the fake input state supplies the cursor position and button state the combo reads.
    ScopedFakeInputState input;
    combo.SetListText(Lines(3));
    PainterControl other;
    Create(&form, 20, 20);
    ASSERT_TRUE(other.CreateAt(&form, 250, 20, 100, 100));
    ClickFace();
    PointInfo onRow = combo.ClientToScreen(PointInfo{30, RowY(1)});
    input->SetCursorPos(onRow.X, onRow.Y);
    TestInput::MouseMove(combo.Surface, 30, RowY(1));
    ASSERT_EQ(combo.Hovered, 1);
    // The pointer goes to the other control: the hover tracker sees it leave.
    PointInfo away = other.ClientToScreen(PointInfo{10, 10});
    // Only the fake cursor moves and no move message reaches the combo, so the leave has to come
    // from the tracker's timer, which RunUntil gives time to run.
    input->SetCursorPos(away.X, away.Y);
    EXPECT_TRUE(RunUntil([&] { return combo.Hovered == 0; }));
    // Leaving alone does not close the list.
    EXPECT_EQ(combo.ListOpen, 1);
    // The button is held in the fake state as well as sent as a press, so the outside-click poll
    // sees it down.
    input->SetKeyDown(VK_LBUTTON, true);
    TestInput::MouseDown(other, TestInput::Left, 10, 10);
    EXPECT_TRUE(RunUntil([&] { return combo.ListOpen == 0; }));
    input->SetKeyDown(VK_LBUTTON, false);
    TestInput::MouseUp(other, TestInput::Left, 10, 10);
    EXPECT_EQ(combo.ListOpen, 0);
    // The click outside chose nothing and raised no event.
    EXPECT_EQ(combo.GetSelectedIndex(), 0);
    EXPECT_EQ(combo.GetHeight(), 28);
    EXPECT_EQ(log, "");
}

// The edit part lies over most of the face and reports no moves: the hover
// lasts while the pointer is on it, the poll sleeps while the pointer rests, and
// the hover ends at once when the pointer leaves the box from either part.
TEST_F(ComboFixture, TheHoverLastsOverTheEditPartAndEndsWhenThePointerLeavesTheBox) {
    ScopedFakeInputState input;
    // Mode 1 shows the edit part over most of the face.
    combo.Mode = 1;
    combo.SetListText(Lines(3));
    Create(&form, 20, 20);
    ASSERT_TRUE(combo.EditPart.IsVisible());
    auto pointerTo = [&](int x, int y) { TestInput::PointerTo(*input, combo.Surface, x, y); };
    // The same direct tick as in RestOnFace.
    auto tick = [&] { CenWuShiZhongLei::OnTimer(nullptr, 0, combo.HoverTracker.PollTimer.TimerId(), 0); };
    struct Case {
        const char* name;
        int lastX;  // where the pointer rests last before it leaves
    } cases[] = {{"from the edit part", 10}, {"from the drop button", combo.GetClientWidth() - 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int y = combo.FaceHeight / 2;
        // Each case starts with the hover entered on the drop button, then carried onto the edit
        // part.
        pointerTo(combo.GetClientWidth() - 4, y);  // onto the drop button
        ASSERT_EQ(combo.Hovered, 1);
        pointerTo(10, y);  // onto the edit part
        EXPECT_EQ(combo.Hovered, 1);
        tick();  // moved since the enter: it follows
        tick();
        EXPECT_EQ(combo.HoverTracker.PollTimer.Interval(), 0);
        // A one-pixel move before the final position makes the rest start from a move, as in
        // RestOnFace.
        pointerTo(c.lastX + 1, y);
        pointerTo(c.lastX, y);
        tick();
        tick();
        EXPECT_EQ(combo.HoverTracker.PollTimer.Interval(), 0);
        EXPECT_EQ(combo.Hovered, 1);
        pointerTo(300, 150);  // off the box, onto the form
        EXPECT_EQ(combo.Hovered, 0);
        EXPECT_EQ(combo.HoverTracker.PollTimer.Interval(), 0);
    }
}

// The hover look lasts only while the pointer is over the box: each way the
// pointer goes from a rest on it ends the look with the poll asleep, a move
// over the form after it leaves it ended, and the next move brings it back.
TEST_F(ComboFixture, TheHoverEndsEachWayThePointerGoes) {
    ScopedFakeInputState input;
    combo.SetListText(Lines(3));
    Create(&form, 20, 20);
    auto pointerTo = [&](int x, int y) { TestInput::PointerTo(*input, combo.Surface, x, y); };
    const int x = 30, y = combo.FaceHeight / 2;
    // way.go takes the pointer off the rest in its own way and returns whatever it opened as a
    // shared_ptr<void>, kept alive until the checks are done.
    for (const PointerWayOff& way : PointerWaysOff()) {
        SCOPED_TRACE(way.name);
        PointerRest rest = RestOnFace(*input);
        ASSERT_EQ(combo.Hovered, 1);
        ASSERT_EQ(combo.HoverTracker.PollTimer.Interval(), 0);  // at rest: the poll sleeps
        std::shared_ptr<void> window = way.go(rest);
        EXPECT_FALSE(rest.lookNotBack);
        EXPECT_EQ(combo.Hovered, 0);
        EXPECT_EQ(combo.HoverTracker.PollTimer.Interval(), 0);
        // Released before the form is activated again, so the next case starts from the form.
        window.reset();
        TestInput::ShowAndActivate(form);
        // A move over the form alone does not bring the hover back; only a move onto the face
        // does.
        pointerTo(300, 150);  // over the form
        EXPECT_EQ(combo.Hovered, 0);
        pointerTo(x, y);
        EXPECT_EQ(combo.Hovered, 1);
        pointerTo(300, 150);
        // An ASSERT here stops the loop if a case leaves the hover on, instead of letting it spoil
        // the next case.
        ASSERT_EQ(combo.Hovered, 0);
    }
    EXPECT_EQ(combo.ListOpen, 0);
}

// A hover the pointer lost without moving comes back once the pointer rests on
// the box again, each way, with the poll asleep; and it goes again with the
// pointer, also where only the program sees the move off the box.
TEST_F(ComboFixture, TheHoverComesBackUnderAPointerAtRestEachWay) {
    ScopedFakeInputState input;
    combo.SetListText(Lines(3));
    Create(&form, 20, 20);
    auto pointerTo = [&](int x, int y) { TestInput::PointerTo(*input, combo.Surface, x, y); };
    for (const PointerWayBack& way : PointerWaysBack()) {
        SCOPED_TRACE(way.name);
        PointerRest rest = RestOnFace(*input);
        ASSERT_EQ(combo.Hovered, 1);
        ASSERT_EQ(combo.HoverTracker.PollTimer.Interval(), 0);
        // way.keeps says whether the hover look lasts while the pointer is away, and lookMeanwhile
        // records what was seen.
        way.go(rest);
        EXPECT_EQ(rest.lookMeanwhile, way.keeps);
        EXPECT_EQ(combo.Hovered, 1);
        EXPECT_EQ(combo.HoverTracker.PollTimer.Interval(), 0);
        pointerTo(300, 150);  // one move straight off, over the form
        EXPECT_EQ(combo.Hovered, 0);
    }
    EXPECT_EQ(combo.ListOpen, 0);
}

TEST_F(ComboFixture, OutsideClickPoll) {
    ScopedFakeInputState input;
    combo.SetListText(Lines(3));
    Create(&form, 20, 20);
    ClickFace();
    // Called by hand, so the outside-click timer starts as it would once the pointer leaves an
    // open list.
    combo.OnHoverLeave();
    EXPECT_TRUE(combo.OutsideClickTimer.IsRunning());
    // A press held on the list's own parts is no click outside.
    combo.PointerInside = 1;
    input->SetKeyDown(VK_LBUTTON, true);
    combo.OnPollTick();
    EXPECT_EQ(combo.ListOpen, 1);
    input->SetKeyDown(VK_LBUTTON, false);
    // Releasing the button clears the mark, so the next press counts as outside.
    combo.OnPollTick();
    EXPECT_EQ(combo.PointerInside, 0);
    input->SetKeyDown(VK_LBUTTON, true);
    combo.OnPollTick();
    EXPECT_EQ(combo.ListOpen, 0);
    EXPECT_FALSE(combo.OutsideClickTimer.IsRunning());
    // The click outside closed the list and stopped the timer without changing the selection.
    EXPECT_EQ(combo.GetSelectedIndex(), 0);
}

TEST_F(ComboFixture, ProgramLosingActivationClosesTheList) {
    combo.SetListText(Lines(3));
    Create(&form, 20, 20);
    ClickFace();
    combo.OnHoverLeave();
    // The fake clock is installed only around the deactivation and the poll tick, and removed
    // before the check, so no pointer to this local clock is left behind.
    FakeClock clock;
    Clock::Install(&clock);
    TestInput::DeactivateApplication();
    combo.OnPollTick();
    Clock::Install(nullptr);
    EXPECT_EQ(combo.ListOpen, 0);
}

TEST_F(ComboFixture, FirstOpeningScrollsToTheSelection) {
    combo.SetListText(Lines(40));
    Create(&form, 20, 20);
    combo.SelectIndex(30);
    ClickFace();
    ASSERT_EQ(combo.ListOpen, 1);
    int rows = combo.VisibleRowCount();
    ASSERT_LT(rows, 30);
    // The selection is shown as the last visible row: with 12 rows visible, say, the list shows
    // rows 19 to 30. The scroll bar counts from 1, one more than FirstVisibleRow.
    EXPECT_EQ(combo.FirstVisibleRow, 30 - rows + 1);
    EXPECT_EQ(combo.ListScrollBar->Position, combo.FirstVisibleRow + 1);
    EXPECT_EQ(combo.RowAt(RowY(30)), 30);
}

TEST_F(ComboFixture, InnerContainerPutsItBack) {
    ComponentHost panel;
    ASSERT_TRUE(panel.CreateAt(&form, 30, 40, 300, 60));
    combo.SetListText(Lines(5));
    Create(&panel, 10, 10);
    EXPECT_EQ(combo.ParentWindow, &panel);
    EXPECT_EQ(combo.TopWindow, &form);
    ClickFace();
    ASSERT_EQ(combo.ListOpen, 1);
    // While open, the combo moves to the top form at its panel position plus the panel's: 30 + 10
    // = 40 and 40 + 10 = 50. That lets the list reach past the panel's 60 pixels.
    EXPECT_EQ(combo.GetParent(), &form);
    EXPECT_EQ(combo.GetLeft(), 40);
    EXPECT_EQ(combo.GetTop(), 50);
    EXPECT_EQ(combo.GetHeight(), 28 + combo.ListHeight);
    EXPECT_GT(combo.GetHeight(), panel.GetHeight());
    Click(30, RowY(4));
    // Closing puts it back in the panel at 10, 10, with the face height only.
    EXPECT_EQ(combo.GetParent(), &panel);
    EXPECT_EQ(combo.GetLeft(), 10);
    EXPECT_EQ(combo.GetTop(), 10);
    EXPECT_EQ(combo.GetHeight(), 28);
    EXPECT_EQ(combo.GetSelectedIndex(), 4);
    // closed is logged before changed.
    EXPECT_EQ(log, "closed changed ");
}

TEST_F(ComboFixture, TopLevelParentIsNeverReparented) {
    Create(&form, 20, 20);
    // A combo placed straight on a form has no top window, so opening never moves it.
    EXPECT_EQ(combo.TopWindow, nullptr);
    EXPECT_EQ(combo.ParentWindow, &form);
}

TEST_F(ComboFixture, EditEventOnlyInModeOneWithoutColourList) {
    // Only mode 1 without a colour list raises EditTextChanged. Yet every case, modes 0 and 3
    // included, shows the edit part and takes the typed text as its current text.
    struct Case {
        int mode, colourList;
        int events;
    } cases[] = {{1, 0, 1}, {0, 0, 0}, {1, 1, 0}, {3, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << "/" << c.colourList);
        // Each case builds its own box, because Mode and ColourList are set before creation.
        CenWuZuGeKuang1 box;
        box.Mode = c.mode;
        box.ColourList = c.colourList;
        ASSERT_TRUE(box.CreateAt(&form, 20, 200, 200, 28));
        TestInput::ProcessEvents();
        int events = 0;
        box.EditTextChanged.Bind([&](ObjectBase*, intptr_t, EventArgs&) { return ++events, 0; });
        box.EditPart.SetFocus();
        TestInput::TypeText(box.EditPart, u"x");
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(box.GetCurrentText(), Text(u"x"));
        EXPECT_TRUE(box.EditPart.IsVisible());
    }
}

TEST_F(ComboFixture, EditableChoiceRaisesEditModeChosenAndLocatesTypedText) {
    combo.Mode = 1;
    combo.SetListText(Lines(40));
    Create(&form, 20, 20);
    // Typed text is located when the list opens: the button selects 25 and scrolls it into view.
    combo.EditPart.SetText(u"项目25");
    ClickButton();
    EXPECT_EQ(combo.GetSelectedIndex(), 25);
    EXPECT_LE(combo.FirstVisibleRow, 25);
    EXPECT_GE(combo.FirstVisibleRow + combo.VisibleRowCount() - 1, 25);
    // In mode 1, choosing a row raises EditModeChosen instead of SelectionChanged.
    Click(30, RowY(24));
    EXPECT_EQ(combo.GetCurrentText(), Text(u"项目24"));
    EXPECT_EQ(log, "edit-chosen ");
}

TEST_F(ComboFixture, ValuesAndSeparators) {
    // The first line sets the value separator to #, so each item splits into text and value, and
    // the directive line is no item. {124} in an item becomes the character with code 124, '|'.
    combo.SetListText(u"{参数分隔符}#\r\n红#255\r\n绿#65280\r\n蓝{124}#16711680");
    EXPECT_EQ(combo.ItemCount(), 3);
    EXPECT_EQ(combo.GetItemData(1), 65280);
    EXPECT_EQ(combo.GetItemText(2), Text(u"蓝|"));
    // Out of range, index 9 gives empty text and -1 gives value 0.
    EXPECT_EQ(combo.GetItemText(9), Text());
    EXPECT_EQ(combo.GetItemData(-1), 0);
    // On a plain list SelectByValue only keeps the colour.
    combo.SelectByValue(65280);
    EXPECT_EQ(combo.CustomColour, 65280);
    EXPECT_EQ(combo.GetSelectedIndex(), 0);
    combo.ColourList = 1;
    // With ColourList set, SelectByValue searches the values: 16711680 selects item 2.
    combo.SelectByValue(16711680);
    EXPECT_EQ(combo.GetSelectedIndex(), 2);
    combo.SelectByValue(123);  // no preset: the custom-colour item
    EXPECT_EQ(combo.GetSelectedIndex(), 0);
    // 123 matches no value, so the custom item 0 is selected and carries 123 as its value.
    EXPECT_EQ(combo.GetItemValue(), 123);
    // A first line that is only the directive empties the separator: no split.
    CenWuZuGeKuang1 plain;
    plain.SetListText(u"{参数分隔符}\r\na|1\r\nb");
    EXPECT_EQ(plain.ValueSeparator, Text());
    EXPECT_EQ(plain.GetItemText(0), Text(u"a|1"));
    EXPECT_EQ(plain.GetItemData(0), 0);
}

TEST_F(ComboFixture, AddAndInsertShareValueTexts) {
    // Value texts are numbered by first appearance: x gets 0 and y 1. After the insert at the
    // front, "first" carries 1, a and c share 0, and d's empty value also reads 0.
    combo.AddItem(u"a", u"x");
    combo.AddItem(u"b", u"y");
    combo.AddItem(u"c", u"x");
    combo.AddItem(u"d", u"");
    combo.InsertItem(u"first", 3, u"y");
    EXPECT_EQ(combo.GetItemText(0), Text(u"first"));
    // InsertItem's middle argument is the image index.
    EXPECT_EQ(combo.ItemAt(0)->ImageIndex, 3);
    EXPECT_EQ(combo.GetItemData(0), 1);
    EXPECT_EQ(combo.GetItemData(1), 0);
    EXPECT_EQ(combo.GetItemData(3), 0);
    EXPECT_EQ(combo.GetItemData(4), 0);
    // ExtraValue is -1 for an added item.
    EXPECT_EQ(combo.ItemAt(1)->ExtraValue, -1);
}

TEST_F(ComboFixture, LinkItemsOpenOnlyWebAddresses) {
    struct Case {
        const char16_t* text;
        int linkItems;
        const char16_t* opened;  // null: nothing
    } cases[] = {
        {u"京东 jd.com", 1, u"http://jd.com"},
        {u"京东 jd.com", 2, u"http://www.jd.com"},
        {u"https://example.com/a", 1, u"https://example.com/a"},
        {u"官网 www.jd.com", 2, u"http://www.jd.com"},
        {u"三 个 词", 1, nullptr},
        {u"文件 file:///etc/passwd", 1, nullptr},
        {u"路径 /usr/bin/xterm", 1, nullptr},
        {u"程序 C:\\Windows\\notepad.exe", 1, nullptr},
        {u"javascript:alert(1)", 2, nullptr},
    };
    Create(&form, 20, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(c.text).ToUtf8());
        // Both lists are cleared per case, so each case sees only its own opening.
        shell->openedUrls.clear();
        shell->openedPaths.clear();
        combo.LinkItems = c.linkItems;
        combo.SetListText(c.text);
        // A right click on the face opens the address of the current item, the only one in the
        // list.
        TestInput::MouseDown(combo.Surface, TestInput::Right, 10, 5);
        TestInput::MouseUp(combo.Surface, TestInput::Right, 10, 5);
        if (c.opened) {
            ASSERT_EQ(shell->openedUrls.size(), 1u);
            EXPECT_EQ(shell->openedUrls[0], Text(c.opened));
        } else {
            EXPECT_TRUE(shell->openedUrls.empty());
        }
        EXPECT_TRUE(shell->openedPaths.empty());
    }
}

TEST_F(ComboFixture, RightClickOnAnEditableBoxPastes) {
    // In mode 0 a right button release pastes the clipboard. Text matching an item selects it;
    // other text becomes the current text with no selection.
    combo.Mode = 0;
    combo.SetListText(u"a\r\nb");
    Create(&form, 20, 20);
    shell->clipboard = u"b";
    combo.OnRightButtonUp();
    EXPECT_EQ(combo.GetSelectedIndex(), 1);
    shell->clipboard = u"zz";
    combo.OnRightButtonUp();
    EXPECT_EQ(combo.GetSelectedIndex(), -1);
    EXPECT_EQ(combo.GetCurrentText(), Text(u"zz"));
}

TEST_F(ComboFixture, ColourPresetChoice) {
    combo.ColourList = 1;
    // Values follow | here without a directive; -2 marks the custom row.
    combo.SetListText(u"自定义|-2\r\n红色|255\r\n蓝色|16711680");
    Create(&form, 20, 20);
    int chosen = 0;
    combo.ColourChosen.Bind([&](ObjectBase*, intptr_t, EventArgs&) { return ++chosen, 0; });
    ClickFace();
    // Choosing the blue row stores its value as the custom colour.
    Click(30, RowY(2));
    EXPECT_EQ(combo.CustomColour, 16711680);
    EXPECT_EQ(combo.GetItemValue(), 16711680);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(log, "");  // colour lists report through ColourChosen only
}

// The custom-colour row asks the picker; the answer is given here.
class PickingCombo : public CenWuZuGeKuang1 {
public:
    // answer is what the picker returns, -1 standing for a cancel; asked records the colour passed
    // in, and calls counts the calls.
    int32_t answer = -1;
    int32_t asked = 0;
    int calls = 0;

protected:
    // Takes the current custom colour and hands back answer in place of showing a picker.
    int32_t PickColour(int32_t initial) override {
        asked = initial;
        ++calls;
        return answer;
    }
};

// SelectByValue before creation sets the custom colour 0x123456 through the custom item.
TEST_F(ComboFixture, CustomColourRowOpensThePicker) {
    PickingCombo box;
    box.ColourList = 1;
    box.SetListText(u"自定义|-2\r\n红色|255\r\n蓝色|16711680");
    box.SelectByValue(0x123456);
    ASSERT_TRUE(box.CreateAt(&form, 20, 20, 200, 28));
    TestInput::ProcessEvents();
    int chosen = 0;
    box.ColourChosen.Bind([&](ObjectBase*, intptr_t, EventArgs&) { return ++chosen, 0; });
    struct Case {
        int32_t answer;
        int32_t custom;
        int selected, chosen;
    } cases[] = {
        {-1, 0x123456, 0, 0},        // cancelled: the old colour stays
        {0x0000FF, 0x0000FF, 1, 1},  // a preset's colour selects the preset
        {0x00FF00, 0x00FF00, 0, 2},  // any other colour is the custom one
    };
    // The cases share the box, so the custom colour and the chosen count carry over, and each case
    // asks with the colour left by the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        box.answer = c.answer;
        int asked = box.CustomColour;
        // ListOpen is reset so the first toggle opens; HoveredRow 0 makes the second toggle choose
        // the custom row, which asks the picker.
        box.ListOpen = 0;
        box.ToggleDropDown();
        ASSERT_EQ(box.ListOpen, 1);
        box.HoveredRow = 0;
        box.ToggleDropDown();
        // The picker is asked with the custom colour as it was before the choice.
        EXPECT_EQ(box.asked, asked);
        EXPECT_EQ(box.CustomColour, c.custom);
        EXPECT_EQ(box.GetSelectedIndex(), c.selected);
        EXPECT_EQ(box.GetItemValue(), c.custom);
        EXPECT_EQ(chosen, c.chosen);
    }
    EXPECT_EQ(box.calls, 3);
    // A preset that stands for the custom colour keeps it.
    box.AddItem(u"当前颜色", Text());
    box.Items.GetAs<CenWuXiangMu>(3)->Value = -2;
    box.ToggleDropDown();
    box.HoveredRow = 3;
    box.ToggleDropDown();
    EXPECT_EQ(box.CustomColour, 0x00FF00);
    EXPECT_EQ(chosen, 3);
    EXPECT_EQ(box.calls, 3);
}

TEST_F(ComboFixture, HintsAndRowToolTips) {
    combo.ColourList = 1;
    combo.LinkItems = 1;
    combo.SetListText(u"自定义|-2\r\n红|255");
    Create(&form, 20, 20);
    // The starting hint joins the link note and the colour-list note; UpdateHint puts the given
    // text in front.
    EXPECT_EQ(combo.Surface.GetToolTipText(), Text(u"右击可以打开网址如果需要定位上次颜色，按住Ctrl键再弹出列表"));
    combo.UpdateHint(u"颜色");
    EXPECT_EQ(combo.Surface.GetToolTipText(),
              Text(u"颜色（右击可以打开网址）。如果需要定位上次颜色，按住Ctrl键再弹出列表"));

    // A narrow box whose second item is too long for its 150 width.
    CenWuZuGeKuang1 box;
    box.SetListText(u"短\r\n一个很长很长很长很长很长很长很长很长很长很长的商品名称");
    ASSERT_TRUE(box.CreateAt(&form, 20, 200, 150, 28));
    TestInput::ProcessEvents();
    box.UpdateHint(u"排序方式");
    box.ToggleDropDown();
    int y = box.ListTop() + ScaleByDpi(box.InnerSpacing) + box.RowHeight() + box.RowHeight() / 2;
    // Over a row, the tooltip shows that row's full text; back on the face, it returns to the
    // hint.
    TestInput::MouseMove(box.Surface, 20, y);
    ASSERT_EQ(box.HoveredRow, 1);
    EXPECT_EQ(box.Surface.GetToolTipText(), box.GetItemText(1));
    TestInput::MouseMove(box.Surface, 20, 5);  // back on the face
    EXPECT_EQ(box.Surface.GetToolTipText(), Text(u"排序方式"));
}

TEST_F(ComboFixture, DrawsTheDropButtonAndNumbersRowsByPosition) {
    combo.NumberRows = 1;
    Text list = u"[-]\r\n[-]";
    for (int i = 0; i < 10; ++i) list += Text(u"\r\n行") + Text::FromInt(i);
    combo.SetListText(list);
    Create(&form, 20, 20);
    // Three 7-pixel squares one pixel apart, 2 pixels below the face's top.
    const BitmapObject face = combo.Surface.GetImage();
    // 28 / 8 is 3 in integer division, so the squares' left edge is 10 pixels in from the client
    // area's right.
    int x = combo.GetClientWidth() - 28 / 8 - 7;
    // The squares start 2, 10 and 18 below the top; +3 samples the middle of each.
    EXPECT_EQ(face.GetPixel(x + 3, 2 + 3), 0xFFF2FAu);
    EXPECT_EQ(face.GetPixel(x + 3, 2 + 8 + 3), 0xFFF2FAu);
    EXPECT_EQ(face.GetPixel(x + 3, 2 + 16 + 3), 0xFFF2FAu);
    // y 9 is the one-pixel gap after the first square.
    EXPECT_EQ(face.GetPixel(x + 3, 2 + 7), 0xECECECu);  // the gap
    // Nothing is numbered until the list has been opened; then only the ten rows that are not
    // separators count.
    EXPECT_EQ(combo.NumberedCount, 0);
    ClickFace();
    EXPECT_EQ(combo.NumberedCount, 10);
    // Numbers follow the place in the whole list, not the first visible row.
    EXPECT_EQ(combo.RowNumber(0), 0);
    EXPECT_EQ(combo.RowNumber(2), 1);
    EXPECT_EQ(combo.RowNumber(11), 10);
    // Numbers are zero-padded to the digits of NumberedCount: 10 items give two digits, 120 give
    // three.
    EXPECT_EQ(combo.RowNumberPrefix(combo.RowNumber(2)), Text(u"01."));
    EXPECT_EQ(combo.RowNumberPrefix(10), Text(u"10."));
    combo.NumberedCount = 120;
    EXPECT_EQ(combo.RowNumberPrefix(7), Text(u"007."));
    combo.ZeroPadNumbers = 0;
    EXPECT_EQ(combo.RowNumberPrefix(7), Text(u"7."));
    const BitmapObject open = combo.Surface.GetImage();
    EXPECT_EQ(open.GetPixel(x + 3, 2 + 3), 0x1981F4u);  // hot while open
}

}  // namespace
