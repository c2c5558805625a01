#pragma once
// The colour picker: a borderless popup with a 30 x 30 grid of colour cells
// and eight fields that show one colour as hex, decimal (0xRRGGBB), R/G/B and
// E/S/L. Labels paste (left press) and copy (right release) text forms; the
// status label shows the colour and confirms it. ShowPopup places the window
// beside its owner, runs a nested loop until the window is gone and returns
// the confirmed colour, or -1 when the picker lost activation first.

#include "controls/CenWuGunDongTiao1.h"
#include "foundation/containers/ValueArrayStream.h"
#include "platform/core/Arrays.h"
#include "platform/core/FieldTable.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/LabelControl.h"
#include "platform/ui/PainterControl.h"
#include "platform/ui/TimerControl.h"
#include "platform/ui/WinForm.h"

#include <cstdint>

// Where a popup of width x height goes beside owner (screen coordinates): on
// the side of the owner with more room, aligned with it, inside screen.
PointInfo PlacePopupBeside(const RectInfo& owner, int width, int height, const RectInfo& screen);

class CenWuYanSeXuanZeChuangKouLei : public WinForm {
    CENWU_DECLARE_CLASS(CenWuYanSeXuanZeChuangKouLei, WinForm)
public:
    // Field groups ShowColour leaves alone.
    enum FieldGroup : int { GroupNone = 0, GroupRgb = 1, GroupDecimal = 2, GroupHex = 3, GroupEsl = 4 };
    // Colour argument of ShowColour: take the colour from the triple.
    static constexpr int32_t kFromTriple = static_cast<int32_t>(0x80000000u);

    CenWuYanSeXuanZeChuangKouLei();
    ~CenWuYanSeXuanZeChuangKouLei() override;

    // colour: -1 no colour (white), 0xFF000000 the system face colour. owner may
    // be null (then the picker sits at the screen's top-left corner).
    int32_t ShowPopup(WinControl* owner, int32_t colour);

    int DesignWidth() const override;
    int DesignHeight() const override;
    void CreateComponents() override;
    void BindEvents() override;

    // Fills the fields (except group leaveAlone) and colours the status label.
    // colour kFromTriple takes it from triple; otherwise triple becomes its E/S/L.
    void ShowColour(IntArray& triple, int32_t colour, int leaveAlone);
    // (-1, -1): the whole grid; a mouse position: the hovered cell and the one
    // enlarged before it.
    void DrawColourGrid(int x, int y);
    void UpdateCurrentColour();
    // Shows text in the status label for one second.
    void ShowCopiedNote(const Text& text);
    void OnResize();
    void OnFieldChanged(EditControl& field);
    void OnPaste(LabelControl& label);
    void OnCopyField(LabelControl& label);
    void OnCopyNumber(EditControl& field);
    // Right release on the grid at (x, y): pins, re-pins or unpins the values.
    void OnGridMouse(int x, int y);
    // The saturation slider moved to position (1..241); a position that gives
    // the saturation already in use changes nothing.
    void OnSaturationChanged(int position);
    // The colour of the decimal field becomes the result and the window goes.
    void ConfirmFromDecimalField();

    // The cell (row, column) at a grid position; false in a gap or outside.
    bool HitTestCell(int x, int y, int& row, int& column) const;
    // The colour of a grid cell at the current saturation.
    int32_t CellColour(int row, int column) const;

    int32_t Result = -1;
    EditControl RField;
    PainterControl BackSurface;
    EditControl HexField;
    EditControl DecimalField;
    LabelControl DecimalLabel;
    LabelControl RgbLabel;
    EditControl BField;
    EditControl GField;
    PainterControl GridSurface;
    EditControl EField;
    EditControl LField;
    EditControl SField;
    LabelControl StatusLabel;
    LabelControl EslLabel;
    LabelControl HexLabel;
    // Horizontal, positions 1 (saturation 240) to 241 (saturation 0).
    CenWuGunDongTiao1 SaturationSlider;
    TimerControl NoteTimer;
    PainterControl OverlaySurface;
    int32_t HoveredRow = -1, HoveredColumn = -1;
    int32_t DrawnRow = -1, DrawnColumn = -1;
    IntArray CurrentTriple;
    IntArray HoveredTriple;
    int32_t Gap = 0;
    int32_t Busy = 0;
    int32_t Pinned = 0;
    int32_t Saturation = 240;

    // Result, the four cell values, both triples, gap, busy, pinned, saturation.
    void Load(InputStream& in) override;
    void Save(OutputStream& out) const override;

protected:
    void CopyFrom(const CenWuYanSeXuanZeChuangKouLei& o);
    // Identity: a picker equals only itself.
    bool SameAs(const CenWuYanSeXuanZeChuangKouLei& o) const;

private:
    struct CellBox {
        int left, top, width, height;
    };
    CellBox CellAt(int row, int column) const;
    void DrawCell(int row, int column, bool hovered);
    int64_t CacheKey() const;
    void Finish(int32_t result);
    EditControl* Fields(int i);
    LabelControl* Labels(int i);

    Liveness liveness_;

    // The edit fields are copied, never streamed; the other child windows
    // are built by each picker for itself.
    static constexpr auto Fields() {
        return FieldList(Field<kFieldCopiedStreamed>(&ThisClass::Result),
                         Field<kFieldCopied>(&ThisClass::RField),
                         Field<kFieldUnused>(&ThisClass::BackSurface),
                         Field<kFieldCopied>(&ThisClass::HexField),
                         Field<kFieldCopied>(&ThisClass::DecimalField),
                         Field<kFieldUnused>(&ThisClass::DecimalLabel),
                         Field<kFieldUnused>(&ThisClass::RgbLabel),
                         Field<kFieldCopied>(&ThisClass::BField),
                         Field<kFieldCopied>(&ThisClass::GField),
                         Field<kFieldUnused>(&ThisClass::GridSurface),
                         Field<kFieldCopied>(&ThisClass::EField),
                         Field<kFieldCopied>(&ThisClass::LField),
                         Field<kFieldCopied>(&ThisClass::SField),
                         Field<kFieldUnused>(&ThisClass::StatusLabel),
                         Field<kFieldUnused>(&ThisClass::EslLabel),
                         Field<kFieldUnused>(&ThisClass::HexLabel),
                         Field<kFieldUnused>(&ThisClass::SaturationSlider),
                         Field<kFieldUnused>(&ThisClass::NoteTimer),
                         Field<kFieldUnused>(&ThisClass::OverlaySurface),
                         Field<kFieldCopiedStreamed>(&ThisClass::HoveredRow),
                         Field<kFieldCopiedStreamed>(&ThisClass::HoveredColumn),
                         Field<kFieldCopiedStreamed>(&ThisClass::DrawnRow),
                         Field<kFieldCopiedStreamed>(&ThisClass::DrawnColumn),
                         Field<kFieldCopiedStreamed>(&ThisClass::CurrentTriple),
                         Field<kFieldCopiedStreamed>(&ThisClass::HoveredTriple),
                         Field<kFieldCopiedStreamed>(&ThisClass::Gap),
                         Field<kFieldCopiedStreamed>(&ThisClass::Busy),
                         Field<kFieldCopiedStreamed>(&ThisClass::Pinned),
                         Field<kFieldCopiedStreamed>(&ThisClass::Saturation),
                         Field<kFieldUnused>(&ThisClass::liveness_));
    }
};
