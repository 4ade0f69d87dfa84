// Scales the application icon to the square PNG sizes of the hicolor icon theme:
//   make_hicolor ICON OUTPUT_DIR NAME SIZE...
// writes OUTPUT_DIR/SIZExSIZE/apps/NAME.png for each SIZE. Each target pixel is the average of the
// source area it covers (alpha-weighted), so whole multiples of the source size stay pixel-exact
// and smaller sizes lose no disc entirely.

#include <QDir>
#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

QImage ScaleByArea(const QImage& src, int size) {
    const QImage in = src.convertToFormat(QImage::Format_ARGB32);
    QImage out(size, size, QImage::Format_ARGB32);
    const int w = in.width(), h = in.height();
    // Source pixel edges and target pixel edges meet on a grid of w*size by h*size steps, so the
    // covered areas are whole numbers.
    for (int ty = 0; ty < size; ++ty) {
        const long y0 = long(ty) * h, y1 = y0 + h;
        for (int tx = 0; tx < size; ++tx) {
            const long x0 = long(tx) * w, x1 = x0 + w;
            double a = 0, r = 0, g = 0, b = 0, area = 0;
            for (int sy = int(y0 / size); sy < h && long(sy) * size < y1; ++sy) {
                const long cy = std::min(y1, long(sy + 1) * size) - std::max(y0, long(sy) * size);
                const QRgb* line = reinterpret_cast<const QRgb*>(in.constScanLine(sy));
                for (int sx = int(x0 / size); sx < w && long(sx) * size < x1; ++sx) {
                    const long cx =
                        std::min(x1, long(sx + 1) * size) - std::max(x0, long(sx) * size);
                    const double weight = double(cx * cy);
                    const QRgb p = line[sx];
                    const double pa = qAlpha(p) * weight;
                    a += pa;
                    r += qRed(p) * pa;
                    g += qGreen(p) * pa;
                    b += qBlue(p) * pa;
                    area += weight;
                }
            }
            QRgb result = qRgba(0, 0, 0, 0);
            if (a > 0) {
                auto channel = [&](double sum) { return std::clamp(int(sum / a + 0.5), 0, 255); };
                result = qRgba(channel(r), channel(g), channel(b),
                               std::clamp(int(a / area + 0.5), 0, 255));
            }
            reinterpret_cast<QRgb*>(out.scanLine(ty))[tx] = result;
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s ICON OUTPUT_DIR NAME SIZE...\n", argv[0]);
        return 2;
    }
    const QImage icon(QString::fromLocal8Bit(argv[1]));
    if (icon.isNull()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    const QString outDir = QString::fromLocal8Bit(argv[2]);
    const QString name = QString::fromLocal8Bit(argv[3]);
    for (int i = 4; i < argc; ++i) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        if (*end || size < 1 || size > 1024) {
            std::fprintf(stderr, "%s: bad size %s\n", argv[0], argv[i]);
            return 2;
        }
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(outDir).arg(size);
        const QString file = QStringLiteral("%1/%2.png").arg(dir, name);
        if (!QDir().mkpath(dir) || !ScaleByArea(icon, int(size)).save(file, "PNG")) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(file));
            return 1;
        }
    }
    return 0;
}
