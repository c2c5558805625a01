/*
 * Turns a label into a link. The native label is underlined, and the underline is put back after
 * any font change. A left-button release opens the address on a later turn of the event loop. The
 * text colour follows the hover and visit state. Enter and Leave set the hover flag, a successful
 * OpenUrl sets the visit flag, and ApplyLinkColor picks a colour from both, but only after
 * SetLinkColors has supplied colours; until then the constructor's colour stays.
 */
#include "platform/ui/HyperlinkControl.h"

#include "platform/ui/QtConvert.h"
#include "platform/ui/ShellServices.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

CENWU_IMPLEMENT_CLASS(HyperlinkControl, u"Platform.HyperlinkControl")

HyperlinkControl::HyperlinkControl() {
    SetTextColor(MakeRgb(0, 102, 204));
    SetCursorShape(CursorHand);
}

QWidget* HyperlinkControl::CreateNativeWidget(QWidget* parent) {
    QWidget* w = LabelControl::CreateNativeWidget(parent);
    QFont f = w->font();
    f.setUnderline(true);
    w->setFont(f);
    return w;
}

bool HyperlinkControl::OnNativeEvent(QEvent* event) {
    // A font set later would drop the underline, so it is set again; the underline() check keeps
    // the font's own FontChange from setting it once more.
    if (event->type() == QEvent::FontChange && NativeWidget() && !NativeWidget()->font().underline()) {
        QFont f = NativeWidget()->font();
        f.setUnderline(true);
        NativeWidget()->setFont(f);
    }
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        hovered_ = event->type() == QEvent::Enter;
        ApplyLinkColor();
    }
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The owner's handlers run first (the bridge raises the event), the link opens after.
        Liveness::Token alive = GetLivenessToken();
        // A zero-delay timer on the native widget runs the call after the current event returns.
        // The liveness token skips the opening if the control was destroyed in between.
        QTimer::singleShot(0, NativeWidget(), [this, alive]() {
            if (*alive) OpenUrl();
        });
    }
    // Returning false passes every event on to normal handling; this method only watches.
    return false;
}

bool HyperlinkControl::OpenUrl() {
    // An empty address or a refused open leaves the link unvisited and its colour unchanged.
    if (url_.IsEmpty()) return false;
    // Only web addresses; the shell service refuses anything else.
    if (!ShellServices::Current().OpenUrl(url_)) return false;
    visited_ = true;
    ApplyLinkColor();
    return true;
}

void HyperlinkControl::SetLinkColors(uint32_t normal, uint32_t visited, uint32_t hover) {
    linkColors_ = true;
    normalColor_ = normal;
    visitedColor_ = visited;
    hoverColor_ = hover;
    ApplyLinkColor();
}

void HyperlinkControl::ApplyLinkColor() {
    if (!linkColors_) return;
    // Hover wins over visited: a visited link under the pointer shows hoverColor_, and goes back
    // to visitedColor_ on Leave.
    SetTextColor(hovered_ ? hoverColor_ : visited_ ? visitedColor_ : normalColor_);
}

void HyperlinkControl::CopyFrom(const HyperlinkControl& o) {
    LabelControl::CopyFrom(o);
    CopyFields(Fields(), *this, o);
}

bool HyperlinkControl::SameAs(const HyperlinkControl& o) const {
    return LabelControl::SameAs(o) && SameFields(Fields(), *this, o);
}
