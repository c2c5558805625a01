/*
 * A shared input and reading window. InputBox creates it on first use, and ShowInputBox,
 * EditInInputBox and ShowTextForReading open it; each show runs its own message loop in
 * ShowOpening until the window goes, the box is destroyed, a newer opening takes over, or a quit
 * is requested. A show's result and confirm action live in a shared Opening, so a click on 确定
 * delivers the text at once, even if the waiting loop ends later or the box dies first. When a
 * command list is given, a drop-down shows it, with the user's own commands above a "[-]"
 * separator; those commands are stored in CommandSettings under the given section. Files dropped
 * on the edit area are read into it.
 */
#include "grid/CenWuShuRuKuangLei.h"

#include "controls/DroppedFiles.h"
#include "foundation/settings/CenWuPeiZhiLei.h"
#include "platform/os/DpiScale.h"
#include "foundation/text/TextFunctions.h"
#include "platform/core/Streams.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/ShellServices.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

CENWU_IMPLEMENT_CLASS(CenWuShuRuKuangLei, u"CenWu_MingLingJi.CenWuShuRuKuangLei")

namespace {

constexpr char16_t kButtonFont[] = u"微软雅黑, 16, 0, 0, 0, 0, 0";
// Prefix of each user command's display text; StripCustomMarks removes it again before the command
// is used or stored.
constexpr char16_t kCustomMark[] = u"【自定义】";
// Text of the separator item. Items before it are the user's own commands, and items from it on
// come from the caller's list.
constexpr char16_t kSeparator[] = u"[-]";
// Settings key that holds the user's commands, one per line, inside the command section.
constexpr char16_t kCommandKey[] = u"自定义";
constexpr char16_t kNoticeCaption[] = u"信息:";

// A function-local static owns the shared box. InputBox fills it on first use and
// ReleaseGlobalInputBox empties it.
std::unique_ptr<CenWuShuRuKuangLei>& GlobalBox() {
    static std::unique_ptr<CenWuShuRuKuangLei> box;
    return box;
}

}  // namespace

// Removes a leading mark only when "【" starts at index 0 to 3; the result is the text after the
// next "】". For example, "【自定义】dir" gives "dir", while "abcd【x】y" (open = 4) and a text with no
// closing "】" come back unchanged.
Text StripCustomMarks(const Text& text) {
    int open = text.Find(u"【");
    if (open < 0 || open > 3) return text;
    int close = text.Find(u"】", open + 1);
    return close < 0 ? text : text.Mid(close + 1);
}

// Splits on CR and LF, trims every part and drops empty ones. For example, "a\r\n\r\n b " gives
// ["a", "b"], and a text of only blanks gives an empty array.
TextArray SplitCommandLines(const Text& text) {
    TextArray lines;
    for (const Text& part : text.SplitByChars(u"\r\n")) {
        Text line = part.Trimmed();
        if (!line.IsEmpty()) lines.Add(line);
    }
    return lines;
}

// A box released by ReleaseGlobalInputBox is created afresh here on the next call.
CenWuShuRuKuangLei& InputBox() {
    auto& box = GlobalBox();
    if (!box) box = std::make_unique<CenWuShuRuKuangLei>();
    return *box;
}

// Any reference taken from InputBox before this call no longer points to a live box afterwards.
void ReleaseGlobalInputBox() { GlobalBox().reset(); }

namespace {

// The boxes ShowTextForReading opened beside the input box, oldest first,
// until their shows return.
std::vector<CenWuShuRuKuangLei*> g_readingBoxes;

}  // namespace

// When the shared box has no window, the text shows there in information mode, because a null
// output makes Show read-only with no 确定 button.
void ShowTextForReading(const Text& text, const Text& caption) {
    CenWuShuRuKuangLei& box = InputBox();
    if (!box.HasWindow()) {
        box.Show(text, Text(), caption, nullptr);
        return;
    }
    // The input box holds a list being edited, or a text that is still being
    // read: this text gets a box of its own, so neither is lost.
    CenWuShuRuKuangLei reading;
    // The box is a local of this frame. It stays listed only while its Show runs and is erased
    // before it is destroyed, so the list never holds a dead pointer.
    g_readingBoxes.push_back(&reading);
    reading.Show(text, Text(), caption, nullptr);
    std::erase(g_readingBoxes, &reading);
}

// Returns the newest listed box that still has a window, or nullptr when there is none.
CenWuShuRuKuangLei* ReadingBox() {
    // A closed box stays listed until its show's loop has returned.
    for (auto it = g_readingBoxes.rbegin(); it != g_readingBoxes.rend(); ++it)
        if ((*it)->HasWindow()) return *it;
    return nullptr;
}

void CloseReadingBoxes() {
    // Their loops return only once the code above them has: the boxes stay
    // listed, closed, meanwhile.
    for (auto it = g_readingBoxes.rbegin(); it != g_readingBoxes.rend(); ++it)
        if ((*it)->HasWindow()) (*it)->Close();
}

// Returns 1 when 确定 confirmed this show and 0 otherwise. A null output opens the box read-only,
// for information.
int32_t ShowInputBox(const Text& initial, const Text& prompt, const Text& caption, Text* output,
                     const Text& commandList, const Text& commandHint, const Text& commandSection) {
    return InputBox().Show(initial, prompt, caption, output, commandList, commandHint, commandSection);
}

// Always opens in edit mode; the action receives the confirmed text at the moment of the click.
int32_t EditInInputBox(const Text& initial, const Text& prompt, const Text& caption,
                       CenWuShuRuKuangLei::ConfirmAction confirmed) {
    return InputBox().ShowForEdit(initial, prompt, caption, std::move(confirmed));
}

int32_t ShowInputBoxSimple(const Text& initial, const Text& prompt, const Text& caption, Text* output,
                           const Text& commandList, const Text& commandHint, const Text& commandSection) {
    return ShowInputBox(initial, prompt, caption, output, commandList, commandHint, commandSection);
}

// The box stays hidden until PrepareShow makes it visible, just before its window is created.
CenWuShuRuKuangLei::CenWuShuRuKuangLei() {
    SetBorderStyle(BorderSizable);
    SetCaptionButtons(true, true, true);
    SetTopmost(true);
    SetStartCentered(true);
    SetVisible(false);
}

// A box destroyed while showing takes its window down first.
CenWuShuRuKuangLei::~CenWuShuRuKuangLei() { DestroyWindow(); }

// The design size is 884 by 610 at 96 DPI, scaled to the current DPI.
int CenWuShuRuKuangLei::DesignWidth() const { return ScaleByDpiRounded(884); }
int CenWuShuRuKuangLei::DesignHeight() const { return ScaleByDpiRounded(610); }

// The positions given here are only initial. LayoutChildren moves every control again on each
// resize, and MeasureTextMetrics trims the toolbar.
void CenWuShuRuKuangLei::CreateComponents() {
    auto place = [](WinControl& c, WinControl* parent, int x, int y, int w, int h, int id) {
        c.CreateAt(parent, ScaleByDpiRounded(x), ScaleByDpiRounded(y), ScaleByDpiRounded(w), ScaleByDpiRounded(h),
                   id);
    };
    auto button = [&](CenWuAnNiu1& b, WinControl* parent, const char16_t* caption, int icon, int iconSize, int x,
                      int y, int w, int h, int id, bool bigFont) {
        // An empty caption keeps the button's text; this applies to CloseButton, which PrepareShow
        // labels 关闭 or 取消.
        if (caption[0]) b.SetText(caption);
        if (bigFont) b.SetFontText(kButtonFont);
        b.iconWidth = iconSize;
        // A height already set is kept; only a zero height takes the square icon size.
        if (b.iconHeight == 0) b.iconHeight = iconSize;
        b.SetIconById(icon);
        place(b, parent, x, y, w, h, id);
    };
    place(Toolbar, this, 10, 339, 595, 51, 101);
    button(RestoreButton, &Toolbar, u"恢复", 517, 32, 0, 0, 96, 45, 102, true);
    button(ClearButton, &Toolbar, u"清空", 518, 28, 101, 0, 96, 45, 103, true);
    button(PasteButton, &Toolbar, u"粘贴", 519, 28, 202, 0, 96, 45, 104, true);
    button(ImportContentButton, &Toolbar, u"导入内容", 520, 28, 303, 0, 136, 45, 105, true);
    button(ImportPathButton, &Toolbar, u"导入路径", 521, 28, 445, 0, 136, 45, 106, true);
    button(OkButton, this, u"确定", 522, 28, 611, 339, 96, 45, 107, true);
    PromptField.SetMultiLine(true);
    PromptField.SetReadOnly(true);
    PromptField.SetBorder(false);
    PromptField.SetVerticalScrollBar(false);
    PromptField.SetFontText(u"微软雅黑, 12, 0, 0, 0, 0, 0");
    PromptField.SetTextColor(0x008000);
    PromptField.SetBackColor(0xFF000000);
    place(PromptField, this, 5, 6, 464, 40, 108);
    // Never shown; MeasureTextMetrics uses it only to measure glyph sizes in this font.
    MeasureSurface.SetVisible(false);
    MeasureSurface.SetFontText(u"微软雅黑, 13, 0, 0, 0, 0, 0");
    place(MeasureSurface, this, 493, 86, 136, 32, 109);
    EditArea.SetFontText(u"微软雅黑, 11, 0, 0, 0, 0, 0");
    EditArea.SetWordWrap(true);
    EditArea.SetSelectionAlwaysVisible(true);
    EditArea.SetAcceptFiles(true);
    place(EditArea, this, 5, 62, 480, 184, 110);
    button(CloseButton, this, u"", 523, 28, 714, 339, 96, 45, 111, true);
    place(CommandList, this, 542, 51, 114, 26, 112);
    CommandList.SetItemIcon(524, 0);
    CommandList.SetItemIcon(525, 1);
    // The three list buttons keep the button's own font and icon size.
    auto small = [&](CenWuAnNiu1& b, const char16_t* caption, int icon, int x, int id) {
        b.SetText(caption);
        b.SetIconById(icon);
        place(b, this, x, 51, 70, 26, id);
    };
    small(AddButton, u"添加", 526, 663, 113);
    small(DeleteButton, u"删除", 527, 817, 114);
    small(ModifyButton, u"修改", 522, 740, 115);
}

void CenWuShuRuKuangLei::BindEvents() {
    Liveness::Token owner = liveness_.GetToken();
    Created.Bind([this](ObjectBase*, intptr_t, EventArgs&) {
        MeasureTextMetrics();
        return 0;
    }, 0, owner);
    Resized.Bind([this](ObjectBase*, intptr_t, EventArgs& a) {
        LayoutChildren(static_cast<int>(a.Arg1), static_cast<int>(a.Arg2));
        return 0;
    }, 0, owner);
    Closing.Bind([this](ObjectBase*, intptr_t, EventArgs&) { return OnClosing(); }, 0, owner);
    PreviewKeyDown.Bind([this](ObjectBase*, intptr_t, EventArgs& a) {
        // Escape is consumed by returning 1. Close still goes through OnClosing, which may ask
        // before edits are discarded.
        if (a.Arg1 != VK_ESCAPE) return 0;
        Close();
        return 1;
    }, 0, owner);
    for (CenWuAnNiu1* b : {&RestoreButton, &ClearButton, &PasteButton, &OkButton, &CloseButton, &AddButton,
                           &DeleteButton, &ModifyButton}) {
        b->Click.Bind([this](ObjectBase* sender, intptr_t, EventArgs&) {
            OnButtonClick(sender);
            return 0;
        }, 0, owner);
    }
    CommandList.SelectionChanged.Bind([this](ObjectBase*, intptr_t, EventArgs&) {
        OnCustomCommandSelected();
        return 0;
    }, 0, owner);
    EditArea.DroppedFiles.Bind([this](ObjectBase*, intptr_t, EventArgs& a) {
        // A drop event that carries no path list is ignored.
        if (a.Pointer) OnFilesDropped(*static_cast<const TextArray*>(a.Pointer));
        return 0;
    }, 0, owner);
}

// Returns false when the window already exists, leaving the open show untouched. Information mode
// makes the edit area read-only and leaves OriginalText empty, so OnClosing never asks in that
// mode.
bool CenWuShuRuKuangLei::PrepareShow(const Text& initial, const Text& prompt, const Text& caption,
                                     bool informationMode, const Text& commandList, const Text& commandHint,
                                     const Text& commandSection) {
    if (HasWindow()) return false;
    PromptField.SetText(prompt);
    Confirmed = 0;
    EditArea.SetMultiLine(true);
    if (initial != u"-1") EditArea.SetText(initial);
    // "-1" keeps the last text, and that kept text is what 恢复 brings back.
    OriginalText = informationMode ? Text() : (initial == u"-1" ? EditArea.GetText() : initial);
    Text title = caption;
    // The default caption depends on the mode: "信息：" for information and "输入：" for input.
    if (title.IsEmpty()) title = informationMode ? u"信息：" : u"输入：";
    SetText(title);
    // Both import buttons are hidden for every show, in either mode.
    ImportContentButton.Hide();
    ImportPathButton.Hide();
    if (informationMode) {
        OkButton.Hide();
        Toolbar.Hide();
        EditArea.SetBackColor(0xECECEC);
        EditArea.SetReadOnly(true);
        CloseButton.SetText(u"关闭");
    } else {
        OkButton.Show();
        Toolbar.Show();
        EditArea.SetBackColor(0xFFFFFF);
        EditArea.SetReadOnly(false);
        CloseButton.SetText(u"取消");
    }
    SetVisible(true);
    PrepareCommandList(commandList, commandHint, commandSection);
    return true;
}

// A null output also means information mode: read-only, with no 确定 button.
int32_t CenWuShuRuKuangLei::Show(const Text& initial, const Text& prompt, const Text& caption, Text* output,
                                 const Text& commandList, const Text& commandHint, const Text& commandSection) {
    // The caller's frame lives until this returns, so 确定 may write its
    // output at once.
    ConfirmAction confirmed;
    if (output) confirmed = [output](const Text& text) { *output = text; };
    return ShowOpening(initial, prompt, caption, std::move(confirmed), output == nullptr, commandList, commandHint,
                       commandSection);
}

// Always edit mode, even with an empty action; 确定 still makes the result 1.
int32_t CenWuShuRuKuangLei::ShowForEdit(const Text& initial, const Text& prompt, const Text& caption,
                                        ConfirmAction confirmed, const Text& commandList, const Text& commandHint,
                                        const Text& commandSection) {
    return ShowOpening(initial, prompt, caption, std::move(confirmed), false, commandList, commandHint,
                       commandSection);
}

int32_t CenWuShuRuKuangLei::ShowOpening(const Text& initial, const Text& prompt, const Text& caption,
                                        ConfirmAction confirmed, bool informationMode, const Text& commandList,
                                        const Text& commandHint, const Text& commandSection) {
    // A second show while the window exists returns 0 and leaves the first one running.
    if (HasWindow()) return 0;
    // A quit already on its way would end the loop at once: show nothing.
    if (IsQuitRequested()) return 0;
    if (!PrepareShow(initial, prompt, caption, informationMode, commandList, commandHint, commandSection))
        return 0;
    // Cleared so that this show asks before discarding changed text.
    closeWithoutQuestion_ = false;
    // An earlier show whose window went but whose loop is still on the stack
    // ends here: the box's opening is this one now.
    const auto opening = std::make_shared<Opening>();
    opening->confirmed = std::move(confirmed);
    // Replacing opening_ makes the predicate of an older waiting loop true, so that loop returns
    // with its own result.
    opening_ = opening;
    // If the window cannot be created, no opening stays set and the show counts as cancelled.
    if (!CreateForm(nullptr)) {
        opening_.reset();
        return 0;
    }
    Activate();
    Liveness::Token alive = liveness_.GetToken();
    // Sleeps until something happens: the user's input, a timer, a quit.
    WaitWithMessagesUntil([&] { return !*alive || !HasWindow() || opening_ != opening || IsQuitRequested(); });
    // What was confirmed took effect at the click, also when the box itself
    // went meanwhile.
    if (!*alive) return opening->result;
    // A newer opening that replaced this one is left as it is.
    if (opening_ == opening) {
        // The pump dispatches nothing while a quit waits: close as cancelled.
        if (HasWindow() && IsQuitRequested()) DestroyWindow();
        opening_.reset();
    }
    // Returns 1 only if 确定 ran for this very opening, and 0 when it was cancelled, closed or
    // replaced first.
    return opening->result;
}

void CenWuShuRuKuangLei::ShowNotice(const Text& text) {
    MessageBoxW(this, text, kNoticeCaption, MB_OK | MB_ICONINFORMATION);
}

// Worked example: an "A" 8 px wide and a "中" 14 px wide give ceil(22 / 3) = 8 as the character
// width. The line height is the glyph height plus 1.
void CenWuShuRuKuangLei::MeasureTextMetrics() {
    SizeInfo latin = MeasureSurface.MeasureText(u"A");
    SizeInfo cjk = MeasureSurface.MeasureText(u"中");
    // A font that was not found may measure 0: keep at least one pixel, the
    // layout divides by it.
    int charWidth = static_cast<int>(std::ceil((latin.Width + cjk.Width) / 3.0));
    TextMetrics.Value10 = std::max(1, charWidth);
    TextMetrics.Value11 = std::max(1, cjk.Height + 1);
    TextMetrics.SetNullObject(false);
    // The toolbar is cut to end at ImportPathButton's right edge, so the hidden import buttons
    // still count in its width.
    Toolbar.Move(Toolbar.GetLeft(), Toolbar.GetTop(), ImportPathButton.GetLeft() + ImportPathButton.GetWidth(),
                 ImportPathButton.GetHeight());
    EditArea.SetFocus();
}

// cw and ch are the client width and height in pixels, with no DPI scaling applied here. The
// prompt takes the height its wrapped text needs, the edit area takes what is left above the
// toolbar, and 取消 and 确定 sit at the right, centred on the toolbar's height.
void CenWuShuRuKuangLei::LayoutChildren(int cw, int ch) {
    // Clamped here too, so the height estimate never sees a zero character width, whatever
    // TextMetrics holds.
    TextMetrics.Value10 = std::max(1, TextMetrics.Value10);
    int promptHeight = EstimateWrappedTextHeight(PromptField.GetText(), cw - 12, &TextMetrics);
    PromptField.Move(5, 5, cw - 10, promptHeight);
    int promptBottom = PromptField.GetTop() + PromptField.GetHeight();
    int b = promptBottom;
    if (CommandList.IsVisible()) {
        int w = AddButton.GetWidth();
        // The list leaves room for three buttons of AddButton's width. For example, a prompt width
        // of 874 and w = 70 give 874 − 210 − 5 = 659, so AddButton starts at 5 + 659 + 7 = 671.
        CommandList.Move(5, promptBottom + 5, PromptField.GetWidth() - 3 * w - 5, CommandList.GetHeight());
        int top = CommandList.GetTop();
        AddButton.Move(CommandList.GetLeft() + CommandList.GetWidth() + 7, top, w, AddButton.GetHeight());
        // Each following button starts 1 px left of the previous button's right edge, so
        // neighbouring borders overlap.
        ModifyButton.Move(AddButton.GetLeft() + AddButton.GetWidth() - 1, top, ModifyButton.GetWidth(),
                          ModifyButton.GetHeight());
        DeleteButton.Move(ModifyButton.GetLeft() + ModifyButton.GetWidth() - 1, top, DeleteButton.GetWidth(),
                          DeleteButton.GetHeight());
        b = CommandList.GetTop() + CommandList.GetHeight();
    }
    // The 15 px covers the 5 px gaps above the edit area, between it and the toolbar, and below
    // the toolbar.
    EditArea.Move(5, b + 5, PromptField.GetWidth(), ch - Toolbar.GetHeight() - b - 15);
    Toolbar.Move(5, EditArea.GetTop() + EditArea.GetHeight() + 5, Toolbar.GetWidth(), Toolbar.GetHeight());
    int closeLeft = cw - CloseButton.GetWidth() - 5;
    int closeTop = Toolbar.GetTop() + Toolbar.GetHeight() / 2 - CloseButton.GetHeight() / 2;
    CloseButton.Move(closeLeft, closeTop, CloseButton.GetWidth(), CloseButton.GetHeight());
    OkButton.Move(closeLeft - OkButton.GetWidth() - 5, closeTop, OkButton.GetWidth(), OkButton.GetHeight());
}

// Closing through this path skips the discard question in OnClosing.
void CenWuShuRuKuangLei::FinishWithoutQuestion() {
    closeWithoutQuestion_ = true;
    Close();
}

// Returning 0 lets the close go on and 1 keeps the box open. A read-only text or an unchanged text
// closes without a question.
int CenWuShuRuKuangLei::OnClosing() {
    if (closeWithoutQuestion_ || EditArea.IsReadOnly()) return 0;
    if (EditArea.GetText() == OriginalText) return 0;
    // Task-modal: nothing under the question may change what it asks about.
    int answer = MessageBoxW(this, u"内容已经修改，确认要放弃？", kNoticeCaption, MB_OKCANCEL | MB_TASKMODAL);
    return answer == IDOK ? 0 : 1;
}

void CenWuShuRuKuangLei::OnButtonClick(ObjectBase* sender) {
    if (sender == &RestoreButton) {
        EditArea.SetText(OriginalText);
    } else if (sender == &ClearButton) {
        EditArea.SetText(Text());
    } else if (sender == &PasteButton) {
        EditArea.SetText(GetClipboardText());
    } else if (sender == &OkButton) {
        // Text and opening are both taken before the close, because closing ends the window that
        // the edit area and opening_ belong to.
        const Text text = EditArea.GetText();
        const std::shared_ptr<Opening> opening = opening_;
        FinishWithoutQuestion();
        // A refused close (the form is deciding another) confirms nothing.
        if (HasWindow()) return;
        Confirmed = 1;
        ResultText = text;
        // The text goes where this opening was for, now: whatever the loop
        // that waits for it does meanwhile, the answer has taken effect.
        if (opening && opening->result == 0) {
            opening->result = 1;
            if (opening->confirmed) opening->confirmed(text);
        }
    } else if (sender == &CloseButton) {
        FinishWithoutQuestion();
    } else if (sender == &AddButton) {
        TextArray lines = SplitCommandLines(EditArea.GetText());
        if (lines.IsEmpty()) {
            ShowNotice(u"指令为空，不能添加！");
            return;
        }
        // Adding the first command creates the separator.
        if (CommandList.FindSeparatorItem() < 0) CommandList.InsertItem(kSeparator, -1, u"-1");
        // Lines are inserted from last to first; SaveCustomCommands reads the items from 0 up to
        // the separator back as the stored list.
        for (int i = lines.Count() - 1; i >= 0; --i) InsertCustomCommand(lines[i]);
        SaveCustomCommands();
        // The lock keeps OnCustomCommandSelected from copying the selected item over the edit area
        // during this programmatic selection.
        CommandListLocked = 1;
        CommandList.SelectIndex(0);
        CommandListLocked = 0;
    } else if (sender == &DeleteButton) {
        int m = SelectedCustomCommand();
        if (m < 0) {
            ShowNotice(u"请先选择一个你自己的添加的指令才能删除！");
            return;
        }
        CommandList.RemoveItem(m);
        CommandListLocked = 1;
        CommandList.SelectIndex(-1);
        CommandListLocked = 0;
        SaveCustomCommands();
        int separator = CommandList.FindSeparatorItem();
        // Once the last user command is deleted, the stored text is empty and the separator is
        // removed too.
        if (CommandListText.IsEmpty() && separator >= 0) CommandList.RemoveItem(separator);
        CommandList.RedrawFace();
    } else if (sender == &ModifyButton) {
        int m = SelectedCustomCommand();
        if (m < 0) {
            ShowNotice(u"请先选择一个你自己的添加的指令才能修改！");
            return;
        }
        TextArray lines = SplitCommandLines(EditArea.GetText());
        if (lines.IsEmpty()) {
            ShowNotice(u"指令为空，不能修改！");
            return;
        }
        // Only the first line of the edit area replaces the command's text.
        if (auto* item = CommandList.Items.GetAs<CenWuXiangMu>(m)) item->DisplayText = kCustomMark + lines[0];
        CommandList.RedrawFace();
        SaveCustomCommands();
    }
}

// Returns an index only for an item above the separator, which is one of the user's commands. With
// no separator, or with any caller item selected, it returns -1.
int CenWuShuRuKuangLei::SelectedCustomCommand() const {
    int m = CommandList.SelectedIndex;
    int separator = CommandList.FindSeparatorItem();
    if (m < 0 || m >= CommandList.ItemCount() || separator < 0 || m >= separator) return -1;
    return m;
}

void CenWuShuRuKuangLei::InsertCustomCommand(const Text& line) {
    CommandList.InsertItem(kCustomMark + line, 1, u"1");
}

// With no separator, FindSeparatorItem returns a negative index, the loop adds nothing, and an
// empty list is stored. The settings are written only when CommandSettings is set, under the last
// non-empty section given.
void CenWuShuRuKuangLei::SaveCustomCommands() {
    int n = CommandList.FindSeparatorItem();
    TextArray commands;
    for (int i = 0; i < n; ++i) commands.Add(StripCustomMarks(CommandList.GetItemText(i)));
    CommandListText = commands.Join(u"\r\n");
    if (!CommandSettings) return;
    CommandSettings->CurrentSection = CommandSection;
    CommandSettings->SetText(kCommandKey, CommandListText);
}

// An empty list hides the list row together with its three buttons, and LayoutChildren then gives
// that space to the edit area.
void CenWuShuRuKuangLei::PrepareCommandList(const Text& commandList, const Text& commandHint,
                                            const Text& commandSection) {
    if (commandList.IsEmpty()) {
        CommandList.NumberRows = 0;
        CommandList.RedrawFace();
        CommandList.SetListText(Text());
        for (WinControl* c : {static_cast<WinControl*>(&CommandList), static_cast<WinControl*>(&AddButton),
                              static_cast<WinControl*>(&ModifyButton), static_cast<WinControl*>(&DeleteButton)})
            c->Hide();
        return;
    }
    CommandList.NumberRows = 1;
    CommandList.RedrawFace();
    CommandList.SetListText(commandList);
    if (!commandSection.IsEmpty()) {
        CommandSection = commandSection;
        // Cleared first, so without a settings object the box shows no user commands rather than
        // those of an earlier section.
        CommandListText.Clear();
        if (CommandSettings) {
            CommandSettings->CurrentSection = commandSection;
            CommandListText = CommandSettings->GetText(kCommandKey, Text());
        }
        TextArray lines = SplitCommandLines(CommandListText);
        if (!lines.IsEmpty()) {
            CommandList.InsertItem(kSeparator, -1, u"-1");
            for (int i = lines.Count() - 1; i >= 0; --i) InsertCustomCommand(lines[i]);
        }
    }
    CommandListLocked = 1;
    CommandList.SelectIndex(-1);
    CommandListLocked = 0;
    if (!commandHint.IsEmpty()) CommandList.SetHintText(commandHint);
    CommandList.Show();
    // Mode 0 makes a selection copy the chosen command into the edit area.
    CommandApplyMode = 0;
    AddButton.Show();
    ModifyButton.Show();
    DeleteButton.Show();
}

void CenWuShuRuKuangLei::OnCustomCommandSelected() {
    // Selections made by the code itself are locked out, so they never overwrite the edit area.
    if (CommandListLocked == 1) return;
    Text command = StripCustomMarks(CommandList.GetCurrentText());
    if (CommandApplyMode == 0) EditArea.SetText(command);
    EditArea.SetFocus();
}

void CenWuShuRuKuangLei::OnFilesDropped(const TextArray& paths) {
    Liveness::Token alive = liveness_.GetToken();
    // The read pumps messages: the box may close and open again for another
    // list meanwhile, which the files were not dropped on.
    const std::shared_ptr<Opening> droppedOn = opening_;
    const auto stillOpen = [this, alive, droppedOn] { return *alive && HasWindow() && opening_ == droppedOn; };
    Text title = GetText();
    auto text = std::make_shared<Text>();
    // While files are read, the caption shows the current folder, but only while the same opening
    // is still on screen.
    ReadDroppedFiles(*text, paths, u"*.*", this, [this, stillOpen](const Text& folder) {
        if (stillOpen()) SetText(DroppedFolderStatus(folder));
    });
    if (!stillOpen()) return;
    // The caption is restored and the text replaces the edit area only when the files were dropped
    // on this same opening.
    SetText(title);
    EditArea.SetText(*text);
}

// The base form's state is copied first, then this class's field list.
void CenWuShuRuKuangLei::CopyFrom(const CenWuShuRuKuangLei& o) {
    WinForm::CopyFrom(o);
    CopyFields(Fields(), *this, o);
}

void CenWuShuRuKuangLei::Load(InputStream& in) {
    // A stream that is already bad leaves the box unchanged.
    if (!in.Good()) return;
    WinForm::Load(in);
    LoadFields(Fields(), in, *this);
}

void CenWuShuRuKuangLei::Save(OutputStream& out) const {
    // Written in the same order that Load reads: the base form first, then the field list.
    WinForm::Save(out);
    SaveFields(Fields(), out, *this);
}
