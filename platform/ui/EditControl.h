#pragma once
// EditControl: a text box, single-line or multi-line (chosen before the window
// exists). Typed text is never clamped or rejected; Enter arrives as KeyDown
// 13. A multi-line box gives its lines joined with CR LF.

#include "platform/ui/SelectionFields.h"
#include "platform/ui/WinControl.h"

class EditControl : public WinControl {
    CENWU_DECLARE_CLASS(EditControl, WinControl)
public:
    enum Align : int { AlignLeft = 0, AlignCenter = 1, AlignRight = 2 };

    // White background, as edit boxes have.
    EditControl();

    Text GetText() const override;
    void SetText(const Text& text) override;
    void SetMultiLine(bool multiLine) { multiLine_ = multiLine; }
    bool IsMultiLine() const { return multiLine_; }
    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const { return readOnly_; }
    void SetPassword(bool password);
    void SetAlignment(int align);
    void SetBorder(bool border);
    // A multi-line box shows its vertical scroll bar when needed (the default);
    // false never shows one (a prompt sized to its text).
    void SetVerticalScrollBar(bool show);
    // Selection as character positions (end exclusive); SetSelection(0, -1) selects all.
    void SetSelection(int start, int end);
    void GetSelection(int& start, int& end) const;
    void ReplaceSelection(const Text& text);

    // Raised whenever the text changed (typed or set).
    EventConnection TextChanged;

protected:
    QWidget* CreateNativeWidget(QWidget* parent) override;
    void OnNativeCreated() override;
    void OnNativeDestroying() override;
    bool NativeInput() const override { return true; }
    void CopyFrom(const EditControl& o);
    bool SameAs(const EditControl& o) const;

private:
    void ApplyLook();
    bool multiLine_ = false;
    bool readOnly_ = false;
    bool password_ = false;
    bool border_ = true;
    bool vScroll_ = true;
    int align_ = AlignLeft;
    int selStart_ = 0;
    int selEnd_ = 0;

    // The selection is copied as the window has it, not compared.
    static constexpr auto Fields() {
        return FieldList(Field<kFieldCopiedCompared>(&ThisClass::multiLine_),
                         Field<kFieldCopiedCompared>(&ThisClass::readOnly_),
                         Field<kFieldCopiedCompared>(&ThisClass::password_),
                         Field<kFieldCopiedCompared>(&ThisClass::border_),
                         Field<kFieldCopiedCompared>(&ThisClass::vScroll_),
                         Field<kFieldCopiedCompared>(&ThisClass::align_),
                         FieldReadThrough<kFieldCopied>(&ThisClass::selStart_, &SelectionStartOf<ThisClass>),
                         FieldReadThrough<kFieldCopied>(&ThisClass::selEnd_, &SelectionEndOf<ThisClass>),
                         Field<kFieldUnused>(&ThisClass::TextChanged));
    }
};
