/*
 * Carries out drawing calls at once on the owner form's surface. Colours and fonts are converted
 * from the current pen, brush and font at each call, the pixel and glyph helpers do the drawing,
 * and the form is then told which rectangle changed. Rectangles exclude their right and bottom
 * edges.
 */
#include "platform/canvas.h"

#include <algorithm>

#include "platform/forms.h"
#include "platform/glyphs.h"
#include "platform/pixels.h"
#include "platform/utf8.h"

TCanvas::TCanvas(TForm& owner) : owner_(owner) {}
TCanvas::~TCanvas() = default;

void TCanvas::MoveTo(int x, int y) {
    PenPos = {x, y};
}

void TCanvas::LineTo(int x, int y) {
    pixels::Line(owner_.Surface().View(), PenPos.X, PenPos.Y, x, y, ToPixel(Pen.Color), Pen.Style,
                 ToPixel(Brush.Color));
    // The line may run in any direction, so the corners are sorted, and 1 is added for the
    // exclusive edges: (10,5) to (4,5) reports {4,5,11,6}. PenPos must still hold the start here.
    owner_.SurfaceChanged({std::min(PenPos.X, x), std::min(PenPos.Y, y), std::max(PenPos.X, x) + 1,
                           std::max(PenPos.Y, y) + 1});
    PenPos = {x, y};
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    pixels::Ellipse(owner_.Surface().View(), x1, y1, x2, y2, ToPixel(Pen.Color),
                    ToPixel(Brush.Color));
    owner_.SurfaceChanged({x1, y1, x2, y2});
}

void TCanvas::FillRect(const TRect& r) {
    pixels::Fill(owner_.Surface().View(), r.Left, r.Top, r.Right, r.Bottom, ToPixel(Brush.Color));
    // Descriptions given through Describe last only while part of their box is unerased, so the
    // surface must hear of the fill.
    owner_.Surface().Erased(r);
    // A fill covers painted controls only until the repaint after the handler brings them back.
    owner_.InvalidatePaintedIn(r);
    owner_.SurfaceChanged(r);
}

void TCanvas::TextOut(int x, int y, const String& text) {
    const glyphs::Face& face = glyphs::FaceFor(Font);
    // Decoded once, so the measured box and the drawn glyphs come from the same characters.
    const std::u32string s = utf8::Decode(text);
    const int w = glyphs::TextWidth(face, s);
    const TRect box{x, y, x + w, y + glyphs::LineHeight(face)};
    const PixelView view = owner_.Surface().View();
    // The background goes first; filled later, it would cover the glyphs.
    pixels::Fill(view, box.Left, box.Top, box.Right, box.Bottom, ToPixel(Brush.Color));
    glyphs::Draw(view, box, x, y, face, s, ToPixel(Font.Color));
    PenPos = {x + w, y};
    owner_.SurfaceChanged(box);
}

void TCanvas::Describe(const TRect& box, const String& text) {
    owner_.Surface().Describe(box, text);
}

int TCanvas::TextWidth(const String& text) const {
    return glyphs::TextWidth(glyphs::FaceFor(Font), utf8::Decode(text));
}

// The text is ignored: the height is one line of the current font, even for an empty string.
int TCanvas::TextHeight(const String&) const {
    return glyphs::LineHeight(glyphs::FaceFor(Font));
}
