/*
 * Checks the pixel routines for lines, ellipses, box fills and image resampling by reading their
 * output back exactly. The drawing tests start from a white in-memory surface, draw on it, and
 * compare the pixels with a rule worked out in the test, or with the same shape drawn on a larger
 * surface and cut out. Background, pen, dot gap and brush have different colours, so the colour of
 * a pixel tells which part of the drawing put it there. The resampling tests use plain pixel
 * arrays instead, and derive the expected values from the share of each source pixel under a
 * device pixel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/pixels.h"
#include "platform/surface.h"

namespace {

// Packs the channels as 0xAARRGGBB with alpha 255, so Rgb(255, 0, 0) is 0xFFFF0000. Each component
// has to be within 0 to 255: nothing is masked, and a larger value would spill into the next
// channel.
constexpr std::uint32_t Rgb(int r, int g, int b) {
    return 0xFF000000u | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
}

// A surface the routines draw on, read back pixel by pixel.
class Image {
  public:
    Image(int w, int h, std::uint32_t fill) { surface_.Resize(w, h, fill); }
    // Lets an Image be passed straight to a routine as its drawing target. The view points at the
    // pixels held in surface_, so what is drawn shows up in pixel(), and the view must not outlive
    // the Image.
    operator PixelView() { return surface_.View(); }
    std::uint32_t pixel(int x, int y) const { return surface_.Pixel(x, y); }
    int width() const { return surface_.Width(); }
    int height() const { return surface_.Height(); }
    // The rectangle must lie inside this image, as the coordinates go to pixel() without clipping.
    Image copy(int x, int y, int w, int h) const {
        Image part(w, h, 0);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                part.surface_.View().bits[j * w + i] = pixel(x + i, y + j);
        return part;
    }
    // Sizes are compared first, so that the loop can use one image's width and height for reading
    // both.
    bool operator==(const Image& other) const {
        if (width() != other.width() || height() != other.height())
            return false;
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x)
                if (pixel(x, y) != other.pixel(x, y))
                    return false;
        return true;
    }

  private:
    FormSurface surface_;
};

// The fill of every image made by Surface(), so the number of kBack pixels is the number left
// undrawn.
const std::uint32_t kBack = Rgb(255, 255, 255);
const std::uint32_t kPen = Rgb(255, 0, 0);
const std::uint32_t kGap = Rgb(0, 0, 255);
const std::uint32_t kBrush = Rgb(0, 128, 0);

Image Surface(int w, int h) {
    return Image(w, h, kBack);
}

struct Px {
    int x, y;
    bool operator==(const Px&) const = default;
};

// Scans row by row, so the result is ordered by y and then by x; a list compared with it needs the
// same order. A pixel drawn twice is still listed once.
std::vector<Px> PixelsOf(const Image& image, std::uint32_t c) {
    std::vector<Px> found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == c)
                found.push_back({x, y});
    return found;
}

// The pixels of column x (or row y) in colour c, as the inclusive range they cover; asserts the
// range has no holes.
void ExpectColumn(const Image& image, int x, std::uint32_t c, int fromY, int toY) {
    // Compares two truth values, so a pixel outside the range that has the colour fails just like
    // one inside that lacks it. Other columns are not looked at.
    for (int y = 0; y < image.height(); ++y)
        EXPECT_EQ(image.pixel(x, y) == c, y >= fromY && y <= toY) << "x " << x << " y " << y;
}
void ExpectRow(const Image& image, int y, std::uint32_t c, int fromX, int toX) {
    for (int x = 0; x < image.width(); ++x)
        EXPECT_EQ(image.pixel(x, y) == c, x >= fromX && x <= toX) << "x " << x << " y " << y;
}

// Direction (1, 0), for example, has to paint x 10 to 14 of row 10 and leave (15, 10) white.
// Comparing the full list of pen pixels also catches a stray one anywhere in the image.
TEST(PixelLine, LeavesOutTheEndPixelInAllEightDirections) {
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            // A line without direction has no length and draws nothing, while the loop below would
            // expect (10, 10) five times.
            if (dx == 0 && dy == 0)
                continue;
            SCOPED_TRACE(testing::Message() << "direction " << dx << "," << dy);
            Image image = Surface(21, 21);
            pixels::Line(image, 10, 10, 10 + 5 * dx, 10 + 5 * dy, kPen, psSolid, kGap);
            std::vector<Px> expected;
            for (int i = 0; i < 5; ++i)
                expected.push_back({10 + i * dx, 10 + i * dy});
            std::vector<Px> drawn = PixelsOf(image, kPen);
            // The expected pixels were added from the start outwards, which for a line going up or
            // left is not the scan order of PixelsOf.
            std::sort(expected.begin(), expected.end(),
                      [](Px a, Px b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
            EXPECT_EQ(drawn, expected);
        }
}

// One pixel per step of the major axis, from the start up to but not including the end, each
// within half a pixel of the ideal line and touching the previous one.
TEST(PixelLine, SlopedLinesStepOnePixelPerMajorStepInEveryOctant) {
    // Flat, diagonal, shallow and steep deltas; the sign loops below turn them into all eight
    // octants.
    const int deltas[][2] = {{10, 3}, {3, 10}, {7, 7}, {10, 0}, {1, 9}, {9, 4}};
    for (const auto& d : deltas)
        for (int sx : {-1, 1})
            for (int sy : {-1, 1}) {
                const int dx = sx * d[0], dy = sy * d[1];
                SCOPED_TRACE(testing::Message() << "delta " << dx << "," << dy);
                Image image = Surface(31, 31);
                pixels::Line(image, 15, 15, 15 + dx, 15 + dy, kPen, psSolid, kGap);
                // A diagonal such as 7, 7 counts as x-major here; either axis would do, as both
                // have the same number of steps.
                const bool xMajor = std::abs(dx) >= std::abs(dy);
                const int major = xMajor ? std::abs(dx) : std::abs(dy);
                std::vector<Px> drawn = PixelsOf(image, kPen);
                // Together with the one hit demanded for each step below, this total leaves no
                // room for a pixel before the start, past the end or doubled within a step.
                ASSERT_EQ(int(drawn.size()), major);
                EXPECT_EQ(image.pixel(15, 15), kPen);
                EXPECT_EQ(image.pixel(15 + dx, 15 + dy), kBack);
                for (int i = 0; i < major; ++i) {
                    // The pixel at major step i.
                    int hits = 0;
                    for (const Px& p : drawn) {
                        // Multiplying by the sign mirrors every octant onto one that runs in the
                        // positive direction: with dx = -10, a pixel at x = 12 is at step 3.
                        const int along = xMajor ? (p.x - 15) * sx : (p.y - 15) * sy;
                        if (along != i)
                            continue;
                        ++hits;
                        // The exact offset on the minor axis, mirrored in the same way. For delta
                        // 10, 3 it is 1.5 at step 5, so an offset of 1 or 2 passes: the test
                        // leaves open which way a tie is rounded.
                        const double ideal = double(i) * (xMajor ? dy * sy : dx * sx) / major;
                        const double across = xMajor ? (p.y - 15) * sy : (p.x - 15) * sx;
                        EXPECT_LE(std::abs(across - ideal), 0.5) << "step " << i;
                    }
                    EXPECT_EQ(hits, 1) << "step " << i;
                }
            }
}

TEST(PixelLine, ZeroLengthLineDrawsNothing) {
    Image image = Surface(10, 10);
    pixels::Line(image, 4, 4, 4, 4, kPen, psSolid, kGap);
    pixels::Line(image, 4, 4, 4, 4, kPen, psDot, kGap);
    // All 10 x 10 pixels are still background, so the dotted line has put down neither a dot nor a
    // gap.
    EXPECT_TRUE(PixelsOf(image, kBack).size() == 100u);
}

TEST(PixelLine, DotsAreThreeOnThreeOffWithGapsInTheGapColour) {
    Image image = Surface(30, 30);
    pixels::Line(image, 0, 5, 20, 5, kPen, psDot, kGap);
    for (int x = 0; x < 30; ++x) {
        // Gaps are painted, not skipped: x 0 to 2 are pen, 3 to 5 gap, 6 to 8 pen again. From x =
        // 20, the excluded end, the row is untouched.
        const std::uint32_t want = x >= 20 ? kBack : (x % 6 < 3 ? kPen : kGap);
        EXPECT_EQ(image.pixel(x, 5), want) << "x " << x;
    }
    // Counted from the first pixel, whichever way the line runs.
    pixels::Line(image, 25, 29, 25, 0, kPen, psDot, kGap);
    // The line starts at the bottom, so y 29 to 27 are the first dot and 26 to 24 the first gap.
    // Counting from the top instead would shift the pattern.
    for (int y = 29; y >= 1; --y)
        EXPECT_EQ(image.pixel(25, y), (29 - y) % 6 < 3 ? kPen : kGap) << "y " << y;
    EXPECT_EQ(image.pixel(25, 0), kBack);
}

TEST(PixelLine, DotsOfASlopedLineCountAlongTheMajorAxis) {
    Image image = Surface(30, 30);
    pixels::Line(image, 2, 2, 26, 11, kPen, psDot, kGap);
    // The delta is 24, 9, so x is the major axis and each column from 2 to 25 holds one pixel of
    // the line, either pen or gap.
    for (int x = 2; x < 26; ++x) {
        int pen = 0, gap = 0;
        for (int y = 0; y < 30; ++y) {
            pen += image.pixel(x, y) == kPen;
            gap += image.pixel(x, y) == kGap;
        }
        // The phase follows the column, not the length along the slope: columns 2 to 4 are pen, 5
        // to 7 gap, and so on for four whole periods.
        const bool on = (x - 2) % 6 < 3;
        EXPECT_EQ(pen, on ? 1 : 0) << "x " << x;
        EXPECT_EQ(gap, on ? 0 : 1) << "x " << x;
    }
}

TEST(PixelLine, GridLinesCoverTheirPixels) {
    Image image = Surface(806, 550);
    pixels::Line(image, 360, 460, 360, 234, kPen, psSolid, kGap);  // price axis
    // Drawn upwards from 460, the line leaves out its end at 234, so its topmost pixel is 235.
    ExpectColumn(image, 360, kPen, 235, 460);
    pixels::Line(image, 360, 460, 755, 460, kPen, psSolid, kGap);  // quantity axis
    ExpectRow(image, 460, kPen, 360, 754);

    // A fresh surface is needed because the axes have already painted (400, 460) and (360, 420),
    // which would hide a hole in either tick.
    image = Surface(806, 550);
    pixels::Line(image, 400, 457, 400, 463, kPen, psSolid, kGap);  // quantity tick
    ExpectColumn(image, 400, kPen, 457, 462);
    pixels::Line(image, 357, 420, 363, 420, kPen, psSolid, kGap);  // price tick
    ExpectRow(image, 420, kPen, 357, 362);

    image = Surface(806, 550);
    pixels::Line(image, 440, 457, 440, 234, kPen, psDot, kGap);  // vertical grid line
    for (int y = 0; y < 550; ++y) {
        const std::uint32_t want = y < 235 || y > 457 ? kBack : ((457 - y) % 6 < 3 ? kPen : kGap);
        EXPECT_EQ(image.pixel(440, y), want) << "y " << y;
    }
    // Drawn only after column 440 has been checked, because the two lines cross at (440, 300). The
    // vertical line is at step 157 there, and 157 % 6 = 1 is a dot; this one is at step 77, and 77
    // % 6 = 5 is a gap that replaces the dot.
    pixels::Line(image, 363, 300, 755, 300, kPen, psDot, kGap);  // horizontal grid line
    for (int x = 0; x < 806; ++x) {
        const std::uint32_t want = x < 363 || x > 754 ? kBack : ((x - 363) % 6 < 3 ? kPen : kGap);
        EXPECT_EQ(image.pixel(x, 300), want) << "x " << x;
    }
}

// A line that runs off the surface draws, inside it, what it would draw on a larger one.
TEST(PixelLine, ClippingKeepsPixelsAndDotPhase) {
    const int lines[][4] = {
        {600, 300, 817, 200},   // a shift line past the right edge of an 806-pixel surface
        {-37, -11, 90, 40},     // starts above and left
        {50, 20, 50, -300},     // leaves through the top
        {-500, 549, 900, 0},    // crosses the whole surface
        {805, -40, -20, 600},   // steep, both ends outside
        {-30, 560, 40, 300},    // starts below
        {900, 100, 1200, 400},  // entirely outside
    };
    // Wide enough for every line above to lie wholly inside the larger surface once shifted, so
    // nothing is clipped there. Shifting both ends alike changes neither the slope nor the dot
    // phase.
    const int offset = 700;
    for (const auto& l : lines)
        for (TPenStyle style : {psSolid, psDot}) {
            SCOPED_TRACE(testing::Message() << l[0] << "," << l[1] << " -> " << l[2] << "," << l[3]
                                            << (style == psDot ? " dotted" : " solid"));
            Image small = Surface(806, 550);
            Image large = Surface(806 + 2 * offset, 550 + 2 * offset);
            pixels::Line(small, l[0], l[1], l[2], l[3], kPen, style, kGap);
            pixels::Line(large, l[0] + offset, l[1] + offset, l[2] + offset, l[3] + offset, kPen,
                         style, kGap);
            // The phase must count the steps hidden by clipping. The line from (-500, 549) enters
            // at x = 0 on step 500, and 500 % 6 = 2 is the last pixel of a dot; a count restarted
            // at the edge would show a full dot of three there.
            EXPECT_TRUE(small == large.copy(offset, offset, 806, 550));
        }
}

TEST(PixelLine, HugeCoordinatesAreSteppedExactly) {
    // Half way along, at x = 0, the line steps from row 5 to row 6.
    Image image = Surface(40, 12);
    // The length is 4,000,000,000 steps, more than a 32-bit int holds. At x = 0 the ideal row is
    // exactly 5.5 and is expected to round to 6; the columns to the right are just past the half.
    // The slightest loss of precision could move the step into view.
    pixels::Line(image, -2000000000, 5, 2000000000, 6, kPen, psSolid, kGap);
    ExpectRow(image, 6, kPen, 0, 39);
    // The row check sees row 6 only; the total rules out pen pixels on any other row.
    EXPECT_EQ(PixelsOf(image, kPen).size(), 40u);

    image = Surface(40, 12);
    // Both lines span 2^32 - 1 steps on x, and the diagonal passes (0, 0) at step 2^31, so
    // differences and products of steps go far beyond 32 bits. The check asks only that some pen
    // pixels arrive, not where they are.
    pixels::Line(image, INT_MIN, INT_MIN, INT_MAX, INT_MAX, kPen, psDot, kGap);
    pixels::Line(image, INT_MAX, 3, INT_MIN, 3, kPen, psDot, kGap);
    EXPECT_FALSE(PixelsOf(image, kPen).empty());
}

TEST(PixelEllipse, SixBySixDotIsRoundAndStaysInsideItsBox) {
    Image image = Surface(806, 550);
    pixels::Ellipse(image, 557, 340, 563, 346, kPen, kBrush);
    // Pixels per row of the shape, centred in the box. A width of 4 covers columns 1 to 4, so just
    // the four corner pixels of the 6 x 6 box are missing.
    const int widths[] = {4, 6, 6, 6, 6, 4};
    // Looks ten pixels beyond the box on every side, where the background must be intact.
    for (int y = 330; y < 356; ++y) {
        const int row = y - 340;
        const int half = row >= 0 && row < 6 ? widths[row] / 2 : 0;
        for (int x = 547; x < 573; ++x) {
            const int col = x - 557;
            const bool inShape = half > 0 && col >= 3 - half && col < 3 + half;
            const bool inside = row >= 1 && row <= 4 && col >= 1 && col <= 4;
            const std::uint32_t want = !inShape ? kBack : (inside ? kBrush : kPen);
            EXPECT_EQ(image.pixel(x, y), want) << "x " << x << " y " << y;
        }
    }
    // The shape has 4 + 4 * 6 + 4 = 32 pixels, of which the inner 4 x 4 are brush and the other 16
    // pen. Counting over the whole image also covers what lies outside the scanned window.
    EXPECT_EQ(PixelsOf(image, kPen).size(), 16u);
    EXPECT_EQ(PixelsOf(image, kBrush).size(), 16u);
}

// Any box: the shape touches all four sides, is symmetric, has no holes along rows or columns,
// and its outline is exactly the shape's pixels that have a neighbour outside it.
TEST(PixelEllipse, ShapeFillsItsBoxAndOutlineIsItsBoundary) {
    // Odd and even sizes, boxes too small to have an interior, and very thin ones in both
    // directions.
    const int boxes[][2] = {{1, 1},   {2, 2},   {3, 5},   {6, 6},  {7, 13},
                            {20, 20}, {100, 2}, {2, 100}, {41, 17}};
    for (const auto& b : boxes) {
        const int w = b[0], h = b[1];
        SCOPED_TRACE(testing::Message() << "box " << w << " x " << h);
        // Leaves a margin of two pixels all round, so the box covers 2 to w + 1 and anything drawn
        // outside it is visible. The mirror of x is then w + 3 - x, which takes 2 to w + 1 and
        // back.
        Image image = Surface(w + 4, h + 4);
        pixels::Ellipse(image, 2, 2, 2 + w, 2 + h, kPen, kBrush);
        // Positions outside the image count as outside the shape, so neighbours can be asked for
        // without reading beyond the pixels.
        auto in = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
                   image.pixel(x, y) != kBack;
        };
        int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                if (!in(x, y))
                    continue;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
                EXPECT_EQ(in(w + 3 - x, y), true) << "mirror of " << x << "," << y;
                EXPECT_EQ(in(x, h + 3 - y), true) << "mirror of " << x << "," << y;
                // Only the four direct neighbours count. A pixel whose sole outside neighbour is
                // diagonal is brush, like the one at column 1, row 1 of the six-pixel dot.
                const bool edge = !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1);
                EXPECT_EQ(image.pixel(x, y), edge ? kPen : kBrush) << x << "," << y;
            }
        // If nothing was drawn, these four still hold INT_MAX or INT_MIN and the checks fail.
        EXPECT_EQ(left, 2);
        EXPECT_EQ(right, w + 1);
        EXPECT_EQ(top, 2);
        EXPECT_EQ(bottom, h + 1);
        for (int y = 0; y < image.height(); ++y) {
            // Counts the places where the shape begins along the row. A hole would make a second
            // beginning; a row without the shape has none, which is allowed.
            int runs = 0;
            for (int x = 0; x < image.width(); ++x)
                runs += in(x, y) && !in(x - 1, y);
            EXPECT_LE(runs, 1) << "row " << y;
        }
        for (int x = 0; x < image.width(); ++x) {
            int runs = 0;
            for (int y = 0; y < image.height(); ++y)
                runs += in(x, y) && !in(x, y - 1);
            EXPECT_LE(runs, 1) << "column " << x;
        }
        // Small boxes may have to fill their corners: the single pixel of a 1 x 1 box is one.
        if (w >= 6 && h >= 6) {
            EXPECT_FALSE(in(2, 2));
            EXPECT_FALSE(in(w + 1, h + 1));
        }
    }
}

// The boxes have no width, no height, and right and bottom before left and top. The last one is
// not turned round into a valid box but ignored.
TEST(PixelEllipse, DegenerateBoxesDrawNothing) {
    Image image = Surface(20, 20);
    pixels::Ellipse(image, 5, 5, 5, 10, kPen, kBrush);
    pixels::Ellipse(image, 5, 5, 10, 5, kPen, kBrush);
    pixels::Ellipse(image, 10, 10, 4, 4, kPen, kBrush);
    EXPECT_EQ(PixelsOf(image, kBack).size(), 400u);
}

TEST(PixelEllipse, ClippedEllipseMatchesItsUnclippedPixels) {
    // Boxes over the top left corner, over the bottom right corner, around the whole surface so
    // that only brush is visible, and over the right edge. The surface's edge is not part of an
    // outline, so no pen may appear along the cut.
    const int boxes[][4] = {{-5, -3, 7, 9}, {15, 12, 31, 40}, {-40, -40, 60, 60}, {18, 2, 26, 8}};
    const int offset = 50;
    for (const auto& b : boxes) {
        SCOPED_TRACE(testing::Message() << b[0] << "," << b[1] << " - " << b[2] << "," << b[3]);
        Image small = Surface(20, 15);
        Image large = Surface(20 + 2 * offset, 15 + 2 * offset);
        pixels::Ellipse(small, b[0], b[1], b[2], b[3], kPen, kBrush);
        pixels::Ellipse(large, b[0] + offset, b[1] + offset, b[2] + offset, b[3] + offset, kPen,
                        kBrush);
        EXPECT_TRUE(small == large.copy(offset, offset, 20, 15));
    }
}

// The same half-open rule as for the end pixel of a line: columns 3 to 7 and rows 4 and 5 are
// filled, ten pixels in all.
TEST(PixelFill, CoversTheBoxWithoutItsRightAndBottomEdges) {
    Image image = Surface(20, 20);
    pixels::Fill(image, 3, 4, 8, 6, kBrush);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(image.pixel(x, y) == kBrush, x >= 3 && x < 8 && y >= 4 && y < 6)
                << x << "," << y;
}

TEST(PixelFill, ClipsToTheImageAndIgnoresEmptyBoxes) {
    Image image = Surface(806, 550);
    pixels::Fill(image, 0, 0, 814, 602, kBrush);  // the clearing fill uses the outer size
    EXPECT_EQ(PixelsOf(image, kBrush).size(), 806u * 550u);

    image = Surface(20, 20);
    // Only columns 0 to 2 and rows 15 to 19 of this box are on the surface, hence 3 x 5 pixels.
    pixels::Fill(image, -5, 15, 3, 40, kBrush);
    EXPECT_EQ(PixelsOf(image, kBrush).size(), 3u * 5u);
    EXPECT_EQ(image.pixel(0, 15), kBrush);
    EXPECT_EQ(image.pixel(2, 19), kBrush);

    image = Surface(20, 20);
    pixels::Fill(image, 8, 8, 8, 12, kBrush);
    pixels::Fill(image, 8, 8, 2, 2, kBrush);
    pixels::Fill(image, 30, 0, 40, 20, kBrush);
    // The height of this box, INT_MAX - INT_MIN, does not fit an int, and its single column is far
    // to the left of the image.
    pixels::Fill(image, INT_MIN, INT_MIN, INT_MIN + 1, INT_MAX, kBrush);
    EXPECT_EQ(PixelsOf(image, kBack).size(), 400u);
}

}  // namespace

namespace {

// `source` (w x h) resampled at `scale` from origin 0: the device image, ceil(w * scale) wide.
std::vector<std::uint32_t> Resampled(const std::vector<std::uint32_t>& source, int w, int h,
                                     double scale, int* deviceWidth, int* deviceHeight) {
    *deviceWidth = int(std::ceil(w * scale));
    *deviceHeight = int(std::ceil(h * scale));
    // The output holds the device image row by row without padding, so pixel (x, y) is at y *
    // width + x. Rounding the size up keeps a last device pixel that is only partly covered: one
    // source row at 0.5 still gives one device row.
    std::vector<std::uint32_t> out(std::size_t(*deviceWidth * *deviceHeight));
    pixels::Resample(source.data(), w, h, w, scale, 0, 0, 0, 0, *deviceWidth, *deviceHeight,
                     out.data());
    return out;
}

// A small pattern with every pixel different.
std::vector<std::uint32_t> Pattern(int w, int h) {
    std::vector<std::uint32_t> p(std::size_t(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p[std::size_t(y * w + x)] = Rgb(x * 37 % 256, y * 53 % 256, (x + y) * 11 % 256);
    return p;
}

}  // namespace

TEST(PixelResample, WholeScalesMakeEachPixelAnExactBlock) {
    const int w = 7, h = 5;
    const std::vector<std::uint32_t> source = Pattern(w, h);
    // At scale 3 device column 4 belongs to source column 4 / 3 = 1. In the index below, y / scale
    // has to be divided before it is multiplied by w, or the row would be wrong. Equality is
    // exact, so no blending is tolerated at block borders.
    for (const int scale : {1, 2, 3}) {
        int dw, dh;
        const std::vector<std::uint32_t> out = Resampled(source, w, h, scale, &dw, &dh);
        ASSERT_EQ(dw, w * scale);
        for (int y = 0; y < dh; ++y)
            for (int x = 0; x < dw; ++x)
                ASSERT_EQ(out[std::size_t(y * dw + x)],
                          source[std::size_t(y / scale * w + x / scale)])
                    << "scale " << scale << " at " << x << ", " << y;
    }
}

TEST(PixelResample, AOnePixelLineKeepsItsWeightWhereverItStands) {
    // A black column on white at each place: the ink of a device row is the line's width
    // times the scale, the same for every place, which nearest-pixel blocks do not give.
    const int w = 8, h = 1;
    // Eight pixels times any of these scales is a whole number, so the last device column is never
    // partly covered and the edge does not disturb the sum.
    for (const double scale : {0.5, 0.75, 1.25, 1.5, 1.75, 2.5}) {
        for (int at = 0; at < w; ++at) {
            std::vector<std::uint32_t> source(w, Rgb(255, 255, 255));
            source[std::size_t(at)] = Rgb(0, 0, 0);
            int dw, dh;
            const std::vector<std::uint32_t> out = Resampled(source, w, h, scale, &dw, &dh);
            int ink = 0;
            // Reads the first device row only; at larger scales the output has more rows than
            // that.
            for (int x = 0; x < dw; ++x) {
                const std::uint32_t p = out[std::size_t(x)];
                ASSERT_EQ(p >> 24, 0xFFu);
                ASSERT_EQ(p & 0xFF, (p >> 8) & 0xFF) << "grey stays grey";
                // Blue alone measures the darkness, as green has just been found equal to it. At
                // 1.5 a line at place 0 fills one device pixel and half the next, and a line at
                // place 1 half of one and all of the next: about 382 either way.
                ink += 255 - int(p & 0xFF);
            }
            // The slack absorbs the rounding of each mixed pixel to a whole channel value.
            EXPECT_NEAR(ink, scale * 255, 3) << "scale " << scale << ", line at " << at;
        }
    }
}

TEST(PixelResample, ADevicePixelAcrossTwoPixelsMixesThemByTheirShares) {
    // At 1.5 device pixel 1 covers the second half of pixel 0 and the first half of pixel 1.
    const std::vector<std::uint32_t> source = {Rgb(200, 0, 100), Rgb(0, 100, 200)};
    int dw, dh;
    const std::vector<std::uint32_t> out = Resampled(source, 2, 1, 1.5, &dw, &dh);
    ASSERT_EQ(dw, 3);
    // Device pixel 0 covers only the first two thirds of source pixel 0, and device pixel 2 the
    // last two thirds of pixel 1, so both come out unmixed.
    EXPECT_EQ(out[0], source[0]);
    EXPECT_EQ(out[1], Rgb(100, 50, 150));
    EXPECT_EQ(out[2], source[1]);
}

TEST(PixelResample, BelowAScaleOf1ADevicePixelIsTheMeanOfThePixelsItCovers) {
    const std::vector<std::uint32_t> source = {Rgb(200, 0, 40), Rgb(0, 100, 40), Rgb(100, 0, 40),
                                               Rgb(100, 100, 80)};
    int dw, dh;
    const std::vector<std::uint32_t> out = Resampled(source, 2, 2, 0.5, &dw, &dh);
    ASSERT_EQ(dw * dh, 1);
    // Red is (200 + 0 + 100 + 100) / 4 = 100, green (0 + 100 + 0 + 100) / 4 = 50 and blue (40 + 40
    // + 40 + 80) / 4 = 50.
    EXPECT_EQ(out[0], Rgb(100, 50, 50));
}

TEST(PixelResample, APartGivesTheSamePixelsAsTheWhole) {
    // A repaint of a changed rectangle must not differ from a full one, and a window's own
    // device origin shifts the grid as it does on the screen.
    const int w = 23, h = 17;
    const std::vector<std::uint32_t> source = Pattern(w, h);
    for (const double scale : {0.6, 1.25, 1.5, 2.0}) {
        // The fractional origin moves the source borders by half a device pixel. With 7.0, columns
        // 5 and 6 of the part lie before the image, and they have to agree as well.
        for (const double origin : {0.0, 2.5, 7.0}) {
            const int dw = int(std::ceil(origin + w * scale)),
                      dh = int(std::ceil(origin + h * scale));
            std::vector<std::uint32_t> whole(std::size_t(dw * dh));
            pixels::Resample(source.data(), w, h, w, scale, origin, origin, 0, 0, dw, dh,
                             whole.data());
            // At scale 0.6 and origin 0 the device image is just 14 x 11, so the part is cut to
            // stay inside it.
            const int x0 = 5, y0 = 4, x1 = std::min(19, dw), y1 = std::min(13, dh);
            std::vector<std::uint32_t> part(std::size_t((x1 - x0) * (y1 - y0)));
            // The part's buffer begins at device pixel (x0, y0) and its rows are x1 - x0 long,
            // which is why the comparison subtracts x0 and y0.
            pixels::Resample(source.data(), w, h, w, scale, origin, origin, x0, y0, x1, y1,
                             part.data());
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    ASSERT_EQ(part[std::size_t((y - y0) * (x1 - x0) + x - x0)],
                              whole[std::size_t(y * dw + x)])
                        << "scale " << scale << " origin " << origin << " at " << x << ", " << y;
        }
    }
}
