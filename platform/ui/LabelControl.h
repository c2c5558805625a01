#pragma once
// LabelControl: a static text. Alignment, colours (0xFF000000 background =
// transparent, showing the parent), word wrap and a sunken edge.

#include "platform/ui/WinControl.h"

class LabelControl : public WinControl {
    CENWU_DECLARE_CLASS(LabelControl, WinControl)
public:
    enum Align : int { AlignLeft = 0, AlignCenter = 1, AlignRight = 2 };

    LabelControl();
    void SetText(const Text& text) override;
    void SetAlignment(int align);
    int GetAlignment() const { return align_; }
    void SetWordWrap(bool wrap);
    // A sunken 3D edge (a separator line when the label is thin).
    void SetSunken(bool sunken);

protected:
    QWidget* CreateNativeWidget(QWidget* parent) override;
    void OnNativeCreated() override;
    bool TakesClickFocus() const override { return false; }
    void CopyFrom(const LabelControl& o);
    bool SameAs(const LabelControl& o) const;

private:
    void ApplyLook();
    int align_ = AlignLeft;
    bool wordWrap_ = false;
    bool sunken_ = false;

    static constexpr auto Fields() {
        return FieldList(Field<kFieldCopiedCompared>(&ThisClass::align_),
                         Field<kFieldCopiedCompared>(&ThisClass::wordWrap_),
                         Field<kFieldCopiedCompared>(&ThisClass::sunken_));
    }
};
