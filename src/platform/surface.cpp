/*
 * Rectangle arithmetic, a pixel buffer that carries text notes tied to boxes, and a list of
 * rectangles standing for their union. Pixels lie row after row without padding, so the stride
 * equals the width. Resize and Shift build a second buffer, swap it in, then run ClipNotes, so the
 * notes' boxes stay non-empty and inside the surface.
 */
#include "platform/surface.h"

#include <algorithm>

#include "platform/pixels.h"

TRect Intersection(const TRect& a, const TRect& b) {
    TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
    return r.Empty() ? TRect{} : r;
}

bool Intersects(const TRect& a, const TRect& b) {
    return !Intersection(a, b).Empty();
}

bool Contains(const TRect& outer, const TRect& inner) {
    // Shared edges count as inside, so a rectangle contains itself.
    return outer.Left <= inner.Left && outer.Top <= inner.Top && inner.Right <= outer.Right &&
           inner.Bottom <= outer.Bottom;
}

TRect SeenFrom(const TRect& r, TPoint origin) {
    return {r.Left - origin.X, r.Top - origin.Y, r.Right - origin.X, r.Bottom - origin.Y};
}

PixelView FormSurface::View() {
    return {pixels_.data(), width_, height_, width_};
}

void FormSurface::Resize(int w, int h, std::uint32_t fill) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    if (w == width_ && h == height_)
        return;
    // The kept pixels copied and the new ones filled by rows, each written once: a fill pixel by
    // pixel was a fortieth of the program's start.
    Pixels grown(std::size_t(w) * std::size_t(h));
    const int keepW = std::min(w, width_), keepH = std::min(h, height_);
    for (int y = 0; y < keepH; ++y)
        std::copy_n(pixels_.begin() + std::ptrdiff_t(y) * width_, keepW,
                    grown.begin() + std::ptrdiff_t(y) * w);
    const PixelView view{grown.data(), w, h, w};
    // The new buffer starts uninitialised, so the copy and these two fills must cover it between
    // them. From 4x3 to 6x2, 4x2 pixels are kept, the first fill takes columns 4 and 5, and the
    // second has no rows.
    pixels::Fill(view, keepW, 0, w, keepH, fill);
    pixels::Fill(view, 0, keepH, w, h, fill);
    pixels_.swap(grown);
    width_ = w;
    height_ = h;
    ClipNotes();
}

void FormSurface::Shift(int dx, int dy, std::uint32_t fill) {
    if (dx == 0 && dy == 0)
        return;
    Pixels moved(pixels_.size(), fill);
    for (int y = 0; y < height_; ++y) {
        const int from = y + dy;
        if (from < 0 || from >= height_)
            continue;
        // Only columns whose source x + dx exists: at width 10, dx 3 copies 3..9 to 0..6 and dx -3
        // copies 0..6 to 3..9. A shift by the full width or more leaves the row as fill.
        const int x0 = std::max(0, -dx), x1 = std::min(width_, width_ - dx);
        if (x0 < x1)
            std::copy(pixels_.begin() + std::ptrdiff_t(from) * width_ + x0 + dx,
                      pixels_.begin() + std::ptrdiff_t(from) * width_ + x1 + dx,
                      moved.begin() + std::ptrdiff_t(y) * width_ + x0);
    }
    pixels_.swap(moved);
    for (Note& n : notes_)
        n.box = {n.box.Left - dx, n.box.Top - dy, n.box.Right - dx, n.box.Bottom - dy};
    ClipNotes();
}

void FormSurface::Describe(const TRect& box, const String& text) {
    // Clipped before the comparison below, because stored boxes are clipped too.
    const TRect on = Intersection(box, Bounds());
    if (on.Empty() || text.empty())
        return;
    for (const Note& n : notes_)
        if (n.text == text && n.box == on)
            return;
    notes_.push_back({on, text});
}

void FormSurface::Erased(const TRect& r) {
    std::erase_if(notes_, [&r](const Note& n) { return Contains(r, n.box); });
}

String FormSurface::Description() const {
    String out;
    for (const Note& n : notes_) {
        // Describe refuses empty texts, so this is empty only before the first note.
        if (!out.empty())
            out += '\n';
        out += n.text;
    }
    return out;
}

void FormSurface::ClipNotes() {
    for (Note& n : notes_)
        n.box = Intersection(n.box, Bounds());
    std::erase_if(notes_, [](const Note& n) { return n.box.Empty(); });
}

void Region::Add(const TRect& r) {
    if (r.Empty())
        return;
    for (const TRect& have : rects_)
        if (Contains(have, r))
            return;
    // Rectangles that only partly overlap the new one stay, so the list may hold overlaps.
    std::erase_if(rects_, [&r](const TRect& have) { return Contains(r, have); });
    rects_.push_back(r);
}

TRect Region::Bounds() const {
    if (rects_.empty())
        return {};
    // Starting from a zero rectangle would stretch the bounds to the origin.
    TRect b = rects_.front();
    for (const TRect& r : rects_)
        b = {std::min(b.Left, r.Left), std::min(b.Top, r.Top), std::max(b.Right, r.Right),
             std::max(b.Bottom, r.Bottom)};
    return b;
}
