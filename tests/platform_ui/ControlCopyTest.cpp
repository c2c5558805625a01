// Class support of the window components: what Assign, Clone and Reset copy
// and what Equals compares, one property at a time, and the copies that read
// what a live window holds rather than the stored property.
#include "platform/os/ShellServices.h"
#include "platform/ui/ComponentHost.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/HyperlinkControl.h"
#include "platform/ui/LabelControl.h"
#include "platform/ui/PainterControl.h"
#include "platform/ui/RichEditControl.h"
#include "platform/ui/TimerControl.h"
#include "platform/ui/WinForm.h"
#include "tests/support/doubles/FakeShell.h"
#include "tests/support/input/TestInput.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A link's own text colour: link colours with it leave the text colour as it is.
constexpr uint32_t kLinkBlue = MakeRgb(0, 102, 204);

// One property changed on a default object. A compared property makes the
// object unequal to a default one, so an equal copy proves it was copied; a
// property that is copied but not compared says how a copy shows it.
template <class C> struct Change {
    // Labels each case through SCOPED_TRACE, so a failure names the property it was checking.
    const char* name;
    // Changes exactly one property on a default-constructed object; everything else stays at its
    // default.
    void (*apply)(C&);
    // Whether Equals sees the change: the helper expects the changed object to be unequal to a
    // default one exactly when this is true.
    bool compared;
    // Optional probe that reports whether an object displays the change; left null, the helper
    // skips the display checks. A probe may alter the object, for example by setting tool-tip text
    // or making a window.
    bool (*shows)(C&) = nullptr;
};

// For each change, the object must compare as the flag says, Assign and Clone must give objects
// equal to it, and Reset after an Assign must return to default. Only then is the probe run, since
// probing can change the objects it looks at.
template <class C> void ExpectCopiedAndCompared(const std::vector<Change<C>>& changes) {
    for (const Change<C>& change : changes) {
        SCOPED_TRACE(change.name);
        C plain, changed;
        change.apply(changed);
        // A change that is not compared leaves the objects equal, as the tool-tip colour does, so
        // only the probe below can show it was copied.
        EXPECT_EQ(changed.Equals(plain), !change.compared);

        C assigned;
        ASSERT_TRUE(assigned.Assign(changed));
        EXPECT_TRUE(assigned.Equals(changed));
        // Clone hands back an ObjectBase pointer owned here; the cast on the display check relies
        // on the clone being of class C.
        std::unique_ptr<ObjectBase> clone(changed.Clone());
        EXPECT_TRUE(clone->Equals(changed));
        C reset;
        // The reset object starts as a full copy, so Reset has to clear every copied property, not
        // just leave a default object alone.
        ASSERT_TRUE(reset.Assign(changed));
        reset.Reset();
        EXPECT_TRUE(reset.Equals(plain));

        // Changes that are only compared stop here.
        if (!change.shows) continue;
        C fresh;
        // The fresh object guards the probe itself: if probing alone produced the effect, every
        // later check would pass for nothing.
        EXPECT_FALSE(change.shows(fresh));
        EXPECT_TRUE(change.shows(changed));
        EXPECT_TRUE(change.shows(assigned));
        EXPECT_TRUE(change.shows(*static_cast<C*>(clone.get())));
        EXPECT_FALSE(change.shows(reset));
    }
}

template <class C> int SelectionStart(const C& c) {
    // Both ends start at zero and are passed by reference for GetSelection to fill; only the start
    // is returned.
    int start = 0, end = 0;
    c.GetSelection(start, end);
    return start;
}

template <class C> int SelectionEnd(const C& c) {
    // Same as SelectionStart, but returns the end of the selection.
    int start = 0, end = 0;
    c.GetSelection(start, end);
    return end;
}

// The properties every component shares, set on a component of class C.
template <class C> std::vector<Change<C>> SharedChanges() {
    // Each class's test passes this list on as it stands or extends it through With.
    return {
        {"user tag", [](C& c) { c.SetUserTag(7); }, true},
        {"null flag", [](C& c) { c.SetNullObject(true); }, true},
        {"id", [](C& c) { c.SetId(12); }, true},
        {"name", [](C& c) { c.SetName(u"名字"); }, true},
        {"text", [](C& c) { c.SetText(u"文字"); }, true},
        {"font text", [](C& c) { c.SetFontText(u"宋体, 12, 1, 0, 0, 0, 0"); }, true},
        {"tool-tip", [](C& c) { c.SetToolTipText(u"提示"); }, true},
        // Not compared; shown in the tip of a window.
        {"tool-tip colour", [](C& c) { c.SetToolTipTextColor(0x0000FF); }, false,
         [](C& c) {
             // A tip is shown only when there is tip text, so the probe sets some before looking
             // at the colour.
             c.SetToolTipText(u"提示");
             // A component without a window gets one with no parent; if creation fails, the probe
             // reports the colour as not shown.
             if (!c.HasWindow() && !c.Create(nullptr)) return false;
             bool rich = false;
             // The out flag says whether the tip is shown as rich text, which is how the coloured
             // tip is detected.
             TestInput::NativeToolTip(c, &rich);
             return rich;
         }},
        {"left", [](C& c) { c.SetLeft(5); }, true},
        {"top", [](C& c) { c.SetTop(6); }, true},
        {"width", [](C& c) { c.SetWidth(70); }, true},
        {"height", [](C& c) { c.SetHeight(80); }, true},
        {"hidden", [](C& c) { c.SetVisible(false); }, true},
        {"disabled", [](C& c) { c.SetEnabled(false); }, true},
        {"tab stop", [](C& c) { c.SetTabStop(!c.IsTabStop()); }, true},
        {"back colour", [](C& c) { c.SetBackColor(0x123456); }, true},
        {"text colour", [](C& c) { c.SetTextColor(0x654321); }, true},
        {"cursor", [](C& c) { c.SetCursorShape(CursorWait); }, true},
        {"accepts files", [](C& c) { c.SetAcceptFiles(true); }, true},
    };
}

// Takes both lists by value and appends the extra changes after the shared ones, so traces keep
// the shared order first.
template <class C> std::vector<Change<C>> With(std::vector<Change<C>> changes, std::vector<Change<C>> more) {
    changes.insert(changes.end(), more.begin(), more.end());
    return changes;
}

// The bare component class runs only the shared properties.
TEST(ControlCopy, PlainComponent) { ExpectCopiedAndCompared(SharedChanges<WinControl>()); }

TEST(ControlCopy, Label) {
    ExpectCopiedAndCompared(With(SharedChanges<LabelControl>(),
                                 {
                                     {"alignment", [](LabelControl& c) { c.SetAlignment(LabelControl::AlignRight); }, true},
                                     {"word wrap", [](LabelControl& c) { c.SetWordWrap(true); }, true},
                                     {"sunken", [](LabelControl& c) { c.SetSunken(true); }, true},
                                 }));
}

TEST(ControlCopy, Hyperlink) {
    // The fake shell takes the OpenUrl calls below in place of the platform's, and is removed
    // again after the run.
    FakeShell shell;
    ShellServices::Install(&shell);
    ExpectCopiedAndCompared(With(
        SharedChanges<HyperlinkControl>(),
        {
            {"alignment", [](HyperlinkControl& c) { c.SetAlignment(LabelControl::AlignCenter); }, true},
            {"address", [](HyperlinkControl& c) { c.SetUrl(u"https://example.com/a"); }, true},
            // Visited and the link colours are copied but not compared.
            {"visited",
             [](HyperlinkControl& c) {
                 c.SetUrl(u"https://example.com/a");
                 // Opening the address marks the link visited; clearing the address afterwards
                 // leaves visited as the only difference from a default link, and visited is not
                 // compared.
                 c.OpenUrl();
                 c.SetUrl(Text());
             },
             false, [](HyperlinkControl& c) { return c.IsVisited(); }},
            {"visited colour", [](HyperlinkControl& c) { c.SetLinkColors(kLinkBlue, 0x00FF00, kLinkBlue); }, false,
             [](HyperlinkControl& c) {
                 c.SetUrl(u"https://example.com/b");
                 // With the normal and hover colours set to the link blue, only an opened link can
                 // turn the text to the visited colour 0x00FF00.
                 return c.OpenUrl() && c.GetTextColor() == 0x00FF00u;
             }},
            {"hover colour", [](HyperlinkControl& c) { c.SetLinkColors(kLinkBlue, kLinkBlue, 0xFF0000); }, false,
             [](HyperlinkControl& c) {
                 if (!c.HasWindow() && !c.Create(nullptr)) return false;
                 // The hover colour appears only once the pointer enters a live window.
                 TestInput::PointerEnters(c);
                 return c.GetTextColor() == 0xFF0000u;
             }},
        }));
    ShellServices::Install(nullptr);
}

TEST(ControlCopy, EditBox) {
    ExpectCopiedAndCompared(With(
        SharedChanges<EditControl>(),
        {
            {"multi-line", [](EditControl& c) { c.SetMultiLine(true); }, true},
            {"read-only", [](EditControl& c) { c.SetReadOnly(true); }, true},
            {"password", [](EditControl& c) { c.SetPassword(true); }, true},
            {"border", [](EditControl& c) { c.SetBorder(false); }, true},
            {"scroll bar", [](EditControl& c) { c.SetVerticalScrollBar(false); }, true},
            {"alignment", [](EditControl& c) { c.SetAlignment(EditControl::AlignCenter); }, true},
            {"selection", [](EditControl& c) { c.SetSelection(1, 3); }, false,
             [](EditControl& c) { return SelectionStart(c) == 1 && SelectionEnd(c) == 3; }},
        }));
}

TEST(ControlCopy, RichEditBox) {
    ExpectCopiedAndCompared(With(
        SharedChanges<RichEditControl>(),
        {
            {"word wrap", [](RichEditControl& c) { c.SetWordWrap(false); }, true},
            {"read-only", [](RichEditControl& c) { c.SetReadOnly(true); }, true},
            {"single line", [](RichEditControl& c) { c.SetMultiLine(false); }, true},
            {"selection hidden", [](RichEditControl& c) { c.SetSelectionAlwaysVisible(false); }, true},
            {"selection", [](RichEditControl& c) { c.SetSelection(1, 3); }, false,
             [](RichEditControl& c) { return SelectionStart(c) == 1 && SelectionEnd(c) == 3; }},
        }));
}

TEST(ControlCopy, Painter) {
    ExpectCopiedAndCompared(With(
        SharedChanges<PainterControl>(),
        {
            {"buffer mode", [](PainterControl& c) { c.SetBufferMode(1); }, true},
            {"anti-alias", [](PainterControl& c) { c.SetAntiAlias(true); }, true},
            {"pen colour", [](PainterControl& c) { c.SetPen(0x0000FF, 1); }, true},
            {"pen width", [](PainterControl& c) { c.SetPen(0, 3); }, true},
            {"brush colour", [](PainterControl& c) { c.SetBrush(0x00FF00); }, true},
            {"hollow brush", [](PainterControl& c) { c.SetHollowBrush(); }, true},
            {"opaque text", [](PainterControl& c) { c.SetTextTransparent(false); }, true},
            // The picture is copied, not compared.
            {"picture",
             [](PainterControl& c) {
                 // The move sets width and height, which are compared, so this change is unequal
                 // to a default object even though pixels are not compared.
                 c.Move(0, 0, 10, 10);
                 // Pixel (2, 3) lies inside the 10 by 10 area just set.
                 c.SetPixel(2, 3, 0x0000FF);
             },
             true, [](PainterControl& c) { return c.GetPixel(2, 3) == 0x0000FFu; }},
        }));
    PainterControl drawn;
    drawn.Move(0, 0, 10, 10);
    drawn.SetPixel(2, 3, 0x0000FF);
    PainterControl same;
    same.Move(0, 0, 10, 10);
    // Two painters of the same size that differ only in a drawn pixel still compare equal.
    EXPECT_TRUE(same.Equals(drawn));
}

TEST(ControlCopy, Timer) {
    ExpectCopiedAndCompared(With(SharedChanges<TimerControl>(),
                                 {
                                     {"interval", [](TimerControl& c) { c.SetInterval(50); }, true,
                                      [](TimerControl& c) { return c.IsRunning(); }},
                                 }));
}

TEST(ControlCopy, Form) {
    ExpectCopiedAndCompared(With(
        SharedChanges<WinForm>(),
        {
            {"border", [](WinForm& c) { c.SetBorderStyle(BorderFixed); }, true},
            {"system menu", [](WinForm& c) { c.SetCaptionButtons(false, true, true); }, true},
            {"minimise box", [](WinForm& c) { c.SetCaptionButtons(true, false, true); }, true},
            {"maximise box", [](WinForm& c) { c.SetCaptionButtons(true, true, false); }, true},
            {"topmost", [](WinForm& c) { c.SetTopmost(true); }, true},
            {"window state", [](WinForm& c) { c.SetWindowState(WindowMaximized); }, true},
            {"centred", [](WinForm& c) { c.SetStartCentered(true); }, true},
        }));
}

// Live windows: the copy takes the text, place, selection and window state
// the window has now, not the ones last set on the object.
TEST(ControlCopy, CopiesWhatTheLiveWindowHolds) {
    ComponentHost host;
    host.Move(0, 0, 300, 200);
    ASSERT_TRUE(host.Create(nullptr));
    // Showing and activating the host lets the focus and typed keys reach the edit box.
    TestInput::ShowAndActivate(host);
    EditControl edit;
    ASSERT_TRUE(edit.CreateAt(&host, 10, 10, 100, 20));
    edit.SetFocus();
    TestInput::TypeText(edit, u"typed");
    // The typing and this geometry change only the live window, not the stored properties, so the
    // copy can get them only by reading the window.
    TestInput::SetNativeGeometry(edit, 15, 16, 90, 21);

    EditControl copy;
    ASSERT_TRUE(copy.Assign(edit));
    EXPECT_EQ(copy.GetText(), Text(u"typed"));
    // Five typed characters leave the caret at offset 5, an empty selection from 5 to 5.
    EXPECT_EQ(SelectionStart(copy), 5);  // the caret after the typing
    EXPECT_EQ(SelectionEnd(copy), 5);
    EXPECT_EQ(copy.GetLeft(), 15);
    EXPECT_EQ(copy.GetTop(), 16);
    EXPECT_EQ(copy.GetClientWidth(), 90);
    EXPECT_EQ(copy.GetClientHeight(), 21);
    EXPECT_TRUE(copy.Equals(edit));
    TestInput::TypeText(edit, u"!");
    // Equals reads the live text too, so one more typed character makes the earlier copy unequal.
    EXPECT_FALSE(copy.Equals(edit));

    // Into a live window: the window shows what was copied.
    EditControl target;
    ASSERT_TRUE(target.CreateAt(&host, 10, 40, 100, 20));
    // The target already has a window at (10, 40); the Assign has to push the copied text and the
    // left of 15 into that window.
    ASSERT_TRUE(target.Assign(copy));
    EXPECT_EQ(TestInput::NativeShownText(target), Text(u"typed"));
    EXPECT_EQ(target.GetLeft(), 15);

    LabelControl label;
    ASSERT_TRUE(label.CreateAt(&host, 10, 70, 100, 20));
    LabelControl source;
    source.SetText(u"标签");
    // The same holds for a label with a window: the copied text must be the one it shows.
    ASSERT_TRUE(label.Assign(source));
    EXPECT_EQ(TestInput::NativeShownText(label), Text(u"标签"));

    WinForm form;
    form.Move(0, 0, 200, 100);
    ASSERT_TRUE(form.CreateForm());
    // Minimised through the window itself rather than SetWindowState, so the stored state still
    // says otherwise and the copy must read the live one.
    TestInput::SetNativeWindowState(form, WindowMinimized);
    WinForm formCopy;
    ASSERT_TRUE(formCopy.Assign(form));
    EXPECT_EQ(formCopy.GetWindowState(), WindowMinimized);
    // The form's window is destroyed here, before the objects go out of scope.
    form.DestroyWindow();
}

}  // namespace
