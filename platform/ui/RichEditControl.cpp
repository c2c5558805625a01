#include "platform/ui/RichEditControl.h"

#include "platform/ui/QtConvert.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

CENWU_IMPLEMENT_CLASS(RichEditControl, u"Platform.RichEditControl")

namespace {

QString ToNativeLines(const Text& t) {
    QString s = ToQString(t);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QChar(u'\r'), QChar(u'\n'));
    return s;
}

Text ToCrLf(QString s) {
    s.replace(QChar(0x2029), QChar(u'\n'));
    s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return FromQString(s);
}

QPlainTextEdit* Box(QWidget* w) { return qobject_cast<QPlainTextEdit*>(w); }

}  // namespace

RichEditControl::RichEditControl() { SetBackColor(0xFFFFFF); }

QWidget* RichEditControl::CreateNativeWidget(QWidget* parent) {
    auto* e = new QPlainTextEdit(parent);
    e->setContextMenuPolicy(Qt::NoContextMenu);
    e->viewport()->setContextMenuPolicy(Qt::NoContextMenu);
    return e;
}

void RichEditControl::OnNativeCreated() {
    QPlainTextEdit* e = Box(NativeWidget());
    e->setPlainText(ToNativeLines(text_));
    WatchInputOf(e->viewport());
    Liveness::Token alive = GetLivenessToken();
    QObject::connect(e, &QPlainTextEdit::textChanged, e, [this, alive]() {
        if (*alive) TextChanged.Fire(this);
    });
    ApplyLook();
    SetSelection(selStart_, selEnd_);
}

void RichEditControl::OnNativeDestroying() {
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
    if (QPlainTextEdit* e = Box(NativeWidget())) return ToCrLf(e->toPlainText());
    return text_;
}

void RichEditControl::SetText(const Text& text) {
    text_ = text;
    if (QPlainTextEdit* e = Box(NativeWidget())) e->setPlainText(ToNativeLines(text));
}

void RichEditControl::AppendText(const Text& text) {
    if (QPlainTextEdit* e = Box(NativeWidget())) {
        QTextCursor c(e->document());
        c.movePosition(QTextCursor::End);
        c.insertText(ToNativeLines(text));
    } else {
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
    selStart_ = start;
    selEnd_ = end;
    QPlainTextEdit* e = Box(NativeWidget());
    if (!e) return;
    int len = e->document()->characterCount() - 1;
    int s = std::clamp(start, 0, len);
    int t = end < 0 ? len : std::clamp(end, 0, len);
    QTextCursor c = e->textCursor();
    c.setPosition(s);
    c.setPosition(t, QTextCursor::KeepAnchor);
    e->setTextCursor(c);
}

void RichEditControl::GetSelection(int& start, int& end) const {
    if (QPlainTextEdit* e = Box(NativeWidget())) {
        QTextCursor c = e->textCursor();
        start = c.selectionStart();
        end = c.selectionEnd();
        return;
    }
    start = selStart_;
    end = selEnd_;
}

Text RichEditControl::GetSelectedText() const {
    if (QPlainTextEdit* e = Box(NativeWidget())) return ToCrLf(e->textCursor().selectedText());
    return Text();
}

void RichEditControl::ReplaceSelection(const Text& text) {
    if (QPlainTextEdit* e = Box(NativeWidget())) e->insertPlainText(ToNativeLines(text));
}

bool RichEditControl::CanUndo() const {
    QPlainTextEdit* e = Box(NativeWidget());
    return e && !e->isReadOnly() && e->document()->isUndoAvailable();
}

bool RichEditControl::CanPaste() const {
    QPlainTextEdit* e = Box(NativeWidget());
    return e && e->canPaste();
}

void RichEditControl::Undo() {
    if (QPlainTextEdit* e = Box(NativeWidget())) e->undo();
}

void RichEditControl::Cut() {
    if (QPlainTextEdit* e = Box(NativeWidget())) e->cut();
}

void RichEditControl::Copy() {
    if (QPlainTextEdit* e = Box(NativeWidget())) e->copy();
}

void RichEditControl::Paste() {
    if (QPlainTextEdit* e = Box(NativeWidget())) e->paste();
}

void RichEditControl::Clear() {
    QPlainTextEdit* e = Box(NativeWidget());
    if (e && !e->isReadOnly()) e->textCursor().removeSelectedText();
}

void RichEditControl::CopyFrom(const RichEditControl& o) {
    WinControl::CopyFrom(o);
    wordWrap_ = o.wordWrap_;
    readOnly_ = o.readOnly_;
    multiLine_ = o.multiLine_;
    keepSelection_ = o.keepSelection_;
    o.GetSelection(selStart_, selEnd_);
    if (HasWindow()) {
        SetText(text_);
        ApplyLook();
    }
}

bool RichEditControl::SameAs(const RichEditControl& o) const {
    return WinControl::SameAs(o) && wordWrap_ == o.wordWrap_ && readOnly_ == o.readOnly_ &&
           multiLine_ == o.multiLine_ && keepSelection_ == o.keepSelection_;
}
