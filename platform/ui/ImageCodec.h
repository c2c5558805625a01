#pragma once
// Image decoding and encoding (platform/ui only).

#include "platform/core/ByteBlock.h"

#include <QImage>

// Any format Qt reads; a null image when the bytes are not one.
QImage DecodeImage(const ByteBlock& bytes);
// Uncompressed bottom-up BMP, 24 bits (alpha dropped) or 32 bits (BGRA).
ByteBlock EncodeBmp(const QImage& image, int bitsPerPixel);
// PNG with an alpha channel (stb_image_write).
ByteBlock EncodePng(const QImage& image);
