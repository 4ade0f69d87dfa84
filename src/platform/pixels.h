// Pixel routines of the canvas, written straight into a surface image.
#pragma once

#include <QImage>
#include <QRect>

#include "graphics.h"

namespace pixels {
// From (x0, y0) towards (x1, y1), end pixel left out. Dotted: 3 on, 3 off along the major axis,
// the off pixels in `gap`.
void Line(QImage& image, int x0, int y0, int x1, int y1, QRgb pen, TPenStyle style, QRgb gap);
// Filled with `brush` and outlined with `pen`, inside x1..x2-1, y1..y2-1.
void Ellipse(QImage& image, int x1, int y1, int x2, int y2, QRgb pen, QRgb brush);
// x1..x2-1, y1..y2-1, clipped to the image.
void Fill(QImage& image, int x1, int y1, int x2, int y2, QRgb color);
}  // namespace pixels
