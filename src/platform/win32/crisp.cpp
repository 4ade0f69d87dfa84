// The core's pixels on the screen. At a whole scale each pixel becomes an exact block. At a
// fractional one, blocks would come out one device pixel wide here and two there, so that lines
// of one width look of two; each device pixel takes instead the share of every core pixel it
// covers (as the desktop's backend does), and every line keeps the same weight wherever it stands.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/pixelview.h"
#include "platform/win32/win32backend.h"

namespace win32backend {

namespace {

// A device pixel's span in core pixels: at most two of them, `weight` (of 256) for the first.
struct Span {
    int first, second, weight;
};

std::vector<Span> Spans(int from, int to, double scale, int size) {
    std::vector<Span> spans;
    spans.reserve(std::size_t(std::max(0, to - from)));
    for (int d = from; d < to; ++d) {
        const double a = d / scale, b = (d + 1) / scale;
        const double cell = std::floor(a);
        const double share = (std::min(b, cell + 1) - a) / (b - a);
        const int first = std::clamp(int(cell), 0, size - 1);
        spans.push_back({first, std::min(first + 1, size - 1), int(std::lround(share * 256))});
    }
    return spans;
}

// `weight` (of 256) of a and the rest of b, two channels at a time; alpha stays opaque.
inline std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int weight) {
    const std::uint32_t w = std::uint32_t(weight), v = 256 - w;
    const std::uint32_t redBlue = (((a & 0xFF00FFu) * w + (b & 0xFF00FFu) * v) >> 8) & 0xFF00FFu;
    const std::uint32_t green = (((a >> 8) & 0xFFu) * w + ((b >> 8) & 0xFFu) * v) & 0xFF00u;
    return 0xFF000000u | redBlue | green;
}

// 0xFFRRGGBB words are the bytes B, G, R, A: a top-down 32-bit DIB as they stand.
BITMAPINFO DibOf(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

}  // namespace

void ShowCorePixels(HDC dc, const PixelView& view, double scale, const RECT& area, POINT origin) {
    if (!view.bits || view.width <= 0 || view.height <= 0)
        return;
    // Beyond the surface (a client larger for a moment): nothing to show there.
    const int x0 = std::max<int>(area.left, 0), y0 = std::max<int>(area.top, 0);
    const int x1 = std::min<int>(area.right, int(std::ceil(view.width * scale)));
    const int y1 = std::min<int>(area.bottom, int(std::ceil(view.height * scale)));
    if (x1 <= x0 || y1 <= y0)
        return;
    if (scale == 1) {
        // The rows shown, as a DIB of their own: its source origin is then the same whether
        // counted from the top or the bottom.
        BITMAPINFO info = DibOf(int(view.stride), y1 - y0);
        SetDIBitsToDevice(dc, origin.x + x0, origin.y + y0, DWORD(x1 - x0), DWORD(y1 - y0), x0, 0,
                          0, UINT(y1 - y0), view.bits + y0 * view.stride, &info, DIB_RGB_COLORS);
        return;
    }
    if (scale == std::floor(scale) && scale > 1) {
        const int k = int(scale);
        const int cx0 = x0 / k, cy0 = y0 / k;
        const int cx1 = std::min(view.width, (x1 + k - 1) / k);
        const int cy1 = std::min(view.height, (y1 + k - 1) / k);
        BITMAPINFO info = DibOf(int(view.stride), cy1 - cy0);
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchDIBits(dc, origin.x + cx0 * k, origin.y + cy0 * k, (cx1 - cx0) * k, (cy1 - cy0) * k,
                      cx0, 0, cx1 - cx0, cy1 - cy0, view.bits + cy0 * view.stride, &info,
                      DIB_RGB_COLORS, SRCCOPY);
        return;
    }
    const std::vector<Span> columns = Spans(x0, x1, scale, view.width);
    const std::vector<Span> rows = Spans(y0, y1, scale, view.height);
    const int w = x1 - x0, h = y1 - y0;
    std::vector<std::uint32_t> out(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        const Span& row = rows[std::size_t(y)];
        const std::uint32_t* top = view.bits + row.first * view.stride;
        const std::uint32_t* bottom = view.bits + row.second * view.stride;
        std::uint32_t* line = out.data() + std::size_t(y) * std::size_t(w);
        for (int x = 0; x < w; ++x) {
            const Span& column = columns[std::size_t(x)];
            const std::uint32_t upper = Mix(top[column.first], top[column.second], column.weight);
            line[x] =
                row.weight == 256
                    ? upper
                    : Mix(upper, Mix(bottom[column.first], bottom[column.second], column.weight),
                          row.weight);
        }
    }
    BITMAPINFO info = DibOf(w, h);
    SetDIBitsToDevice(dc, origin.x + x0, origin.y + y0, DWORD(w), DWORD(h), 0, 0, 0, UINT(h),
                      out.data(), &info, DIB_RGB_COLORS);
}

}  // namespace win32backend
