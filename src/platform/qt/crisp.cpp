// The core's pixels on the screen: whole scales as exact blocks, fractional ones resampled by
// area in the core, so that the page shows the same device pixels.
#include <QPainter>
#include <QWidget>
#include <cmath>

#include "platform/pixels.h"
#include "platform/qt/qtbackend.h"

namespace qtbackend {

void DrawCorePixels(QPainter& p, const QWidget& widget, const QImage& pixels, const QRect& rect) {
    const qreal scale = widget.devicePixelRatioF();
    if (scale < 1 || scale == std::floor(scale) || pixels.isNull()) {
        p.drawImage(rect, pixels, rect);
        return;
    }
    const QRect r = rect & pixels.rect();
    if (r.isEmpty())
        return;
    // In the window's device pixels, where the backing store's pixels are.
    const QPointF origin = QPointF(widget.mapTo(widget.window(), QPoint(0, 0))) * scale;
    const int x0 = int(std::floor(origin.x() + r.left() * scale));
    const int x1 = int(std::ceil(origin.x() + (r.right() + 1) * scale));
    const int y0 = int(std::floor(origin.y() + r.top() * scale));
    const int y1 = int(std::ceil(origin.y() + (r.bottom() + 1) * scale));
    QImage out(x1 - x0, y1 - y0, QImage::Format_RGB32);
    pixels::Resample(reinterpret_cast<const pixels::Pixel*>(pixels.constBits()), pixels.width(),
                     pixels.height(), pixels.bytesPerLine() / 4, scale, origin.x(), origin.y(), x0,
                     y0, x1, y1, reinterpret_cast<pixels::Pixel*>(out.bits()));
    out.setDevicePixelRatio(scale);
    p.drawImage(QPointF((x0 - origin.x()) / scale, (y0 - origin.y()) / scale), out);
}

}  // namespace qtbackend
