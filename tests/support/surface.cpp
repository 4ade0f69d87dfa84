#include "support/surface.h"

#include <QImage>
#include <algorithm>

#include "platform/application.h"

TColor SurfacePixel(TForm& form, int x, int y) {
    Application->ProcessPaint();
    const FormSurface& s = FormSeam::Surface(form);
    if (x < 0 || y < 0 || x >= s.Width() || y >= s.Height())
        return 0xFFFFFFFFu;
    return FromPixel(s.Pixel(x, y));
}

int CountPixels(TForm& form, const TRect& r, TColor c) {
    Application->ProcessPaint();
    const FormSurface& s = FormSeam::Surface(form);
    const std::uint32_t want = ToPixel(c);
    int n = 0;
    for (int y = std::max(0, r.Top); y < std::min(s.Height(), r.Bottom); ++y)
        for (int x = std::max(0, r.Left); x < std::min(s.Width(), r.Right); ++x)
            n += s.Pixel(x, y) == want;
    return n;
}

bool SaveSurface(TForm& form, const char* path) {
    Application->ProcessPaint();
    PixelView v = FormSeam::Surface(form).View();
    return QImage(reinterpret_cast<const uchar*>(v.bits), v.width, v.height,
                  qsizetype(v.stride) * 4, QImage::Format_RGB32)
        .save(path);
}
