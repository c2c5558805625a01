#pragma once
// PainterControl: a window component that draws into its own image (the
// buffer) and shows it. Drawing follows GDI's rules unless anti-aliasing is on:
// a rectangle covers left..right-1 and top..bottom-1, a line leaves out its end
// point. The buffer follows the client size and exists before the window does,
// so hidden and not-yet-created painters can draw and measure.

#include "platform/ui/WinControl.h"

#include <memory>
#include <string_view>
#include <vector>

class BitmapObject;
class QImage;
class QPainter;
class QRectF;

class PainterControl : public WinControl {
    CENWU_DECLARE_CLASS(PainterControl, WinControl)
public:
    PainterControl();
    ~PainterControl() override;

    // Buffer mode: 1 draws off-screen and shows the image on CopyToWindow; 0
    // shows every drawing at once. Both keep the image.
    void SetBufferMode(int mode) { bufferMode_ = mode; }
    int GetBufferMode() const { return bufferMode_; }
    // Smooth edges for shapes (where the drawing stands in for GDI+).
    void SetAntiAlias(bool on) { antiAlias_ = on; }
    bool GetAntiAlias() const { return antiAlias_; }

    // Pen: colour 0x00BBGGRR, width in pixels; width 0 counts as 1, a negative
    // width (or SetNullPen) draws no outline.
    void SetPen(uint32_t color, int width = 1);
    void SetNullPen() { penWidth_ = -1; }
    // Brush: a solid fill colour, or hollow (no fill).
    void SetBrush(uint32_t color);
    void SetHollowBrush() { brushHollow_ = true; }
    uint32_t GetPenColor() const { return penColor_; }
    uint32_t GetBrushColor() const { return brushColor_; }
    // Text drawing: colour, and whether the text cell is filled with the back colour.
    void SetTextColor(uint32_t color) override;
    void SetTextTransparent(bool transparent) { textTransparent_ = transparent; }
    void SetBackColor(uint32_t color) override;

    // Fills the whole image with the back colour.
    void Clear();
    void Clear(uint32_t color);
    void FillRect(const RectInfo& r, uint32_t color);
    void DrawRect(int left, int top, int right, int bottom);
    void DrawRoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
    void DrawEllipse(int left, int top, int right, int bottom);
    void DrawLine(int x1, int y1, int x2, int y2);
    // Points as x, y pairs; closed and filled with the brush.
    void DrawPolygon(const std::vector<PointInfo>& points);
    void SetPixel(int x, int y, uint32_t color);
    // The colour at (x, y), 0xFFFFFFFF outside the image.
    uint32_t GetPixel(int x, int y) const;

    // One line of text with its top-left corner at (x, y).
    void DrawText(int x, int y, std::u16string_view text);
    // Text laid out in a rectangle with DT_* flags (CR LF, CR or LF break lines
    // unless DT_SINGLELINE).
    void DrawTextInRect(const Text& text, const RectInfo& r, int format);
    // The extent of one line of text in the current font; the height is the
    // font's line height, also for an empty text.
    SizeInfo MeasureText(std::u16string_view text) const;

    // Draws a bitmap at (x, y), stretched to width x height (0 = its own size).
    // Modes: BitmapCopy (an alpha channel is blended), BitmapColorKey (pixels
    // of keyColor are left out), BitmapAlpha (blended, times alpha 0..255).
    void DrawBitmap(const BitmapObject& bitmap, int x, int y, int width = 0, int height = 0,
                    int mode = BitmapCopy, uint32_t keyColor = 0, int alpha = 255);

    // Shows the image: on target's window (its image becomes a copy of this
    // one, stretched to its size when stretch is set), or on this painter's own
    // window when target is null.
    void CopyToWindow(PainterControl* target = nullptr, bool stretch = false);
    // A copy of the image as a bitmap.
    BitmapObject GetImage() const;
    // The image (platform side).
    const QImage& Image() const;

protected:
    QWidget* CreateNativeWidget(QWidget* parent) override;
    void OnResized(int clientWidth, int clientHeight) override;
    void ApplyFont() override;
    void ApplyColors() override;

    void CopyFrom(const PainterControl& o);
    bool SameAs(const PainterControl& o) const;

private:
    struct State;
    struct StateForm;
    QImage& EnsureImage() const;
    void ResizeImage(int width, int height, uint32_t back, int keepWidth, int keepHeight) const;
    void Shown();
    // Pen, brush and smoothing of the shape calls.
    void SetShapeTools(QPainter& p) const;
    // The rectangle a shape from left, top to right, bottom (both outside) is drawn in.
    QRectF ShapeRect(int left, int top, int right, int bottom) const;

    std::unique_ptr<State> state_;
    int bufferMode_ = 0;
    bool antiAlias_ = false;
    uint32_t penColor_ = 0;
    int penWidth_ = 1;
    uint32_t brushColor_ = 0xFFFFFF;
    bool brushHollow_ = false;
    bool textTransparent_ = true;

    // The picture, font and pending resizes are copied, not compared.
    static constexpr auto Fields() {
        return FieldList(FieldWithForm<StateForm, kFieldCopied>(&ThisClass::state_),
                         Field<kFieldCopiedCompared>(&ThisClass::bufferMode_),
                         Field<kFieldCopiedCompared>(&ThisClass::antiAlias_),
                         Field<kFieldCopiedCompared>(&ThisClass::penColor_),
                         Field<kFieldCopiedCompared>(&ThisClass::penWidth_),
                         Field<kFieldCopiedCompared>(&ThisClass::brushColor_),
                         Field<kFieldCopiedCompared>(&ThisClass::brushHollow_),
                         Field<kFieldCopiedCompared>(&ThisClass::textTransparent_));
    }
};
