/*
 * Backs EditControl with a QPlainTextEdit when multi-line or a QLineEdit otherwise, and keeps
 * text, selection and look in fields while no widget exists. OnNativeCreated pushes those fields
 * into a new widget and OnNativeDestroying pulls the text and selection back, so both survive the
 * window being recreated. While a widget exists, its contents are what the getters read. Each look
 * setter stores its value and reapplies all look settings together.
 */
#include "platform/ui/EditControl.h"

#include "platform/ui/PlainTextSelection.h"
#include "platform/ui/QtConvert.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>
#include <climits>

CENWU_IMPLEMENT_CLASS(EditControl, u"Platform.EditControl")

EditControl::EditControl() { SetBackColor(0xFFFFFF); }

QWidget* EditControl::CreateNativeWidget(QWidget* parent) {
    if (multiLine_) {
        auto* e = new QPlainTextEdit(parent);
        e->setContextMenuPolicy(Qt::DefaultContextMenu);
        return e;
    }
    auto* e = new QLineEdit(parent);
    // QLineEdit's default maximum length of 32767 would cut long text; INT_MAX keeps typed or set
    // text whole.
    e->setMaxLength(INT_MAX);
    return e;
}

void EditControl::OnNativeCreated() {
    Liveness::Token alive = GetLivenessToken();
    // The handler holds the liveness token because a TextChanged handler may destroy the control;
    // the connection's context is the widget, so it ends with the widget.
    auto fire = [this, alive]() {
        if (*alive) TextChanged.Fire(this);
    };
    if (auto* pe = qobject_cast<QPlainTextEdit*>(NativeWidget())) {
        // The text is set before the signal is connected, so restoring the saved text does not
        // raise TextChanged.
        pe->setPlainText(ToQtLines(text_));
        // QPlainTextEdit receives mouse input on its viewport, so the viewport's input is made to
        // count as the box's.
        WatchInputOf(pe->viewport());
        QObject::connect(pe, &QPlainTextEdit::textChanged, pe, fire);
    } else if (auto* le = qobject_cast<QLineEdit*>(NativeWidget())) {
        le->setText(ToQString(text_));
        QObject::connect(le, &QLineEdit::textChanged, le, fire);
    }
    ApplyLook();
    // Restores the selection saved on destruction, or the one set before the widget existed.
    SetSelection(selStart_, selEnd_);
}

void EditControl::OnNativeDestroying() {
    text_ = GetText();
    GetSelection(selStart_, selEnd_);
}

void EditControl::ApplyLook() {
    // Only single-line boxes use the alignment; multi-line ones ignore align_.
    Qt::Alignment a = align_ == AlignCenter ? Qt::AlignHCenter : (align_ == AlignRight ? Qt::AlignRight : Qt::AlignLeft);
    if (auto* pe = qobject_cast<QPlainTextEdit*>(NativeWidget())) {
        pe->setReadOnly(readOnly_);
        pe->setFrameStyle(border_ ? (QFrame::StyledPanel | QFrame::Sunken) : QFrame::NoFrame);
        pe->setVerticalScrollBarPolicy(vScroll_ ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    } else if (auto* le = qobject_cast<QLineEdit*>(NativeWidget())) {
        le->setReadOnly(readOnly_);
        le->setEchoMode(password_ ? QLineEdit::Password : QLineEdit::Normal);
        le->setAlignment(a | Qt::AlignVCenter);
        le->setFrame(border_);
    }
}

Text EditControl::GetText() const {
    if (auto* pe = qobject_cast<QPlainTextEdit*>(NativeWidget())) return FromQtLines(pe->toPlainText());
    if (auto* le = qobject_cast<QLineEdit*>(NativeWidget())) return FromQString(le->text());
    return text_;
}

void EditControl::SetText(const Text& text) {
    text_ = text;
    if (auto* pe = qobject_cast<QPlainTextEdit*>(NativeWidget())) pe->setPlainText(ToQtLines(text));
    else if (auto* le = qobject_cast<QLineEdit*>(NativeWidget())) le->setText(ToQString(text));
}

void EditControl::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    ApplyLook();
}

void EditControl::SetPassword(bool password) {
    password_ = password;
    ApplyLook();
}

void EditControl::SetAlignment(int align) {
    align_ = align;
    ApplyLook();
}

void EditControl::SetVerticalScrollBar(bool show) {
    vScroll_ = show;
    if (NativeWidget()) ApplyLook();
}

void EditControl::SetBorder(bool border) {
    border_ = border;
    ApplyLook();
}

void EditControl::SetSelection(int start, int end) {
    selStart_ = start;
    selEnd_ = end;
    if (auto* pe = qobject_cast<QPlainTextEdit*>(NativeWidget())) {
        SetPlainTextSelection(*pe, start, end);
    } else if (auto* le = qobject_cast<QLineEdit*>(NativeWidget())) {
        int len = static_cast<int>(le->text().size());
        // Positions are clamped to the text and a negative end means the text's end: with "hello",
        // SetSelection(2, -1) selects "llo" and SetSelection(-3, 99) selects all five characters.
        int s = std::clamp(start, 0, len), e = end < 0 ? len : std::clamp(end, 0, len);
        le->setSelection(s, e - s);
    }
}

void EditControl::GetSelection(int& start, int& end) const {
    if (auto* pe = qobject_cast<QPlainTextEdit*>(NativeWidget())) {
        GetPlainTextSelection(*pe, start, end);
    } else if (auto* le = qobject_cast<QLineEdit*>(NativeWidget())) {
        if (le->hasSelectedText()) {
            start = le->selectionStart();
            end = le->selectionEnd();
        } else {
            // With nothing selected, the selection is empty at the cursor, e.g. start = end = 4.
            start = end = le->cursorPosition();
        }
    } else {
        start = selStart_;
        end = selEnd_;
    }
}

void EditControl::ReplaceSelection(const Text& text) {
    if (auto* pe = qobject_cast<QPlainTextEdit*>(NativeWidget())) pe->insertPlainText(ToQtLines(text));
    else if (auto* le = qobject_cast<QLineEdit*>(NativeWidget())) le->insert(ToQString(text));
    else text_ = text_.Left(selStart_) + text + text_.Mid(selEnd_);
}

void EditControl::CopyFrom(const EditControl& o) {
    WinControl::CopyFrom(o);
    CopyFields(Fields(), *this, o);
    // A live widget is given the copied look; a copied multiLine_ does not change the kind of an
    // existing widget.
    if (HasWindow()) {
        SetText(text_);
        ApplyLook();
    }
}

// Neither the selection nor TextChanged takes part in the comparison.
bool EditControl::SameAs(const EditControl& o) const { return WinControl::SameAs(o) && SameFields(Fields(), *this, o); }
