/*
 * Checks how text is broken into lines for a given width and how those lines are painted. The
 * layout tests measure text with a glyph face, lay it out with text::Lines, and compare the result
 * with expected lines or, for long texts, walk it against the source. The painting tests draw on a
 * small in-memory surface and count or compare the pixels that changed. Many widths and heights
 * are measured from the face itself, so those expectations follow the glyphs in use and not fixed
 * pixel counts.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/utf8.h"

namespace {

// The default face of both Width() and Lines(); a width measured with one face says nothing about
// lines laid out with another.
const glyphs::Face& Sans() {
    return glyphs::FaceFor({"MS Sans Serif", -13});
}

int Width(const std::string& s, const glyphs::Face& face = Sans()) {
    return glyphs::TextWidth(face, utf8::Decode(s));
}

// Converts back to UTF-8 so that expected lines can be written as plain literals and a failure
// prints readable text.
std::vector<std::string> Lines(const std::string& s, int width, bool wordWrap,
                               const glyphs::Face& face = Sans()) {
    std::vector<std::string> out;
    for (const std::u32string& line : text::Lines(utf8::Decode(s), face, width, wordWrap))
        out.push_back(utf8::Encode(line));
    return out;
}

struct LayoutCase {
    const char* name;
    // A std::string and not a char pointer, because one case contains a NUL, at which a pointer's
    // text would end.
    std::string text;
    std::string widthOf;  // the label is exactly as wide as this text
    bool wordWrap;
    std::vector<std::string> lines;
};

TEST(TextLayout, BreaksAtCarriageReturnsAndWrapsAtBlanks) {
    // A std::string, so that the literals around it can be joined with +.
    const std::string cr = "\r";
    // The rules behind the cases: each CR ends a line even without word wrap, so n of them make n
    // + 1 lines. Blanks are dropped only where a wrap happens; after a CR or at the end of the
    // text they stay. That is why "aaa bbb " keeps its last blank although the label is only as
    // wide as "aaa bbb".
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
        {"a NUL is a character like any other",
         std::string("a\0b c", 5),
         std::string("a\0b", 3),
         true,
         {std::string("a\0b", 3), "c"}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The label has exactly the measured width, so these cases also test the limit itself: a
        // line of equal width fits, one more letter does not.
        EXPECT_EQ(Lines(c.text, Width(c.widthOf), c.wordWrap), c.lines);
    }
}

TEST(TextLayout, TextAfterABrokenWordContinuesOnItsLine) {
    const int width = Width("mmmmmm");
    // These two checks confirm what the expected lines assume about the face: the three letters
    // left of the broken word have room for "cd" but not for the next word too.
    ASSERT_LE(Width("mmm cd"), width);
    ASSERT_GT(Width("mmm cd mmmm"), width);
    EXPECT_EQ(Lines("mmmmmmmmm cd mmmm", width, true),
              (std::vector<std::string>{"mmmmmm", "mmm cd", "mmmm"}));
}

TEST(TextLayout, EveryLineTakesAtLeastOneCharacter) {
    // Nothing fits a width of 0, yet each line has to take a character or the layout would make no
    // progress. The blank is still dropped at the wrap and gets no line of its own.
    EXPECT_EQ(Lines("ab c", 0, true), (std::vector<std::string>{"a", "b", "c"}));
    // A character beyond the glyphs is one character, as wide as U+FFFD.
    EXPECT_EQ(Lines("\U0001D11E\U0001D11E", 1, true),
              (std::vector<std::string>{"\U0001D11E", "\U0001D11E"}));
}

// The lines are the source in order, less the blanks at each wrap and the CRs. Every line fits,
// and none could have taken the next line's first word with the blanks before it.
void ExpectGreedyWrap(const std::u32string& source, const std::vector<std::u32string>& lines,
                      const glyphs::Face& face, int width) {
    // Index of the first source character not yet accounted for, either as part of a line or as a
    // dropped blank or CR.
    std::size_t pos = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::u32string& line = lines[i];
        // Fatal, as every later position would be off once one line does not match the source.
        ASSERT_EQ(source.compare(pos, line.size(), line), 0) << "line " << i;
        ASSERT_LE(glyphs::TextWidth(face, line), width) << utf8::Encode(line);
        pos += line.size();
        // Also reached by the empty line after a final CR, where pos is already at the end and an
        // empty comparison succeeds.
        if (pos == source.size())
            continue;
        // A CR forces the break, so the line need not be full. Blanks behind it are not skipped:
        // they must reappear as the indent of the next line.
        if (source[pos] == 13) {
            ++pos;
            continue;
        }
        // Zero when a word was broken between characters; then the next piece follows directly.
        const std::size_t blanks = source.find_first_not_of(U' ', pos) - pos;
        pos += blanks;
        if (i + 1 < lines.size()) {
            // Without a blank, find gives npos and the whole next line is taken as the word.
            const std::u32string nextWord = lines[i + 1].substr(0, lines[i + 1].find(U' '));
            // Puts the line, the dropped blanks and the next word together again. If that fitted,
            // the wrap came too early.
            EXPECT_GT(glyphs::TextWidth(face, line + std::u32string(blanks, U' ') + nextWord),
                      width)
                << utf8::Encode(line);
        }
    }
    // Nothing of the source may be missing after the last line.
    EXPECT_EQ(pos, source.size());
}

TEST(TextLayout, EveryWrappedLineFitsAndNoLineCouldTakeTheNextWord) {
    const std::u32string sheet = utf8::Decode(
        "Раздел I. Изменение и измерение спроса\r\r"
        "9. Предприятие, выпускающее рабочие тетради по экономике, добилось дотаций из "
        "государственного бюджета, что позволило снизить цены с 26 до 23 рублей. В результате "
        "спрос вырос с 300 до 360 штук.  Определите эластичность спроса по цене.\r\r");
    for (int width : {120, 250, 400, 793}) {
        SCOPED_TRACE(width);
        const std::vector<std::u32string> lines = text::Lines(sheet, Sans(), width, true);
        // Has to stop the test here, because the second to last line is read below.
        ASSERT_GE(lines.size(), 4u);
        ExpectGreedyWrap(sheet, lines, Sans(), width);
        // Of the two CRs at the end, the first closes the last line of the question and the second
        // closes an empty line, with another empty one after it.
        EXPECT_EQ(lines.back(), U"");
        EXPECT_EQ(lines[lines.size() - 2], U"");
    }
}

TEST(TextLayout, WelcomeTextWrapsBeforeTheQuotedName) {
    const glyphs::Face& courier = glyphs::FaceFor({"Courier New", -32, true});
    const std::string first = "     Вас приветствует программа";
    const std::string text = first + "   \"Quorvel\"";
    // Makes sure that the width lies between the two texts, so the wrap must come before the
    // quoted word. The three blanks there are dropped, the five at the start kept.
    ASSERT_LE(Width(first, courier), 689);
    ASSERT_GT(Width(text, courier), 689);
    EXPECT_EQ(Lines(text, 689, true, courier), (std::vector<std::string>{first, "\"Quorvel\""}));
}

// A megabyte of text, one unbroken word or many words, wraps whole and every line fits.
TEST(TextLayout, AMegabyteOfTextWrapsWholeAndFits) {
    const glyphs::Face& face = Sans();
    const std::size_t n = 1 << 20;
    const int width = 300;

    std::u32string word(n, U'ш');
    // Rounded down, the number of whole characters that fit, given that a run is as wide as the
    // sum of its advances.
    const int perLine = width / glyphs::Advance(face, U'ш');
    const std::vector<std::u32string> broken = text::Lines(word, face, width, true);
    // Division rounded up: ten characters at four per line would give (10 + 3) / 4 = 3 lines. Only
    // the last line may be short, so the loop leaves it out.
    ASSERT_EQ(broken.size(), (n + perLine - 1) / perLine);
    for (std::size_t i = 0; i + 1 < broken.size(); ++i)
        ASSERT_EQ(broken[i].size(), std::size_t(perLine)) << i;

    std::u32string words;
    // Ends in two blanks, so wraps meet double as well as single blanks once the pattern is
    // repeated.
    const std::u32string pattern = U"спрос вырос с 300 до 360 штук.  ";
    while (words.size() < n)
        words += pattern;
    const std::vector<std::u32string> lines = text::Lines(words, face, width, true);
    // More than 17476 lines, so the text was really wrapped before the walk below checks each
    // line.
    ASSERT_GT(lines.size(), n / 60);
    ExpectGreedyWrap(words, lines, face, width);
}

constexpr std::uint32_t kBack = 0xFFCFEFCF;
constexpr std::uint32_t kInk = 0xFF000000;

struct Surface {
    int width = 300, height = 200;
    // The size must match width and height above, since At() and View() compute positions from
    // those.
    std::vector<std::uint32_t> words = std::vector<std::uint32_t>(std::size_t(300 * 200), kBack);
    PixelView View() { return {words.data(), width, height, width}; }
    std::uint32_t At(int x, int y) const { return words[std::size_t(y * width + x)]; }
    // Counts every pixel that differs from the background, whatever its colour. Right and bottom
    // are exclusive, and the rectangle is cut to the surface, so callers may pass one that reaches
    // beyond it.
    int Ink(const TRect& r) const {
        int n = 0;
        for (int y = std::max(r.Top, 0); y < std::min(r.Bottom, height); ++y)
            for (int x = std::max(r.Left, 0); x < std::min(r.Right, width); ++x)
                n += At(x, y) != kBack;
        return n;
    }
};

const TRect kEverywhere{0, 0, 300, 200};

std::vector<std::u32string> U32(std::initializer_list<const char*> lines) {
    std::vector<std::u32string> out;
    for (const char* l : lines)
        out.push_back(utf8::Decode(l));
    return out;
}

TEST(PaintLines, DrawsLinesOneLineHeightApartFromTheTopLeft) {
    const glyphs::Face& face = Sans();
    const int h = glyphs::LineHeight(face);
    // Room for four lines while only three are drawn, so the last quarter has to stay blank.
    const TRect box{10, 20, 210, 20 + 4 * h};
    Surface s;
    text::PaintLines(s.View(), box, kEverywhere, U32({"Hello", "", "Hello"}), face, kInk);

    // The same word drawn on its own with its line's top at the box's top.
    Surface one;
    glyphs::Draw(one.View(), kEverywhere, 10, 20, face, U"Hello", kInk);
    // Without this, two blank surfaces would pass the comparison below.
    ASSERT_GT(one.Ink({0, 20, 300, 20 + h}), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 300; ++x) {
            ASSERT_EQ(s.At(x, 20 + y), one.At(x, 20 + y)) << x << "," << y;
            // The second "Hello" is two line heights down, because the empty line between takes up
            // its full height.
            ASSERT_EQ(s.At(x, 20 + 2 * h + y), one.At(x, 20 + y)) << x << "," << y;
        }
    EXPECT_EQ(s.Ink({0, 20 + h, 300, 20 + 2 * h}), 0);  // the empty line
    EXPECT_EQ(s.Ink({0, 0, 300, 20}), 0);
    EXPECT_EQ(s.Ink({0, 20 + 3 * h, 300, 200}), 0);
}

TEST(PaintLines, CutsOffAtTheBoxAndTheClip) {
    const glyphs::Face& face = Sans();
    const int h = glyphs::LineHeight(face);
    const std::vector<std::u32string> lines(4, U"HHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHH");
    // Multiplied before it is halved, to lose at most half a pixel: a height of 13 would give 32.
    const TRect box{10, 10, 110, 10 + h * 5 / 2};  // two and a half lines
    Surface s;
    text::PaintLines(s.View(), box, kEverywhere, lines, face, kInk);
    EXPECT_GT(s.Ink({10, 10, 110, 10 + h}), 0);
    EXPECT_GT(s.Ink({10, 10 + h, 110, 10 + 2 * h}), 0);
    // The third line is cut through the middle, not left out because it does not fit whole.
    EXPECT_GT(s.Ink({10, 10 + 2 * h, 110, box.Bottom}), 0);
    EXPECT_EQ(s.Ink({0, box.Bottom, 300, 200}), 0);
    EXPECT_EQ(s.Ink({box.Right, 0, 300, 200}), 0);

    // A clip inside the box cuts further; the pixels inside it are the box's own.
    const TRect clip{30, 15, 70, 10 + h + 3};
    Surface cut;
    text::PaintLines(cut.View(), box, clip, lines, face, kInk);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) {
            const bool inClip =
                x >= clip.Left && x < clip.Right && y >= clip.Top && y < clip.Bottom;
            ASSERT_EQ(cut.At(x, y), inClip ? s.At(x, y) : kBack) << x << "," << y;
        }
    // Only the text's colour is drawn: the background is the caller's.
    int other = 0;
    // Each pixel is either background or pure ink, so this face is drawn without blended edge
    // shades.
    for (std::uint32_t w : s.words)
        other += w != kBack && w != kInk;
    EXPECT_EQ(other, 0);
}

TEST(PaintLines, WrapsAtTheBoxWidthWhenLaidOutForIt) {
    const glyphs::Face& face = Sans();
    const int h = glyphs::LineHeight(face);
    // Exactly one word wide and three lines high: the two words need two lines, and the third must
    // stay blank.
    const TRect box{0, 0, Width("HHH"), 3 * h};
    Surface s;
    // PaintLines receives finished lines, so the width given to text::Lines has to be that of the
    // box.
    text::PaintLines(s.View(), box, kEverywhere,
                     text::Lines(U"HHH HHH", face, box.Right - box.Left, true), face, kInk);
    EXPECT_GT(s.Ink({0, 0, 300, h}), 0);
    EXPECT_GT(s.Ink({0, h, 300, 2 * h}), 0);
    EXPECT_EQ(s.Ink({0, 2 * h, 300, 200}), 0);
}

}  // namespace
