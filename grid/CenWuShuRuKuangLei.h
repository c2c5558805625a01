#pragma once
// CenWuShuRuKuangLei: the program's multi-line input box, a topmost window with
// a prompt, a large edit area and buttons, shown by ShowInputBox while the
// caller waits in a local loop. Input mode (an output text given) edits a text
// and confirms it with 确定; information mode (no output) only shows a text
// with 关闭. There is one instance for the program (InputBox()); a second
// ShowInputBox while it is open returns 0 at once.
//
// 确定 hands the text to the opening it was clicked in, when it is clicked:
// the caller's loop may return much later (a run started under the box holds
// it), after the box was opened again for something else.
//
// An optional command list (a combo box of ready-made texts above the edit
// area) offers the caller's commands and the user's own; the own ones are kept
// under the key "自定义" of the caller's section in CommandSettings.
//
// The box is not modal: every other window keeps working while it is open, and
// their handlers run inside the local loop. The loop ends when the window is
// gone or when the program is asked to quit (the main window closing asks
// too); a quit closes the box as cancelled.

#include "controls/CenWuAnNiu1.h"
#include "controls/CenWuChaoJiBianJiKuang1.h"
#include "controls/CenWuZuGeKuang1.h"
#include "foundation/containers/CenWuWeiZhiLei.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Text.h"
#include "platform/ui/ComponentHost.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/PainterControl.h"
#include "platform/ui/WinForm.h"

#include <cstdint>
#include <functional>
#include <memory>

class CenWuPeiZhiLei;

class CenWuShuRuKuangLei : public WinForm {
    CENWU_DECLARE_CLASS(CenWuShuRuKuangLei, WinForm)
public:
    CenWuShuRuKuangLei();
    ~CenWuShuRuKuangLei() override;

    // --- fields, in the order of the stream ---------------------------------------
    int32_t CommandApplyMode = 0;  // 0: a chosen command replaces the edit text
    Text CommandListText;           // the user's own commands, one per line
    Text CommandSection;            // their settings section
    // The stream form's record of the last 确定: its text, and 1 once 确定 was
    // pressed since the latest show was prepared (the next one sets 0). Not
    // an answer to read: an opening's answer goes to its own output or action
    // at the click, and its show's return value says whether it came.
    Text ResultText;
    int32_t Confirmed = 0;
    CenWuWeiZhiLei TextMetrics;     // Value10 character width (at least 1), Value11 line height
    int32_t CommandListLocked = 0;  // 1 while the box changes the list itself

    // The edit text at the start of the show: what 恢复 restores and what a
    // close request compares with (empty in information mode).
    Text OriginalText;
    // Where the own commands are stored (the program's settings set); null
    // keeps them for the show only. Not copied or streamed.
    CenWuPeiZhiLei* CommandSettings = nullptr;

    // --- children -----------------------------------------------------------------
    ComponentHost Toolbar;
    CenWuAnNiu1 RestoreButton, ClearButton, PasteButton, ImportContentButton, ImportPathButton;
    CenWuAnNiu1 OkButton;
    EditControl PromptField;
    PainterControl MeasureSurface;
    CenWuChaoJiBianJiKuang1 EditArea;
    CenWuAnNiu1 CloseButton;
    CenWuZuGeKuang1 CommandList;
    CenWuAnNiu1 AddButton, DeleteButton, ModifyButton;

    // Steps of a show before the window exists: texts, mode, title, buttons and
    // the command list. output null = information mode. False (nothing
    // changed) when the window exists.
    bool PrepareShow(const Text& initial, const Text& prompt, const Text& caption, bool informationMode,
                     const Text& commandList = Text(), const Text& commandHint = Text(),
                     const Text& commandSection = Text());
    using WinForm::Show;
    // Prepares, creates the window and waits in the local loop until this
    // opening has ended and what ran under it has returned; see ShowInputBox.
    int32_t Show(const Text& initial, const Text& prompt, const Text& caption, Text* output,
                 const Text& commandList = Text(), const Text& commandHint = Text(),
                 const Text& commandSection = Text());
    // What 确定 does with the edited text, at the moment it is clicked.
    using ConfirmAction = std::function<void(const Text& text)>;
    // Show in input mode whose 确定 runs confirmed at once; returns as Show.
    int32_t ShowForEdit(const Text& initial, const Text& prompt, const Text& caption, ConfirmAction confirmed,
                        const Text& commandList = Text(), const Text& commandHint = Text(),
                        const Text& commandSection = Text());

    // A message box owned by the box: icon information, OK, caption "信息:".
    void ShowNotice(const Text& text);

    int DesignWidth() const override;
    int DesignHeight() const override;
    void CreateComponents() override;
    void BindEvents() override;

    // Handlers (one click handler serves every button).
    void OnButtonClick(ObjectBase* button);
    void OnCustomCommandSelected();
    void MeasureTextMetrics();
    void LayoutChildren(int clientWidth, int clientHeight);
    // Nonzero keeps the window: an edited text in input mode asks first (the
    // form refuses every other close while the question is up).
    int OnClosing();
    void OnFilesDropped(const TextArray& paths);

    // The own commands (items before the first "[-]") into CommandListText and
    // the settings.
    void SaveCustomCommands();

    void Load(InputStream& in) override;
    void Save(OutputStream& out) const override;

protected:
    void CopyFrom(const CenWuShuRuKuangLei& o);
    // Identity: a box equals only itself.
    bool SameAs(const CenWuShuRuKuangLei& o) const { return this == &o; }

private:
    // One show of the box: where its 确定 goes and what it answered. A show's
    // loop waits while its opening is the box's own (opening_), not for the
    // window: that may be up again for a later opening while an earlier loop
    // is still on the stack.
    struct Opening {
        ConfirmAction confirmed;  // null in information mode
        int32_t result = 0;       // 1 after 确定
    };
    int32_t ShowOpening(const Text& initial, const Text& prompt, const Text& caption, ConfirmAction confirmed,
                        bool informationMode, const Text& commandList, const Text& commandHint,
                        const Text& commandSection);
    void PrepareCommandList(const Text& commandList, const Text& commandHint, const Text& commandSection);
    // The selected index when it names an own command, else -1.
    int SelectedCustomCommand() const;
    void InsertCustomCommand(const Text& line);
    void FinishWithoutQuestion();

    bool closeWithoutQuestion_ = false;
    std::shared_ptr<Opening> opening_;
    Liveness liveness_;

    // After the form's own stream form: the fields, the children, then the
    // lock flag. The original text is copied only; the settings it writes to
    // stay this box's own.
    static constexpr auto Fields() {
        return FieldList(Field<kFieldCopiedStreamed>(&ThisClass::CommandApplyMode),
                         Field<kFieldCopiedStreamed>(&ThisClass::CommandListText),
                         Field<kFieldCopiedStreamed>(&ThisClass::CommandSection),
                         Field<kFieldCopiedStreamed>(&ThisClass::ResultText),
                         Field<kFieldCopiedStreamed>(&ThisClass::Confirmed),
                         Field<kFieldCopiedStreamed>(&ThisClass::TextMetrics),
                         Field<kFieldCopiedStreamed>(&ThisClass::Toolbar),
                         Field<kFieldCopiedStreamed>(&ThisClass::RestoreButton),
                         Field<kFieldCopiedStreamed>(&ThisClass::ClearButton),
                         Field<kFieldCopiedStreamed>(&ThisClass::PasteButton),
                         Field<kFieldCopiedStreamed>(&ThisClass::ImportContentButton),
                         Field<kFieldCopiedStreamed>(&ThisClass::ImportPathButton),
                         Field<kFieldCopiedStreamed>(&ThisClass::OkButton),
                         Field<kFieldCopiedStreamed>(&ThisClass::PromptField),
                         Field<kFieldCopiedStreamed>(&ThisClass::MeasureSurface),
                         Field<kFieldCopiedStreamed>(&ThisClass::EditArea),
                         Field<kFieldCopiedStreamed>(&ThisClass::CloseButton),
                         Field<kFieldCopiedStreamed>(&ThisClass::CommandList),
                         Field<kFieldCopiedStreamed>(&ThisClass::AddButton),
                         Field<kFieldCopiedStreamed>(&ThisClass::DeleteButton),
                         Field<kFieldCopiedStreamed>(&ThisClass::ModifyButton),
                         Field<kFieldCopiedStreamed>(&ThisClass::CommandListLocked),
                         Field<kFieldCopied>(&ThisClass::OriginalText),
                         Field<kFieldUnused>(&ThisClass::CommandSettings),
                         Field<kFieldUnused>(&ThisClass::closeWithoutQuestion_),
                         Field<kFieldUnused>(&ThisClass::opening_),
                         Field<kFieldUnused>(&ThisClass::liveness_));
    }
};

// The one input box of the program, made on first use.
CenWuShuRuKuangLei& InputBox();
// Destroys the one input box (its window first); the program calls it before
// the application object goes. InputBox() makes a new one afterwards.
void ReleaseGlobalInputBox();

// Shows text for reading only, titled caption, and returns when its box is
// closed: in the input box, or, while that is open (its edit is kept), in a
// box of its own; a text that comes while such a box is up gets one more box
// over it.
void ShowTextForReading(const Text& text, const Text& caption);
// The newest of those boxes of their own that is up, else null.
CenWuShuRuKuangLei* ReadingBox();
// Closes every such box (a text for reading goes without a question).
void CloseReadingBoxes();

// Shows the input box and waits in a local loop that dispatches the user's
// input. Returns when this opening has ended (确定, 取消 or a close, the box
// opened again for another caller, a quit request) and what ran under it has
// returned: work started during the wait (a run begun under the box) holds
// the return until it ends, which may be long after the box went. 1 when 确定
// was pressed in this opening (output was written at the click), 0 otherwise,
// and 0 at once, changing nothing, when the box is already open. initial "-1" keeps the edit text of the
// previous show. output null selects information mode. An empty command list
// hides the command row.
int32_t ShowInputBox(const Text& initial, const Text& prompt, const Text& caption, Text* output,
                     const Text& commandList = Text(), const Text& commandHint = Text(),
                     const Text& commandSection = Text());
// Shows the input box to edit initial; 确定 runs confirmed with the edited text
// when it is clicked (not when this returns). Returns as ShowInputBox: when
// the opening has ended and what ran under it has returned.
int32_t EditInInputBox(const Text& initial, const Text& prompt, const Text& caption,
                       CenWuShuRuKuangLei::ConfirmAction confirmed);
int32_t ShowInputBoxSimple(const Text& initial, const Text& prompt, const Text& caption, Text* output,
                           const Text& commandList = Text(), const Text& commandHint = Text(),
                           const Text& commandSection = Text());

// The text after "【...】" when "【" stands at index 3 or before and "】" follows;
// otherwise the text unchanged.
Text StripCustomMarks(const Text& text);
// Lines of text split at every CR and LF, each trimmed of characters up to
// U+0020, empty ones dropped.
TextArray SplitCommandLines(const Text& text);
