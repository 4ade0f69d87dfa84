// Renders every face the forms use, once, into 1-bit glyph masks and writes them as C++ source:
//   make_glyphs OUTPUT.inc
// The faces are the Liberation stand-ins at the forms' pixel sizes, drawn by Qt without
// anti-aliasing and with full hinting, as the forms showed them when Qt drew their text. On top
// of Qt's rendering, side bumps that hinting leaves on round glyphs are shaved off and a round
// glyph left lopsided by a pixel or two is made symmetric; the -12 face takes smaller glyphs (see
// kFaces). The output depends only on the font files: running the tool twice gives the same
// bytes.

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

struct FaceSpec {
    const char* name;  // the face name the forms ask for
    int height;        // TFont::Height: minus the pixel size of its line metrics
    bool bold;
    const char* family;  // its stand-in
    int glyphPixels;     // the pixel size its glyphs are drawn at
};

// Every face of the three forms' tables and their canvases. At 12 pixels the stand-in runs the
// calculators' captions ("Величина предложения при цене", 193 pixels) past their 185-pixel
// panels, so -12 takes the same family's 11-pixel glyphs and advances (168 pixels) and keeps
// Qt's 12-pixel ascent and line height, which place the text.
constexpr FaceSpec kFaces[] = {
    {"MS Sans Serif", -11, false, "Liberation Sans", 11},
    {"MS Sans Serif", -12, false, "Liberation Sans", 11},
    {"MS Sans Serif", -13, false, "Liberation Sans", 13},
    {"MS Sans Serif", -13, true, "Liberation Sans", 13},
    {"MS Sans Serif", -16, false, "Liberation Sans", 16},
    {"Arial", -13, true, "Liberation Sans", 13},
    {"Courier New", -32, true, "Liberation Mono", 32},
};

// Printable ASCII, Latin-1, Cyrillic and the punctuation the texts use; U+FFFD is the face's own
// missing-glyph box and stands for every character not listed here.
std::vector<char32_t> CharacterSet() {
    std::vector<char32_t> set;
    for (char32_t c = 0x20; c <= 0x7E; ++c)
        set.push_back(c);
    for (char32_t c = 0xA0; c <= 0xFF; ++c)
        set.push_back(c);
    for (char32_t c = 0x400; c <= 0x45F; ++c)
        set.push_back(c);
    for (char32_t c : {U'\u2013', U'\u2014', U'\u2018', U'\u2019', U'\u201C', U'\u201D', U'\u2026',
                       U'\u2116', U'\uFFFD'})
        set.push_back(c);
    return set;
}

struct Mask {
    char32_t code = 0;
    int advance = 0;
    int left = 0, top = 0;  // of the mask, from the pen position at the line's top
    int width = 0, height = 0;
    std::vector<bool> ink;  // row by row
    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && ink[std::size_t(y * width + x)];
    }
};

QFont QtFont(const FaceSpec& spec, int pixels) {
    QFont font(spec.family);
    // One face only: a character the stand-in lacks must not come from another font.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setBold(spec.bold);
    font.setKerning(false);
    font.setPixelSize(pixels);
    return font;
}

// Draws one character at a known origin and crops its ink; `top` is where its line starts.
Mask Render(const QFont& font, const QFontMetrics& metrics, int top, char32_t code) {
    const QString text = QString::fromUcs4(&code, 1);
    const int size = font.pixelSize();
    const int pad = 2 * size;
    QImage canvas(4 * size + 2 * pad, metrics.height() + 2 * pad, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter p(&canvas);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(pad, pad + metrics.ascent(), text);
    }
    Mask m;
    m.code = code;
    m.advance = metrics.horizontalAdvance(text);
    int x0 = canvas.width(), y0 = canvas.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const QRgb c = canvas.pixel(x, y);
            if (c != qRgb(255, 255, 255) && c != qRgb(0, 0, 0)) {
                std::fprintf(stderr, "U+%04X: anti-aliased pixel\n", unsigned(code));
                std::exit(1);
            }
            if (c == qRgb(0, 0, 0)) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 < 0)
        return m;
    if (x0 == 0 || y0 == 0 || x1 == canvas.width() - 1 || y1 == canvas.height() - 1) {
        std::fprintf(stderr, "U+%04X: ink reaches the canvas edge\n", unsigned(code));
        std::exit(1);
    }
    m.left = x0 - pad;
    m.top = y0 - pad + top;
    m.width = x1 - x0 + 1;
    m.height = y1 - y0 + 1;
    m.ink.resize(std::size_t(m.width * m.height));
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            m.ink[std::size_t(y * m.width + x)] = canvas.pixel(x0 + x, y0 + y) == qRgb(0, 0, 0);
    return m;
}

// Drops empty columns at the mask's sides after an edit, moving `left` along.
void Crop(Mask& m) {
    auto columnEmpty = [&](int x) {
        for (int y = 0; y < m.height; ++y)
            if (m.at(x, y))
                return false;
        return true;
    };
    int from = 0, to = m.width;
    while (from < to && columnEmpty(from))
        ++from;
    while (to > from && columnEmpty(to - 1))
        --to;
    if (from == 0 && to == m.width)
        return;
    Mask out = m;
    out.width = to - from;
    out.left = m.left + from;
    out.ink.assign(std::size_t(out.width * out.height), false);
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.ink[std::size_t(y * out.width + x)] = m.at(from + x, y);
    if (out.width == 0) {
        out.height = 0;
        out.left = out.top = 0;
        out.ink.clear();
    }
    m = out;
}

// Full hinting in one bit per pixel leaves round glyphs ("0", "O", "о", "р") with a bump outside
// their side stroke at mid-height, which touches the next glyph and makes "00" one blob. A bump
// is a run of one or two pixels, the only ink of the glyph's outermost column, where the stroke
// beside it runs straight in the inner neighbour column one row above and one below. Either the
// bump thickens the stroke (counted from the inner column it is as thick as above and below) and
// goes, or it pushes the whole stroke out by a pixel for two rows (counted from the outermost
// column it is as thick) and the stroke moves back in. A crossbar ("t", "4", "Э") makes the stroke
// thicker where it meets it, and the single-pixel tip of "«" or "{" is no two-row push, so those
// stay.
void ShaveSideBumps(Mask& m) {
    if (m.width < 3)
        return;
    auto set = [&](int x, int y, bool ink) { m.ink[std::size_t(y * m.width + x)] = ink; };
    for (const int side : {0, m.width - 1}) {
        const int inward = side == 0 ? 1 : -1;
        const int inner = side + inward;
        auto thickness = [&](int from, int y) {
            int n = 0;
            for (int x = from; m.at(x, y); x += inward)
                ++n;
            return n;
        };
        std::vector<int> runs;  // start, length pairs
        for (int y = 0; y < m.height;) {
            if (!m.at(side, y)) {
                ++y;
                continue;
            }
            int end = y;
            while (end < m.height && m.at(side, end))
                ++end;
            runs.push_back(y);
            runs.push_back(end - y);
            y = end;
        }
        if (runs.size() != 2)
            continue;  // a column with several strokes is the glyph's design
        const int start = runs[0], length = runs[1];
        if (length > 2)
            continue;
        const int stroke = thickness(inner, start - 1);
        bool bump = stroke > 0 && thickness(inner, start + length) == stroke;
        bool pushed = false;
        for (int y = start; y < start + length; ++y) {
            if (thickness(inner, y) == stroke && stroke > 0)
                continue;  // thickened
            pushed = true;
            bump = bump && length == 2 && thickness(side, y) == stroke;
        }
        if (!bump)
            continue;
        for (int y = start; y < start + length; ++y) {
            set(side, y, false);
            if (pushed)
                set(side + inward * stroke, y, true);
        }
    }
    Crop(m);
}

// The round letters and the zero are symmetric by design; hinting can leave a pixel or two on one
// side only (Courier's bold zero at 32 pixels). Those pixels go, when they are that few.
void Symmetrise(Mask& m) {
    constexpr char32_t kRound[] = {U'0', U'O', U'o', U'\u041E', U'\u043E'};
    if (std::find(std::begin(kRound), std::end(kRound), m.code) == std::end(kRound))
        return;
    std::vector<std::pair<int, int>> lonely;
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            if (m.at(x, y) && !m.at(m.width - 1 - x, y))
                lonely.emplace_back(x, y);
    if (lonely.size() > 4)
        return;
    for (auto [x, y] : lonely)
        m.ink[std::size_t(y * m.width + x)] = false;
    Crop(m);
}

struct Face {
    const FaceSpec* spec;
    int ascent = 0, lineHeight = 0;
    std::vector<Mask> glyphs;
};

Face Build(const FaceSpec& spec, const std::vector<char32_t>& set) {
    const QFontMetrics lineMetrics(QtFont(spec, -spec.height));
    const QFont font = QtFont(spec, spec.glyphPixels);
    const QFontMetrics metrics(font);
    const QRawFont raw = QRawFont::fromFont(font);
    Face face{&spec, lineMetrics.ascent(), lineMetrics.height(), {}};
    // Smaller glyphs sit on the line's own baseline.
    const int top = lineMetrics.ascent() - metrics.ascent();
    for (char32_t c : set) {
        if (c != U'\uFFFD' && !raw.supportsCharacter(c))
            continue;
        Mask m = Render(font, metrics, top, c);
        ShaveSideBumps(m);
        Symmetrise(m);
        face.glyphs.push_back(std::move(m));
    }
    return face;
}

std::string Hex(unsigned v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", v);
    return buf;
}

std::string Source(const std::vector<Face>& faces) {
    std::string glyphs, bits, list;
    std::size_t bitCount = 0, glyphCount = 0;
    int bytesOnLine = 0;
    for (const Face& face : faces) {
        const std::size_t first = glyphCount;
        for (const Mask& m : face.glyphs) {
            char row[160];
            std::snprintf(row, sizeof row, "    {0x%04X, %d, %d, %d, %d, %d, %zu},\n",
                          unsigned(m.code), m.advance, m.left, m.top, m.width, m.height, bitCount);
            glyphs += row;
            ++glyphCount;
            // Rows of whole bytes, the leftmost pixel in the top bit.
            for (int y = 0; y < m.height; ++y) {
                for (int x0 = 0; x0 < m.width; x0 += 8) {
                    unsigned byte = 0;
                    for (int b = 0; b < 8; ++b)
                        if (m.at(x0 + b, y))
                            byte |= 0x80u >> b;
                    bits += bytesOnLine == 0 ? "    " : " ";
                    bits += Hex(byte) + ",";
                    if (++bytesOnLine == 16) {
                        bits += "\n";
                        bytesOnLine = 0;
                    }
                    ++bitCount;
                }
            }
        }
        int minLeft = 0;
        for (const Mask& m : face.glyphs)
            minLeft = std::min(minLeft, m.left);
        char row[200];
        std::snprintf(row, sizeof row, "    {\"%s\", %d, %s, %d, %d, %d, kGlyphs + %zu, %zu},\n",
                      face.spec->name, face.spec->height, face.spec->bold ? "true" : "false",
                      face.ascent, face.lineHeight, minLeft, first, glyphCount - first);
        list += row;
    }
    if (bytesOnLine != 0)
        bits += "\n";
    return "// generated by tools/make_glyphs, do not edit\n"
           "// Each glyph: code point, advance, mask left and top (from the pen at the line's "
           "top),\n"
           "// mask width and height, offset of its rows in kBits.\n"
           "// clang-format off\n"
           "const std::uint8_t kBits[] = {\n" +
           bits +
           "};\n\n"
           "const Glyph kGlyphs[] = {\n" +
           glyphs +
           "};\n\n"
           "// Name, Height, Bold, ascent, line height, smallest mask left, glyphs by code point.\n"
           "const Face kFaces[] = {\n" +
           list +
           "};\n"
           "// clang-format on\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_glyphs OUTPUT.inc\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    const std::vector<char32_t> set = CharacterSet();
    std::vector<Face> faces;
    for (const FaceSpec& spec : kFaces) {
        const QRawFont raw = QRawFont::fromFont(QtFont(spec, spec.glyphPixels));
        if (raw.familyName() != spec.family) {
            std::fprintf(stderr, "%s is not installed\n", spec.family);
            return 1;
        }
        faces.push_back(Build(spec, set));
    }
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    const std::string text = Source(faces);
    out.write(text.data(), qint64(text.size()));
    return 0;
}
