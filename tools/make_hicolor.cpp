// Writes the application icon at the square PNG sizes of the hicolor icon theme and as a scalable
// SVG:
//   make_hicolor [--pixels PIXELS_DIR] ICON OUTPUT_DIR NAME SIZE...
// writes OUTPUT_DIR/SIZExSIZE/apps/NAME.png for each SIZE and OUTPUT_DIR/scalable/apps/NAME.svg;
// with --pixels also PIXELS_DIR/SIZE.argb for each SIZE up to kMaxWindowIcon, the pixels as
// QImage's ARGB32 holds them after a round trip through premultiplied alpha (as a pixmap gives
// them back), which the program gives its windows without decoding or converting anything.
// Sizes up to the icon's own are the icon itself, scaled down: each target pixel is the average of
// the source area it covers (alpha-weighted), so the icon's own size stays pixel-exact and smaller
// sizes lose no disc entirely. Larger sizes are drawn from the icon's design, smooth-edged, as is
// the SVG.

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "icon_design.h"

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

QColor PaletteColour(std::uint8_t index) {
    const auto& c = icon_design::kPalette[index];
    return QColor(c[0], c[1], c[2]);
}

QImage DrawHeap(int size) {
    using namespace icon_design;
    QImage out(size, size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    const double scale = double(size) / kGrid;
    p.scale(scale, scale);
    // Thinner than a pixel and a half, the outline blurs away: small sizes get it that wide.
    const double outlineWidth = std::max(kDrawnOutline, 1.5 / scale);
    for (const Disc& d : kHeap) {
        p.setPen(Qt::NoPen);
        p.setBrush(PaletteColour(d.colour));
        p.drawEllipse(QPointF(d.cx, d.cy), d.r, d.r);
        if (HasSilverRing(d)) {
            p.setBrush(PaletteColour(kSilver));
            p.drawEllipse(QPointF(ShineX(d), ShineY(d)), d.r * kShineSilver, d.r * kShineSilver);
        }
        p.setBrush(PaletteColour(kWhite));
        p.drawEllipse(QPointF(ShineX(d), ShineY(d)), d.r * kShineWhite, d.r * kShineWhite);
        // The stroke is centred on its path: half a width in from the edge keeps it inside.
        p.setPen(QPen(PaletteColour(kBlack), outlineWidth));
        p.setBrush(Qt::NoBrush);
        const double outline = d.r - outlineWidth / 2;
        p.drawEllipse(QPointF(d.cx, d.cy), outline, outline);
    }
    p.end();
    return out;
}

// The same shapes as DrawHeap at 128 pixels and above, in the grid's own units.
QByteArray HeapSvg() {
    using namespace icon_design;
    auto num = [](double v) { return QByteArray::number(v, 'g', 6); };
    auto circle = [&](double cx, double cy, double r, std::uint8_t fill) {
        return "  <circle cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" r=\"" + num(r) +
               "\" fill=\"" + PaletteColour(fill).name().toLatin1() + "\"/>\n";
    };
    QByteArray svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
        num(kGrid) + "\" height=\"" + num(kGrid) + "\" viewBox=\"0 0 " + num(kGrid) + " " +
        num(kGrid) + "\">\n";
    for (const Disc& d : kHeap) {
        svg += circle(d.cx, d.cy, d.r, d.colour);
        if (HasSilverRing(d))
            svg += circle(ShineX(d), ShineY(d), d.r * kShineSilver, kSilver);
        svg += circle(ShineX(d), ShineY(d), d.r * kShineWhite, kWhite);
        svg += "  <circle cx=\"" + num(d.cx) + "\" cy=\"" + num(d.cy) + "\" r=\"" +
               num(d.r - kDrawnOutline / 2) + "\" fill=\"none\" stroke=\"" +
               PaletteColour(kBlack).name().toLatin1() + "\" stroke-width=\"" + num(kDrawnOutline) +
               "\"/>\n";
    }
    svg += "</svg>\n";
    return svg;
}

bool WriteFile(const QString& file, const QByteArray& bytes) {
    QFile out(file);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           out.write(bytes) == bytes.size() && out.flush();
}

}  // namespace

// X takes a window icon of up to 128 pixels.
constexpr int kMaxWindowIcon = 128;

int main(int argc, char** argv) {
    QString pixelsDir;
    if (argc > 2 && std::string(argv[1]) == "--pixels") {
        pixelsDir = QString::fromLocal8Bit(argv[2]);
        argv[2] = argv[0];
        argv += 2;
        argc -= 2;
    }
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s [--pixels DIR] ICON OUTPUT_DIR NAME SIZE...\n", argv[0]);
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
        const QImage image = size <= std::max(icon.width(), icon.height())
                                 ? ScaleByArea(icon, int(size))
                                 : DrawHeap(int(size));
        if (!QDir().mkpath(dir) || !image.save(file, "PNG")) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(file));
            return 1;
        }
        if (pixelsDir.isEmpty() || size > kMaxWindowIcon)
            continue;
        // As X receives them through a pixmap: premultiplied and back, so that the program hands
        // them over in the format X takes without converting each size at every window's start.
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                .convertToFormat(QImage::Format_ARGB32);
        const QString raw = QStringLiteral("%1/%2.argb").arg(pixelsDir).arg(size);
        if (!QDir().mkpath(pixelsDir) ||
            !WriteFile(raw, QByteArray(reinterpret_cast<const char*>(argb.constBits()),
                                       qsizetype(argb.sizeInBytes())))) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(raw));
            return 1;
        }
    }
    const QString svgDir = outDir + QStringLiteral("/scalable/apps");
    const QString svgFile = QStringLiteral("%1/%2.svg").arg(svgDir, name);
    if (!QDir().mkpath(svgDir) || !WriteFile(svgFile, HeapSvg())) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(svgFile));
        return 1;
    }
    return 0;
}
