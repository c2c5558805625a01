// The colour picker window: placement, the fields, paste and copy, the grid,
// confirmation and cancel.
#include "controls/CenWuYanSeXuanZeChuangKouLei.h"
#include "controls/ColourConversions.h"
#include "foundation/GlobalObjects.h"
#include "platform/os/MessagePump.h"
#include "platform/ui/BitmapObject.h"
#include "platform/ui/InputState.h"
#include "tests/support/doubles/FakeShell.h"
#include "tests/support/input/FakeInputState.h"
#include "tests/support/input/TestInput.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each case gives the owner as left, top, right, bottom and expects the top-left corner of a 797
// by 490 popup. With room, the popup sits under the owner, level with its left edge. Otherwise it
// is pulled left to end at the owner's right edge, or lifted to end at the owner's top. In "never
// above the screen" neither side fits: below would reach 1000 + 490 = 1490, past 1024, and above
// would start at 300 - 490 = -190, so the top is held at the screen's 0.
TEST(ColourPickerPlacementTest, BesideTheOwnerInsideItsScreen) {
    const RectInfo screen{0, 0, 1280, 1024};
    struct Case {
        const char* name;
        RectInfo owner;
        RectInfo screen;
        PointInfo at;
    } cases[] = {
        {"room right and below", {100, 100, 300, 128}, screen, {100, 128}},
        {"near the right edge: aligned with its right edge", {1100, 100, 1270, 128}, screen, {1270 - 797, 128}},
        {"near the bottom: above", {100, 900, 300, 928}, screen, {100, 900 - 490}},
        {"wider than the room on both sides", {0, 0, 1280, 28}, screen, {0, 28}},
        {"never above the screen", {100, 300, 300, 1000}, screen, {100, 0}},
        {"never past the right edge", {1250, 100, 1279, 128}, screen, {1279 - 797, 128}},
        {"a second monitor to the right", {1380, 100, 1580, 128}, {1280, 0, 2560, 1024}, {1380, 128}},
        {"a second monitor, bottom right", {2400, 950, 2550, 978}, {1280, 0, 2560, 1024}, {2550 - 797, 950 - 490}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 797 and 490 are the picker's client size, checked in LayoutAtDesignSize.
        EXPECT_EQ(PlacePopupBeside(c.owner, 797, 490, c.screen), c.at);
    }
}

// The fakes are declared before the picker, so they are built first and, with members destroyed in
// reverse order, outlive it.
class ColourPickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared before the form is created, so the cache entry that
        // SaturationRedrawsAndDropsTheCachedGrid finds was put there by this picker.
        ColourGridImageCache().Clear();
        ASSERT_TRUE(picker.CreateForm(nullptr));
        // Shown, so that releases find the control under the pointer.
        TestInput::ShowAndActivate(picker);
    }
    void Show(int32_t colour) {
        IntArray scratch;
        // ShowColour takes an IntArray; the scratch one is never read afterwards, and every call
        // here passes GroupNone.
        picker.ShowColour(scratch, colour, CenWuYanSeXuanZeChuangKouLei::GroupNone);
    }
    struct Fields {
        // Declared in the order ExpectFields compares them: hex, decimal, the red, green and blue
        // bytes, then E, S and L.
        const char16_t *hex, *dec, *r, *g, *b, *e, *s, *l;
    };
    void ExpectFields(const Fields& f) {
        EXPECT_EQ(picker.HexField.GetText(), Text(f.hex));
        EXPECT_EQ(picker.DecimalField.GetText(), Text(f.dec));
        EXPECT_EQ(picker.RField.GetText(), Text(f.r));
        EXPECT_EQ(picker.GField.GetText(), Text(f.g));
        EXPECT_EQ(picker.BField.GetText(), Text(f.b));
        EXPECT_EQ(picker.EField.GetText(), Text(f.e));
        EXPECT_EQ(picker.SField.GetText(), Text(f.s));
        EXPECT_EQ(picker.LField.GetText(), Text(f.l));
    }
    // The centre of a grid cell in the grid surface.
    PointInfo CellCentre(int row, int column) {
        // Scans the surface pixel by pixel, top row first, so the first pixel that hits the cell
        // is its top-left corner; 5 is added on each axis to land inside it. When no pixel hits,
        // {-1, -1} comes back, which callers check before use.
        for (int y = 0; y < picker.GridSurface.GetClientHeight(); ++y)
            for (int x = 0; x < picker.GridSurface.GetClientWidth(); ++x) {
                int r = -1, c = -1;
                if (picker.HitTestCell(x, y, r, c) && r == row && c == column) return PointInfo{x + 5, y + 5};
            }
        return PointInfo{-1, -1};
    }

    ScopedFakeShell shell;
    ScopedFakeInputState input;
    CenWuYanSeXuanZeChuangKouLei picker;
};

TEST_F(ColourPickerTest, LayoutAtDesignSize) {
    EXPECT_EQ(picker.GetClientWidth(), 797);
    EXPECT_EQ(picker.GetClientHeight(), 490);
    EXPECT_EQ(picker.Gap, 3);
    EXPECT_EQ(picker.GridSurface.GetClientWidth(), 785);
    EXPECT_EQ(picker.GridSurface.GetClientHeight(), 416);
    EXPECT_EQ(picker.StatusLabel.GetWidth(), 383);
    EXPECT_EQ(picker.SaturationSlider.GetWidth(), 383);
    // Before any colour is shown the current triple is all zeros.
    EXPECT_EQ(picker.CurrentTriple, (IntArray{0, 0, 0}));
}

TEST_F(ColourPickerTest, ShowColourFillsEveryNotation) {
    // -1 has every bit set, so all three colour bytes are 0xFF. That is white, with hue and
    // saturation 0 and luminance 240, the top of the scale.
    Show(-1);
    ExpectFields({u"#FFFFFF", u"16777215", u"255", u"255", u"255", u"0", u"0", u"240"});
    // The colour value keeps red in its low byte, so 0x0080FF is red 0xFF, green 0x80 and blue 0.
    // The hex and decimal fields show the bytes in red-green-blue order, 0xFF8000 = 16744448. Hue
    // 20 is 30 degrees on a 240-step circle.
    Show(0x0080FF);
    ExpectFields({u"#FF8000", u"16744448", u"255", u"128", u"0", u"20", u"240", u"120"});
    // The swatch's back colour is the unconverted value, not the 0xFF8000 the fields show.
    EXPECT_EQ(picker.StatusLabel.GetBackColor(), 0x0080FFu);
}

TEST_F(ColourPickerTest, TypedFieldsRecomputeTheOthers) {
    // 0x0000FF is pure red in this layout, so the fields start at saturation 240 and luminance 120
    // before the hue is typed.
    Show(0x0000FF);
    picker.EField.SetText(u"240");  // a hue of 240 is grey of the luminance
    EXPECT_EQ(picker.HexField.GetText(), Text(u"#7F7F7F"));
    EXPECT_EQ(picker.EField.GetText(), Text(u"240"));
    // Lower-case digits are accepted; the other fields are filled from this text while its own
    // field keeps it as typed.
    picker.HexField.SetText(u"#00ff80");
    EXPECT_EQ(picker.DecimalField.GetText(), Text(u"65408"));
    EXPECT_EQ(picker.GField.GetText(), Text(u"255"));
    EXPECT_EQ(picker.HexField.GetText(), Text(u"#00ff80"));  // the typed field stays as typed
    // 300 is 0x12C; only 0x2C, 44, is kept as red, giving #2CFF80 with the green and blue from the
    // hex typed before.
    picker.RField.SetText(u"300");  // the low byte counts
    EXPECT_EQ(picker.HexField.GetText(), Text(u"#2CFF80"));
    // An overflowing number reads the same every time (saturated), not as undefined.
    picker.DecimalField.SetText(u"99999999999");
    EXPECT_EQ(picker.HexField.GetText(), Text(u"#FFFFFF"));
    // Text that is not a number reads as 0, black.
    picker.DecimalField.SetText(u"abc");
    EXPECT_EQ(picker.HexField.GetText(), Text(u"#000000"));
}

// Every case runs on the same picker in order, so a paste that fails keeps the colour of the case
// before: "rgb two parts" still expects #0102FF and "esl four parts" #FF0000. The member pointer
// picks the label whose notation is pasted.
TEST_F(ColourPickerTest, PasteFromTheClipboard) {
    struct Case {
        const char* name;
        LabelControl CenWuYanSeXuanZeChuangKouLei::*label;
        const char16_t* clip;
        const char16_t* hex;
        const char16_t* status;  // null: the note did not change
    } cases[] = {
        {"rgb with parentheses", &CenWuYanSeXuanZeChuangKouLei::RgbLabel, u"RGB (255, 128, 0)", u"#FF8000", nullptr},
        {"rgb bare", &CenWuYanSeXuanZeChuangKouLei::RgbLabel, u"0,128,255", u"#0080FF", nullptr},
        {"rgb last part unchanged", &CenWuYanSeXuanZeChuangKouLei::RgbLabel, u"rgb(1,2,255)", u"#0102FF", nullptr},
        {"rgb two parts", &CenWuYanSeXuanZeChuangKouLei::RgbLabel, u"255,128", u"#0102FF",
         u"你粘贴的RGB不合规，格式为 RGB (128,128,128)"},
        {"esl", &CenWuYanSeXuanZeChuangKouLei::EslLabel, u"ESL (0,240,120)", u"#FF0000", nullptr},
        {"esl four parts", &CenWuYanSeXuanZeChuangKouLei::EslLabel, u"1,2,3,4", u"#FF0000",
         u"你粘贴的ESL不合规，格式为 ESL (128,240,120)"},
        {"decimal", &CenWuYanSeXuanZeChuangKouLei::DecimalLabel, u"16744448", u"#FF8000", nullptr},
        {"hex", &CenWuYanSeXuanZeChuangKouLei::HexLabel, u"#123456", u"#123456", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell->clipboard = c.clip;
        // Captured per case, since a rejected paste leaves its note on the status label for the
        // next case to compare against.
        Text before = picker.StatusLabel.GetText();
        picker.OnPaste(picker.*c.label);
        EXPECT_EQ(picker.HexField.GetText(), Text(c.hex));
        EXPECT_EQ(picker.StatusLabel.GetText(), c.status ? Text(c.status) : before);
    }
}

TEST_F(ColourPickerTest, CopyFormsAndNumbers) {
    Show(0x0080FF);
    // The copied form has no spaces after the commas, though the paste test accepts "RGB (255,
    // 128, 0)" with them.
    picker.OnCopyField(picker.RgbLabel);
    EXPECT_EQ(shell->clipboard, Text(u"RGB (255,128,0)"));
    EXPECT_EQ(picker.StatusLabel.GetText(), Text(u"已复制"));
    picker.OnCopyField(picker.EslLabel);
    EXPECT_EQ(shell->clipboard, Text(u"ESL (20,240,120)"));
    picker.OnCopyField(picker.HexLabel);
    EXPECT_EQ(shell->clipboard, Text(u"#FF8000"));
    // The write count, not the clipboard text, proves that copying from the status label writes
    // nothing: the text alone would still match the last copy.
    int writes = shell->clipboardWrites;
    picker.OnCopyField(picker.StatusLabel);
    EXPECT_EQ(shell->clipboardWrites, writes);
    // 16744448 is 0xFF8000; the colour value is 0x0080FF.
    picker.OnCopyNumber(picker.DecimalField);
    EXPECT_EQ(shell->clipboard, Text(u"33023"));
    EXPECT_EQ(picker.StatusLabel.GetText(), Text(u"已复制颜色值:33023"));
    picker.OnCopyNumber(picker.HexField);
    // The hex field copies the colour value in C notation, red in its low byte, unlike the #FF8000
    // it shows.
    EXPECT_EQ(shell->clipboard, Text(u"0x0080FF"));
}

TEST_F(ColourPickerTest, NoteEndsAfterASecond) {
    // UpdateCurrentColour sets the standing status text, which a note replaces and which is
    // restored when the note ends.
    picker.UpdateCurrentColour();
    Text status = picker.StatusLabel.GetText();
    EXPECT_EQ(status, Text(u"当前颜色 (右击下面色格可钉住数值不动)"));
    picker.ShowCopiedNote(u"已复制");
    // A second note comes before the first has ended; one tick still brings back the standing
    // text, not the first note.
    picker.ShowCopiedNote(u"再一次");
    EXPECT_TRUE(picker.NoteTimer.IsRunning());
    // Firing Tick directly stands for the interval passing, with no wait.
    picker.NoteTimer.Tick.Fire(&picker.NoteTimer);
    EXPECT_EQ(picker.StatusLabel.GetText(), status);
    EXPECT_FALSE(picker.NoteTimer.IsRunning());
}

TEST_F(ColourPickerTest, HoverFillsFieldsCtrlFreezesThemAndRightClickPins) {
    // Row 0, column 14 is the red cell used throughout: hue 0, luminance 115.
    PointInfo red = CellCentre(0, 14);
    ASSERT_GE(red.X, 0);
    int r = -1, c = -1;
    EXPECT_FALSE(picker.HitTestCell(0, 0, r, c));  // the first gap
    TestInput::MouseMove(picker.GridSurface, red.X, red.Y);
    EXPECT_EQ(picker.HoveredRow, 0);
    EXPECT_EQ(picker.HoveredColumn, 14);
    EXPECT_EQ(picker.EField.GetText(), Text(u"0"));
    EXPECT_EQ(picker.LField.GetText(), Text(u"115"));
    // The enlarged cell covers its gap.
    EXPECT_EQ(picker.GridSurface.GetImage().GetPixel(red.X, red.Y), static_cast<uint32_t>(picker.CellColour(0, 14)));

    PointInfo other = CellCentre(10, 3);
    // With Ctrl held, the hover moves to the other cell but the fields keep red's luminance of
    // 115.
    input->SetKeyDown(VK_CONTROL, true);
    TestInput::MouseMove(picker.GridSurface, other.X, other.Y);
    EXPECT_EQ(picker.LField.GetText(), Text(u"115"));
    // Released before the right click, so the pin below is tested without the freeze.
    input->SetKeyDown(VK_CONTROL, false);

    TestInput::MouseMove(picker.GridSurface, red.X, red.Y);
    // A full right press and release is what pins, and the status text switches to the pinned
    // note.
    TestInput::MouseDown(picker.GridSurface, TestInput::Right, red.X, red.Y);
    TestInput::MouseUp(picker.GridSurface, TestInput::Right, red.X, red.Y);
    EXPECT_EQ(picker.Pinned, 1);
    EXPECT_EQ(picker.StatusLabel.GetText(), Text(u"当前颜色 (已钉.同色右击解钉.不同色右击再钉)"));
    TestInput::MouseMove(picker.GridSurface, other.X, other.Y);
    EXPECT_EQ(picker.LField.GetText(), Text(u"115"));  // pinned: the fields stay
    // OnGridMouse is called directly here, with the pointer already over the other cell.
    picker.OnGridMouse(other.X, other.Y);              // another colour: re-pinned on it
    EXPECT_EQ(picker.Pinned, 1);
    EXPECT_EQ(picker.CurrentTriple, picker.HoveredTriple);
    picker.OnGridMouse(other.X, other.Y);  // the same colour: unpinned
    EXPECT_EQ(picker.Pinned, 0);
}

TEST_F(ColourPickerTest, SaturationRedrawsAndDropsTheCachedGrid) {
    // The cache key packs the window's width into the low 16 bits and its height into the next 16.
    // A window 800 wide and 520 high gives 800 | 520 << 16 = 34079520.
    int64_t key = (picker.GetWidth() & 0xFFFF) | (static_cast<int64_t>(picker.GetHeight() & 0xFFFF) << 16);
    EXPECT_TRUE(ColourGridImageCache().Contains(key));
    Show(0x0080FF);
    // Position 121 reads as saturation 120; ProcessEvents delivers the change before the fields
    // are checked.
    picker.SaturationSlider.SetPosition(121);
    TestInput::ProcessEvents();
    EXPECT_EQ(picker.Saturation, 120);
    EXPECT_EQ(picker.SField.GetText(), Text(u"120"));
    EXPECT_EQ(picker.StatusLabel.GetText(), Text(u"当前颜色 (右击下面色格可钉住数值不动) 饱和度120"));
    // The grid is redrawn with the new saturation: cell 0, 14 is now hue 0, saturation 120,
    // luminance 115.
    EXPECT_EQ(picker.CellColour(0, 14), HslToRgb(0, 120, 115));
    // The picker goes with saturation 120: its grid must not be reused.
    picker.DestroyWindow();
    EXPECT_FALSE(ColourGridImageCache().Contains(key));
}

// ShowPopup runs its own loop; the user's actions arrive as queued calls, run
// once the picker is on the screen.
void WhenShown(WinControl& window, std::function<void()> action) {
    // The action is copied into each posted closure and the window is held by reference, so the
    // window must outlive every queued call. Until ShowPopup's loop has shown the window, each run
    // posts itself again.
    TestInput::PostZeroTimer([&window, action] {
        if (window.IsWindowVisible()) action();
        else WhenShown(window, action);
    });
}

// Each test declares its own picker and lets ShowPopup create and destroy its window; only the
// fakes live in the fixture.
class ColourPickerPopupTest : public ::testing::Test {
protected:
    ScopedFakeShell shell;
    ScopedFakeInputState input;
};

TEST_F(ColourPickerPopupTest, EnterConfirmsTheDecimalField) {
    CenWuYanSeXuanZeChuangKouLei picker;
    WhenShown(picker, [&] {
        EXPECT_EQ(picker.HexField.GetText(), Text(u"#FF8000"));
        // The decimal field is read in red-green-blue order, so 255 is blue, 0x0000FF. It comes
        // back as the colour value 0xFF0000, with red in the low byte.
        picker.DecimalField.SetText(u"255");
        TestInput::KeyDown(picker.DecimalField, VK_RETURN);
    });
    // ShowPopup blocks until the queued action confirms, then returns the colour; the window is
    // gone by the time it returns.
    EXPECT_EQ(picker.ShowPopup(nullptr, 0x0080FF), 0xFF0000);
    EXPECT_FALSE(picker.HasWindow());
}

TEST_F(ColourPickerPopupTest, ClickOnACellConfirmsItsColour) {
    CenWuYanSeXuanZeChuangKouLei picker;
    WhenShown(picker, [&] {
        // Point 30, 20 lies in some cell. The test checks only that the returned colour is that
        // hovered cell's, and not the -1 passed in.
        TestInput::MouseMove(picker.GridSurface, 30, 20);
        TestInput::MouseDown(picker.GridSurface, TestInput::Left, 30, 20);
        TestInput::MouseUp(picker.GridSurface, TestInput::Left, 30, 20);
    });
    int32_t got = picker.ShowPopup(nullptr, -1);
    EXPECT_EQ(got, picker.CellColour(picker.HoveredRow, picker.HoveredColumn));
    EXPECT_NE(got, -1);
}

TEST_F(ColourPickerPopupTest, LosingActivationCancels) {
    CenWuYanSeXuanZeChuangKouLei picker;
    WinForm other;
    other.Move(0, 0, 100, 100);
    ASSERT_TRUE(other.CreateForm(nullptr));
    WhenShown(picker, [&] {
        picker.DecimalField.SetText(u"255");
        TestInput::ShowAndActivate(other);
    });
    // The edited decimal field is never confirmed: losing activation to the other form returns -1,
    // a cancel.
    EXPECT_EQ(picker.ShowPopup(&other, 0x00FF00), -1);
    EXPECT_FALSE(picker.HasWindow());
}

TEST_F(ColourPickerPopupTest, PlacedBesideItsOwnerOnTheOwnersScreen) {
    WinForm owner;
    RectInfo screen = owner.GetScreenArea();
    // The owner is 120 by 30, placed 150 left of the screen's right and 60 above its bottom. The
    // picker fits neither to its right nor below it, so PlacePopupBeside must move it.
    owner.Move(screen.Right - 150, screen.Bottom - 60, 120, 30);
    ASSERT_TRUE(owner.CreateForm(nullptr));
    TestInput::ShowAndActivate(owner);
    CenWuYanSeXuanZeChuangKouLei picker;
    PointInfo at{-1, -1};
    WhenShown(picker, [&] {
        at = PointInfo{picker.GetLeft(), picker.GetTop()};
        // Close counts as a cancel, so ShowPopup returns -1 below.
        picker.Close();
    });
    EXPECT_EQ(picker.ShowPopup(&owner, 0), -1);
    EXPECT_EQ(at, PlacePopupBeside(owner.GetScreenRect(true), picker.DesignWidth(), picker.DesignHeight(), screen));
    EXPECT_GE(at.X, screen.Left);
    EXPECT_GE(at.Y, screen.Top);
}

TEST_F(ColourPickerPopupTest, APendingQuitEndsThePicker) {
    CenWuYanSeXuanZeChuangKouLei picker;
    // The quit request is pending before the loop starts, so ShowPopup returns -1 with no user
    // action. ClearQuitRequest keeps it from ending later tests' loops.
    RequestQuit(0);
    EXPECT_EQ(picker.ShowPopup(nullptr, 0x00FF00), -1);
    EXPECT_FALSE(picker.HasWindow());
    ClearQuitRequest();
}

}  // namespace
