#include "platform/pixels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace pixels {
namespace {

// Every pixel of a surface is opaque.
inline Pixel Opaque(Pixel c) {
    return c | 0xff000000u;
}

bool Writable(const PixelView& image) {
    return image.bits && image.width > 0 && image.height > 0 && image.stride >= image.width;
}

void FillSpan(Pixel* row, std::int64_t from, std::int64_t to, std::int64_t width, Pixel c) {
    from = std::max<std::int64_t>(from, 0);
    to = std::min<std::int64_t>(to, width - 1);
    if (from <= to)
        std::fill(row + from, row + to + 1, c);
}

}  // namespace

void Line(PixelView image, int x0, int y0, int x1, int y1, Pixel pen, TPenStyle style, Pixel gap) {
    if (!Writable(image))
        return;

    // Pixel i (0 <= i < major) lies at major0 + i * majorStep along the major axis and
    // minor0 + k(i) * minorStep across it, k(i) = floor((2 * i * minor + major) / (2 * major)):
    // the nearest row to the ideal line, ties rounded away from the start. Having k in closed
    // form lets clipping start anywhere without changing a pixel or the dot phase.
    const std::int64_t dx = std::int64_t{x1} - x0;
    const std::int64_t dy = std::int64_t{y1} - y0;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const std::uint64_t major = std::llabs(xMajor ? dx : dy);
    const std::uint64_t minor = std::llabs(xMajor ? dy : dx);
    if (major == 0)
        return;

    const std::int64_t majorStart = xMajor ? x0 : y0;
    const std::int64_t minorStart = xMajor ? y0 : x0;
    const int majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const std::int64_t majorExtent = xMajor ? image.width : image.height;
    const std::int64_t minorExtent = xMajor ? image.height : image.width;

    // Steps whose major coordinate falls inside the image.
    std::int64_t first, last;  // [first, last)
    if (majorStep > 0) {
        first = -majorStart;
        last = majorExtent - majorStart;
    } else {
        first = majorStart - majorExtent + 1;
        last = majorStart + 1;
    }
    first = std::max<std::int64_t>(first, 0);
    last = std::min<std::int64_t>(last, static_cast<std::int64_t>(major));
    if (first >= last)
        return;

    // k(first) and its remainder without overflow: i * minor < 2^64 since both are below 2^32.
    const std::uint64_t twiceMajor = 2 * major;
    const std::uint64_t product = static_cast<std::uint64_t>(first) * minor;
    const std::uint64_t rest = 2 * (product % major) + major;
    std::uint64_t k = product / major + rest / twiceMajor;
    std::uint64_t err = rest % twiceMajor;
    const std::uint64_t errStep = 2 * minor;

    std::int64_t i = first;
    std::int64_t m = minorStart + minorStep * static_cast<std::int64_t>(k);
    // The minor coordinate only moves one way: skip the steps before it enters the image.
    while (i < last && (m < 0 || m >= minorExtent)) {
        err += errStep;
        if (err >= twiceMajor) {
            err -= twiceMajor;
            m += minorStep;
        }
        ++i;
    }
    if (i == last)
        return;

    const std::ptrdiff_t stride = image.stride;
    const std::ptrdiff_t majorDelta = xMajor ? majorStep : majorStep * stride;
    const std::ptrdiff_t minorDelta = xMajor ? minorStep * stride : minorStep;
    const std::int64_t majorPos = majorStart + majorStep * i;
    const std::int64_t x = xMajor ? majorPos : m;
    const std::int64_t y = xMajor ? m : majorPos;
    Pixel* const bits = image.bits;
    std::ptrdiff_t at = y * stride + x;

    const Pixel on = Opaque(pen);
    const Pixel off = style == psDot ? Opaque(gap) : on;
    int phase = static_cast<int>(i % 6);  // 0..2 on, 3..5 off
    for (; i < last; ++i) {
        bits[at] = phase < 3 ? on : off;
        if (++phase == 6)
            phase = 0;
        at += majorDelta;
        err += errStep;
        if (err >= twiceMajor) {
            err -= twiceMajor;
            m += minorStep;
            if (m < 0 || m >= minorExtent)
                break;
            at += minorDelta;
        }
    }
}

namespace {

// The filled shape of an ellipse in a w x h box, as one span per row (columns left..w-1-left).
// Offsets from the box centre are doubled so they are whole numbers: a pixel's centre lies at
// (dx, dy), its edge nearest the centre at (|dx| - 1, |dy| - 1) clamped to 0, and the ellipse is
// (X / w)^2 + (Y / h)^2 <= 1. A pixel belongs when the ellipse holds the midpoint of its inner
// horizontal or its inner vertical edge. So the middle row and column always reach the box
// edges, even for a box 100 x 2, and a 6 x 6 dot comes out round (rows of 4, 6, 6, 6, 6, 4).
// The products are exact in doubles for boxes up to about 8000 pixels a side.
struct EllipseShape {
    double w, h;

    bool Holds(std::int64_t column, std::int64_t row) const {
        const double dx = std::abs(2.0 * column + 1 - w);
        const double dy = std::abs(2.0 * row + 1 - h);
        const double innerX = std::max(dx - 1, 0.0);
        const double innerY = std::max(dy - 1, 0.0);
        const double limit = w * w * h * h;
        return dx * dx * h * h + innerY * innerY * w * w <= limit ||
               innerX * innerX * h * h + dy * dy * w * w <= limit;
    }

    // First column of the row's span; the middle column is always held.
    std::int64_t Left(std::int64_t row) const {
        std::int64_t lo = 0, hi = (static_cast<std::int64_t>(w) - 1) / 2;
        while (lo < hi) {
            const std::int64_t mid = lo + (hi - lo) / 2;
            if (Holds(mid, row))
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    }
};

}  // namespace

void Ellipse(PixelView image, int x1, int y1, int x2, int y2, Pixel pen, Pixel brush) {
    if (!Writable(image))
        return;
    const std::int64_t w = std::int64_t{x2} - x1;
    const std::int64_t h = std::int64_t{y2} - y1;
    if (w <= 0 || h <= 0)
        return;

    const EllipseShape shape{static_cast<double>(w), static_cast<double>(h)};
    const std::int64_t rowFrom = std::max<std::int64_t>(0, -std::int64_t{y1});
    const std::int64_t rowTo = std::min<std::int64_t>(h, std::int64_t{image.height} - y1);
    if (rowFrom >= rowTo || x1 >= image.width || std::int64_t{x2} <= 0)
        return;

    const Pixel outline = Opaque(pen);
    const Pixel inside = Opaque(brush);
    const std::ptrdiff_t stride = image.stride;
    Pixel* const bits = image.bits;
    const std::int64_t imageWidth = image.width;

    // Outline = the shape's pixels with a 4-neighbour outside it. The shape is convex along
    // rows and columns, so a row's inside is its span narrowed by one and cut to the spans of
    // the rows above and below.
    std::int64_t above = rowFrom > 0 ? shape.Left(rowFrom - 1) : -1;
    std::int64_t here = shape.Left(rowFrom);
    for (std::int64_t row = rowFrom; row < rowTo; ++row) {
        const std::int64_t below = row + 1 < h ? shape.Left(row + 1) : -1;
        Pixel* line = bits + (y1 + row) * stride;
        const std::int64_t left = x1 + here;
        const std::int64_t right = x1 + (w - 1 - here);
        FillSpan(line, left, right, imageWidth, outline);
        if (above >= 0 && below >= 0) {
            const std::int64_t in = std::max({here + 1, above, below});
            FillSpan(line, x1 + in, x1 + (w - 1 - in), imageWidth, inside);
        }
        above = here;
        here = below;
    }
}

void Fill(PixelView image, int x1, int y1, int x2, int y2, Pixel color) {
    if (!Writable(image))
        return;
    const int left = std::max(x1, 0);
    const int top = std::max(y1, 0);
    const int right = std::min(x2, image.width);  // exclusive
    const int bottom = std::min(y2, image.height);
    if (left >= right || top >= bottom)
        return;

    const Pixel c = Opaque(color);
    const std::ptrdiff_t stride = image.stride;
    Pixel* const first = image.bits + top * stride + left;
    const std::size_t count = std::size_t(right - left);
    // One row by hand, the others copied from it: the C library's copy is vectorised where a
    // loop of word stores is not at the build's optimisation level.
    std::fill(first, first + count, c);
    Pixel* row = first + stride;
    for (int y = top + 1; y < bottom; ++y, row += stride)
        std::memcpy(row, first, count * sizeof(Pixel));
}

void Stretch(PixelView image, const TRect& box, const TRect& clip, const Pixel* source, int w,
             int h) {
    if (!Writable(image) || !source || w <= 0 || h <= 0 || box.Empty())
        return;
    const int left = std::max({box.Left, clip.Left, 0});
    const int top = std::max({box.Top, clip.Top, 0});
    const int right = std::min({box.Right, clip.Right, image.width});
    const int bottom = std::min({box.Bottom, clip.Bottom, image.height});
    if (left >= right || top >= bottom)
        return;
    // Each target pixel takes the source pixel under its centre, in 16.16 fixed point counted
    // from the box's corner, so a clip never shifts the sampling.
    const std::int64_t stepX = (std::int64_t{w} << 16) / box.Width();
    const std::int64_t stepY = (std::int64_t{h} << 16) / box.Height();
    for (int y = top; y < bottom; ++y) {
        const std::int64_t sy =
            std::min<std::int64_t>(h - 1, (stepY / 2 + (y - box.Top) * stepY) >> 16);
        const Pixel* from = source + sy * w;
        Pixel* to = image.bits + std::ptrdiff_t(y) * image.stride;
        for (int x = left; x < right; ++x) {
            const std::int64_t sx =
                std::min<std::int64_t>(w - 1, (stepX / 2 + (x - box.Left) * stepX) >> 16);
            to[x] = Opaque(from[sx]);
        }
    }
}

namespace {

// A device pixel's span in source pixels: at most two of them, `weight` (of 256) for the first.
// At a scale of 1 or more no device pixel covers more than two.
struct Span {
    int first, second, weight;
};

// Device pixels [from, to), the source's pixel 0 starting at device position `origin`.
std::vector<Span> Spans(int from, int to, double origin, double scale, int size) {
    std::vector<Span> spans;
    spans.reserve(std::size_t(std::max(0, to - from)));
    for (int d = from; d < to; ++d) {
        const double a = (d - origin) / scale, b = (d + 1 - origin) / scale;
        const double cell = std::floor(a);
        const double share = (std::min(b, cell + 1) - a) / (b - a);
        const int first = std::clamp(int(cell), 0, size - 1);
        spans.push_back({first, std::min(first + 1, size - 1), int(std::lround(share * 256))});
    }
    return spans;
}

// `weight` (of 256) of a and the rest of b, two channels at a time; alpha stays opaque.
inline Pixel Mix(Pixel a, Pixel b, int weight) {
    const std::uint32_t w = std::uint32_t(weight), v = 256 - w;
    const std::uint32_t redBlue = (((a & 0xFF00FFu) * w + (b & 0xFF00FFu) * v) >> 8) & 0xFF00FFu;
    const std::uint32_t green = (((a >> 8) & 0xFFu) * w + ((b >> 8) & 0xFFu) * v) & 0xFF00u;
    return 0xFF000000u | redBlue | green;
}

// Below a scale of 1 a device pixel covers several source pixels: `count` of them from
// `first`, each by its share in `weights` (of 256 together).
struct Cover {
    int first, count;
    std::size_t weights;  // index of the first weight
};

std::vector<Cover> Covers(int from, int to, double origin, double scale, int size,
                          std::vector<int>& weights) {
    std::vector<Cover> covers;
    covers.reserve(std::size_t(std::max(0, to - from)));
    for (int d = from; d < to; ++d) {
        const double a = std::clamp((d - origin) / scale, 0.0, double(size));
        const double b = std::clamp((d + 1 - origin) / scale, 0.0, double(size));
        const std::size_t at = weights.size();
        if (b <= a) {  // past the source's edge: its nearest pixel
            covers.push_back({std::clamp(int(a), 0, size - 1), 1, at});
            weights.push_back(256);
            continue;
        }
        const int first = std::min(int(std::floor(a)), size - 1);
        const int last = std::max(first, int(std::ceil(b)) - 1);
        int total = 0;
        std::size_t largest = at;
        for (int c = first; c <= last; ++c) {
            const double share = (std::min(b, c + 1.0) - std::max(a, double(c))) / (b - a);
            weights.push_back(int(std::lround(share * 256)));
            total += weights.back();
            if (weights.back() > weights[largest])
                largest = weights.size() - 1;
        }
        weights[largest] += 256 - total;  // the rounding's rest, where it weighs least
        covers.push_back({first, last - first + 1, at});
    }
    return covers;
}

void Shrink(const Pixel* source, int w, int h, std::ptrdiff_t stride, double scale, double originX,
            double originY, int x0, int y0, int x1, int y1, Pixel* out) {
    std::vector<int> weights;
    const std::vector<Cover> columns = Covers(x0, x1, originX, scale, w, weights);
    const std::vector<Cover> rows = Covers(y0, y1, originY, scale, h, weights);
    const std::size_t width = std::size_t(x1 - x0);
    for (std::size_t y = 0; y < rows.size(); ++y) {
        const Cover& row = rows[y];
        for (std::size_t x = 0; x < width; ++x) {
            const Cover& column = columns[x];
            std::uint32_t red = 0, green = 0, blue = 0;  // at most 255 * 256 * 256
            for (int j = 0; j < row.count; ++j) {
                const Pixel* line = source + (row.first + j) * stride + column.first;
                const std::uint32_t rowWeight = std::uint32_t(weights[row.weights + j]);
                for (int i = 0; i < column.count; ++i) {
                    const std::uint32_t k = rowWeight * std::uint32_t(weights[column.weights + i]);
                    red += ((line[i] >> 16) & 0xFF) * k;
                    green += ((line[i] >> 8) & 0xFF) * k;
                    blue += (line[i] & 0xFF) * k;
                }
            }
            out[y * width + x] = 0xFF000000u | ((red + 0x8000) >> 16) << 16 |
                                 ((green + 0x8000) >> 16) << 8 | ((blue + 0x8000) >> 16);
        }
    }
}

}  // namespace

void Resample(const Pixel* source, int w, int h, std::ptrdiff_t stride, double scale,
              double originX, double originY, int x0, int y0, int x1, int y1, Pixel* out) {
    if (!source || !out || w <= 0 || h <= 0 || !(scale > 0) || x1 <= x0 || y1 <= y0)
        return;
    if (scale < 1) {
        Shrink(source, w, h, stride, scale, originX, originY, x0, y0, x1, y1, out);
        return;
    }
    const std::vector<Span> columns = Spans(x0, x1, originX, scale, w);
    const std::vector<Span> rows = Spans(y0, y1, originY, scale, h);
    const std::size_t width = std::size_t(x1 - x0);
    for (std::size_t y = 0; y < rows.size(); ++y) {
        const Span& row = rows[y];
        const Pixel* top = source + row.first * stride;
        const Pixel* bottom = source + row.second * stride;
        Pixel* line = out + y * width;
        for (std::size_t x = 0; x < width; ++x) {
            const Span& column = columns[x];
            const Pixel upper = Mix(top[column.first], top[column.second], column.weight);
            line[x] =
                row.weight == 256
                    ? upper
                    : Mix(upper, Mix(bottom[column.first], bottom[column.second], column.weight),
                          row.weight);
        }
    }
}

}  // namespace pixels
