// What the lessons' tests share: the window colour, pixel readers for lines and areas, and the
// calculators' case tables with the checks that run them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/Unit2.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "support/modal.h"
#include "support/surface.h"

constexpr TColor kWindow = 13627343;
constexpr TColor kBrown = 16512;
inline const TRect kChart = Rect(0, 0, 806, 520);

inline int Area(const TRect& r) {
    return (r.Right - r.Left) * (r.Bottom - r.Top);
}

// Pixels of `r` that are not the window colour: text, lines, anything drawn.
inline int Ink(TForm& form, const TRect& r) {
    return Area(r) - CountPixels(form, r, kWindow);
}

// The height of one line of the models window's canvas font.
inline int LineHeight() {
    return Form2->Canvas()->TextHeight("0");
}

// The opaque box a text drawn at (x, y) fills.
inline TRect TextBox(int x, int y, const String& text) {
    return Rect(x, y, x + Form2->Canvas()->TextWidth(text), y + LineHeight());
}

// The box of `text` at (x, y) holds exactly what the canvas draws for that text on a clean part
// of the surface (drawn there for reference, then wiped).
inline void ExpectText(int x, int y, const String& text) {
    TForm2& f = *Form2;
    const int lineHeight = LineHeight();
    const TRect box = TextBox(x, y, text);
    const int w = box.Right - box.Left;
    const TRect reference = Rect(10, 520, 10 + w, 520 + lineHeight);
    ASSERT_EQ(Ink(f, reference), 0);
    f.Canvas()->TextOut(reference.Left, reference.Top, text);
    EXPECT_GT(Ink(f, reference), 0);
    int differing = 0;
    for (int j = 0; j < lineHeight; ++j)
        for (int i = 0; i < w; ++i)
            differing += SurfacePixel(f, x + i, y + j) !=
                         SurfacePixel(f, reference.Left + i, reference.Top + j);
    EXPECT_EQ(differing, 0) << "\"" << text << "\" at " << x << ", " << y;
    f.Canvas()->FillRect(reference);
}

// Steps of the line from `from` toward `to` (end left out) that have a pixel of `colour` within
// one pixel of the ideal line across its major axis.
inline int StepsInColour(TForm& form, TPoint from, TPoint to, TColor colour) {
    const int dx = to.X - from.X, dy = to.Y - from.Y;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int steps = std::max(std::abs(dx), std::abs(dy));
    int hits = 0;
    for (int i = 0; i < steps; ++i) {
        const int x = int(std::lround(from.X + double(dx) * i / steps));
        const int y = int(std::lround(from.Y + double(dy) * i / steps));
        bool hit = false;
        for (int d = -1; d <= 1 && !hit; ++d) {
            hit = SurfacePixel(form, xMajor ? x : x + d, xMajor ? y + d : y) == colour;
        }
        hits += hit ? 1 : 0;
    }
    return hits;
}

// Pixels of `area` in reading order.
inline std::vector<TColor> Snapshot(TForm& form, const TRect& area) {
    std::vector<TColor> pixels;
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x)
            pixels.push_back(SurfacePixel(form, x, y));
    return pixels;
}

// Pixels of `area` that differ from `before` outside every one of `boxes`.
inline int ChangedOutside(TForm& form, const TRect& area, const std::vector<TColor>& before,
                          const std::vector<TRect>& boxes) {
    int changed = 0;
    std::size_t i = 0;
    for (int y = area.Top; y < area.Bottom; ++y) {
        for (int x = area.Left; x < area.Right; ++x, ++i) {
            bool inBox = false;
            for (const TRect& b : boxes)
                inBox = inBox || (x >= b.Left && x < b.Right && y >= b.Top && y < b.Bottom);
            if (!inBox && SurfacePixel(form, x, y) != before[i])
                ++changed;
        }
    }
    return changed;
}

struct DotsCase {
    const char* name;
    TButton* TForm2::*button;
    TColor colour;
    std::vector<TPoint> corners;
};

// Presses the case's movement button on a drawn line: the black base dot and four dots of the
// case's colour at its corners, and nothing changed outside those five boxes.
inline void ExpectMovementDots(const DotsCase& c) {
    TForm2& f = *Form2;
    const TRect around = Rect(380, 240, 740, 440);
    const std::vector<TColor> before = Snapshot(f, around);

    (f.*c.button)->Click();

    std::vector<TRect> boxes{Rect(557, 340, 563, 346)};
    for (TPoint p : c.corners)
        boxes.push_back(Rect(p.X, p.Y, p.X + 6, p.Y + 6));
    EXPECT_EQ(ChangedOutside(f, around, before, boxes), 0) << "only the five 6 x 6 boxes";

    // The black dot at (557, 340)-(563, 346): its inner 4 x 4 is filled.
    EXPECT_EQ(CountPixels(f, Rect(558, 341, 562, 345), clBlack), 16);
    int inDots = 0;
    for (TPoint p : c.corners) {
        const TRect dot = Rect(p.X, p.Y, p.X + 6, p.Y + 6);
        const int n = CountPixels(f, dot, c.colour);
        EXPECT_GE(n, 24) << "dot at " << p.X << "," << p.Y;
        EXPECT_EQ(CountPixels(f, Rect(p.X + 1, p.Y + 1, p.X + 5, p.Y + 5), c.colour), 16);
        EXPECT_EQ(CountPixels(f, Rect(p.X - 1, p.Y - 1, p.X + 7, p.Y + 7), c.colour), n)
            << "nothing outside its 6 x 6 box";
        inDots += n;
    }
    EXPECT_EQ(CountPixels(f, kChart, c.colour), inDots);

    EXPECT_EQ(f.Canvas()->Brush.Color, kWindow);
    EXPECT_EQ(f.Canvas()->Brush.Style, bsSolid);
    EXPECT_EQ(f.Canvas()->Pen.Color, clBlack);
    EXPECT_EQ(f.Canvas()->Pen.Style, psSolid);
}

struct CalcCase {
    TButton* TForm2::*button;
    TEdit* TForm2::*field;
    TPanel* TForm2::*result;
    const char* typed;
    const char* shown;
};

// Types each case's text into its field, presses its button and expects its result, no box.
inline void ExpectResults(std::initializer_list<CalcCase> cases) {
    TForm2& f = *Form2;
    for (const CalcCase& c : cases) {
        SCOPED_TRACE(c.typed);
        BoxAnswerer boxes;
        (f.*c.field)->SetText(c.typed);
        (f.*c.button)->Click();
        EXPECT_EQ((f.*c.result)->Caption(), c.shown);
        EXPECT_FALSE(boxes.seen());
    }
}

struct FailureCase {
    TButton* TForm2::*button;
    TEdit* TForm2::*field;
    TPanel* TForm2::*result;
    const char* typed;
    const char* boxText;
    const char* icon;
};

// Each case: a first result, then the failing text; its box shows and the result stays.
inline void ExpectFailures(std::initializer_list<FailureCase> cases) {
    TForm2& f = *Form2;
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(std::string("typed '") + c.typed + "'");
        BoxAnswerer boxes;
        (f.*c.field)->SetText("30");
        (f.*c.button)->Click();
        const String previous = (f.*c.result)->Caption();
        ASSERT_FALSE(previous.empty());
        ASSERT_FALSE(boxes.seen());

        (f.*c.field)->SetText(c.typed);
        (f.*c.button)->Click();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.box().text, c.boxText);
        EXPECT_EQ(boxes.box().icon, c.icon);
        EXPECT_EQ(boxes.box().caption, Application->Title());
        EXPECT_EQ(boxes.box().buttons, std::vector<std::string>{"OK"});
        EXPECT_EQ((f.*c.result)->Caption(), previous);
        EXPECT_EQ((f.*c.field)->Text(), c.typed);
    }
}
