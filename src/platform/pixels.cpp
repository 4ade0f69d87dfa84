#include "platform/pixels.h"

namespace pixels {
void Line(QImage&, int, int, int, int, QRgb, TPenStyle, QRgb) {}
void Ellipse(QImage&, int, int, int, int, QRgb, QRgb) {}
void Fill(QImage& image, int x1, int y1, int x2, int y2, QRgb color) {
    QRect r = QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)).intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) image.setPixel(x, y, color);
}
}  // namespace pixels
