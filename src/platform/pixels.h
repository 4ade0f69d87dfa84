// Pixel routines of the canvas, written straight into a surface.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics.h"
#include "pixelview.h"

namespace pixels {
using Pixel = std::uint32_t;  // 0xFFRRGGBB
// From (x0, y0) towards (x1, y1), end pixel left out. Dotted: 3 on, 3 off along the major axis,
// the off pixels in `gap`.
void Line(PixelView image, int x0, int y0, int x1, int y1, Pixel pen, TPenStyle style, Pixel gap);
// Filled with `brush` and outlined with `pen`, inside x1..x2-1, y1..y2-1.
void Ellipse(PixelView image, int x1, int y1, int x2, int y2, Pixel pen, Pixel brush);
// x1..x2-1, y1..y2-1, clipped to the image.
void Fill(PixelView image, int x1, int y1, int x2, int y2, Pixel color);
// `source` (w x h) stretched over `box`, nearest pixel, drawn only inside `clip` and the image.
void Stretch(PixelView image, const TRect& box, const TRect& clip, const Pixel* source, int w,
             int h);
// `source` (w x h, `stride` pixels a row) shown at `scale` device pixels a pixel, its
// pixel 0 at device position (originX, originY): device pixels [x0, x1) x [y0, y1) into `out`, x1 -
// x0 pixels a row. Each device pixel takes the share of every source pixel it covers, so that at a
// whole scale each pixel becomes an exact block, and at a fractional one every line keeps the
// same weight wherever it stands (blocks would come out one pixel wide here and two there).
// Below a scale of 1 a device pixel is the mean of the source pixels it covers, by their shares.
void Resample(const Pixel* source, int w, int h, std::ptrdiff_t stride, double scale,
              double originX, double originY, int x0, int y0, int x1, int y1, Pixel* out);
}  // namespace pixels
