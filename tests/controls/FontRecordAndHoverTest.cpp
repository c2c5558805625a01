// The font description record and the mouse enter/leave tracker.
#include "controls/CenWuYiRuYiChuShiJianLei.h"
#include "controls/CenWuZiTiLei1.h"
#include "platform/core/Streams.h"
#include "platform/ui/InputState.h"
#include "platform/ui/PainterControl.h"
#include "tests/support/input/FakeInputState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(FontRecordTest, ParseTextCases) {
    struct Case {
        const char16_t* text;
        const char16_t* face;
        int size, bold, italic, underline, strike, angle;
    } cases[] = {
        {u"宋体, 9", u"宋体", 9, 0, 0, 0, 0, 0},
        {u"Arial, 12, 真, 0, true, 0, 900, 77", u"Arial", 12, 1, 0, 1, 0, 900},
        {u"  Tahoma ,  -3 ,1,TRUE,0,1,  45abc", u"Tahoma", -3, 1, 1, 0, 1, 45},
        {u"", u"", 0, 0, 0, 0, 0, 0},
        {u"x, y, 2", u"x", 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CenWuZiTiLei1 f;
        f.ExtraValue = 5;
        f.ParseText(c.text);
        SCOPED_TRACE(Text(c.text).ToUtf8());
        EXPECT_EQ(f.FaceName, Text(c.face));
        EXPECT_EQ(f.PointSize, c.size);
        EXPECT_EQ(f.Bold, c.bold);
        EXPECT_EQ(f.Italic, c.italic);
        EXPECT_EQ(f.Underline, c.underline);
        EXPECT_EQ(f.StrikeOut, c.strike);
        EXPECT_EQ(f.Angle, c.angle);
        EXPECT_EQ(f.ExtraValue, 5);
    }
}

TEST(FontRecordTest, TextFormRoundTrip) {
    CenWuZiTiLei1 f;
    EXPECT_EQ(f.ToText(), Text(u"微软雅黑, 11, 0, 0, 0, 0, 0"));
    f.ParseText(u"  楷体 ,14 ,  1,0 , 1 ,0,  -900  ");
    EXPECT_EQ(f.ToText(), Text(u"楷体, 14, 1, 0, 1, 0, -900"));
}

TEST(FontRecordTest, CopyCompareAndStream) {
    CenWuZiTiLei1 a;
    a.ParseText(u"Arial, 13, 1, 1, 0, 0, 0");
    a.ExtraValue = 42;
    std::unique_ptr<ObjectBase> b(a.Clone());
    EXPECT_TRUE(a.Equals(*b));
    MemoryOutputStream out;
    a.Save(out);
    ByteBlock bytes = out.Block();
    EXPECT_EQ(bytes.Size(), 4 + 10 + 7 * 4);
    CenWuZiTiLei1 c;
    MemoryInputStream in(bytes);
    c.Load(in);
    EXPECT_TRUE(in.Good());
    EXPECT_TRUE(a.Equals(c));
    // A short read stops at the field that failed.
    CenWuZiTiLei1 d;
    MemoryInputStream shortIn(bytes.Data(), 4 + 10 + 4);
    d.Load(shortIn);
    EXPECT_EQ(shortIn.Status(), -3);
    EXPECT_EQ(d.FaceName, Text(u"Arial"));
    EXPECT_EQ(d.PointSize, 13);
    EXPECT_EQ(d.Bold, 0);
}

// A tracker over two painters, with the cursor and the ticks in the test's hands.
struct HoverFixture : ::testing::Test {
    ScopedFakeInputState input;
    PainterControl a, b;
    CenWuYiRuYiChuShiJianLei tracker;
    std::string log;

    void SetUp() override {
        a.Move(0, 0, 50, 20);
        b.Move(60, 0, 50, 20);
        auto rec = [this](const char* what) {
            return [this, what](ObjectBase* sender, intptr_t, EventArgs& e) {
                EXPECT_EQ(sender, &tracker);
                log += std::string(what) + (e.Pointer == &a ? "A" : e.Pointer == &b ? "B" : "?") + " ";
                return 0;
            };
        };
        tracker.MouseEnter.Bind(rec("enter"));
        tracker.MouseLeave.Bind(rec("leave"));
    }
    // The pointer at (x, y) in a, which sits at screen (100, 100).
    void PointerInA(int x, int y) { input->SetCursorPos(100 + x, 100 + y); }
    void Tick() { CenWuShiZhongLei::OnTimer(nullptr, 0, tracker.PollTimer.TimerId(), 0); }
};

TEST_F(HoverFixture, OutsidePointWhileIdleDoesNothing) {
    EXPECT_EQ(tracker.HitTestAndDispatch(&a, 50, 5), 0);
    EXPECT_EQ(tracker.HitTestAndDispatch(&a, -1, 5), 0);
    EXPECT_EQ(log, "");
    EXPECT_EQ(tracker.PollTimer.Interval(), 0);
}

TEST_F(HoverFixture, EnterOnceThenLeaveOnATickAfterThePointerLeft) {
    PointerInA(10, 5);
    EXPECT_EQ(tracker.HitTestAndDispatch(&a, 10, 5), 1);
    PointerInA(12, 6);
    EXPECT_EQ(tracker.HitTestAndDispatch(&a, 12, 6), 0);
    EXPECT_EQ(log, "enterA ");
    EXPECT_EQ(tracker.Hovering, 1);
    EXPECT_EQ(tracker.PollTimer.Interval(), 50);
    ASSERT_NE(tracker.PollTimer.TimerId(), 0u);
    Tick();  // still inside
    EXPECT_EQ(log, "enterA ");
    PointerInA(49, 19);  // last pixel still inside
    Tick();
    EXPECT_EQ(log, "enterA ");
    PointerInA(50, 5);  // left without another report
    Tick();
    EXPECT_EQ(log, "enterA leaveA ");
    EXPECT_EQ(tracker.Hovering, 0);
    EXPECT_EQ(tracker.PollTimer.Interval(), 0);
    EXPECT_EQ(tracker.TrackedComponent(), nullptr);
}

TEST_F(HoverFixture, OnlyAMovedComponentIsReanchoredByAReport) {
    PointerInA(10, 5);
    tracker.HitTestAndDispatch(&a, 10, 5);
    // An unmoved component keeps its first anchor, whatever the report says.
    EXPECT_EQ(tracker.HitTestAndDispatch(&a, 0, 0), 0);
    EXPECT_EQ(tracker.EntryX, 10);
    // a moves 20 to the right under the resting pointer; the next report anchors anew.
    a.Move(20, 0, 50, 20);
    input->SetCursorPos(160, 105);
    EXPECT_EQ(tracker.HitTestAndDispatch(&a, 45, 5), 0);
    EXPECT_EQ(tracker.ComponentLeft, 20);
    input->SetCursorPos(164, 105);  // x 49 from the new anchor (64 from the old one)
    Tick();
    EXPECT_EQ(log, "enterA ");
    input->SetCursorPos(165, 105);
    Tick();
    EXPECT_EQ(log, "enterA leaveA ");
}

TEST_F(HoverFixture, ExtraSizeWidensTheInsideTest) {
    tracker.ExtraWidth = 5;
    PointerInA(10, 5);
    tracker.HitTestAndDispatch(&a, 10, 5);
    PointerInA(54, 5);
    Tick();
    EXPECT_EQ(log, "enterA ");
    PointerInA(55, 5);
    Tick();
    EXPECT_EQ(log, "enterA leaveA ");
}

TEST_F(HoverFixture, MovingFromAToBGivesLeaveThenEnter) {
    tracker.HitTestAndDispatch(&a, 10, 5);
    EXPECT_EQ(tracker.HitTestAndDispatch(&b, 70, 5), 0);  // outside b: a stays tracked
    EXPECT_EQ(tracker.TrackedComponent(), &a);
    EXPECT_EQ(tracker.HitTestAndDispatch(&b, 5, 5), 1);
    EXPECT_EQ(log, "enterA leaveA enterB ");
    EXPECT_EQ(tracker.TrackedComponent(), &b);
}

// A pointer resting on a component costs no poll: the next report wakes it, and
// a leave event of one of the component's windows looks at the pointer at once.
TEST_F(HoverFixture, AtRestThePollSleepsAndALeaveEventLooksAtOnce) {
    PointerInA(10, 5);
    EXPECT_EQ(tracker.HitTestAndDispatch(&a, 10, 5), 1);
    Tick();  // where it entered
    EXPECT_EQ(tracker.PollTimer.Interval(), 0);
    EXPECT_EQ(tracker.Hovering, 1);
    EXPECT_EQ(tracker.TrackedComponent(), &a);
    PointerInA(11, 5);
    EXPECT_EQ(tracker.HitTestAndDispatch(&a, 11, 5), 0);  // no second enter
    EXPECT_EQ(tracker.PollTimer.Interval(), 50);
    Tick();
    EXPECT_EQ(tracker.PollTimer.Interval(), 0);

    tracker.PointerLeft(&b);  // not the tracked one
    PointerInA(30, 10);       // onto another part of a (an edit part over it)
    tracker.PointerLeft(&a);
    EXPECT_EQ(log, "enterA ");
    EXPECT_EQ(tracker.PollTimer.Interval(), 50);
    Tick();  // moved since the last look: it follows
    EXPECT_EQ(tracker.PollTimer.Interval(), 50);
    Tick();
    EXPECT_EQ(tracker.PollTimer.Interval(), 0);
    PointerInA(80, 5);  // left in one jump, no tick between
    tracker.PointerLeft(&a);
    EXPECT_EQ(log, "enterA leaveA ");
    EXPECT_EQ(tracker.Hovering, 0);
    EXPECT_EQ(tracker.TrackedComponent(), nullptr);

    // From a resting poll straight onto another component.
    PointerInA(10, 5);
    tracker.HitTestAndDispatch(&a, 10, 5);
    Tick();
    ASSERT_EQ(tracker.PollTimer.Interval(), 0);
    EXPECT_EQ(tracker.HitTestAndDispatch(&b, 5, 5), 1);
    EXPECT_EQ(log, "enterA leaveA enterA leaveA enterB ");
    EXPECT_EQ(tracker.PollTimer.Interval(), 50);
}

// Off the component but within its extra size no window of it can say when the
// pointer goes on: the poll keeps looking there.
TEST_F(HoverFixture, InTheExtraSizeThePollNeverSleeps) {
    tracker.ExtraWidth = 5;
    PointerInA(10, 5);
    tracker.HitTestAndDispatch(&a, 10, 5);
    PointerInA(52, 5);
    tracker.PointerLeft(&a);
    Tick();
    Tick();
    EXPECT_EQ(tracker.PollTimer.Interval(), 50);
    EXPECT_EQ(log, "enterA ");
    PointerInA(60, 5);
    Tick();
    EXPECT_EQ(log, "enterA leaveA ");
}

TEST_F(HoverFixture, ComparedWithItselfOnly) {
    CenWuYiRuYiChuShiJianLei other;
    EXPECT_TRUE(tracker.Equals(tracker));
    EXPECT_FALSE(tracker.Equals(other));
    EXPECT_FALSE(other.Equals(tracker));
}

// The tracked component's address used to be copied and streamed, so that a
// tick of the copy could reach a component that was gone.
TEST_F(HoverFixture, CopiedAndLoadedTrackersStartIdle) {
    tracker.HitTestAndDispatch(&a, 10, 5);
    std::unique_ptr<CenWuYiRuYiChuShiJianLei> copy(static_cast<CenWuYiRuYiChuShiJianLei*>(tracker.Clone()));
    EXPECT_EQ(copy->TrackedComponent(), nullptr);
    EXPECT_EQ(copy->Hovering, 0);
    EXPECT_EQ(copy->PollTimer.Interval(), 0);
    EXPECT_EQ(copy->EntryX, 10);
    EXPECT_EQ(tracker.TrackedComponent(), &a);  // the source keeps tracking

    MemoryOutputStream out;
    tracker.Save(out);
    ByteBlock bytes = out.Block();
    EXPECT_EQ(bytes.Size(), 4 * 4 + (8 + 4 + 4) + 8 + 6 * 4);
    CenWuYiRuYiChuShiJianLei loaded;
    MemoryInputStream in(bytes);
    loaded.Load(in);
    EXPECT_TRUE(in.Good());
    EXPECT_EQ(loaded.TrackedComponent(), nullptr);
    EXPECT_EQ(loaded.Hovering, 0);
    EXPECT_EQ(loaded.EntryY, 5);
    // The loaded tracker enters afresh rather than believing it already tracks.
    std::string log2;
    loaded.MouseEnter.Bind([&](ObjectBase*, intptr_t, EventArgs&) {
        log2 += "enter ";
        return 0;
    });
    EXPECT_EQ(loaded.HitTestAndDispatch(&b, 1, 1), 1);
    EXPECT_EQ(log2, "enter ");
}

TEST_F(HoverFixture, ComponentDestroyedWhileTrackedIsLetGoQuietly) {
    auto gone = std::make_unique<PainterControl>();
    gone->Move(0, 0, 50, 20);
    PointerInA(10, 5);
    tracker.HitTestAndDispatch(gone.get(), 10, 5);
    log.clear();
    gone.reset();
    PointerInA(200, 200);
    Tick();
    EXPECT_EQ(log, "");
    EXPECT_EQ(tracker.PollTimer.Interval(), 0);
    EXPECT_EQ(tracker.Hovering, 0);
}

TEST_F(HoverFixture, DestroyingTheTrackerRaisesNothing) {
    auto t = std::make_unique<CenWuYiRuYiChuShiJianLei>();
    int leaves = 0;
    t->MouseLeave.Bind([&](ObjectBase*, intptr_t, EventArgs&) { return ++leaves; });
    t->HitTestAndDispatch(&a, 1, 1);
    uintptr_t id = t->PollTimer.TimerId();
    t.reset();
    CenWuShiZhongLei::OnTimer(nullptr, 0, id, 0);  // a late tick finds nobody
    EXPECT_EQ(leaves, 0);
}

}  // namespace
