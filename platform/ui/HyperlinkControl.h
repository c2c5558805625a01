#pragma once
// HyperlinkControl: a link text. A left click raises the mouse events, then
// opens the address (when there is one) in the system browser.

#include "platform/ui/LabelControl.h"

class HyperlinkControl : public LabelControl {
    CENWU_DECLARE_CLASS(HyperlinkControl, LabelControl)
public:
    HyperlinkControl();
    Text GetUrl() const { return url_; }
    void SetUrl(const Text& url) { url_ = url; }
    // Called after a left click; opens the address. Returns true when opened.
    bool OpenUrl();

protected:
    QWidget* CreateNativeWidget(QWidget* parent) override;
    bool OnNativeEvent(QEvent* event) override;
    void CopyFrom(const HyperlinkControl& o);
    bool SameAs(const HyperlinkControl& o) const { return LabelControl::SameAs(o) && url_ == o.url_; }

private:
    Text url_;
};
