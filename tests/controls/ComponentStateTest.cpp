// Saving and restoring component states through the settings set.
#include "controls/CenWuMFCZuJianPeiZhiLei.h"

#include "controls/CenWuAnNiu1.h"
#include "controls/CenWuChaoJiBianJiKuang1.h"
#include "controls/CenWuXuanZeGa2.h"
#include "controls/CenWuXuanZhongKuang1.h"
#include "controls/CenWuZuGeKuang1.h"
#include "platform/core/Streams.h"
#include "platform/os/DpiScale.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/InputState.h"
#include "platform/ui/Screens.h"
#include "platform/ui/WinForm.h"
#include "tests/support/common/TestSupport.h"
#include "tests/support/input/FakeInputState.h"
#include "tests/support/input/TestInput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

// Converts the UTF-8 path returned by TempDir into the Text type that the settings set uses.
Text P(const std::string& s) { return Text::FromUtf8(s); }

// The rectangle and show state of a window as the settings store it.
Text WindowState(const WinControl& w) {
    // Only a WinForm has a show state; any other control reports 0. The text uses the client size,
    // the same figures that a stored position text holds.
    const WinForm* f = KindCast<WinForm>(&w);
    int state = f ? f->GetWindowState() : 0;
    return Text::FromInt(w.GetLeft()) + u"," + Text::FromInt(w.GetTop()) + u"," + Text::FromInt(w.GetClientWidth()) +
           u"," + Text::FromInt(w.GetClientHeight()) + u" state " + Text::FromInt(state);
}

class ComponentState : public ::testing::Test {
protected:
    // The scale is reset to 1 so window keys carry "<DPI1>", which Store assumes. CurrentSection
    // is set so that every Sync call in a test reads and writes the same section.
    void SetUp() override {
        SetDpiScale(1);
        path = P(dir.File("软件配置.ini"));
        config.LoadFromFile(path, 0);  // missing: empty, but the side files get their folder
        config.CurrentSection = u"主界面";
    }
    // SetDpiScale is global, so a test that changes the scale would otherwise leave it changed for
    // the next test.
    void TearDown() override { SetDpiScale(1); }

    // Create comes after Move, so the window starts with the given rectangle. The default title
    // matches the name Store uses by default.
    std::unique_ptr<WinForm> Form(int left, int top, int width, int height, const Text& title = u"主窗口") {
        auto f = std::make_unique<WinForm>();
        f->SetText(title);
        f->Move(left, top, width, height);
        f->Create(nullptr);
        return f;
    }
    // SyncWindowPosition both saves and restores, depending on SaveMode (1 writes, 0 reads). It
    // returns the key in either case.
    Text Save(WinControl& w, const Text& name = Text()) {
        config.SaveMode = 1;
        return config.SyncWindowPosition(w, name);
    }
    Text Restore(WinControl& w, const Text& name = Text()) {
        config.SaveMode = 0;
        return config.SyncWindowPosition(w, name);
    }
    // Stores a position text directly.
    void Store(const Text& value, const Text& name = u"主窗口") {
        // The key is fixed at DPI text 1, so a stored value is found only while the scale is 1.
        config.SetText(Text(u"窗口位置<DPI1>") + name, value);
    }

    // TempDir owns the folder that holds the settings file and its side files for this test.
    TempDir dir;
    Text path;
    CenWuMFCZuJianPeiZhiLei config;
    // Replaces the real keyboard state, so the Ctrl test can press a key without touching the
    // system.
    ScopedFakeInputState input;
};

// One row per component kind: make a component in a state (variant 0 or 1),
// save or restore it, and describe its state.
struct KindCase {
    // Label passed to SCOPED_TRACE.
    const char* kind;
    // Variant 1 must give a state different from variant 0; the round-trip test asserts this.
    std::function<std::unique_ptr<WinControl>(int variant)> make;
    // The same call saves or restores, depending on the set's SaveMode, and returns the key.
    std::function<Text(CenWuMFCZuJianPeiZhiLei&, WinControl&)> sync;
    // A comparable text for the state the sync is meant to carry.
    std::function<Text(const WinControl&)> state;
};

// Each kind is built fresh for every call, so the test can make separate saved, fresh and
// untouched components.
std::vector<KindCase> Kinds() {
    return {
        {"window",
         [](int v) -> std::unique_ptr<WinControl> {
             auto f = std::make_unique<WinForm>();
             f->SetText(u"主窗口");
             if (v) f->Move(120, 90, 500, 300);
             else f->Move(10, 10, 200, 100);
             f->Create(nullptr);
             return f;
         },
         [](CenWuMFCZuJianPeiZhiLei& c, WinControl& w) { return c.SyncWindowPosition(w); }, WindowState},
        {"maximised window",
         [](int v) -> std::unique_ptr<WinControl> {
             auto f = std::make_unique<WinForm>();
             f->SetText(u"输入框");
             f->Move(10, 10, 200, 100);
             f->Create(nullptr);
             // Maximising after Create, so the form first has a real rectangle.
             if (v) f->SetWindowState(WindowMaximized);
             return f;
         },
         [](CenWuMFCZuJianPeiZhiLei& c, WinControl& w) { return c.SyncWindowPosition(w); },
         [](const WinControl& w) { return Text::FromInt(static_cast<const WinForm&>(w).GetWindowState()); }},
        {"edit box",
         [](int v) -> std::unique_ptr<WinControl> {
             auto e = std::make_unique<EditControl>();
             e->SetName(u"最高价");
             e->SetText(v ? u"3000 元" : u"");
             return e;
         },
         [](CenWuMFCZuJianPeiZhiLei& c, WinControl& w) { return c.SyncEditBox(static_cast<EditControl&>(w)); },
         [](const WinControl& w) { return w.GetText(); }},
        {"super edit box",
         [](int v) -> std::unique_ptr<WinControl> {
             auto e = std::make_unique<CenWuChaoJiBianJiKuang1>();
             e->SetName(u"关键词");
             e->SetText(v ? u"手机\r\n\r\n耳机,652,653\r\n" : u"旧");
             e->Move(0, 0, 100, 60);
             e->Create(nullptr);
             return e;
         },
         [](CenWuMFCZuJianPeiZhiLei& c, WinControl& w) {
             return c.SyncSuperEditBox(static_cast<CenWuChaoJiBianJiKuang1&>(w));
         },
         [](const WinControl& w) { return w.GetText(); }},
        {"check box",
         [](int v) -> std::unique_ptr<WinControl> {
             auto c = std::make_unique<CenWuXuanZhongKuang1>();
             c->SetText(u"只看有货");
             // The flag is set directly, so building the component raises no check events.
             c->checked = v;
             return c;
         },
         [](CenWuMFCZuJianPeiZhiLei& c, WinControl& w) { return c.SyncCheckBox(static_cast<CenWuXuanZhongKuang1&>(w)); },
         [](const WinControl& w) { return Text::FromInt(static_cast<const CenWuAnNiu1&>(w).checked); }},
        {"button",
         [](int v) -> std::unique_ptr<WinControl> {
             auto b = std::make_unique<CenWuAnNiu1>();
             b->SetText(u"排除店铺");
             // A button's stored state is its name, here two lines.
             b->SetName(v ? u"店铺一\r\n店铺二" : u"");
             return b;
         },
         [](CenWuMFCZuJianPeiZhiLei& c, WinControl& w) { return c.SyncButton(static_cast<CenWuAnNiu1&>(w)); },
         [](const WinControl& w) { return w.GetName(); }},
        {"combo box",
         [](int v) -> std::unique_ptr<WinControl> {
             auto c = std::make_unique<CenWuZuGeKuang1>();
             c->SetHintText(u"排序");
             c->SetListText(u"综合\r\n销量\r\n评论数\r\n价格");
             // Variant 1 selects the third list entry.
             c->SelectIndex(v ? 2 : 0);
             return c;
         },
         [](CenWuMFCZuJianPeiZhiLei& c, WinControl& w) { return c.SyncComboBox(static_cast<CenWuZuGeKuang1&>(w)); },
         [](const WinControl& w) {
             auto& c = static_cast<const CenWuZuGeKuang1&>(w);
             return Text::FromInt(c.GetSelectedIndex()) + u" " + c.EditPart.GetText();
         }},
        {"colour list",
         [](int v) -> std::unique_ptr<WinControl> {
             auto c = std::make_unique<CenWuZuGeKuang1>();
             c->SetName(u"颜色");
             c->ColourList = 1;
             c->SetListText(u"自定义|-2\r\n红色|255\r\n蓝色|16711680");
             // The two variants pick different colour values, and the state text compares both
             // index and value.
             c->SelectByValue(v ? 0x123456 : 255);
             return c;
         },
         [](CenWuMFCZuJianPeiZhiLei& c, WinControl& w) { return c.SyncComboBox(static_cast<CenWuZuGeKuang1&>(w)); },
         [](const WinControl& w) {
             auto& c = static_cast<const CenWuZuGeKuang1&>(w);
             return Text::FromInt(c.GetSelectedIndex()) + u" " + Text::FromInt(c.GetItemValue());
         }},
        {"tab strip",
         [](int v) -> std::unique_ptr<WinControl> {
             auto t = std::make_unique<CenWuXuanZeGa2>();
             t->SetName(u"选择夹");
             t->SetTabTitles(u"关键词|浏览器|设置");
             t->Move(0, 0, 300, 200);
             t->Create(nullptr);
             // The tab is selected only after Create, once the strip has its headers.
             t->SelectTab(v ? 2 : 0);
             return t;
         },
         [](CenWuMFCZuJianPeiZhiLei& c, WinControl& w) { return c.SyncTabStrip(static_cast<CenWuXuanZeGa2&>(w)); },
         [](const WinControl& w) { return Text::FromInt(static_cast<const CenWuXuanZeGa2&>(w).GetCurrentIndex()); }},
        {"button in a side file",
         [](int v) -> std::unique_ptr<WinControl> {
             auto b = std::make_unique<CenWuAnNiu1>();
             b->SetText(u"关键词列表");
             b->SetName(v ? u"第一行\r\n第二行\r\n" : u"旧");
             return b;
         },
         [](CenWuMFCZuJianPeiZhiLei& c, WinControl& w) {
             // The third argument sends the name to a side file instead of the section.
             return c.SyncButton(static_cast<CenWuAnNiu1&>(w), Text(), true);
         },
         [](const WinControl& w) { return w.GetName(); }},
    };
}

// Saves variant 1, writes the file, and loads it into a second set, as a new start would. It then
// restores into a fresh variant 0, which must end up equal; a section with nothing stored must
// leave a third component unchanged.
TEST_F(ComponentState, SaveThenRestoreIntoFreshComponentsGivesTheSameState) {
    for (const KindCase& k : Kinds()) {
        SCOPED_TRACE(k.kind);
        std::unique_ptr<WinControl> saved = k.make(1);
        config.SaveMode = 1;
        Text key = k.sync(config, *saved);
        ASSERT_TRUE(config.SaveToFile(path));

        // Read back from the file, as the next start does.
        CenWuMFCZuJianPeiZhiLei next;
        next.LoadFromFile(path, 0);
        next.CurrentSection = u"主界面";
        std::unique_ptr<WinControl> fresh = k.make(0);
        // Guards the check below: with equal states the restore assertion would pass even if
        // nothing was restored.
        ASSERT_NE(k.state(*fresh), k.state(*saved));
        // Restoring returns the same key that saving produced.
        EXPECT_EQ(k.sync(next, *fresh), key);
        EXPECT_EQ(k.state(*fresh), k.state(*saved));

        // Nothing stored: the component keeps its state.
        next.CurrentSection = u"其他";
        std::unique_ptr<WinControl> untouched = k.make(0);
        Text before = k.state(*untouched);
        // The returned key is not needed here; only the unchanged state matters.
        k.sync(next, *untouched);
        EXPECT_EQ(k.state(*untouched), before);
    }
}

// Each key is a type word followed by the component name, or by the given name instead. The window
// key also carries the DPI text.
TEST_F(ComponentState, KeysAreTypeWordAndName) {
    EditControl edit;
    edit.SetName(u"最高价");
    CenWuChaoJiBianJiKuang1 box;
    box.SetName(u"关键词");
    auto form = Form(10, 10, 300, 200);
    config.SaveMode = 1;
    EXPECT_EQ(config.SyncEditBox(edit), Text(u"编辑框最高价"));
    EXPECT_EQ(config.SyncEditBox(edit, u"别名"), Text(u"编辑框别名"));
    EXPECT_EQ(config.SyncSuperEditBox(box), Text(u"岑雾超级编辑框关键词"));
    EXPECT_EQ(config.SyncWindowPosition(*form), Text(u"窗口位置<DPI1>主窗口"));
    // The position text is left, top, width, height and the show state.
    EXPECT_EQ(config.GetText(u"窗口位置<DPI1>主窗口", u""), Text(u"10,10,300,200,0"));
    // The super edit box's text is in a side file, not in the section.
    EXPECT_EQ(config.FindValue(u"主界面", u"岑雾超级编辑框关键词"), nullptr);
}

// Restoring a check box or a button must not raise Click or CheckedChanging; one counter is bound
// to all four events and must stay 0.
TEST_F(ComponentState, CheckBoxesAndButtonsRestoreWithoutEvents) {
    CenWuXuanZhongKuang1 box;
    box.SetText(u"只看有货");
    CenWuAnNiu1 button;
    button.SetText(u"排除店铺");
    button.SetName(u"店铺一\r\n店铺二");
    int events = 0;
    // The comma operator counts the event and then returns 0 as the handler result.
    auto count = [&events](ObjectBase*, intptr_t, EventArgs&) { return ++events, 0; };
    for (EventConnection* e : {&box.Click, &box.CheckedChanging, &button.Click, &button.CheckedChanging})
        e->Bind(count);
    config.SaveMode = 1;
    EXPECT_EQ(config.SyncCheckBox(box), Text(u"岑雾选中框只看有货"));
    // A check box is stored as a boolean text value.
    EXPECT_EQ(config.GetValue(u"主界面", u"岑雾选中框只看有货", u""), Text(u"假"));
    EXPECT_EQ(config.SyncButton(button), Text(u"岑雾按钮排除店铺"));
    // The button's two lines are stored joined by \x1E instead of CR LF.
    EXPECT_EQ(config.GetValue(u"主界面", u"岑雾按钮排除店铺", u""), Text(u"店铺一\x1E店铺二"));
    EXPECT_EQ(config.SyncButton(button, u"列表", true), Text(u"岑雾按钮列表"));
    EXPECT_EQ(config.FindValue(u"主界面", u"岑雾按钮列表"), nullptr);  // in its side file

    config.SetBool(u"岑雾选中框只看有货", true);
    config.SaveMode = 0;
    config.SyncCheckBox(box);
    EXPECT_EQ(box.checked, 1);
    // When the stored value equals the current one, the box is left as it is.
    config.SyncCheckBox(box);  // equal: left alone
    EXPECT_EQ(box.checked, 1);
    // The name is cleared first, so a restored name can only come from the side file.
    button.SetName(Text());
    config.SyncButton(button, u"列表", true);
    EXPECT_EQ(button.GetName(), Text(u"店铺一\r\n店铺二"));
    EXPECT_EQ(events, 0);
}

TEST_F(ComponentState, ComboBoxKeysIndexesAndColours) {
    CenWuZuGeKuang1 combo;
    combo.SetName(u"排序框");
    combo.SetListText(u"综合\r\n销量");
    int applied = 0;
    // Counts how many times restoring applies an item's text.
    combo.ItemTextApplying.Bind([&applied](ObjectBase*, intptr_t, EventArgs&) { return ++applied, 0; });
    config.SaveMode = 1;
    EXPECT_EQ(config.SyncComboBox(combo), Text(u"组合框排序框"));  // no hint text: the component name
    // Setting the field directly puts the selection past the two-item list; saving then stores -1.
    combo.SelectedIndex = 5;                                        // beyond the list: stored as none
    config.SyncComboBox(combo);
    EXPECT_EQ(config.GetInt(u"组合框排序框", 99), -1);

    // Restoring an index raises the selection; with none stored and none
    // current the edit part is emptied.
    config.SaveMode = 0;
    config.SetInt(u"组合框排序框", 1);
    config.SyncComboBox(combo);
    EXPECT_EQ(combo.GetSelectedIndex(), 1);
    // Restoring index 1 raised the item-text event exactly once.
    EXPECT_EQ(applied, 1);
    CenWuZuGeKuang1 empty;
    empty.SetName(u"空");
    empty.EditPart.SetText(u"typed");
    // Nothing is stored under this key and nothing is selected, so the typed edit text is cleared.
    config.SyncComboBox(empty);
    EXPECT_EQ(empty.EditPart.GetText(), Text());

    // A colour list: only the ".颜色" key.
    CenWuZuGeKuang1 colours;
    colours.SetHintText(u"背景");
    colours.ColourList = 1;
    colours.SetListText(u"自定义|-2\r\n红色|255");
    colours.SelectByValue(255);
    config.SaveMode = 1;
    // A colour list saves only under the key with the ".颜色" suffix, not under the plain key.
    EXPECT_EQ(config.SyncComboBox(colours), Text(u"组合框背景.颜色"));
    // The stored number is the colour value 255, not the selected index.
    EXPECT_EQ(config.GetInt(u"组合框背景.颜色", 0), 255);
    EXPECT_EQ(config.FindValue(u"主界面", u"组合框背景"), nullptr);
}

TEST_F(ComponentState, TabStripKeysAndIndexes) {
    CenWuXuanZeGa2 strip;
    strip.SetName(u"选择夹");
    strip.SetTabTitles(u"甲|乙");
    strip.Move(0, 0, 300, 200);
    ASSERT_TRUE(strip.Create(nullptr));
    config.SaveMode = 1;
    // An index that names no tab would show no page: stored and restored as the first tab.
    for (int selected : {7, -1, 2}) {
        strip.SelectTab(selected);
        EXPECT_EQ(config.SyncTabStrip(strip), Text(u"岑雾选择夹选择夹"));
        EXPECT_EQ(config.GetInt(u"岑雾选择夹选择夹", 99), 0) << selected;
    }
    strip.SelectTab(1);
    config.SyncTabStrip(strip);
    EXPECT_EQ(config.GetInt(u"岑雾选择夹选择夹", 99), 1);
    config.SaveMode = 0;
    struct Case {
        int stored, selected;
    } cases[] = {{1, 1}, {0, 0}, {-1, 0}, {2, 0}, {5, 0}, {INT32_MIN, 0}};
    for (const Case& c : cases) {
        // Starts on the other tab, so a restore that does nothing would fail the check.
        strip.SelectTab(1 - c.selected);
        config.SetInt(u"岑雾选择夹选择夹", c.stored);
        config.SyncTabStrip(strip);
        EXPECT_EQ(strip.GetCurrentIndex(), c.selected) << c.stored;
    }
    // Nothing stored: a strip whose headers are not built yet keeps its tab.
    CenWuXuanZeGa2 early;
    // This strip was never created, so it has no headers yet. With nothing stored under "别处" its
    // raw currentIndex must stay 1.
    early.SelectTab(1);
    config.SyncTabStrip(early, u"别处");
    EXPECT_EQ(early.currentIndex, 1);
}

TEST_F(ComponentState, SuperEditBoxSideFileKeepsItsCrLfBytes) {
    CenWuChaoJiBianJiKuang1 box;
    box.SetName(u"关键词");
    box.SetText(u"a\r\nb\r\n");
    config.SaveMode = 1;
    Text key = config.SyncSuperEditBox(box);
    // The side file is found by the key returned from the save.
    std::string bytes = ReadWholeFile(config.SideFilePath(key).ToUtf8());
    // The file holds the text as little-endian UTF-16: six units in 12 bytes, with CR LF kept. The
    // explicit length keeps the embedded zero bytes in the string.
    EXPECT_EQ(bytes, std::string("a\0\r\0\n\0b\0\r\0\n\0", 12));
    CenWuChaoJiBianJiKuang1 fresh;
    fresh.SetName(u"关键词");
    fresh.Move(0, 0, 100, 60);
    ASSERT_TRUE(fresh.Create(nullptr));
    config.SaveMode = 0;
    config.SyncSuperEditBox(fresh);
    EXPECT_EQ(fresh.GetText(), Text(u"a\r\nb\r\n"));
}

// A list saved by another editor with its own line breaks is shown with CR LF;
// saved back unchanged, its file is left as it is, and a change is written.
TEST_F(ComponentState, SuperEditBoxLeavesAnUnchangedListInItsOwnForm) {
    // Each case writes the side file itself with its own line breaks, restores it, and saves it
    // back unchanged; the bytes must stay as written. After one appended line, the file must hold
    // exactly the box's new text.
    struct Case {
        const char* name;
        const char16_t* text;
    } cases[] = {{"LF", u"a\nb\n"}, {"CR", u"a\rb"}, {"mixed", u"a\r\nb\nc"}, {"CR LF", u"a\r\nb"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CenWuChaoJiBianJiKuang1 box;
        box.SetName(u"关键词");
        box.Move(0, 0, 100, 60);
        ASSERT_TRUE(box.Create(nullptr));
        const std::string side = config.SideFilePath(u"岑雾超级编辑框关键词").ToUtf8();
        const std::string bytes(ByteBlock::FromText(c.text).View());
        // The side-file folder may not exist yet at this point, and WriteWholeFile needs it.
        std::filesystem::create_directories(std::filesystem::path(side).parent_path());
        ASSERT_TRUE(WriteWholeFile(side, bytes));
        config.SaveMode = 0;
        config.SyncSuperEditBox(box);
        config.SaveMode = 1;
        config.SyncSuperEditBox(box);
        EXPECT_EQ(ReadWholeFile(side), bytes);

        box.SetText(box.GetText() + u"\r\nz");
        config.SyncSuperEditBox(box);
        // After a change, the whole file is rewritten from the box text, not patched into the old
        // form.
        EXPECT_EQ(ReadWholeFile(side), std::string(ByteBlock::FromText(box.GetText()).View()));
    }
}

TEST_F(ComponentState, DpiTextCases) {
    struct Case {
        double scale;
        const char16_t* text;
    } cases[] = {{1, u"1"}, {1.25, u"1.25"}, {1.5, u"1.5"}, {2, u"2"}, {1.0 / 3, u"0.333333333333333"},
                 {1.3333333333333333, u"1.33333333333333"}, {1e20, u"1E+20"}};
    for (const Case& c : cases) {
        SetDpiScale(c.scale);
        EXPECT_EQ(CenWuMFCZuJianPeiZhiLei::DpiText(), Text(c.text)) << c.scale;
    }
}

// Each scale saves under its own key, so the window is saved at 1 and at 1.5. A small window
// restored at each scale gets the rectangle saved for that scale.
TEST_F(ComponentState, EachDpiScaleKeepsItsOwnPosition) {
    auto form = Form(100, 80, 400, 300);
    EXPECT_EQ(Save(*form), Text(u"窗口位置<DPI1>主窗口"));
    SetDpiScale(1.5);
    form->Move(150, 120, 600, 450);
    EXPECT_EQ(Save(*form), Text(u"窗口位置<DPI1.5>主窗口"));

    auto atOne = Form(0, 0, 50, 50);
    SetDpiScale(1);
    Restore(*atOne);
    EXPECT_EQ(WindowState(*atOne), Text(u"100,80,400,300 state 0"));
    SetDpiScale(1.5);
    Restore(*atOne);
    EXPECT_EQ(WindowState(*atOne), Text(u"150,120,600,450 state 0"));
}

// Each case stores a raw position text for a 5,6,200,150 form and restores it. Empty parts are
// dropped before the parts are counted; blanks around numbers are ignored. State 2 applies
// nothing, and state 3 maximises without using the rectangle. Parts that are not numbers read as
// 0, and a zero size keeps the form's own size.
TEST_F(ComponentState, StoredPositionTextsAreReadPartByPart) {
    struct Case {
        const char* name;
        const char16_t* stored;
        const char16_t* expected;
    } cases[] = {
        {"empty part dropped", u"1,,2,3,4,0", u"1,2,3,4 state 0"},
        {"four parts: state 0", u"30, 40 ,320,240", u"30,40,320,240 state 0"},
        {"extra parts ignored", u"30,40,320,240,0,9,9", u"30,40,320,240 state 0"},
        {"state 1 counts as normal", u"30,40,320,240,1", u"30,40,320,240 state 0"},
        {"minimised: nothing applied", u"30,40,320,240,2", u"5,6,200,150 state 0"},
        {"maximised: no rectangle", u"30,40,320,240,3", u"5,6,200,150 state 1"},
        {"nothing stored", u"", u"5,6,200,150 state 0"},
        {"only commas", u" , ,", u"5,6,200,150 state 0"},
        {"not numbers give 0 (then the size is kept)", u"x,y,z", u"0,0,200,150 state 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = Form(5, 6, 200, 150);
        Store(c.stored);
        Restore(*form);
        EXPECT_EQ(WindowState(*form), Text(c.expected));
    }
}

TEST_F(ComponentState, CtrlHeldKeepsTheDesignedPlace) {
    Store(u"30,40,320,240,3");
    auto form = Form(5, 6, 200, 150);
    // With Ctrl held while restoring, the stored maximised position is ignored completely.
    input->SetKeyDown(VK_CONTROL, true);
    Restore(*form);
    EXPECT_EQ(WindowState(*form), Text(u"5,6,200,150 state 0"));
}

// The first work area is the reference screen. Every case stores a rectangle that is off every
// screen, too small or out of range. After restoring, the window must have a positive size and its
// client area must lie inside that work area.
TEST_F(ComponentState, AWindowOffEveryScreenOrWithoutSizeLandsOnThePrimaryScreen) {
    std::vector<RectInfo> areas = GetScreenWorkAreas();
    ASSERT_FALSE(areas.empty());
    const RectInfo screen = areas.front();
    // 500 pixels past the right edge of the reference screen, so the window cannot overlap it.
    const Text far = Text::FromInt(screen.Right + 500);
    struct Case {
        const char* name;
        Text stored;
    } cases[] = {
        {"right of every screen", far + u",100,300,200,0"},
        {"above every screen", Text(u"100,-5000,300,200,0")},
        {"only a sliver shows", Text::FromInt(screen.Right - 5) + u",100,300,200,0"},
        {"no size", Text(u"-9000,-9000,0,0,0")},
        {"numbers at the ends of the range", Text(u"2147483647,-2147483648,2147483647,99999999999,0")},
        {"larger than the screen and off it", far + u",0," + Text::FromInt(screen.Width() * 3) + u"," +
                                                  Text::FromInt(screen.Height() * 3) + u",0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = Form(5, 6, 200, 150);
        Store(c.stored);
        Restore(*form);
        RectInfo r = form->GetRect();
        EXPECT_GT(r.Width(), 0);
        EXPECT_GT(r.Height(), 0);
        EXPECT_GE(r.Left, screen.Left);
        EXPECT_GE(r.Top, screen.Top);
        // The client size is checked, matching what the position text stores.
        EXPECT_LE(r.Left + form->GetClientWidth(), screen.Right);
        EXPECT_LE(r.Top + form->GetClientHeight(), screen.Bottom);
    }
    // A window partly off the screen but well visible stays where it was put.
    auto form = Form(5, 6, 200, 150);
    // 100 of the 300 pixels are still on the screen, which is enough for the window to keep its
    // left edge.
    Store(Text::FromInt(screen.Right - 100) + u",50,300,200,0");
    Restore(*form);
    EXPECT_EQ(form->GetLeft(), screen.Right - 100);
}

// Each round saves the window and restores it into a new 0,0,100,100 window. Any shift per cycle
// would build up over ten rounds and change the final text.
TEST_F(ComponentState, SavedAndRestoredTenTimesTheWindowKeepsItsRectangle) {
    auto form = Form(140, 70, 420, 260);
    TestInput::ShowAndActivate(*form);
    const Text first = WindowState(*form);
    for (int i = 0; i < 10; ++i) {
        Save(*form);
        form = Form(0, 0, 100, 100);
        TestInput::ShowAndActivate(*form);
        Restore(*form);
    }
    EXPECT_EQ(WindowState(*form), first);
}

// The first save without a name remembers the window's title. Later saves keep that key even after
// the title changes.
TEST_F(ComponentState, AKeyMadeFromTheTitleIsKeptForThatWindowOnly) {
    std::optional<WinForm> form;
    form.emplace();
    form->SetText(u"第一个标题");
    EXPECT_EQ(Save(*form), Text(u"窗口位置<DPI1>第一个标题"));
    form->SetText(u"新标题");
    EXPECT_EQ(Save(*form), Text(u"窗口位置<DPI1>第一个标题"));
    // A name given is used as it is and not remembered.
    EXPECT_EQ(Save(*form, u"主窗口"), Text(u"窗口位置<DPI1>主窗口"));
    EXPECT_EQ(Save(*form), Text(u"窗口位置<DPI1>第一个标题"));
    // The remembered title follows the DPI text of the moment.
    SetDpiScale(2);
    EXPECT_EQ(Save(*form), Text(u"窗口位置<DPI2>第一个标题"));
    SetDpiScale(1);
    // Another window made where the first one was gets a key of its own.
    form.reset();
    form.emplace();
    form->SetText(u"另一个窗口");
    EXPECT_EQ(Save(*form), Text(u"窗口位置<DPI1>另一个窗口"));
}

// Clone must copy SaveMode and the remembered keys. Equals holds only for the same object. Save
// and Load stream both the mode and the values. Reset clears the mode and the remembered keys.
TEST_F(ComponentState, ClassSupportCopiesCacheAndModeAndStreamsBoth) {
    EditControl edit;
    edit.SetName(u"旧名");
    config.SaveMode = 1;
    config.SyncEditBox(edit);
    edit.SetName(u"新名");
    std::unique_ptr<ObjectBase> copy(config.Clone());
    auto* other = KindCast<CenWuMFCZuJianPeiZhiLei>(copy.get());
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->SaveMode, 1);
    // The clone still returns the key made from the old name, so the remembered key came along
    // with it.
    EXPECT_EQ(other->SyncEditBox(edit), Text(u"编辑框旧名"));  // the cache came along
    EXPECT_TRUE(config.Equals(config));
    EXPECT_FALSE(other->Equals(config));  // settings sets are equal only to themselves
    EXPECT_TRUE(config.IsKindOf<CenWuPeiZhiLei>());

    MemoryOutputStream out;
    config.Save(out);
    ByteBlock bytes = out.Block();
    CenWuMFCZuJianPeiZhiLei loaded;
    MemoryInputStream in(bytes);
    loaded.Load(in);
    EXPECT_EQ(loaded.SaveMode, 1);
    // The loaded set returns an empty text, not the default "?", so the edit box entry was
    // streamed with its empty text.
    EXPECT_EQ(loaded.GetValue(u"主界面", u"编辑框旧名", u"?"), Text());
    // A short stream changes nothing.
    CenWuMFCZuJianPeiZhiLei partial;
    // Cut 2 bytes short: Load must leave the set's mode and values as they were.
    MemoryInputStream shortIn(bytes.Data(), bytes.Size() - 2);
    partial.Load(shortIn);
    EXPECT_EQ(partial.SaveMode, 0);
    EXPECT_EQ(partial.GetValue(u"主界面", u"编辑框旧名", u"?"), Text(u"?"));

    config.Reset();
    EXPECT_EQ(config.SaveMode, 0);
    // After Reset, the key is built from the current name again.
    EXPECT_EQ(config.SyncEditBox(edit), Text(u"编辑框新名"));
}

}  // namespace
