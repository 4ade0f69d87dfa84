// The core's pixels on the screen. At a whole scale each pixel becomes an exact block. At a
// fractional one, blocks would come out one device pixel wide here and two there, so that lines
// of one width look of two; each device pixel takes instead the share of every core pixel it
// covers, and every line keeps the same weight wherever it stands.
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/qt/qtbackend.h"

namespace qtbackend {

namespace {

// A device pixel's span in core pixels: at most two of them, `weight` (of 256) for the first.
struct Span {
    int first, second, weight;
};

// Device pixels [from, to), the core's pixel 0 starting at device position `origin`.
std::vector<Span> Spans(int from, int to, qreal origin, qreal scale, int size) {
    std::vector<Span> spans;
    spans.reserve(std::size_t(std::max(0, to - from)));
    for (int d = from; d < to; ++d) {
        const qreal a = (d - origin) / scale, b = (d + 1 - origin) / scale;
        const qreal cell = std::floor(a);
        const qreal share = (std::min(b, cell + 1) - a) / (b - a);
        const int first = std::clamp(int(cell), 0, size - 1);
        spans.push_back({first, std::min(first + 1, size - 1), int(std::lround(share * 256))});
    }
    return spans;
}

// `weight` (of 256) of a and the rest of b, two channels at a time; alpha stays opaque.
inline QRgb Mix(QRgb a, QRgb b, int weight) {
    const quint32 w = quint32(weight), v = 256 - w;
    const quint32 redBlue = (((a & 0xFF00FFu) * w + (b & 0xFF00FFu) * v) >> 8) & 0xFF00FFu;
    const quint32 green = (((a >> 8) & 0xFFu) * w + ((b >> 8) & 0xFFu) * v) & 0xFF00u;
    return 0xFF000000u | redBlue | green;
}

}  // namespace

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
    const std::vector<Span> columns = Spans(x0, x1, origin.x(), scale, pixels.width());
    const std::vector<Span> rows = Spans(y0, y1, origin.y(), scale, pixels.height());
    QImage out(x1 - x0, y1 - y0, QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        const Span& row = rows[std::size_t(y)];
        const auto* top = reinterpret_cast<const QRgb*>(pixels.constScanLine(row.first));
        const auto* bottom = reinterpret_cast<const QRgb*>(pixels.constScanLine(row.second));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const Span& column = columns[std::size_t(x)];
            const QRgb upper = Mix(top[column.first], top[column.second], column.weight);
            line[x] =
                row.weight == 256
                    ? upper
                    : Mix(upper, Mix(bottom[column.first], bottom[column.second], column.weight),
                          row.weight);
        }
    }
    out.setDevicePixelRatio(scale);
    p.drawImage(QPointF((x0 - origin.x()) / scale, (y0 - origin.y()) / scale), out);
}

}  // namespace qtbackend
