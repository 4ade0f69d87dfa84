// The drawing canvas of a form's surface.
#pragma once

#include "graphics.h"

class TForm;

// Draws at once into the form's surface, in client coordinates of the visible client area.
// Pen, brush, font and pen position persist between calls.
class TCanvas {
  public:
    explicit TCanvas(TForm& owner);
    ~TCanvas();

    TPen Pen;
    TBrush Brush;
    TFont Font;
    TPoint PenPos;

    void MoveTo(int x, int y);
    // A 1-pixel line from PenPos to (x, y), the end pixel left out; PenPos ends at (x, y).
    // psDot: 3 pixels on, 3 off, counted along the major axis; the gaps take the brush colour.
    void LineTo(int x, int y);
    // Outlined with the pen and filled with the brush, inside x1..x2-1, y1..y2-1.
    void Ellipse(int x1, int y1, int x2, int y2);
    // x1..x2-1, y1..y2-1 in the brush colour.
    void FillRect(const TRect& r);
    // An opaque box in the brush colour, one line high, then the text; PenPos -> top-right.
    void TextOut(int x, int y, const String& text);
    // Tells assistive technology what the drawing just made inside `box` shows (a line by its
    // role, a dot by its values): the surface's description keeps it while some of that box is
    // left unerased.
    void Describe(const TRect& box, const String& text);
    int TextWidth(const String& text) const;
    int TextHeight(const String& text) const;

  private:
    TForm& owner_;
};
