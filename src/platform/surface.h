// A form's drawing surface and the region of it waiting for the erase-and-paint.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "graphics.h"
#include "pixelview.h"

TRect Intersection(const TRect& a, const TRect& b);
bool Intersects(const TRect& a, const TRect& b);
bool Contains(const TRect& outer, const TRect& inner);
// `r` in the coordinates of a view whose first pixel is the point `origin`.
TRect SeenFrom(const TRect& r, TPoint origin);

// Client-sized pixels, in the coordinates of the visible client area.
class FormSurface {
  public:
    int Width() const { return width_; }
    int Height() const { return height_; }
    TRect Bounds() const { return {0, 0, width_, height_}; }
    PixelView View();
    // 0xFFRRGGBB; (x, y) must lie inside.
    std::uint32_t Pixel(int x, int y) const { return pixels_[std::size_t(y) * width_ + x]; }
    // To w x h, keeping the pixels that stay inside; new pixels take `fill`.
    void Resize(int w, int h, std::uint32_t fill);
    // The picture moves by (-dx, -dy), as when the view scrolls by (dx, dy); uncovered pixels
    // take `fill`.
    void Shift(int dx, int dy, std::uint32_t fill);

    // What is drawn, in words, for assistive technology: one note a drawing, in the order drawn,
    // each with the box its pixels lie in. A note stays while some of its box is left: an erase
    // or fill covering all of it drops it, and so do a shift or resize that take it all off the
    // surface. Drawing the same thing in the same box again keeps the one note in its place.
    void Describe(const TRect& box, const String& text);
    void Erased(const TRect& r);
    // The notes, one a line in the order drawn; empty when nothing described is left.
    String Description() const;

  private:
    struct Note {
        TRect box;
        String text;
    };
    // Keeps the notes' boxes inside the surface, dropping those left with nothing.
    void ClipNotes();
    // Makes a vector's new elements without zeroing them: the surface writes each new pixel
    // itself, and zeroing a window's worth first was one pass over megabytes more at start.
    template <class T>
    struct NoZeroing : std::allocator<T> {
        template <class U>
        struct rebind {
            using other = NoZeroing<U>;
        };
        template <class U>
        void construct(U* p) {
            ::new (static_cast<void*>(p)) U;
        }
        template <class U, class... Args>
        void construct(U* p, Args&&... args) {
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        }
    };
    using Pixels = std::vector<std::uint32_t, NoZeroing<std::uint32_t>>;

    int width_ = 0, height_ = 0;
    Pixels pixels_;
    std::vector<Note> notes_;
};

// A union of rectangles. Rectangles inside one already held are not kept twice, so repeated
// invalidation of the same places does not grow it.
class Region {
  public:
    void Add(const TRect& r);
    void Clear() { rects_.clear(); }
    bool Empty() const { return rects_.empty(); }
    TRect Bounds() const;
    const std::vector<TRect>& Rects() const { return rects_; }

  private:
    std::vector<TRect> rects_;
};
