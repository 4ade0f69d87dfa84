// The committed glyph masks held against the fonts they were made from: Qt's metrics as the
// forms had them when Qt drew their text, and the font's design where it keeps glyphs apart.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QPainterPath>
#include <QRawFont>
#include <QString>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/glyphs.h"
#include "platform/utf8.h"

namespace {

constexpr std::uint32_t kInk = 0xFF000000;
// Below a whole pixel of blank in the outlines, rounding to the pixel grid may close the gap
// ("44": the bar of the 4 runs to the edge of its cell).
constexpr double kMinGap = 1.0;

struct FaceCase {
    TFont font;
    const char* family;
    int glyphPixels;  // the size the glyphs come from
};

const FaceCase kFaces[] = {
    {{"MS Sans Serif", -11}, "Liberation Sans", 11},
    {{"MS Sans Serif", -12}, "Liberation Sans", 11},
    {{"MS Sans Serif", -13}, "Liberation Sans", 13},
    {{"MS Sans Serif", -13, true}, "Liberation Sans", 13},
    {{"MS Sans Serif", -16}, "Liberation Sans", 16},
    {{"Arial", -13, true}, "Liberation Sans", 13},
    {{"Courier New", -32, true}, "Liberation Mono", 32},
};

std::string Describe(const TFont& f) {
    return f.Name + " " + std::to_string(f.Height) + (f.Bold ? " bold" : "");
}

QFont QtFont(const FaceCase& c, int pixels, QFont::HintingPreference hinting) {
    QFont font(c.family);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
    font.setHintingPreference(hinting);
    font.setBold(c.font.Bold);
    font.setKerning(false);
    font.setPixelSize(pixels);
    return font;
}

std::u32string TextCharacters() {
    std::u32string s;
    for (char32_t c = 0x20; c <= 0x7E; ++c)
        s += c;
    for (char32_t c = 0x410; c <= 0x44F; ++c)
        s += c;
    return s + U"ЁёЙй«»©°·–—‘’“”…№";
}

TEST(GlyphMetrics, AreQtsAsTheFormsHadThem) {
    for (const FaceCase& c : kFaces) {
        SCOPED_TRACE(Describe(c.font));
        const glyphs::Face& face = glyphs::FaceFor(c.font);
        const QFontMetrics line(QtFont(c, -c.font.Height, QFont::PreferFullHinting));
        EXPECT_EQ(glyphs::Ascent(face), line.ascent());
        EXPECT_EQ(glyphs::LineHeight(face), line.height());
        const QFontMetrics glyph(QtFont(c, c.glyphPixels, QFont::PreferFullHinting));
        for (char32_t ch : TextCharacters())
            EXPECT_EQ(glyphs::Advance(face, ch), glyph.horizontalAdvance(QString::fromUcs4(&ch, 1)))
                << unsigned(ch);
    }
}

// One glyph drawn alone at its place in a run.
struct Placed {
    std::vector<std::vector<bool>> ink;  // [row][column]
};

std::vector<Placed> PlaceRun(const glyphs::Face& face, const std::u32string& run) {
    const int width = glyphs::TextWidth(face, run) + 8;
    const int height = glyphs::LineHeight(face) + 4;
    std::vector<Placed> placed;
    int pen = 4;
    for (char32_t c : run) {
        std::vector<std::uint32_t> words(std::size_t(width * height), 0);
        glyphs::Draw({words.data(), width, height, width}, {0, 0, width, height}, pen, 2, face,
                     std::u32string(1, c), kInk);
        Placed p{std::vector<std::vector<bool>>(std::size_t(height),
                                                std::vector<bool>(std::size_t(width)))};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                p.ink[std::size_t(y)][std::size_t(x)] = words[std::size_t(y * width + x)] != 0;
        pen += glyphs::Advance(face, c);
        placed.push_back(std::move(p));
    }
    return placed;
}

// Two glyphs touch where their ink meets in a row: in one pixel or side by side.
bool Touch(const Placed& a, const Placed& b) {
    for (std::size_t y = 0; y < a.ink.size(); ++y)
        for (std::size_t x = 1; x + 1 < a.ink[y].size(); ++x)
            if (a.ink[y][x] && (b.ink[y][x - 1] || b.ink[y][x] || b.ink[y][x + 1]))
                return true;
    return false;
}

// The blank the font's outlines leave between `a` and `b` set side by side, in pixels.
double DesignGap(const QRawFont& raw, char32_t a, char32_t b) {
    const quint32 codes[] = {a, b};
    const QList<quint32> indexes =
        raw.glyphIndexesForString(QString::fromUcs4(reinterpret_cast<const char32_t*>(codes), 2));
    const QList<QPointF> advances =
        raw.advancesForGlyphIndexes(indexes, QRawFont::UseDesignMetrics);
    const QRectF boxA = raw.pathForGlyph(indexes[0]).boundingRect();
    const QRectF boxB = raw.pathForGlyph(indexes[1]).boundingRect();
    return advances[0].x() - boxA.right() + boxB.left();
}

// The digits and the words of the tasks sheets and the equilibrium lesson.
const char* const kSheetWords =
    "0000 1111 2222 3333 4444 5555 6666 7777 8888 9999 0123456789 9876543210 300 360 350 550 "
    "1000 26 23 30 руб. "
    "Предприятие, выпускающее рабочие тетради по экономике, добилось дотаций из "
    "государственного бюджета, что позволило снизить цены с 26 до 23 рублей. В результате спрос "
    "вырос с 300 до 360 штук. Определите эластичность спроса по цене. Цены на авиабилеты в мае "
    "выросли с 300 до 350 рублей, а спрос на них упал на 550 билетов при объеме продаж в апреле "
    "1000 штук. Равновесная цена составляет 30 руб., равновесное кол-во товара 50 шт. "
    "Цена(P),руб. Спрос(Q),шт. Предложение(Q),шт. Кол-во товара(Q),шт. "
    "Величина предложения при цене. Цена при величине предложения. Вас приветствует программа";

TEST(GlyphShapes, NeighboursNeverTouchWhereTheDesignLeavesAPixelBetweenThem) {
    const std::u32string text = utf8::Decode(kSheetWords);
    for (const FaceCase& c : kFaces) {
        SCOPED_TRACE(Describe(c.font));
        const glyphs::Face& face = glyphs::FaceFor(c.font);
        const QRawFont design =
            QRawFont::fromFont(QtFont(c, c.glyphPixels, QFont::PreferNoHinting));
        int checked = 0;
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = std::min(text.find(U' ', start), text.size());
            const std::u32string word = text.substr(start, end - start);
            start = end + 1;
            const std::vector<Placed> placed = PlaceRun(face, word);
            for (std::size_t i = 0; i + 1 < word.size(); ++i) {
                if (DesignGap(design, word[i], word[i + 1]) < kMinGap)
                    continue;
                ++checked;
                EXPECT_FALSE(Touch(placed[i], placed[i + 1]))
                    << utf8::Encode(word) << ": " << utf8::Encode(word.substr(i, 2));
            }
        }
        EXPECT_GT(checked, 20);  // the threshold leaves enough pairs to check
    }
}

}  // namespace
