/*
 * Paints panels and group boxes into a pixel view and keeps a painted face for reuse.
 * FaceCache::Update calls PaintFace, which picks the painter by the control's kind. Both painters
 * lay down the background, then the edges, then the caption, and stop before the caption if it is
 * empty.
 */
#include "platform/look.h"

#include "platform/glyphs.h"
#include "platform/pixels.h"
#include "platform/utf8.h"

namespace {

constexpr std::uint32_t kLight = 0xFFFFFFFFu;
constexpr std::uint32_t kDark = 0xFF808080u;

// An outline one pixel thick inside the given box: left 2 and width 10 put the right edge in
// column 11.
void Frame(PixelView v, int left, int top, int width, int height, std::uint32_t c) {
    pixels::Fill(v, left, top, left + width, top + 1, c);
    pixels::Fill(v, left, top + height - 1, left + width, top + height, c);
    pixels::Fill(v, left, top, left + 1, top + height, c);
    pixels::Fill(v, left + width - 1, top, left + width, top + height, c);
}

}  // namespace

void PaintPanel(PixelView v, const TControl& panel) {
    const int w = v.width, h = v.height;
    pixels::Fill(v, 0, 0, w, h, ToPixel(panel.EffectiveColor()));
    pixels::Fill(v, 0, 0, w - 1, 1, kLight);
    pixels::Fill(v, 0, 0, 1, h - 1, kLight);
    // Painted after the light edges and over the full length, so the top right and bottom left
    // corners are dark.
    pixels::Fill(v, 0, h - 1, w, h, kDark);
    pixels::Fill(v, w - 1, 0, w, h, kDark);
    if (panel.Caption().empty())
        return;
    const glyphs::Face& face = glyphs::FaceFor(panel.Font());
    const std::u32string text = utf8::Decode(panel.Caption());
    // A caption wider than the panel gets a negative x; the clip below keeps it off the bevel.
    const int x = (w - glyphs::TextWidth(face, text)) / 2;
    const int y = (h - glyphs::LineHeight(face)) / 2;
    glyphs::Draw(v, {1, 1, w - 1, h - 1}, x, y, face, text, ToPixel(panel.Font().Color));
}

void PaintGroupBox(PixelView v, const TControl& box) {
    const int w = v.width, h = v.height;
    const std::uint32_t back = ToPixel(box.EffectiveColor());
    pixels::Fill(v, 0, 0, w, h, back);
    const glyphs::Face& face = glyphs::FaceFor(box.Font());
    const int frameTop = glyphs::LineHeight(face) / 2;
    // With a line height of 13 and h = 50, the dark frame covers rows 6 to 48 and the light one
    // rows 7 to 49.
    Frame(v, 0, frameTop, w - 1, h - frameTop - 1, kDark);
    Frame(v, 1, frameTop + 1, w - 1, h - frameTop - 1, kLight);
    if (box.Caption().empty())
        return;
    const std::u32string text = utf8::Decode(box.Caption());
    const int tw = glyphs::TextWidth(face, text);
    // Clears the frame behind the caption, as Draw leaves pixels without ink alone and the lines
    // would show through.
    pixels::Fill(v, 8, 0, 8 + tw, glyphs::LineHeight(face), back);
    glyphs::Draw(v, {0, 0, w, h}, 8, 0, face, text, ToPixel(box.Font().Color));
}

void PaintFace(PixelView view, const TControl& control) {
    if (control.Kind() == ControlKind::Panel)
        PaintPanel(view, control);
    else
        PaintGroupBox(view, control);
}

bool FaceCache::Update(const TControl& control, int width, int height) {
    // `painted_` makes the first call paint even when the size and an empty caption already match.
    if (painted_ && face_.Width() == width && face_.Height() == height &&
        caption_ == control.Caption())
        return false;
    face_.Resize(width, height, 0xFF000000u);
    PaintFace(face_.View(), control);
    caption_ = control.Caption();
    painted_ = true;
    return true;
}
