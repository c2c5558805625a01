#pragma once
// The SVG drawing kit: renders SVG source to an encoded image.

#include "platform/core/ByteBlock.h"

class SvgRenderer {
public:
    enum Format : int { FormatPng = 0, FormatBmp = 1 };

    // Renders svg at width x height pixels. background is 0xRRGGBBAA. Format 0:
    // PNG with alpha, on the background (0 = transparent). Format 1: a 24-bit
    // BMP on an opaque background (white when 0). Empty when the source cannot
    // be read or the size is not positive.
    static ByteBlock RenderToImage(const ByteBlock& svg, int width, int height, uint32_t background, int format);
    // True when the bytes parse as an SVG document.
    static bool IsValid(const ByteBlock& svg);
};
