// How a label lays out and draws its caption: CR (code 13) breaks lines, long lines wrap at
// blanks, and the glyphs come from our own masks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/glyphs.h"
#include "platform/graphics.h"
#include "platform/pixelview.h"

namespace text {

// The lines a label `width` pixels wide shows for `s`, top to bottom; n CRs make n + 1 lines.
// With wordWrap off only CRs break lines. With it on, a line that does not fit wraps at the
// blanks before its first word that crosses the edge; those blanks belong to neither line.
// Blanks that start a piece indent its first line, blanks that end it stay on its last. A word
// wider than the whole width is broken between characters, each line taking as many as fit and
// at least one. Runs in time linear in the length of `s`.
std::vector<std::u32string> Lines(std::u32string_view s, const glyphs::Face& face, int width,
                                  bool wordWrap);

// Draws laid-out lines from the box's top-left corner, one every LineHeight, cut off at the box
// and at `clip`. The background is the caller's.
void PaintLines(PixelView view, const TRect& box, const TRect& clip,
                const std::vector<std::u32string>& lines, const glyphs::Face& face,
                std::uint32_t color);

}  // namespace text
