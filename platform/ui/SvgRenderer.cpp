/*
 * Renders SVG bytes with QSvgRenderer into an ARGB image filled with a background, then encodes it
 * as PNG or 24-bit BMP through ImageCodec.
 */
#include "platform/ui/SvgRenderer.h"

#include "platform/ui/ImageCodec.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace {

QByteArray ToQBytes(const ByteBlock& b) {
    return QByteArray(reinterpret_cast<const char*>(b.Data()), b.Size());
}

// Unpacks 0xRRGGBBAA: 0xFF000080 gives red at alpha 128.
QColor FromRgba(uint32_t rgba) {
    return QColor(static_cast<int>(rgba >> 24), static_cast<int>((rgba >> 16) & 0xFF),
                  static_cast<int>((rgba >> 8) & 0xFF), static_cast<int>(rgba & 0xFF));
}

}  // namespace

bool SvgRenderer::IsValid(const ByteBlock& svg) {
    if (svg.IsEmpty()) return false;
    QSvgRenderer r(ToQBytes(svg));
    return r.isValid();
}

ByteBlock SvgRenderer::RenderToImage(const ByteBlock& svg, int width, int height, uint32_t background, int format) {
    // Each side must be 1 to 16384 pixels; anything else gives an empty block.
    if (svg.IsEmpty() || width <= 0 || height <= 0 || width > 16384 || height > 16384) return {};
    QSvgRenderer renderer(ToQBytes(svg));
    if (!renderer.isValid()) return {};
    QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
    if (format == FormatBmp) {
        QColor bg = background == 0 ? QColor(Qt::white) : FromRgba(background);
        // The 24-bit BMP keeps no alpha, so the background is made opaque first.
        bg.setAlpha(255);
        img.fill(bg);
    } else {
        img.fill(background == 0 ? QColor(Qt::transparent) : FromRgba(background));
    }
    {
        // The painter's scope ends before encoding, so all drawing is finished on the image.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        renderer.render(&p, QRectF(0, 0, width, height));
    }
    if (format == FormatBmp) return EncodeBmp(img, 24);
    return EncodePng(img);
}
