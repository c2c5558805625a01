#pragma once
// SVG icons and the process-wide icon cache. Every rendered image is kept in
// one buffer that is also the file "cenwu.svgs" in the settings folder: read at
// the first request of the process, extended by every image rendered since and
// written back (atomically) when its content changed.
//
// File format: records one after the other, no header. Each record is N (the
// image's length), the key (block hash of the SVG bytes, width, height, format
// code), all 32-bit little-endian, then the N image bytes. A lookup walks the
// records from the start; a record that runs past the end ends the file.

#include "platform/core/ByteBlock.h"
#include "platform/core/Text.h"

// Image format codes of the cache and the renderer.
enum IconImageFormat : int { IconFormatPng = 0, IconFormatBmp = 1 };

// The encoded image of svg at width x height: from the cache, else rendered and
// appended. An empty svg is filled with the RCDATA resource resourceId first
// (the caller's block keeps those bytes). Unless noScaling, width and height are
// multiplied by the control DPI factor (truncated). background is 0xRRGGBBAA
// (0: transparent for PNG, white for BMP) and not part of the key. A document
// that cannot be read gives an empty image, remembered as such.
ByteBlock GetCachedIconImage(int resourceId, ByteBlock& svg, int width, int height, int format, bool noScaling,
                             int background);
// The PNG image of resource resourceId at width x height (DPI-scaled).
ByteBlock RenderIconById(int resourceId, int width, int height);
// Writes the cache file when the buffer changed since it was read or last
// written; a failed write is tried again by the next call. The main window
// calls it when it closes (and closes the input box window there itself).
void SaveIconCacheIfChanged();

// The cache file's path: the settings folder + "/cenwu.svgs".
Text IconCacheFilePath();
// Forgets the buffer, so the next request reads the file again, as a new
// process would (tests).
void ResetIconCacheForTests();
// How many images were rendered (cache misses) since the process started (tests).
int IconCacheRenderCount();
