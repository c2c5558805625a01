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
    // The text colour before the link was opened, after it opened its address
    // and while the pointer is over it (0x00BBGGRR).
    void SetLinkColors(uint32_t normal, uint32_t visited, uint32_t hover);
    bool IsVisited() const { return visited_; }

protected:
    QWidget* CreateNativeWidget(QWidget* parent) override;
    bool OnNativeEvent(QEvent* event) override;
    void CopyFrom(const HyperlinkControl& o);
    bool SameAs(const HyperlinkControl& o) const;

private:
    void ApplyLinkColor();

    Text url_;
    bool linkColors_ = false;
    uint32_t normalColor_ = 0, visitedColor_ = 0, hoverColor_ = 0;
    bool visited_ = false;
    bool hovered_ = false;

    // Only the address is compared; the colours and the visit are copied, the
    // pointer being over this link is not.
    static constexpr auto Fields() {
        return FieldList(Field<kFieldCopiedCompared>(&ThisClass::url_), Field<kFieldCopied>(&ThisClass::linkColors_),
                         Field<kFieldCopied>(&ThisClass::normalColor_), Field<kFieldCopied>(&ThisClass::visitedColor_),
                         Field<kFieldCopied>(&ThisClass::hoverColor_), Field<kFieldCopied>(&ThisClass::visited_),
                         Field<kFieldUnused>(&ThisClass::hovered_));
    }
};
