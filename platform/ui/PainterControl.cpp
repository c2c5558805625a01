/*
 * Draws shapes, text and bitmaps into a QImage kept in State, and shows that image from its
 * widget's paint event. Drawing calls reach the image only through EnsureImage, which first
 * applies any resize that OnResized deferred and then matches the image to the current client
 * size, so a painter with no window yet can still draw. Most drawing calls end in Shown, which
 * repaints at once only in buffer mode 0; in mode 1 the picture appears through CopyToWindow. Pen,
 * brush, smoothing and text transparency are plain fields, and the font and its rotation are set
 * by ApplyFont.
 */
#include "platform/ui/PainterControl.h"

#include "platform/os/Memory.h"
#include "platform/ui/BitmapObject.h"
#include "platform/ui/FontText.h"
#include "platform/ui/QtConvert.h"

#include <QFontMetrics>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

CENWU_IMPLEMENT_CLASS(PainterControl, u"Platform.PainterControl")

struct PainterControl::State {
    // Null while either client dimension is zero or a picture could not be made; every drawing
    // call then does nothing.
    QImage image;
    QFont font;
    // Taken from the parsed font spec; DrawText rotates by minus a tenth of it.
    int angle = 0;
    // Resizes not yet applied to the image (a window comes up through several
    // sizes before anything is drawn): the size last given, the part of the
    // old picture every one of them keeps, and the background they fill in.
    bool resizePending = false;
    int pendingWidth = 0;
    int pendingHeight = 0;
    int keepWidth = 0;
    int keepHeight = 0;
    QRgb pendingBack = 0;
};

// A copy draws on a picture of its own.
struct PainterControl::StateForm {
    // Assigning State alone would share the QImage's pixels through implicit sharing; copy() gives
    // the destination its own pixels at once.
    static void Copy(std::unique_ptr<State>& dst, const std::unique_ptr<State>& src) {
        *dst = *src;
        dst->image = src->image.copy();
    }
};

namespace {

class PainterWidget : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Paints only the damaged rectangle, from the same place in the image; calling Image() first
    // brings the buffer up to the client size.
    void paintEvent(QPaintEvent* e) override {
        auto* control = dynamic_cast<PainterControl*>(WinControl::FromNative(this));
        if (!control) return;
        QPainter p(this);
        const QImage& img = control->Image();
        if (!img.isNull()) p.drawImage(e->rect().topLeft(), img, e->rect());
    }
};

// A big picture goes into a block the system may back with large pages: its
// first fill would otherwise fault in every 4 KB of it one by one, which took
// longer than all the drawing of an empty grid.
constexpr qsizetype kLargePictureBytes = qsizetype{1} << 20;

// Pictures of 1 MiB or more (e.g. 512 x 512 x 4 = 1,048,576 bytes) go in a large block. Smaller
// ones, a byte count that overflowed (bytes / height differs from stride) and a failed allocation
// use Qt's own allocation instead. A height of zero never reaches the division, because zero bytes
// is below the threshold. QImage calls the cleanup function to free the block once no image shares
// it.
QImage NewPicture(int width, int height) {
    const qsizetype stride = qsizetype{width} * 4;
    const qsizetype bytes = stride * height;
    if (bytes < kLargePictureBytes || bytes / height != stride) return QImage(width, height, QImage::Format_RGB32);
    void* block = AllocateLargeBlock(static_cast<size_t>(bytes));
    if (!block) return QImage(width, height, QImage::Format_RGB32);
    return QImage(static_cast<uchar*>(block), width, height, stride, QImage::Format_RGB32,
                  [](void* info) { FreeLargeBlock(info); }, block);
}

uint32_t Rgb(uint32_t colorRef) { return ResolveColor(colorRef); }

// ResolveColor turns the colour reference into the value that RedOf, GreenOf and BlueOf split.
QRgb ToQRgb(uint32_t colorRef) {
    uint32_t c = Rgb(colorRef);
    return qRgb(RedOf(c), GreenOf(c), BlueOf(c));
}

}  // namespace

PainterControl::PainterControl() : state_(std::make_unique<State>()) {
    state_->font = QFontFromFontText(Text());
}

PainterControl::~PainterControl() = default;

QWidget* PainterControl::CreateNativeWidget(QWidget* parent) {
    auto* w = new PainterWidget(parent);
    // The image covers every pixel; Qt need not clear first.
    w->setAttribute(Qt::WA_OpaquePaintEvent);
    return w;
}

// The image at width x height: the background, and the old picture's top
// left keepWidth x keepHeight pixels over it.
void PainterControl::ResizeImage(int width, int height, uint32_t back, int keepWidth, int keepHeight) const {
    QImage& img = state_->image;
    // A zero dimension leaves a null image, which the drawing calls treat as nothing to draw on.
    if (width == 0 || height == 0) {
        img = QImage();
        return;
    }
    QImage fresh = NewPicture(width, height);
    if (fresh.isNull()) {
        img = QImage();
        return;
    }
    fresh.fill(back);
    // Source mode copies the kept pixels exactly instead of blending them. E.g. going from 800x600
    // to 1024x768 while keeping 800x600 leaves that corner as it was and fills the new border with
    // back.
    if (!img.isNull() && keepWidth > 0 && keepHeight > 0) {
        QPainter p(&fresh);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPoint(0, 0), img, QRect(0, 0, keepWidth, keepHeight));
    }
    img = std::move(fresh);
}

// Works in two steps: a deferred resize at the size and background recorded then; and, if the
// client size has changed since, a direct resize to the current size with the current back colour
// that keeps the whole old picture. Negative client sizes count as zero. It is const but changes
// the image through state_.
QImage& PainterControl::EnsureImage() const {
    State& s = *state_;
    QImage& img = s.image;
    int w = std::max(0, GetClientWidth()), h = std::max(0, GetClientHeight());
    if (s.resizePending) {
        s.resizePending = false;
        ResizeImage(s.pendingWidth, s.pendingHeight, s.pendingBack, s.keepWidth, s.keepHeight);
    }
    if (img.width() != w || img.height() != h) ResizeImage(w, h, ToQRgb(GetBackColor()), img.width(), img.height());
    return img;
}

const QImage& PainterControl::Image() const { return EnsureImage(); }

void PainterControl::OnResized(int, int) {
    // The image follows at its next use. Until then each resize only narrows
    // what it keeps of the old picture, so the image comes out as if every
    // resize had made its own; a resize that would fill in another background
    // applies those before it first.
    State& s = *state_;
    const int w = std::max(0, GetClientWidth()), h = std::max(0, GetClientHeight());
    const QRgb back = ToQRgb(GetBackColor());
    // A new background while a resize is pending: EnsureImage applies the pending resize with its
    // own colour, then sizes the image to the current client size with the new colour, so the size
    // check below returns. E.g. 800x600 to 400x300 under colour A, then 1000x700 under B: a
    // 400x300 image filled with A, then 1000x700 filled with B around it.
    if (s.resizePending && back != s.pendingBack) EnsureImage();
    if (!s.resizePending) {
        // E.g. an 800x600 image resized to 400x300 and then to 1000x700 before any drawing: keep
        // narrows to 400x300 and stays there, so the result is 1000x700 with only the old top-left
        // 400x300, as two separate resizes would give.
        if (s.image.width() == w && s.image.height() == h) return;
        s.resizePending = true;
        s.pendingBack = back;
        s.keepWidth = s.image.width();
        s.keepHeight = s.image.height();
    }
    s.pendingWidth = w;
    s.pendingHeight = h;
    s.keepWidth = std::min(s.keepWidth, w);
    s.keepHeight = std::min(s.keepHeight, h);
}

void PainterControl::Shown() {
    // In buffer mode 0 each drawing schedules a repaint of the whole widget; otherwise the window
    // keeps its last picture until CopyToWindow.
    if (bufferMode_ == 0 && NativeWidget()) NativeWidget()->update();
}

// A negative pen width means no outline, and a hollow brush means no fill.
void PainterControl::SetShapeTools(QPainter& p) const {
    p.setRenderHint(QPainter::Antialiasing, antiAlias_);
    p.setPen(penWidth_ < 0 ? QPen(Qt::NoPen) : QPen(QColor::fromRgb(ToQRgb(penColor_)), penWidth_));
    p.setBrush(brushHollow_ ? QBrush(Qt::NoBrush) : QBrush(QColor::fromRgb(ToQRgb(brushColor_))));
}

QRectF PainterControl::ShapeRect(int left, int top, int right, int bottom) const {
    // Smooth outlines sit on pixel centres; plain ones cover left..right-1.
    qreal off = antiAlias_ ? 0.5 : 0.0;
    // E.g. left 10 and right 20 give x 10 and width 9, so a one-pixel outline covers columns 10 to
    // 19.
    return QRectF(left + off, top + off, right - left - 1, bottom - top - 1);
}

void PainterControl::ApplyFont() {
    // Parsed once: the text is set on every bold change while cells are painted.
    const FontSpec fs = ParseFontText(GetFontText().IsEmpty() ? DefaultFontText() : GetFontText());
    // An empty font text falls back to DefaultFontText. The angle is kept for DrawText, and the
    // widget's font is set only once the widget exists.
    state_->font = QFontFromFontSpec(fs);
    state_->angle = fs.Angle;
    if (NativeWidget()) NativeWidget()->setFont(state_->font);
}

void PainterControl::ApplyColors() {
    // The image is the whole look; the widget's palette is not used.
}

void PainterControl::SetPen(uint32_t color, int width) {
    penColor_ = color;
    penWidth_ = width < 0 ? -1 : std::max(1, width);
}

// Choosing a colour also clears a hollow brush, so filling is turned back on.
void PainterControl::SetBrush(uint32_t color) {
    brushColor_ = color;
    brushHollow_ = false;
}

void PainterControl::SetTextColor(uint32_t color) { WinControl::SetTextColor(color); }
void PainterControl::SetBackColor(uint32_t color) { WinControl::SetBackColor(color); }

void PainterControl::Clear() { Clear(GetBackColor()); }

void PainterControl::Clear(uint32_t color) {
    QImage& img = EnsureImage();
    if (img.isNull()) return;
    img.fill(ToQRgb(color));
    Shown();
}

void PainterControl::FillRect(const RectInfo& r, uint32_t color) {
    QImage& img = EnsureImage();
    if (img.isNull()) return;
    QPainter p(&img);
    p.fillRect(ToQRect(r), QColor::fromRgb(ToQRgb(color)));
    Shown();
}

// Points outside the image are ignored, as are all points on a null image, whose width and height
// are 0. No repaint is scheduled, so the pixels show only at the next Shown, paint or
// CopyToWindow.
void PainterControl::SetPixel(int x, int y, uint32_t color) {
    QImage& img = EnsureImage();
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return;
    img.setPixel(x, y, ToQRgb(color));
}

uint32_t PainterControl::GetPixel(int x, int y) const {
    // Reads the buffer, so it reflects drawing that has not been shown yet.
    const QImage& img = EnsureImage();
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return 0xFFFFFFFFu;
    QRgb c = img.pixel(x, y);
    return MakeRgb(qRed(c), qGreen(c), qBlue(c));
}

void PainterControl::DrawRect(int left, int top, int right, int bottom) {
    QImage& img = EnsureImage();
    if (img.isNull()) return;
    // Reversed corners are swapped first; the round rectangle and the ellipse do not do this.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    QPainter p(&img);
    if (antiAlias_) {
        SetShapeTools(p);
        p.drawRect(ShapeRect(left, top, right, bottom));
        Shown();
        return;
    }
    if (penWidth_ < 0) {
        // Without an outline GDI fills one pixel less to the right and bottom.
        if (!brushHollow_ && right - left > 1 && bottom - top > 1)
            p.fillRect(QRect(left, top, right - left - 1, bottom - top - 1), QColor::fromRgb(ToQRgb(brushColor_)));
        Shown();
        return;
    }
    // With an outline the fill is inset one pixel on each side: 10 to 20 fills 11 to 18, and the
    // outline takes 10 and 19. The shape must be more than two pixels wide and high to be filled.
    if (!brushHollow_ && right - left > 2 && bottom - top > 2)
        p.fillRect(QRect(left + 1, top + 1, right - left - 2, bottom - top - 2), QColor::fromRgb(ToQRgb(brushColor_)));
    if (right > left && bottom > top) {
        QColor pc = QColor::fromRgb(ToQRgb(penColor_));
        int w = penWidth_;
        // A one-pixel pen is drawn as four one-pixel strips, along the rows top and bottom - 1 and
        // the columns left and right - 1. A wider pen uses a square-capped, mitred pen centred on
        // the left..right-1 rectangle's edges.
        if (w <= 1) {
            p.fillRect(QRect(left, top, right - left, 1), pc);
            p.fillRect(QRect(left, bottom - 1, right - left, 1), pc);
            p.fillRect(QRect(left, top, 1, bottom - top), pc);
            p.fillRect(QRect(right - 1, top, 1, bottom - top), pc);
        } else {
            p.setPen(QPen(pc, w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
        }
    }
    Shown();
}

void PainterControl::DrawRoundRect(int left, int top, int right, int bottom, int ew, int eh) {
    QImage& img = EnsureImage();
    if (img.isNull()) return;
    QPainter p(&img);
    SetShapeTools(p);
    // The ellipse width and height of the corners are diameters; Qt takes radii, hence the
    // halving.
    p.drawRoundedRect(ShapeRect(left, top, right, bottom), ew / 2.0, eh / 2.0);
    Shown();
}

void PainterControl::DrawEllipse(int left, int top, int right, int bottom) {
    QImage& img = EnsureImage();
    if (img.isNull()) return;
    QPainter p(&img);
    SetShapeTools(p);
    p.drawEllipse(ShapeRect(left, top, right, bottom));
    Shown();
}

void PainterControl::DrawLine(int x1, int y1, int x2, int y2) {
    QImage& img = EnsureImage();
    // Without a pen no line is drawn.
    if (img.isNull() || penWidth_ < 0) return;
    // Smooth or wide lines go through QPainter, shifted half a pixel so they run through pixel
    // centres. Flat caps keep them from extending past their ends.
    if (antiAlias_ || penWidth_ > 1) {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, antiAlias_);
        p.setPen(QPen(QColor::fromRgb(ToQRgb(penColor_)), penWidth_, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(x1 + 0.5, y1 + 0.5), QPointF(x2 + 0.5, y2 + 0.5));
        Shown();
        return;
    }
    // Bresenham, leaving out the end point as LineTo does.
    QRgb c = ToQRgb(penColor_);
    // E.g. (0,0) to (3,1): dx 3, dy -1, err 2. This sets (0,0), (1,0) and (2,1), then stops at
    // (3,1) without setting it. Points off the image are skipped, but the walk continues, and
    // equal end points draw nothing.
    int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    int x = x1, y = y1;
    while (!(x == x2 && y == y2)) {
        if (x >= 0 && y >= 0 && x < img.width() && y < img.height()) img.setPixel(x, y, c);
        int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x += sx; }
        if (e2 <= dx) { err += dx; y += sy; }
    }
    Shown();
}

void PainterControl::DrawPolygon(const std::vector<PointInfo>& points) {
    QImage& img = EnsureImage();
    if (img.isNull() || points.size() < 2) return;
    QPolygon poly;
    for (const PointInfo& pt : points) poly << QPoint(pt.X, pt.Y);
    QPainter p(&img);
    SetShapeTools(p);
    // QPainter's default odd-even fill rule decides which parts of a self-crossing polygon are
    // filled.
    p.drawPolygon(poly);
    Shown();
}

void PainterControl::DrawText(int x, int y, std::u16string_view text) {
    QImage& img = EnsureImage();
    if (img.isNull() || text.empty()) return;
    QPainter p(&img);
    p.setFont(state_->font);
    QFontMetrics fm(state_->font);
    QString s = ToQString(text);
    // The origin moves before the rotation, so the text turns about (x, y). The background cell
    // (advance by line height) is filled in the rotated frame, and the baseline at the ascent
    // makes y the top.
    p.translate(x, y);
    if (state_->angle != 0) p.rotate(-state_->angle / 10.0);
    if (!textTransparent_) p.fillRect(QRect(0, 0, fm.horizontalAdvance(s), fm.height()), QColor::fromRgb(ToQRgb(GetBackColor())));
    p.setPen(QColor::fromRgb(ToQRgb(GetTextColor())));
    p.drawText(0, fm.ascent(), s);
    Shown();
}

void PainterControl::DrawTextInRect(const Text& text, const RectInfo& r, int format) {
    QImage& img = EnsureImage();
    if (img.isNull() || text.IsEmpty()) return;
    QString s = ToQtLines(text);
    QRect rect = ToQRect(r);
    QFontMetrics fm(state_->font);
    int flags = 0;
    if (format & DT_CENTER) flags |= Qt::AlignHCenter;
    else if (format & DT_RIGHT) flags |= Qt::AlignRight;
    else flags |= Qt::AlignLeft;
    if (format & DT_VCENTER) flags |= Qt::AlignVCenter;
    else if (format & DT_BOTTOM) flags |= Qt::AlignBottom;
    else flags |= Qt::AlignTop;
    // A single line joins the lines with spaces; otherwise DT_WORDBREAK turns on Qt's word
    // wrapping.
    if (format & DT_SINGLELINE) s.replace(QChar(u'\n'), QChar(u' '));
    else if (format & DT_WORDBREAK) flags |= Qt::TextWordWrap;
    // The ellipsis is applied line by line, each line cut to the rectangle's width; it is skipped
    // when wrapping.
    if ((format & DT_END_ELLIPSIS) && !(format & DT_WORDBREAK)) {
        QStringList lines = s.split(QChar(u'\n'));
        for (QString& line : lines) line = fm.elidedText(line, Qt::ElideRight, rect.width());
        s = lines.join(QChar(u'\n'));
    }
    if (format & DT_NOCLIP) flags |= Qt::TextDontClip;
    QPainter p(&img);
    p.setFont(state_->font);
    if (!(format & DT_NOCLIP)) p.setClipRect(rect);
    // Only the text's bounding box, worked out with the same flags, is filled with the back
    // colour; it is clipped to the rectangle unless DT_NOCLIP is set.
    if (!textTransparent_) {
        QRect used = p.boundingRect(rect, flags, s);
        p.fillRect(used, QColor::fromRgb(ToQRgb(GetBackColor())));
    }
    p.setPen(QColor::fromRgb(ToQRgb(GetTextColor())));
    p.drawText(rect, flags, s);
    Shown();
}

SizeInfo PainterControl::MeasureText(std::u16string_view text) const {
    // Uses the font from ApplyFont, not the widget's, so it works without a window.
    QFontMetrics fm(state_->font);
    return SizeInfo{fm.horizontalAdvance(ToQString(text)), fm.height()};
}

void PainterControl::DrawBitmap(const BitmapObject& bitmap, int x, int y, int width, int height, int mode,
                                uint32_t keyColor, int alpha) {
    QImage& img = EnsureImage();
    const QImage* src = bitmap.Image();
    if (img.isNull() || !src || src->isNull()) return;
    int w = width > 0 ? width : src->width();
    int h = height > 0 ? height : src->height();
    // Scaled only when the size differs; scaled() ignores the aspect ratio.
    QImage pic = (w == src->width() && h == src->height()) ? *src : src->scaled(w, h);
    QPainter p(&img);
    // The bitmap becomes ARGB32, and each pixel whose RGB equals the key becomes fully
    // transparent. The key's alpha byte is not compared.
    if (mode == BitmapColorKey) {
        pic = pic.convertToFormat(QImage::Format_ARGB32);
        QRgb key = ToQRgb(keyColor) & 0xFFFFFF;
        for (int yy = 0; yy < pic.height(); ++yy) {
            auto* line = reinterpret_cast<QRgb*>(pic.scanLine(yy));
            for (int xx = 0; xx < pic.width(); ++xx)
                if ((line[xx] & 0xFFFFFF) == key) line[xx] = 0;
        }
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else if (mode == BitmapAlpha) {
        p.setOpacity(std::clamp(alpha, 0, 255) / 255.0);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else {
        // In copy mode the bitmap is blended only when it has an alpha channel; otherwise its
        // pixels replace the image's.
        p.setCompositionMode(pic.hasAlphaChannel() ? QPainter::CompositionMode_SourceOver
                                                   : QPainter::CompositionMode_Source);
    }
    p.drawImage(x, y, pic);
    Shown();
}

void PainterControl::CopyToWindow(PainterControl* target, bool stretch) {
    const QImage& img = EnsureImage();
    // Without another target the image stays as it is; only this painter's own window repaints.
    if (!target || target == this) {
        if (NativeWidget()) NativeWidget()->update();
        return;
    }
    if (!img.isNull() && img.width() == std::max(0, target->GetClientWidth()) &&
        img.height() == std::max(0, target->GetClientHeight())) {
        // A picture of the target's whole size replaces the target's: the two
        // share it until either draws again, which copies it then. The target
        // neither makes nor fills an image of its own first (a fresh image
        // costs a page fault per 4 KB, much more than the drawing in it).
        State& t = *target->state_;
        t.image = img;
        // The shared image already has the target's client size, so the target's deferred resize
        // is dropped.
        t.resizePending = false;
        if (target->NativeWidget()) target->NativeWidget()->update();
        return;
    }
    // The target's image is first brought to its own size. The source is copied exactly, at 0,0 or
    // stretched over the whole target; anything beyond the target is cut off, and target pixels it
    // does not cover keep their old values.
    QImage& dst = target->EnsureImage();
    if (dst.isNull() || img.isNull()) return;
    QPainter p(&dst);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    if (stretch) p.drawImage(QRect(0, 0, dst.width(), dst.height()), img);
    else p.drawImage(0, 0, img);
    p.end();
    if (target->NativeWidget()) target->NativeWidget()->update();
}

BitmapObject PainterControl::GetImage() const { return BitmapObject::FromImage(EnsureImage()); }

void PainterControl::CopyFrom(const PainterControl& o) {
    WinControl::CopyFrom(o);
    // The Fields list copies state_ through StateForm, so the copy gets its own picture.
    CopyFields(Fields(), *this, o);
}

bool PainterControl::SameAs(const PainterControl& o) const {
    return WinControl::SameAs(o) && SameFields(Fields(), *this, o);
}
