// Text from our own glyph masks: each face's characters as 1-bit masks with whole-pixel
// advances, no kerning, so that every backend shows the same pixels.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/graphics.h"
#include "platform/pixelview.h"

namespace glyphs {

struct Face;  // one face, size and style

// By Name, Height and Bold; colour and charset play no part. A face or size we have no masks
// for gets the nearest we have: the same stand-in family, then the same weight, then the
// nearest size.
const Face& FaceFor(const TFont& font);

int Ascent(const Face& face);
// The height of one line: TextHeight and a label's line step.
int LineHeight(const Face& face);
// A character without a glyph takes U+FFFD's advance (and is drawn as U+FFFD).
int Advance(const Face& face, char32_t c);
// The sum of the advances.
int TextWidth(const Face& face, std::u32string_view text);

// Draws `text` with the top of its line at y and its pen starting at x, in `color`
// (0xFFRRGGBB), writing only inside `clip` (x Left..Right-1, y Top..Bottom-1) and the view.
// Pixels without ink keep what they had.
void Draw(PixelView view, const TRect& clip, int x, int y, const Face& face,
          std::u32string_view text, std::uint32_t color);

}  // namespace glyphs
