// Pixel routines of the canvas, written straight into a surface.
#pragma once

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
}  // namespace pixels
