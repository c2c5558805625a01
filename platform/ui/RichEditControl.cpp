/*
 * Wraps a QPlainTextEdit as the program's multi-line text box, keeping text, selection and look in
 * fields while there is no window. OnNativeCreated pushes the stored values into the new widget
 * and OnNativeDestroying saves them back, so a recreated window shows the same text and selection.
 * While the widget exists, reads and edits go to it, with line breaks converted by ToQtLines and
 * FromQtLines at every crossing; the clipboard commands go through the shell services.
 */
#include "platform/ui/RichEditControl.h"

#include "platform/ui/PlainTextSelection.h"
#include "platform/ui/QtConvert.h"
#include "platform/ui/ShellServices.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

CENWU_IMPLEMENT_CLASS(RichEditControl, u"Platform.RichEditControl")

namespace {

// Null when there is no native widget yet, so each caller falls back to its stored fields or does
// nothing.
QPlainTextEdit* Box(QWidget* w) { return qobject_cast<QPlainTextEdit*>(w); }

}  // namespace

// 0xFFFFFF is white in the 0x00BBGGRR form.
RichEditControl::RichEditControl() { SetBackColor(0xFFFFFF); }

QWidget* RichEditControl::CreateNativeWidget(QWidget* parent) {
    auto* e = new QPlainTextEdit(parent);
    // Both the editor and its viewport refuse Qt's own menu, so right clicks reach the owner's
    // handlers.
    e->setContextMenuPolicy(Qt::NoContextMenu);
    e->viewport()->setContextMenuPolicy(Qt::NoContextMenu);
    return e;
}

void RichEditControl::OnNativeCreated() {
    QPlainTextEdit* e = Box(NativeWidget());
    // The text is set before textChanged is connected, so filling the new widget raises no
    // TextChanged.
    e->setPlainText(ToQtLines(text_));
    // The viewport, not the editor itself, receives the mouse input.
    WatchInputOf(e->viewport());
    Liveness::Token alive = GetLivenessToken();
    // With the widget as context the connection goes with it; the token stops events once this
    // control is gone.
    QObject::connect(e, &QPlainTextEdit::textChanged, e, [this, alive]() {
        if (*alive) TextChanged.Fire(this);
    });
    ApplyLook();
    // Applied after the text, so the stored ends clamp against it; a stored end of -1 selects to
    // the end.
    SetSelection(selStart_, selEnd_);
}

void RichEditControl::OnNativeDestroying() {
    // Saved while the widget still answers, for the next OnNativeCreated.
    text_ = GetText();
    GetSelection(selStart_, selEnd_);
}

void RichEditControl::ApplyLook() {
    QPlainTextEdit* e = Box(NativeWidget());
    if (!e) return;
    e->setReadOnly(readOnly_);
    e->setLineWrapMode(wordWrap_ ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void RichEditControl::ApplyColors() {
    // The base colors come first; the inactive highlight then copies the active one over them.
    WinControl::ApplyColors();
    if (QPlainTextEdit* e = Box(NativeWidget())) {
        QPalette pal = e->palette();
        // The selection keeps its active look while the box has no focus.
        if (keepSelection_) {
            pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
            pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         pal.color(QPalette::Active, QPalette::HighlightedText));
        }
        e->setPalette(pal);
    }
}

Text RichEditControl::GetText() const {
    if (QPlainTextEdit* e = Box(NativeWidget())) return FromQtLines(e->toPlainText());
    return text_;
}

void RichEditControl::SetText(const Text& text) {
    // The field is updated even with a window, so it holds the text when there is none.
    text_ = text;
    if (QPlainTextEdit* e = Box(NativeWidget())) e->setPlainText(ToQtLines(text));
}

void RichEditControl::AppendText(const Text& text) {
    if (QPlainTextEdit* e = Box(NativeWidget())) {
        // A cursor of its own on the document appends without moving the user's cursor or
        // selection.
        QTextCursor c(e->document());
        c.movePosition(QTextCursor::End);
        c.insertText(ToQtLines(text));
    } else {
        // Stored as given; its line breaks are converted when the window is created.
        text_ += text;
    }
}

void RichEditControl::SetWordWrap(bool wrap) {
    wordWrap_ = wrap;
    ApplyLook();
}

void RichEditControl::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    ApplyLook();
}

void RichEditControl::SetSelection(int start, int end) {
    // The raw values are stored, a negative end included, for GetSelection and for window
    // creation.
    selStart_ = start;
    selEnd_ = end;
    if (QPlainTextEdit* e = Box(NativeWidget())) SetPlainTextSelection(*e, start, end);
}

void RichEditControl::GetSelection(int& start, int& end) const {
    if (QPlainTextEdit* e = Box(NativeWidget())) {
        GetPlainTextSelection(*e, start, end);
        return;
    }
    start = selStart_;
    end = selEnd_;
}

Text RichEditControl::GetSelectedText() const {
    // Qt separates the selection's paragraphs with U+2029, which FromQtLines turns into CR LF.
    if (QPlainTextEdit* e = Box(NativeWidget())) return FromQtLines(e->textCursor().selectedText());
    return Text();
}

void RichEditControl::ReplaceSelection(const Text& text) {
    // Replaces the selection at the widget's cursor, or inserts there when nothing is selected;
    // nothing happens without a window.
    if (QPlainTextEdit* e = Box(NativeWidget())) e->insertPlainText(ToQtLines(text));
}

bool RichEditControl::CanUndo() const {
    QPlainTextEdit* e = Box(NativeWidget());
    return e && !e->isReadOnly() && e->document()->isUndoAvailable();
}

bool RichEditControl::CanPaste() const {
    QPlainTextEdit* e = Box(NativeWidget());
    return e && !e->isReadOnly() && !GetClipboardText().IsEmpty();
}

void RichEditControl::Undo() {
    if (QPlainTextEdit* e = Box(NativeWidget())) e->undo();
}

// The clipboard commands go through the shell services, so they use the
// same clipboard as the rest of the program (a test's too).
void RichEditControl::Cut() {
    QPlainTextEdit* e = Box(NativeWidget());
    if (!e || e->isReadOnly() || !e->textCursor().hasSelection()) return;
    // The selection is removed only once the clipboard accepted it, so a failed copy loses no
    // text.
    if (SetClipboardText(GetSelectedText())) e->textCursor().removeSelectedText();
}

void RichEditControl::Copy() {
    QPlainTextEdit* e = Box(NativeWidget());
    if (e && e->textCursor().hasSelection()) SetClipboardText(GetSelectedText());
}

void RichEditControl::Paste() {
    QPlainTextEdit* e = Box(NativeWidget());
    if (!e || e->isReadOnly()) return;
    Text text = GetClipboardText();
    if (!text.IsEmpty()) e->insertPlainText(ToQtLines(text));
}

void RichEditControl::Clear() {
    QPlainTextEdit* e = Box(NativeWidget());
    // With nothing selected this removes nothing.
    if (e && !e->isReadOnly()) e->textCursor().removeSelectedText();
}

void RichEditControl::CopyFrom(const RichEditControl& o) {
    WinControl::CopyFrom(o);
    CopyFields(Fields(), *this, o);
    // Only with a window are the copied text and look pushed into the widget.
    if (HasWindow()) {
        SetText(text_);
        ApplyLook();
    }
}

bool RichEditControl::SameAs(const RichEditControl& o) const {
    return WinControl::SameAs(o) && SameFields(Fields(), *this, o);
}
