#pragma once
// RichEditControl: the multi-line text box. Text crosses its boundary with CR
// LF line breaks (any of CR LF, CR or LF is taken in). Text and selection set
// before the window exists are kept and applied when it is created. The box
// has no menu of its own: owners show theirs on RightButtonDown.

#include "platform/ui/SelectionFields.h"
#include "platform/ui/WinControl.h"

class RichEditControl : public WinControl {
    CENWU_DECLARE_CLASS(RichEditControl, WinControl)
public:
    RichEditControl();

    Text GetText() const override;
    void SetText(const Text& text) override;
    // Appends text at the end (line breaks as in SetText).
    void AppendText(const Text& text);
    void SetWordWrap(bool wrap);
    bool GetWordWrap() const { return wordWrap_; }
    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const { return readOnly_; }
    // Single-line boxes show one line (kept for the owner's look; input is
    // still taken whole).
    void SetMultiLine(bool multiLine) { multiLine_ = multiLine; }
    bool IsMultiLine() const { return multiLine_; }
    // Keeps the selection drawn while the box has no focus.
    void SetSelectionAlwaysVisible(bool on) { keepSelection_ = on; }

    // Selection in characters (a line break counts as one; end exclusive).
    // SetSelection(0, -1) selects all. Without a window the stored values are
    // given; a negative stored end stands for the end of the text.
    void SetSelection(int start, int end);
    void GetSelection(int& start, int& end) const;
    int GetStoredSelectionEnd() const { return selEnd_; }
    void SetStoredSelectionEnd(int end) { selEnd_ = end; }
    Text GetSelectedText() const;
    void ReplaceSelection(const Text& text);

    // Edit commands; each does nothing without a window. Cut, copy and paste
    // use the clipboard of the shell services (ShellServices.h), as text with
    // CR LF line breaks; a read-only box is neither cut nor pasted into.
    bool CanUndo() const;
    // The box is editable and the clipboard holds text.
    bool CanPaste() const;
    void Undo();
    void Cut();
    void Copy();
    void Paste();
    // Deletes the selection.
    void Clear();
    void SelectAll() { SetSelection(0, -1); }

    // Raised whenever the text changed.
    EventConnection TextChanged;

protected:
    QWidget* CreateNativeWidget(QWidget* parent) override;
    void OnNativeCreated() override;
    void OnNativeDestroying() override;
    bool NativeInput() const override { return true; }
    void ApplyColors() override;
    void CopyFrom(const RichEditControl& o);
    bool SameAs(const RichEditControl& o) const;

private:
    void ApplyLook();
    bool wordWrap_ = true;
    bool readOnly_ = false;
    bool multiLine_ = true;
    bool keepSelection_ = true;
    int selStart_ = 0;
    int selEnd_ = 0;

    // The selection is copied as the window has it, not compared.
    static constexpr auto Fields() {
        return FieldList(Field<kFieldCopiedCompared>(&ThisClass::wordWrap_),
                         Field<kFieldCopiedCompared>(&ThisClass::readOnly_),
                         Field<kFieldCopiedCompared>(&ThisClass::multiLine_),
                         Field<kFieldCopiedCompared>(&ThisClass::keepSelection_),
                         FieldReadThrough<kFieldCopied>(&ThisClass::selStart_, &SelectionStartOf<ThisClass>),
                         FieldReadThrough<kFieldCopied>(&ThisClass::selEnd_, &SelectionEndOf<ThisClass>),
                         Field<kFieldUnused>(&ThisClass::TextChanged));
    }
};
