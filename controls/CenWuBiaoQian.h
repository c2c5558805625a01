#pragma once
// CenWuBiaoQian: a custom-drawn caption label that heads a group of controls:
// the caption beside a coloured bar, an optional underline and/or top line, and
// an optional guide line down the group's left (dotted) or right (solid) edge.
//
// Every paint draws on the hidden DrawingSurface and is copied onto the visible
// DisplaySurface in one step. Nothing is painted before the first shown event.
// Owners write LineStyle, BarColor, TextColor, BarWidth, GuideColor, GuideLine
// and TopLineToText directly and then call Relayout.

#include "platform/core/EventConnection.h"
#include "platform/core/FieldTable.h"
#include "platform/ui/ComponentHost.h"
#include "platform/ui/PainterControl.h"

#include <cstdint>

class CenWuBiaoQian : public ComponentHost {
    CENWU_DECLARE_CLASS(CenWuBiaoQian, ComponentHost)
public:
    CenWuBiaoQian() = default;

    // Caption = text, then Relayout.
    void SetCaption(const Text& text);
    // FontText = text; with a window the drawing surface takes the font and the
    // line height is measured again; then Relayout.
    void SetFontText(const Text& text) override;
    // The display surface's tool-tip; no repaint.
    void SetToolTip(const Text& text);
    // Paints the label; does nothing before the first show or without a window.
    void Relayout();
    // Binds Pressed to the owner's handler; a null owner unbinds it. Binding
    // the owner already bound only re-arms the listener.
    void BindPressEvent(EventConnection::Handler handler, Liveness::Token owner);

    // Handlers bound by BindEvents (public so owners and tests can drive them).
    int OnCreated();
    int OnSizeChanged(int clientWidth, int clientHeight);
    int OnShown();
    int OnSurfaceLeftButtonDown(ObjectBase* source, int x, int y);
    int OnSurfaceMouseMove(ObjectBase* source, int x, int y, int flags);

    // Copies another label's base state, both surfaces' properties and every
    // field but the events.
    void CopyFields(const CenWuBiaoQian& o);

    int DesignWidth() const override;
    int DesignHeight() const override;
    void CreateComponents() override;
    void BindEvents() override;

    // The fields after the base state, in declaration order (not the surfaces'
    // windows, not the events). Nothing is read from a failed stream; a short
    // read sets -3.
    void Load(InputStream& in) override;
    void Save(OutputStream& out) const override;

    // Empty keeps the drawing surface's font "微软雅黑, 11, 0, 0, 0, 0, 0".
    Text FontText;
    PainterControl DrawingSurface;  // hidden; every paint draws here
    PainterControl DisplaySurface;  // visible; shows the image, takes the mouse
    // 0 underline, 1 top line, 2 both, other values neither.
    int32_t LineStyle = 0;
    Text ToolTip;
    // Colours are 0x00BBGGRR; -2 in TextColor and GuideColor means BarColor.
    int32_t BarColor = 0x663399;
    int32_t TextColor = -2;
    Text Caption = u"岑雾标签";
    // >= 1: bar width in pixels; -1: no bar; 0 or below -1: a fifth of the line height.
    int32_t BarWidth = 0;
    // 1 after the first shown event (the window's event itself stays
    // reachable as ComponentHost::Shown).
    int32_t Shown = 0;
    int32_t GuideColor = 0xC0C0C0;
    int32_t LineHeight = 0;
    // < 0 none; 0 dotted line below the bar; > 0 solid line along the right edge.
    int32_t GuideLine = -1;
    // 0: the top line spans the width; other values: it ends after the caption.
    int32_t TopLineToText = 0;
    // Arg1 x, Arg2 y on the surface.
    EventConnection Pressed;
    // Arg1 x, Arg2 y, Arg3 key flags.
    EventConnection MouseMoved;

protected:
    void CopyFrom(const CenWuBiaoQian& o) { CopyFields(o); }
    // Identity: a label equals only itself.
    bool SameAs(const CenWuBiaoQian& o) const { return this == &o; }

private:
    void MeasureLineHeightNow();

    Liveness::Token pressOwner_;

    // The surfaces are copied, never streamed; the events and the press
    // owner are neither.
    static constexpr auto Fields() {
        return FieldList(Field<kFieldCopied>(&ThisClass::DrawingSurface),
                         Field<kFieldCopied>(&ThisClass::DisplaySurface),
                         Field<kFieldCopiedStreamed>(&ThisClass::LineStyle),
                         Field<kFieldCopiedStreamed>(&ThisClass::ToolTip),
                         Field<kFieldCopiedStreamed>(&ThisClass::BarColor),
                         Field<kFieldCopiedStreamed>(&ThisClass::TextColor),
                         Field<kFieldCopiedStreamed>(&ThisClass::Caption),
                         Field<kFieldCopiedStreamed>(&ThisClass::BarWidth),
                         Field<kFieldCopiedStreamed>(&ThisClass::FontText),
                         Field<kFieldCopiedStreamed>(&ThisClass::Shown),
                         Field<kFieldCopiedStreamed>(&ThisClass::GuideColor),
                         Field<kFieldCopiedStreamed>(&ThisClass::LineHeight),
                         Field<kFieldCopiedStreamed>(&ThisClass::GuideLine),
                         Field<kFieldCopiedStreamed>(&ThisClass::TopLineToText),
                         Field<kFieldUnused>(&ThisClass::Pressed),
                         Field<kFieldUnused>(&ThisClass::MouseMoved),
                         Field<kFieldUnused>(&ThisClass::pressOwner_));
    }
};
