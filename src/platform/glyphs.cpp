#include "platform/glyphs.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace glyphs {

struct Glyph {
    char32_t code;
    int advance;
    int left, top;  // of the mask, from the pen position at the line's top
    int width, height;
    std::size_t bits;  // first byte of its rows in kBits
};

struct Face {
    const char* name;
    int height;
    bool bold;
    int ascent;
    int lineHeight;
    int minLeft;          // the smallest mask left of its glyphs: how far ink reaches back
    const Glyph* glyphs;  // by code point
    std::size_t count;
};

namespace {
#include "platform/glyphdata.inc"

// The stand-in each face name maps to; names we do not know get the one "MS Sans Serif" gets.
int Family(std::string_view name) {
    return name == "Courier New" ? 1 : 0;
}

const Glyph* Find(const Face& face, char32_t c) {
    const Glyph* end = face.glyphs + face.count;
    const Glyph* g = std::lower_bound(face.glyphs, end, c,
                                      [](const Glyph& a, char32_t b) { return a.code < b; });
    return g != end && g->code == c ? g : nullptr;
}

const Glyph& GlyphFor(const Face& face, char32_t c) {
    if (const Glyph* g = Find(face, c))
        return *g;
    // The generator always writes U+FFFD, the last code point of every face.
    return face.glyphs[face.count - 1];
}

}  // namespace

const Face& FaceFor(const TFont& font) {
    const Face* best = nullptr;
    auto score = [&](const Face& f) {
        const int family = Family(f.name) == Family(font.Name) ? 0 : 1;
        const int weight = f.bold == font.Bold ? 0 : 1;
        int size;
        if (font.Height < 0)
            size = std::abs(f.height - font.Height);
        else if (font.Height > 0)  // a cell height: the largest face whose line fits in it
            size = f.lineHeight <= font.Height ? font.Height - f.lineHeight : 1000 + f.lineHeight;
        else
            size = std::abs(f.height - TFont{}.Height);
        // An exact name match wins among faces that are otherwise equal.
        const int name = font.Name == f.name ? 0 : 1;
        return ((family * 2 + weight) * 10000 + size) * 2 + name;
    };
    for (const Face& f : kFaces) {
        if (!best || score(f) < score(*best))
            best = &f;
    }
    return *best;
}

int Ascent(const Face& face) {
    return face.ascent;
}

int LineHeight(const Face& face) {
    return face.lineHeight;
}

int Advance(const Face& face, char32_t c) {
    return GlyphFor(face, c).advance;
}

int TextWidth(const Face& face, std::u32string_view text) {
    int width = 0;
    for (char32_t c : text)
        width += Advance(face, c);
    return width;
}

void Draw(PixelView view, const TRect& clip, int x, int y, const Face& face,
          std::u32string_view text, std::uint32_t color) {
    const int clipLeft = std::max(clip.Left, 0);
    const int clipTop = std::max(clip.Top, 0);
    const int clipRight = std::min(clip.Right, view.width);
    const int clipBottom = std::min(clip.Bottom, view.height);
    if (clipLeft >= clipRight || clipTop >= clipBottom)
        return;
    long long pen = x;
    for (char32_t c : text) {
        if (pen + face.minLeft >= clipRight)
            break;  // advances are never negative: nothing further can show
        const Glyph& g = GlyphFor(face, c);
        const long long left = pen + g.left;
        const int top = y + g.top;
        pen += g.advance;
        if (left + g.width <= clipLeft || left >= clipRight || top + g.height <= clipTop ||
            top >= clipBottom)
            continue;
        const int rowBytes = (g.width + 7) / 8;
        const int x0 = int(std::max<long long>(left, clipLeft));
        const int x1 = int(std::min<long long>(left + g.width, clipRight));
        const int y0 = std::max(top, clipTop);
        const int y1 = std::min(top + g.height, clipBottom);
        for (int py = y0; py < y1; ++py) {
            const std::uint8_t* row = kBits + g.bits + std::size_t(py - top) * rowBytes;
            std::uint32_t* out = view.bits + py * view.stride;
            for (int px = x0; px < x1; ++px) {
                const int i = int(px - left);
                if (row[i >> 3] & (0x80u >> (i & 7)))
                    out[px] = color;
            }
        }
    }
}

}  // namespace glyphs
