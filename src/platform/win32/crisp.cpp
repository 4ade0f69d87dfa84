// The core's pixels on the screen: whole scales as exact blocks by GDI, fractional ones resampled
// by area in the core, so that the desktop and the page show the same device pixels.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/pixels.h"
#include "platform/pixelview.h"
#include "platform/win32/win32backend.h"

namespace win32backend {

namespace {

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
    const int w = x1 - x0, h = y1 - y0;
    std::vector<pixels::Pixel> out(std::size_t(w) * std::size_t(h));
    pixels::Resample(view.bits, view.width, view.height, view.stride, scale, 0, 0, x0, y0, x1, y1,
                     out.data());
    BITMAPINFO info = DibOf(w, h);
    SetDIBitsToDevice(dc, origin.x + x0, origin.y + y0, DWORD(w), DWORD(h), 0, 0, 0, UINT(h),
                      out.data(), &info, DIB_RGB_COLORS);
}

}  // namespace win32backend
