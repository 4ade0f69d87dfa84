#include "support/surface.h"

#include "platform/application.h"
#include "platform/peers.h"
#include "platform/qtbridge.h"

TColor SurfacePixel(TForm& form, int x, int y) {
    Application->ProcessPaint();
    const QImage& s = form.Peer().surface;
    if (x < 0 || y < 0 || x >= s.width() || y >= s.height())
        return 0xFFFFFFFFu;
    return FromRgb(s.pixel(x, y));
}

int CountPixels(TForm& form, const TRect& r, TColor c) {
    Application->ProcessPaint();
    const QImage& s = form.Peer().surface;
    const QRgb want = ToRgb(c);
    int n = 0;
    for (int y = std::max(0, r.Top); y < std::min(s.height(), r.Bottom); ++y)
        for (int x = std::max(0, r.Left); x < std::min(s.width(), r.Right); ++x)
            if ((s.pixel(x, y) & 0xFFFFFF) == (want & 0xFFFFFF))
                ++n;
    return n;
}

bool SaveSurface(TForm& form, const char* path) {
    Application->ProcessPaint();
    return form.Peer().surface.save(path);
}
