/*
 * Checks how fonts are matched to glyph faces, and how text is measured and drawn into 32-bit
 * pixels. The tests get a face from FaceFor, draw with it into a Surface and then count changed
 * pixels or compare whole buffers. Expected pictures are not stored: one drawing is checked
 * against another made by a different route, or against its own mirror image. A frame of guard
 * pixels around the view turns a stray write into a visible difference.
 */
#include "platform/glyphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/utf8.h"

namespace {

// Ink is recognised only by differing from this word, so a drawing colour used with a Surface must
// not equal it.
constexpr std::uint32_t kBack = 0xFFCFEFCF;
constexpr std::uint32_t kInk = 0xFF000000;

// Every face the forms use.
const TFont kFaces[] = {
    {"MS Sans Serif", -11},       {"MS Sans Serif", -12}, {"MS Sans Serif", -13},
    {"MS Sans Serif", -13, true}, {"MS Sans Serif", -16}, {"Arial", -13, true},
    {"Courier New", -32, true},
};

// Gives labels such as "Arial -13 bold" for the failure trace.
std::string Describe(const TFont& f) {
    return f.Name + " " + std::to_string(f.Height) + (f.Bold ? " bold" : "");
}

// A surface of plain words with a frame of guard pixels around the view.
struct Surface {
    static constexpr int kGuard = 8;
    int width, height;
    std::vector<std::uint32_t> words;

    // The frame adds 8 pixels on each side, so a 40 by 30 surface holds 56 * 46 = 2576 words, all
    // background at first.
    Surface(int w, int h)
        : width(w), height(h), words(std::size_t((w + 2 * kGuard) * (h + 2 * kGuard)), kBack) {}
    PixelView View() {
        // The view starts past the guard rows and the left guard: for width 40 that is word 8 * 56
        // + 8 = 456. Its row step is the full 56 words, not 40. It points into this object's
        // buffer and must not outlive it.
        return {words.data() + kGuard * (width + 2 * kGuard) + kGuard, width, height,
                width + 2 * kGuard};
    }
    // x and y may lie in the guard frame.
    std::uint32_t At(int x, int y) const {
        // Position -8, -8 is word 0. Coordinates beyond the frame would read outside the vector or
        // in a neighbouring row.
        return words[std::size_t((y + kGuard) * (width + 2 * kGuard) + x + kGuard)];
    }
    bool Ink(int x, int y) const { return At(x, y) != kBack; }
    // Right and bottom are exclusive. The rectangle may reach into the guard frame, which the
    // clipping test uses to find stray writes.
    int InkIn(const TRect& r) const {
        int n = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                n += Ink(x, y);
        return n;
    }
};

TEST(GlyphFaces, AreChosenByNameHeightAndWeight) {
    const glyphs::Face& plain13 = glyphs::FaceFor({"MS Sans Serif", -13});
    const glyphs::Face& bold13 = glyphs::FaceFor({"MS Sans Serif", -13, true});
    // Faces are compared by address: equal fonts must lead to the same Face object, not just to an
    // equal one.
    EXPECT_NE(&plain13, &bold13);
    EXPECT_NE(&plain13, &glyphs::FaceFor({"MS Sans Serif", -12}));
    EXPECT_NE(&bold13, &glyphs::FaceFor({"Arial", -13, true}));
    Surface plain(40, 30), bold(40, 30);
    glyphs::Draw(plain.View(), {0, 0, 40, 30}, 2, 2, plain13, U"ш", kInk);
    glyphs::Draw(bold.View(), {0, 0, 40, 30}, 2, 2, bold13, U"ш", kInk);
    // Both faces draw the same letter at the same pen position, so the heavier weight has to ink
    // more pixels.
    EXPECT_GT(bold.InkIn({0, 0, 40, 30}), plain.InkIn({0, 0, 40, 30}));
    // Colour and charset play no part.
    EXPECT_EQ(&glyphs::FaceFor({"MS Sans Serif", -13, false, clRed, RUSSIAN_CHARSET}), &plain13);

    struct Nearest {
        TFont asked;
        TFont given;
    };
    // The right column names fonts that have a face of their own. Weight outranks height: bold -16
    // goes to bold -13, not to plain -16. Plain Arial falls back to the plain MS Sans Serif face,
    // while Courier New keeps its only face whatever the height and weight asked for.
    const Nearest cases[] = {
        {{"MS Sans Serif", -14}, {"MS Sans Serif", -13}},
        {{"MS Sans Serif", -40}, {"MS Sans Serif", -16}},
        {{"MS Sans Serif", -16, true}, {"MS Sans Serif", -13, true}},
        {{"Tahoma", -12}, {"MS Sans Serif", -12}},
        {{"Arial", -13}, {"MS Sans Serif", -13}},
        {{"Arial", -12, true}, {"Arial", -13, true}},
        {{"Courier New", -11}, {"Courier New", -32, true}},
        {{"MS Sans Serif", 0}, {"MS Sans Serif", -11}},
        // A positive height is the whole cell: the largest face whose line fits.
        {{"MS Sans Serif", 16}, {"MS Sans Serif", -13}},
    };
    for (const Nearest& c : cases) {
        SCOPED_TRACE(Describe(c.asked));
        EXPECT_EQ(&glyphs::FaceFor(c.asked), &glyphs::FaceFor(c.given));
    }
    for (const TFont& f : kFaces) {
        SCOPED_TRACE(Describe(f));
        const glyphs::Face& face = glyphs::FaceFor(f);
        // Heights in kFaces are negative, so the sign is turned first. For -13 the bound is 13 * 2
        // / 3 = 8 in integer arithmetic, and the ascent must be at least 9.
        EXPECT_GT(glyphs::Ascent(face), -f.Height * 2 / 3);
        EXPECT_GT(glyphs::LineHeight(face), glyphs::Ascent(face));
    }
}

TEST(GlyphAdvances, AddUpWithoutKerning) {
    for (const TFont& f : kFaces) {
        SCOPED_TRACE(Describe(f));
        const glyphs::Face& face = glyphs::FaceFor(f);
        // "AV" and "To" are pairs that kerning would usually draw closer, so a sum of plain
        // advances shows that none is applied.
        EXPECT_EQ(glyphs::TextWidth(face, U"AV"),
                  glyphs::Advance(face, U'A') + glyphs::Advance(face, U'V'));
        EXPECT_EQ(glyphs::TextWidth(face, U"To"),
                  glyphs::Advance(face, U'T') + glyphs::Advance(face, U'o'));
        EXPECT_EQ(glyphs::TextWidth(face, U""), 0);

        // Drawn as measured: "AV" is A at the pen and V one advance on, pixel for pixel.
        Surface pair(120, 60), apart(120, 60);
        const TRect all{0, 0, 120, 60};
        glyphs::Draw(pair.View(), all, 3, 2, face, U"AV", kInk);
        glyphs::Draw(apart.View(), all, 3, 2, face, U"A", kInk);
        glyphs::Draw(apart.View(), all, 3 + glyphs::Advance(face, U'A'), 2, face, U"V", kInk);
        // Whole buffers are compared, guard pixels included. The ink check after it rules out two
        // blank surfaces.
        EXPECT_EQ(pair.words, apart.words);
        EXPECT_GT(pair.InkIn(all), 0);
    }
}

TEST(GlyphAdvances, ACharacterWithoutAGlyphIsTheReplacementCharacter) {
    const glyphs::Face& face = glyphs::FaceFor({"MS Sans Serif", -13});
    const char32_t replacement = 0xFFFD;
    // One character lies beyond the 16-bit range, one is a control character and one is a Chinese
    // ideograph.
    for (char32_t missing : {char32_t(0x1F600), char32_t(0x0007), char32_t(0x4E2D)}) {
        SCOPED_TRACE(unsigned(missing));
        EXPECT_EQ(glyphs::Advance(face, missing), glyphs::Advance(face, replacement));
        Surface shown(40, 30), box(40, 30);
        glyphs::Draw(shown.View(), {0, 0, 40, 30}, 2, 2, face, std::u32string(1, missing), kInk);
        glyphs::Draw(box.View(), {0, 0, 40, 30}, 2, 2, face, std::u32string(1, replacement), kInk);
        EXPECT_EQ(shown.words, box.words);
        // Without ink in the replacement glyph, the equality above could hold between two empty
        // drawings.
        EXPECT_GT(box.InkIn({0, 0, 40, 30}), 0);
    }
    // The texts' own characters all have glyphs of their own.
    Surface box(40, 30);
    glyphs::Draw(box.View(), {0, 0, 40, 30}, 2, 2, face, U"\uFFFD", kInk);
    for (char32_t c : std::u32string_view(U"«»©°·–—‘’“”…№ЁёЙйЯя")) {
        SCOPED_TRACE(utf8::Encode(std::u32string(1, c)));
        Surface shown(40, 30);
        glyphs::Draw(shown.View(), {0, 0, 40, 30}, 2, 2, face, std::u32string(1, c), kInk);
        // A character that fell back to the replacement glyph would give exactly the same pixels,
        // so any difference proves a glyph of its own.
        EXPECT_NE(shown.words, box.words);
    }
}

TEST(GlyphDrawing, WritesOnlyInsideTheClipAndTheView) {
    const glyphs::Face& face = glyphs::FaceFor({"MS Sans Serif", -13, true});
    const std::u32string text = U"ШШШШШШШШШШШШШШШШШШ";
    const int h = glyphs::LineHeight(face);
    Surface whole(100, 40);
    // This drawing, limited only by the view, is the reference for the clipped one. The pen at -5
    // makes the text begin left of the view.
    glyphs::Draw(whole.View(), {0, 0, 100, 40}, -5, 2, face, text, kInk);

    // The clip takes columns 10 to 36 and rows 5 to 10, so its edges can fall in the middle of
    // letters.
    const TRect clip{10, 5, 37, 11};
    Surface cut(100, 40);
    glyphs::Draw(cut.View(), clip, -5, 2, face, text, kInk);
    ASSERT_GT(cut.InkIn(clip), 0);
    // The scan covers the guard frame too. Inside the clip each pixel must equal the reference,
    // and everywhere else the background must be untouched.
    for (int y = -Surface::kGuard; y < 40 + Surface::kGuard; ++y) {
        for (int x = -Surface::kGuard; x < 100 + Surface::kGuard; ++x) {
            const bool inClip =
                x >= clip.Left && x < clip.Right && y >= clip.Top && y < clip.Bottom;
            ASSERT_EQ(cut.At(x, y), inClip ? whole.At(x, y) : kBack) << x << "," << y;
        }
    }

    // A clip reaching past the view is cut at the view; text off every edge writes nothing.
    Surface small(30, 10);
    // Twenty pen positions share one surface. At -h - 3 the whole line lies above the view, and at
    // 40 it lies below its ten rows.
    for (int x : {-200, -7, 5, 25})
        for (int y : {-h - 3, -4, 3, 9, 40})
            glyphs::Draw(small.View(), {-50, -50, 100, 100}, x, y, face, text, kInk);
    EXPECT_GT(small.InkIn({0, 0, 30, 10}), 0);
    // The first count takes in the frame and the second only the view, so equal counts mean that
    // no guard pixel was written.
    const int all = small.InkIn(
        {-Surface::kGuard, -Surface::kGuard, 30 + Surface::kGuard, 10 + Surface::kGuard});
    EXPECT_EQ(all, small.InkIn({0, 0, 30, 10}));
    // An empty or inverted clip draws nothing.
    Surface none(30, 10);
    // Here the left edge, 20, lies past the right edge, 10. In the next call top and bottom are
    // both 5, which leaves no rows.
    glyphs::Draw(none.View(), {20, 0, 10, 10}, 0, 0, face, text, kInk);
    glyphs::Draw(none.View(), {0, 5, 30, 5}, 0, 0, face, text, kInk);
    EXPECT_EQ(none.InkIn({0, 0, 30, 10}), 0);
}

TEST(GlyphDrawing, WritesOnlyTheColourAndKeepsTheBackground) {
    const glyphs::Face& face = glyphs::FaceFor({"MS Sans Serif", -13});
    Surface s(120, 20);
    s.words[0] = 0xFF123456;  // a guard pixel, far from the text
    glyphs::Draw(s.View(), {0, 0, 120, 20}, 2, 2, face, U"Спрос(Q),шт.", 0xFF0000FF);
    int coloured = 0, other = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 120; ++x) {
            // Only the exact colour counts, so a blended edge pixel would land in the other sum
            // and fail the test.
            coloured += s.At(x, y) == 0xFF0000FF;
            other += s.At(x, y) != 0xFF0000FF && s.At(x, y) != kBack;
        }
    EXPECT_GT(coloured, 40);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(s.words[0], 0xFF123456u);
}

// Columns of a drawn line that hold ink.
std::vector<bool> InkColumns(const Surface& s) {
    std::vector<bool> columns(std::size_t(s.width));
    for (int x = 0; x < s.width; ++x)
        for (int y = 0; y < s.height; ++y)
            columns[std::size_t(x)] = columns[std::size_t(x)] || s.Ink(x, y);
    return columns;
}

TEST(GlyphShapes, ZerosAreSymmetricAndStandApart) {
    for (const TFont& f : kFaces) {
        SCOPED_TRACE(Describe(f));
        const glyphs::Face& face = glyphs::FaceFor(f);
        const int h = glyphs::LineHeight(face);
        const int advance = glyphs::Advance(face, U'0');

        // Starting the pen at 4 in a surface 8 wider than the advance leaves room on both sides
        // for ink that overhangs the advance.
        Surface one(advance + 8, h);
        glyphs::Draw(one.View(), {0, 0, one.width, h}, 4, 0, face, U"0", kInk);
        // The bounds start crossed, so a blank drawing leaves left above right and fails the
        // assertion below.
        int left = one.width, right = -1;
        for (int x = 0; x < one.width; ++x)
            for (int y = 0; y < h; ++y)
                if (one.Ink(x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_LT(left, right);
        // Column x is matched with left + right - x. With ink from 5 to 10, column 6 must equal
        // column 9 in every row.
        for (int y = 0; y < h; ++y)
            for (int x = left; x <= right; ++x)
                EXPECT_EQ(one.Ink(x, y), one.Ink(left + right - x, y)) << x << "," << y;

        // A blank column between each two zeros of "000".
        Surface run(3 * advance + 8, h);
        glyphs::Draw(run.View(), {0, 0, run.width, h}, 4, 0, face, U"000", kInk);
        const std::vector<bool> columns = InkColumns(run);
        // With ink from 5 to 10 and an advance of 7, the first zero ends at 10 and the next begins
        // at 12, so column 11 must be blank. If the zeros touched, the inner loop would not run
        // and gap would stay false.
        for (int k = 0; k < 2; ++k) {
            const int zeroRight = right + k * advance;  // the k-th zero's last column
            const int nextLeft = left + (k + 1) * advance;
            bool gap = false;
            for (int x = zeroRight + 1; x < nextLeft; ++x)
                gap = gap || !columns[std::size_t(x)];
            EXPECT_TRUE(gap) << "between zeros " << k << " and " << k + 1;
        }
    }
}

}  // namespace
