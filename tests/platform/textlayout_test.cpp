/*
 * Checks on real font metrics how Lines splits a text into lines for a given pixel width, and how
 * PaintText puts text into a box. The line tests mostly take the width from the advance of a
 * sample text, so their expectations hold without fixed pixel numbers. The painting tests draw
 * into an off-screen image and compare or count the pixels that differ from the background. Where
 * an expected result depends on the font's proportions, assertions check those first.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <functional>

#include "platform/textlayout.h"

namespace {

// Antialiasing is off so that glyph pixels have the pen's exact colour, which the count of foreign
// colours in the painting test relies on. The size is in pixels, so it does not change with the
// screen's resolution.
QFont SansFont() {
    QFont font("Liberation Sans");
    font.setPixelSize(13);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// The expected lines are compared whole, so an empty string among them stands for an empty line
// that has to be there.
struct LayoutCase {
    const char* name;
    QString text;
    QString widthOf;  // the label is exactly as wide as this text
    bool wordWrap;
    QStringList lines;
};

TEST(TextLayout, BreaksAtCarriageReturnsAndWrapsAtBlanks) {
    const QString cr(QChar(13));
    const QFontMetrics metrics(SansFont());
    // Blanks at a wrap belong to neither line: "штук.  Определите" gives "штук." and "Определите".
    // Blanks that open the text or follow a CR stay as an indent, and blanks that end the text
    // stay too, even where they make the last line wider than the label, as in "aaa bbb " at the
    // width of "aaa bbb".
    const LayoutCase cases[] = {
        {"one CR per line", "один" + cr + "два", "один", true, {"один", "два"}},
        {"three CRs leave two empty lines",
         "a" + cr + cr + cr + "b",
         "a",
         true,
         {"a", "", "", "b"}},
        {"CRs break lines without word wrap", "a" + cr + cr + "b", "a", false, {"a", "", "b"}},
        {"a leading CR leaves an empty first line", cr + "Раздел", "Раздел", true, {"", "Раздел"}},
        {"trailing CRs add empty lines", "вопрос" + cr + cr, "вопрос", true, {"вопрос", "", ""}},
        {"empty text is one empty line", "", "x", true, {""}},
        {"blanks after a CR indent",
         "x" + cr + "      1.Как",
         "      1.Как",
         true,
         {"x", "      1.Как"}},
        {"a line as wide as the label fits", "один два", "один два", true, {"один два"}},
        {"wraps at the blank before the crossing word",
         "один два три",
         "один два",
         true,
         {"один два", "три"}},
        {"wraps again on the continuation",
         "aaa aaa aaa aaa aaa",
         "aaa aaa",
         true,
         {"aaa aaa", "aaa aaa", "aaa"}},
        {"two blanks at the edge are dropped",
         "штук.  Определите",
         "Определите",
         true,
         {"штук.", "Определите"}},
        {"the word wraps when only its last letter would cross",
         "штук.  Определите",
         "штук.  Определит",
         true,
         {"штук.", "Определите"}},
        {"the indent stays on the first line of a wrapped question",
         "      1.Как изменится" + cr + "дальше",
         "      1.Как измени",
         true,
         {"      1.Как", "изменится", "дальше"}},
        {"blanks ending the text stay on its last line", "aaa bbb ", "aaa bbb", true, {"aaa bbb "}},
        {"without word wrap a long line stays whole",
         "один два три",
         "один",
         false,
         {"один два три"}},
        {"a word wider than the label is broken between characters",
         "mmmmmmmmmm",
         "mmmm",
         true,
         {"mmmm", "mmmm", "mm"}},
        {"an over-wide word starts a line of its own",
         "ab mmmmmmmmmmmm",
         "mmmmm",
         true,
         {"ab", "mmmmm", "mmmmm", "mm"}},
        {"an indent before an over-wide word is left on a line of its own",
         "  mmmmmm",
         "mmmm",
         true,
         {"", "mmmm", "mm"}},
    };
    for (const LayoutCase& c : cases) {
        // All rows share one assertion, so the trace is what tells which row failed.
        SCOPED_TRACE(c.name);
        // The width equals the sample's advance to the pixel, so rows such as "один два" also
        // check that a line exactly as wide as the label still fits.
        EXPECT_EQ(
            textlayout::Lines(c.text, metrics, metrics.horizontalAdvance(c.widthOf), c.wordWrap),
            c.lines);
    }
}

// Nine letters in a width of six break into "mmmmmm" and "mmm". The rest does not stand alone:
// "cd" still fits behind it, and only "mmmm" wraps.
TEST(TextLayout, TextAfterABrokenWordContinuesOnItsLine) {
    const QFontMetrics metrics(SansFont());
    const int width = metrics.horizontalAdvance("mmmmmm");
    // The expected lines hold only if the font has these proportions, so a different font stops
    // the test here instead of failing it misleadingly.
    ASSERT_LE(metrics.horizontalAdvance("mmm cd"), width);
    ASSERT_GT(metrics.horizontalAdvance("mmm cd mmmm"), width);
    EXPECT_EQ(textlayout::Lines("mmmmmmmmm cd mmmm", metrics, width, true),
              (QStringList{"mmmmmm", "mmm cd", "mmmm"}));
}

TEST(TextLayout, EveryLineTakesAtLeastOneCharacter) {
    const QFontMetrics metrics(SansFont());
    // Nothing fits in a width of 0, yet each line has to take one character, or the split would
    // never reach the end of the text. The blank between "b" and "c" is dropped at the break.
    EXPECT_EQ(textlayout::Lines("ab c", metrics, 0, true), (QStringList{"a", "b", "c"}));
    // A pair of surrogates is one character.
    const QString clef = QString::fromUcs4(U"\U0001D11E\U0001D11E");
    // Each clef is two QChar units, so the text has four and the expected lines are units 0 to 1
    // and 2 to 3. A break after one unit would leave half a character on a line.
    EXPECT_EQ(textlayout::Lines(clef, metrics, 1, true), (QStringList{clef.left(2), clef.mid(2)}));
}

// Checks rules instead of fixed lines, so it holds at widths whose exact breaks nobody has written
// down: lines fit, no break comes too early, and no word is lost.
TEST(TextLayout, EveryWrappedLineFitsAndNoLineCouldTakeTheNextWord) {
    const QString cr(QChar(13));
    const QString sheet =
        "Раздел I. Изменение и измерение спроса" + cr + cr +
        "9. Предприятие, выпускающее рабочие тетради по экономике, добилось дотаций из "
        "государственного бюджета, что позволило снизить цены с 26 до 23 рублей. В результате "
        "спрос вырос с 300 до 360 штук.  Определите эластичность спроса по цене." +
        cr + cr;
    const QFontMetrics metrics(SansFont());
    for (int width : {120, 250, 400, 793}) {
        SCOPED_TRACE(width);
        const QStringList lines = textlayout::Lines(sheet, metrics, width, true);
        // Also keeps the index size() - 2 below in range.
        ASSERT_GE(lines.size(), 4);
        QString words;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            EXPECT_LE(metrics.horizontalAdvance(lines[i]), width) << lines[i].toStdString();
            EXPECT_FALSE(lines[i].startsWith(' ')) << lines[i].toStdString();
            // CRs in the sheet come in pairs, so a CR break has an empty line on one side. Two
            // filled neighbours can therefore only come from a wrap.
            if (i + 1 < lines.size() && !lines[i].isEmpty() && !lines[i + 1].isEmpty()) {
                // The line with the blanks and the word that went to the next line.
                const QRegularExpression joined(
                    QRegularExpression::escape(lines[i]) + " +" +
                    QRegularExpression::escape(lines[i + 1].section(' ', 0, 0)));
                // Taken from the sheet to get back the blanks dropped at the wrap, for example the
                // two before "Определите", which count towards the width.
                const QString longer = joined.match(sheet).captured(0);
                ASSERT_FALSE(longer.isEmpty()) << lines[i].toStdString();
                EXPECT_GT(metrics.horizontalAdvance(longer), width) << longer.toStdString();
            }
            words += lines[i] + " ";
        }
        // simplified() turns each run of blanks and CRs into one space, so only the words and
        // their order are compared. A word broken in two would show up here as well.
        EXPECT_EQ(words.simplified(), sheet.simplified());
        // The two CRs that end the sheet leave two empty lines.
        EXPECT_EQ(lines.last(), "");
        EXPECT_EQ(lines[lines.size() - 2], "");
    }
}

TEST(TextLayout, WelcomeTextWrapsBeforeTheQuotedName) {
    QFont font("Liberation Mono");
    font.setPixelSize(32);
    font.setBold(true);
    const QFontMetrics metrics(font);
    const QString first = "     Вас приветствует программа";
    const QString text = first + "   \"Quorvel\"";
    // The opening blanks and the three words have to fit and the quoted name has to cross the
    // edge, or the expected break proves nothing.
    ASSERT_LE(metrics.horizontalAdvance(first), 689);
    ASSERT_GT(metrics.horizontalAdvance(text), 689);
    EXPECT_EQ(textlayout::Lines(text, metrics, 689, true), (QStringList{first, "\"Quorvel\""}));
}

class PaintTextTest : public testing::Test {
  protected:
    const QRgb back = qRgb(207, 239, 207);
    const QRgb ink = qRgb(0, 0, 0);
    QFont font = SansFont();
    // Built from font, so it has to stay declared after it: members are initialised in the order
    // of their declaration.
    QFontMetrics metrics{font};

    QImage Paint(const QRect& box, const QString& text, bool wordWrap) {
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(back);
        QPainter painter(&image);
        textlayout::PaintText(painter, box, text, font, QColor(ink), wordWrap);
        return image;
    }
    // QRect's right() and bottom() are the last pixels inside it, hence the inclusive loops. A
    // rectangle of no width or height counts 0.
    static int Count(const QImage& image, const QRect& r, const std::function<bool(QRgb)>& is) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += is(image.pixel(x, y));
        return n;
    }
    int Ink(const QImage& image, const QRect& r) const {
        return Count(image, r, [&](QRgb c) { return c != back; });
    }
};

TEST_F(PaintTextTest, DrawsLinesOneFontHeightApartFromTheTopLeft) {
    const QString cr(QChar(13));
    const int h = metrics.height();
    // Room for four lines while the text has three, so the last band has to stay empty.
    const QRect box(10, 20, 200, 4 * h);
    const QImage image = Paint(box, "Hello" + cr + cr + "Hello", false);

    // The same word drawn on its own at the first line's baseline.
    QImage one(300, 200, QImage::Format_RGB32);
    one.fill(back);
    {
        // The inner scope ends the painter before the image is read.
        QPainter painter(&one);
        painter.setFont(font);
        painter.setPen(QColor(ink));
        // drawText takes the baseline, which lies one ascent below the top of the line.
        painter.drawText(10, 20 + metrics.ascent(), "Hello");
    }
    const QRect band0(0, 20, 300, h);
    // Without this, two blank bands would pass the comparison below.
    EXPECT_GT(Ink(one, band0), 0);
    EXPECT_TRUE(image.copy(band0) == one.copy(band0));
    EXPECT_EQ(Ink(image, QRect(0, 20 + h, 300, h)), 0);  // the empty line
    // The second word is on the third line, two font heights down, and has to match pixel for
    // pixel.
    EXPECT_TRUE(image.copy(band0.translated(0, 2 * h)) == one.copy(band0));
    EXPECT_EQ(Ink(image, QRect(0, 0, 300, 20)), 0);
    EXPECT_EQ(Ink(image, QRect(0, 20 + 3 * h, 300, 200 - 20 - 3 * h)), 0);
    // Only the text's colour is drawn: the background is the caller's.
    EXPECT_EQ(Count(image, image.rect(), [&](QRgb c) { return c != back && c != ink; }), 0);
}

TEST_F(PaintTextTest, CutsOffTextBelowAndRightOfTheBox) {
    const QString cr(QChar(13));
    const int h = metrics.height();
    const QString line = "HHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHH";
    // With a height of 15 this is 37 pixels: two whole lines and the top 7 rows of the third.
    const QRect box(10, 10, 100, h * 5 / 2);  // two and a half lines
    const QImage image = Paint(box, line + cr + line + cr + line + cr + line, false);
    EXPECT_GT(Ink(image, QRect(10, 10, 100, h)), 0);
    EXPECT_GT(Ink(image, QRect(10, 10 + h, 100, h)), 0);
    // The height is what the box has left below two lines, 7 rows in the same example. The cut
    // line has to show in part and not be left out.
    EXPECT_GT(Ink(image, QRect(10, 10 + 2 * h, 100, box.bottom() + 1 - (10 + 2 * h))), 0);
    EXPECT_EQ(Ink(image, QRect(0, box.bottom() + 1, 300, 200 - box.bottom() - 1)), 0);
    EXPECT_EQ(Ink(image, QRect(box.right() + 1, 0, 300 - box.right() - 1, 200)), 0);
}

TEST_F(PaintTextTest, WrapsAtTheBoxWidth) {
    const int h = metrics.height();
    const QRect box(0, 0, metrics.horizontalAdvance("HHH"), 3 * h);
    const QImage image = Paint(box, "HHH HHH", true);
    EXPECT_GT(Ink(image, QRect(0, 0, 300, h)), 0);
    EXPECT_GT(Ink(image, QRect(0, h, 300, h)), 0);
    // The box has room for a third line, which stays empty.
    EXPECT_EQ(Ink(image, QRect(0, 2 * h, 300, 200 - 2 * h)), 0);
}

}  // namespace
