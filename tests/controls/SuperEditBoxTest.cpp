// The super edit box and its right-click menu.
#include "controls/CenWuChaoJiBianJiKuang1.h"

#include "platform/core/Arrays.h"
#include "platform/core/Streams.h"
#include "platform/ui/InputState.h"
#include "tests/support/doubles/FakeShell.h"
#include "tests/support/input/FakeInputState.h"
#include "tests/support/input/TestInput.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// The command ids whose enabled state the chooser records each time the menu appears.
const int kItems[] = {SuperEditUndo, SuperEditCut, SuperEditCopy, SuperEditPaste, SuperEditDelete,
                      SuperEditSelectAll};

// What the menu showed: how often, and which items were enabled.
struct MenuSeen {
    // shown counts chooser calls. enabled is keyed by command id, so operator[] on an id never
    // recorded gives false.
    int shown = 0;
    std::map<int, bool> enabled;
};

// Answers the menu with a chosen id while it lives.
class MenuAnswer {
public:
    // The chooser is process-wide and its lambda holds this. Copying is deleted so that no second
    // object clears the chooser or leaves a dangling capture.
    explicit MenuAnswer(int choose = 0) {
        PopupMenu::SetTestChooser([this, choose](const PopupMenu& menu) {
            ++seen.shown;
            for (int id : kItems) seen.enabled[id] = menu.IsItemEnabled(id);
            // The returned id is taken as the pick. The default 0 is one of the ids the
            // unknown-command test posts without effect.
            return choose;
        });
    }
    // Clearing the chooser here keeps a later popup from calling a lambda whose captured object is
    // gone.
    ~MenuAnswer() { PopupMenu::SetTestChooser(nullptr); }
    MenuAnswer(const MenuAnswer&) = delete;
    MenuAnswer& operator=(const MenuAnswer&) = delete;

    MenuSeen seen;
};

class SuperEditBox : public ::testing::Test {
protected:
    // Text and size are set before Create so the window starts with them. A failed Create with no
    // parent stops the test.
    void SetUp() override {
        box.SetText(u"第一行\r\nsecond");
        box.Move(0, 0, 240, 120);
        ASSERT_TRUE(box.Create(nullptr));
    }
    // Right-clicks the box; the menu is answered with choose.
    MenuSeen RightClick(int choose = 0) { return RightClickOn(box, choose); }
    // UpdateMenuState shows the menu here. The chooser is installed only for this call, and the
    // record is copied out before the destructor removes the chooser.
    static MenuSeen RightClickOn(CenWuChaoJiBianJiKuang1& b, int choose) {
        MenuAnswer answer(choose);
        b.UpdateMenuState();
        return answer.seen;
    }

    // Members are destroyed in reverse order, so the box goes before the fake input state and the
    // fake shell it may use.
    ScopedFakeShell shell;
    ScopedFakeInputState input;
    CenWuChaoJiBianJiKuang1 box;
};

// After one leading line, each of the 9 entries takes 11 lines, so the split gives 1 + 99 = 100
// parts. The first entry has id 9000 and the last ends with id 9006.
TEST(SuperEditMenuTest, DefinitionGivesTheEditItemsUnderOneTopEntry) {
    ChaoJiBianJiKuangYouJianCaiChanLei menu;
    Text def = menu.GetDesignText();
    EXPECT_EQ(def.Split(u"\n").Count(), 1 + 9 * 11);
    EXPECT_TRUE(def.StartsWith(u"1\n0\n顶级菜单\n顶级菜单\n9000\n\n\n0\n0\n0\n0\n0\n1\n撤销(&U)\n撤销\n9001\n"));
    EXPECT_TRUE(def.EndsWith(u"\n1\n全选(&A)\n全选\n9006\n\n\n0\n0\n0\n0\n0"));
    ASSERT_TRUE(menu.EnsureBuilt());
    EXPECT_EQ(menu.ItemCount(), 9);
    // Copies share the built menu; a reset lets go of it.
    std::unique_ptr<ObjectBase> copy(menu.Clone());
    EXPECT_TRUE(copy->Equals(menu));
    EXPECT_EQ(menu.UseCount(), 2);
    menu.Reset();
    EXPECT_FALSE(menu.HasResource());
    EXPECT_TRUE(menu.IsKindOf<PopupMenu>());
}

// Undo stays off in every case because no edit has been made since SetUp. Select All is on in
// every case, read-only or not. Copy needs only a selection. Cut and Delete need a selection and a
// writable box. Paste is on only in the writable case that has clipboard text.
TEST_F(SuperEditBox, EnabledItemsFollowTheBoxState) {
    struct Case {
        const char* name;
        int selStart, selEnd;
        bool readOnly;
        const char16_t* clipboard;
        bool undo, cut, copy, paste, del;
    } cases[] = {
        {"no selection, nothing to paste", 2, 2, false, u"", false, false, false, false, false},
        {"selection, text to paste", 0, 3, false, u"粘", false, true, true, true, true},
        {"read-only with selection", 0, 3, true, u"粘", false, false, true, false, false},
        {"read-only without selection", 1, 1, true, u"", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box.SetReadOnly(c.readOnly);
        box.SetSelection(c.selStart, c.selEnd);
        // The clipboard is reset for every case so one case's text cannot enable Paste in the
        // next.
        shell->clipboard = c.clipboard;
        MenuSeen menu = RightClick();
        EXPECT_EQ(menu.shown, 1);
        EXPECT_EQ(menu.enabled[SuperEditUndo], c.undo);
        EXPECT_EQ(menu.enabled[SuperEditCut], c.cut);
        EXPECT_EQ(menu.enabled[SuperEditCopy], c.copy);
        EXPECT_EQ(menu.enabled[SuperEditPaste], c.paste);
        EXPECT_EQ(menu.enabled[SuperEditDelete], c.del);
        EXPECT_TRUE(menu.enabled[SuperEditSelectAll]);
    }
}

// Undo is off on a fresh box. One delete run through RunMenuCommand turns it on.
TEST_F(SuperEditBox, UndoIsEnabledOnceThereIsSomethingToUndo) {
    EXPECT_FALSE(RightClick().enabled[SuperEditUndo]);
    box.SetSelection(0, 1);
    box.RunMenuCommand(SuperEditDelete);
    EXPECT_TRUE(RightClick().enabled[SuperEditUndo]);
}

// Without a window only the stored end counts. An end of 2 over "abc" turns on Copy and Cut, while
// Undo and Paste stay off even with "x" on the clipboard. An end of -1 turns Copy off again.
TEST_F(SuperEditBox, WithoutAWindowOnlyTheStoredSelectionCounts) {
    CenWuChaoJiBianJiKuang1 loose;
    loose.SetText(u"abc");
    shell->clipboard = u"x";
    loose.SetStoredSelectionEnd(2);
    MenuSeen menu = RightClickOn(loose, 0);
    EXPECT_FALSE(menu.enabled[SuperEditUndo]);
    EXPECT_FALSE(menu.enabled[SuperEditPaste]);
    EXPECT_TRUE(menu.enabled[SuperEditCopy]);
    EXPECT_TRUE(menu.enabled[SuperEditCut]);
    loose.SetStoredSelectionEnd(-1);  // counts as nothing selected
    EXPECT_FALSE(RightClickOn(loose, 0).enabled[SuperEditCopy]);
}

// Selection offsets count a CR LF break as one position. For example, 2..6 in "第一行\r\nsecond"
// covers the third character, the break, s and e, which reach the clipboard as "行\r\nse". Likewise
// 4..10 covers "second".
TEST_F(SuperEditBox, EachCommandActsOnTheBox) {
    // Cut: "第一行" to the clipboard.
    box.SetSelection(0, 3);
    RightClick(SuperEditCut);
    EXPECT_EQ(shell->clipboard, Text(u"第一行"));
    EXPECT_EQ(box.GetText(), Text(u"\r\nsecond"));
    // Undo brings it back.
    RightClick(SuperEditUndo);
    EXPECT_EQ(box.GetText(), Text(u"第一行\r\nsecond"));
    // Copy across the line break gives CR LF.
    box.SetSelection(2, 6);
    RightClick(SuperEditCopy);
    EXPECT_EQ(shell->clipboard, Text(u"行\r\nse"));
    EXPECT_EQ(box.GetText(), Text(u"第一行\r\nsecond"));
    // Paste replaces the selection; the clipboard's CR LF stays CR LF.
    shell->clipboard = u"A\r\nB";
    box.SetSelection(4, 10);
    RightClick(SuperEditPaste);
    EXPECT_EQ(box.GetText(), Text(u"第一行\r\nA\r\nB"));
    // Delete removes the selection without touching the clipboard.
    box.SetSelection(0, 2);
    RightClick(SuperEditDelete);
    EXPECT_EQ(box.GetText(), Text(u"行\r\nA\r\nB"));
    EXPECT_EQ(shell->clipboard, Text(u"A\r\nB"));
    // Select all, also in a read-only box.
    box.SetReadOnly(true);
    RightClick(SuperEditSelectAll);
    int s = -1, e = -1;
    box.GetSelection(s, e);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e, 5);
    EXPECT_EQ(box.GetSelectedText(), Text(u"行\r\nA\r\nB"));
}

// With clipboardWorks false, Cut leaves the text unchanged: the deletion does not happen without
// the copy.
TEST_F(SuperEditBox, CutKeepsTheTextWhenTheClipboardRefusesIt) {
    shell->clipboardWorks = false;
    box.SetSelection(0, 3);
    box.RunMenuCommand(SuperEditCut);
    EXPECT_EQ(box.GetText(), Text(u"第一行\r\nsecond"));
}

// In a read-only box Paste is disabled, so the chooser's answer is never run. Enabling the box
// again then proves the posted ids themselves do nothing.
TEST_F(SuperEditBox, ADisabledChoiceOrAnUnknownCommandDoesNothing) {
    box.SetSelection(0, 0);
    shell->clipboard = u"x";
    box.SetReadOnly(true);
    RightClick(SuperEditPaste);  // disabled: never delivered
    EXPECT_EQ(box.GetText(), Text(u"第一行\r\nsecond"));
    box.SetReadOnly(false);
    box.SetSelection(0, 3);
    // 9000 and 9007 lie just outside the 9001 to 9006 ids of the design text's edit entries.
    // Neither these nor 0, 1234 or -1 change the text or the 0..3 selection.
    for (int id : {0, 9000, 9007, 1234, -1}) box.PostCommand(id);
    EXPECT_EQ(box.GetText(), Text(u"第一行\r\nsecond"));
    int s = -1, e = -1;
    box.GetSelection(s, e);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e, 3);
}

// Before the window exists, select all leaves the stored end at -1, yet the full selection is
// there once Create runs. That selection is 0..7 over "abc\r\ndef", with the break counted as one.
TEST_F(SuperEditBox, SelectAllBeforeTheWindowExists) {
    CenWuChaoJiBianJiKuang1 loose;
    loose.SetText(u"abc\r\ndef");
    loose.RunMenuCommand(SuperEditSelectAll);
    EXPECT_EQ(loose.GetStoredSelectionEnd(), -1);
    loose.Move(0, 0, 100, 60);
    ASSERT_TRUE(loose.Create(nullptr));
    int s = -1, e = -1;
    loose.GetSelection(s, e);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e, 7);
}

// The right press keeps focus and the 1..4 selection, so the chosen Copy receives "一行\r\n", which
// includes the break.
TEST_F(SuperEditBox, RightButtonDownOpensTheMenuBesideTheCursorAndKeepsTheSelection) {
    TestInput::ShowAndActivate(box);
    input->SetCursorPos(300, 200);
    box.SetSelection(1, 4);
    MenuAnswer menu(SuperEditCopy);
    TestInput::MouseDown(box, TestInput::Right, 100, 60);
    TestInput::MouseUp(box, TestInput::Right, 100, 60);
    EXPECT_EQ(menu.seen.shown, 1);
    // The popup opens at 303, 203: three pixels right of and below the cursor at 300, 200, not at
    // the mouse event's 100, 60.
    EXPECT_EQ(PopupMenu::LastPopupPosition(), (PointInfo{303, 203}));
    EXPECT_TRUE(box.HasFocus());
    int s = -1, e = -1;
    box.GetSelection(s, e);
    EXPECT_EQ(s, 1);
    EXPECT_EQ(e, 4);
    EXPECT_EQ(shell->clipboard, Text(u"一行\r\n"));
}

// Text with CR LF comes back unchanged, including empty text and blank lines. A bare LF or a bare
// CR comes back as CR LF.
TEST_F(SuperEditBox, TextKeepsItsCrLfAcrossTheBoundary) {
    const Text samples[] = {u"", u"one", u"a\r\nb\r\n", u"\r\n\r\n中文\r\n", u"x\r\n\r\ny"};
    for (const Text& t : samples) {
        box.SetText(t);
        EXPECT_EQ(box.GetText(), t);
    }
    box.SetText(u"lf\nonly\rcr");
    EXPECT_EQ(box.GetText(), Text(u"lf\r\nonly\r\ncr"));
}

// Clone carries over the text and the name, but Equals is true only for the same object.
TEST_F(SuperEditBox, CopiesAreFreshBoxesAndABoxEqualsOnlyItself) {
    box.SetName(u"关键词");
    box.SetToolTipText(u"每行一个");
    std::unique_ptr<ObjectBase> copy(box.Clone());
    auto* other = KindCast<CenWuChaoJiBianJiKuang1>(copy.get());
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetText(), box.GetText());
    EXPECT_EQ(other->GetName(), box.GetName());
    // The copy equals neither the original nor anything else; only box.Equals(box) holds.
    EXPECT_FALSE(other->Equals(box));
    EXPECT_TRUE(box.Equals(box));
    EXPECT_TRUE(box.IsKindOf<RichEditControl>());
    // The copy has its own menu and handlers.
    MenuAnswer menu(SuperEditSelectAll);
    other->UpdateMenuState();
    EXPECT_EQ(menu.seen.shown, 1);
    EXPECT_EQ(other->GetStoredSelectionEnd(), -1);
}

// Name and tool-tip text survive Save and Load.
TEST_F(SuperEditBox, StreamsToolTipAndName) {
    box.SetName(u"关键词");
    box.SetToolTipText(u"提示");
    MemoryOutputStream out;
    box.Save(out);
    ByteBlock bytes = out.Block();
    // These two short texts give a saved form of 18 bytes.
    EXPECT_EQ(bytes.Size(), 4 + 4 + 4 + 6);
    CenWuChaoJiBianJiKuang1 loaded;
    MemoryInputStream in(bytes);
    loaded.Load(in);
    EXPECT_EQ(loaded.GetName(), Text(u"关键词"));
    EXPECT_EQ(loaded.GetToolTipText(), Text(u"提示"));
    // A short stream changes nothing.
    CenWuChaoJiBianJiKuang1 partial;
    partial.SetName(u"kept");
    // Only 6 of the 18 bytes can be read, and Load then leaves the name as it was instead of
    // taking part of the stream.
    MemoryInputStream shortIn(bytes.Data(), 6);
    partial.Load(shortIn);
    EXPECT_EQ(partial.GetName(), Text(u"kept"));
}

// The chooser destroys the box while TrackPopup is still running on it. TrackPopup returns 0
// rather than the select-all id, and the owning pointer ends up null.
TEST(SuperEditBoxLifetime, AHandlerThatDestroysTheBoxInTheMenuIsSafe) {
    auto box = std::make_unique<CenWuChaoJiBianJiKuang1>();
    box->Move(0, 0, 100, 60);
    ASSERT_TRUE(box->Create(nullptr));
    PopupMenu::SetTestChooser([&box](const PopupMenu&) {
        box.reset();
        return static_cast<int>(SuperEditSelectAll);
    });
    // The raw pointer is taken before the menu runs, because box itself is reset inside the
    // chooser.
    CenWuChaoJiBianJiKuang1* raw = box.get();
    EXPECT_EQ(raw->RightClickMenu.TrackPopup(*raw, 0, 0), 0);
    PopupMenu::SetTestChooser(nullptr);
    EXPECT_EQ(box, nullptr);
}

}  // namespace
