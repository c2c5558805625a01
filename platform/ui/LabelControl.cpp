/*
 * Backs a static text with a plain-text QLabel. Each setter stores its value and calls ApplyLook,
 * which pushes text, alignment, wrap and frame to the label when it exists. OnNativeCreated calls
 * ApplyLook again, so values set before the native widget existed are applied then.
 */
#include "platform/ui/LabelControl.h"

#include "platform/ui/QtConvert.h"

#include <QLabel>

CENWU_IMPLEMENT_CLASS(LabelControl, u"Platform.LabelControl")

LabelControl::LabelControl() { SetBackColor(ColorOwnBackground); }

QWidget* LabelControl::CreateNativeWidget(QWidget* parent) {
    auto* l = new QLabel(parent);
    // Plain text, so any markup in the text is shown as typed.
    l->setTextFormat(Qt::PlainText);
    return l;
}

void LabelControl::OnNativeCreated() { ApplyLook(); }

void LabelControl::ApplyLook() {
    auto* l = static_cast<QLabel*>(NativeWidget());
    if (!l) return;
    l->setText(ToQString(text_));
    // Text is centred vertically by default; with word wrap it starts at the top, so AlignCenter
    // with wrap gives AlignHCenter | AlignTop. Any value other than center or right aligns left.
    Qt::Alignment a = Qt::AlignVCenter;
    a |= align_ == AlignCenter ? Qt::AlignHCenter : (align_ == AlignRight ? Qt::AlignRight : Qt::AlignLeft);
    if (wordWrap_) a = (a & ~Qt::AlignVCenter) | Qt::AlignTop;
    l->setAlignment(a);
    l->setWordWrap(wordWrap_);
    l->setFrameStyle(sunken_ ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
}

void LabelControl::SetText(const Text& text) {
    text_ = text;
    ApplyLook();
}

void LabelControl::SetAlignment(int align) {
    align_ = align;
    ApplyLook();
}

void LabelControl::SetWordWrap(bool wrap) {
    wordWrap_ = wrap;
    ApplyLook();
}

void LabelControl::SetSunken(bool sunken) {
    sunken_ = sunken;
    ApplyLook();
}

void LabelControl::CopyFrom(const LabelControl& o) {
    WinControl::CopyFrom(o);
    CopyFields(Fields(), *this, o);
    // Reapplied because CopyFields writes the fields directly, without going through the setters.
    ApplyLook();
}

bool LabelControl::SameAs(const LabelControl& o) const {
    return WinControl::SameAs(o) && SameFields(Fields(), *this, o);
}
