// Curve shifts: the outcome texts of the equilibrium lesson, the refusals, and the dotted lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/Unit2.h"
#include "app/UnitQuorvel.h"
#include "lessons_support.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "support/modal.h"
#include "support/surface.h"

namespace {

// Drives the lesson buttons of the real Form2 and checks the outcome text in Panel10, the message
// boxes and the pixels on the canvas. The fixture makes new forms for each test, and the tests
// then click through a lesson in its order, since shifts build on the lines drawn before them.
// Table tests repeat that walk for each row on the same forms. In the equilibrium lesson a curve
// moves once until the supply graph is drawn again, while the demand and supply lessons accept
// both shifts of their pair.
const char* const kAskSupplyShift = "Выберите ПРЕДЛОЖЕНИЕ ВЫРОСЛО или ПРЕДЛОЖЕНИЕ УМЕНЬШИЛОСЬ!";
// Each text asks for the curve that has not moved yet: this one follows a refused supply shift,
// the one above a refused demand shift.
const char* const kAskDemandShift = "Выберите СПРОС ВЫРОС или СПРОС ПОНИЗИЛСЯ!";

using Button = TButton* TForm2::*;
// These are pointers to members, so a table names a button without holding an object; `f.*b` finds
// the real button on the Form2 that SetUp created.
constexpr Button kDemandUp = &TForm2::Button7;
constexpr Button kDemandDown = &TForm2::Button8;
constexpr Button kSupplyUp = &TForm2::Button14;
constexpr Button kSupplyDown = &TForm2::Button15;
constexpr Button kSupplyGraph = &TForm2::Button25;

// For each step of the line from `from` toward `to` (end left out, at most up to the client's
// right edge), the colour found within one pixel of the ideal line: `colour` if any, else the
// window colour if any. Counts steps of each kind.
struct LineReading {
    // `steps` can exceed the sum of the other two: a step that finds neither colour is counted
    // only there, which is how the tests notice foreign pixels on a line.
    int steps = 0, inColour = 0, inWindow = 0;
};
// Walks the longer axis so that each step advances one pixel: {475, 260} to {817, 430} gives
// max(342, 170) = 342 steps. The search goes up and down only, which suits lines wider than they
// are tall. Equal end points give no steps, so the division by n is not reached.
LineReading ReadLine(TForm& form, TPoint from, TPoint to, TColor colour) {
    const int dx = to.X - from.X, dy = to.Y - from.Y;
    const int n = std::max(std::abs(dx), std::abs(dy));
    LineReading r;
    for (int i = 0; i < n; ++i) {
        const int x = int(std::lround(from.X + double(dx) * i / n));
        const int y = int(std::lround(from.Y + double(dy) * i / n));
        // Leaving the loop here suits lines that run to the right: once x has passed the edge, it
        // stays past it.
        if (x >= form.ClientWidth())
            break;
        ++r.steps;
        bool coloured = false, window = false;
        for (int d = -1; d <= 1; ++d) {
            const TColor c = SurfacePixel(form, x, y + d);
            coloured = coloured || c == colour;
            window = window || c == kWindow;
        }
        if (coloured) {
            ++r.inColour;
        } else if (window) {
            ++r.inWindow;
        }
    }
    return r;
}

class ShiftsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        CreateQuorvelForms();
        Form2->SetVisible(true);
    }
    void TearDown() override { Application->DestroyForms(); }

    // The equilibrium lesson up to the point where all four shifts are usable.
    static void MarketDrawn() {
        // The order matters: the lesson is opened first and the supply graph comes last. Calling
        // this again also clears the previous row's shifts, which lets a table loop share one
        // form.
        Form2->N31->Click();
        Form2->Button23->Click();
        Form2->Button24->Click();
        Form2->Button25->Click();
    }
};

struct OutcomeRow {
    std::vector<Button> clicks;
    const char* outcome;
};

TEST_F(ShiftsTest, OutcomePanelNamesTheEquilibriumOfEveryAllowedSequence) {
    // The figures fit demand 110 − 2P and supply 2P − 10, which meet at P = 30, Q = 50, with a
    // shift worth 20 units. Demand up: 130 − 2P = 2P − 10 gives P = 35, Q = 60. Supply up as well:
    // 130 − 2P = 2P + 10 gives P = 30, Q = 70, so the price is back where it was. Texts are
    // compared whole, punctuation included, and each order of a pair has its own row.
    const OutcomeRow rows[] = {
        {{}, ""},
        {{kDemandUp},
         "Равновесная цена увеличилась (до 35 руб.), кол-во товара увеличилось (до 60 шт.)"},
        {{kDemandDown},
         "Равновесная цена уменьшилась (до 25 руб.), кол-во товара уменьшилось (до 40 шт.)"},
        {{kSupplyUp},
         "Равновесная цена уменьшилась (до 25 руб.), кол-во товара увеличилось (до 60 шт.)"},
        {{kSupplyDown},
         "Равновесная цена увеличилась (до 35 руб.), кол-во товара уменьшилось (до 40 шт.)"},
        {{kDemandUp, kSupplyUp},
         "Равновесная цена не изменилась, кол-во товара увеличилось (до 70 шт.)"},
        {{kSupplyUp, kDemandUp},
         "Равновесная цена не изменилась, кол-во товара увеличилось (до 70 шт.)"},
        {{kDemandUp, kSupplyDown},
         "Равновесная цена увеличилась (до 40 руб.), кол-во товара не изменилось"},
        {{kSupplyDown, kDemandUp},
         "Равновесная цена увеличилась (до 40 руб.), кол-во товара не изменилось"},
        {{kDemandDown, kSupplyUp},
         "Равновесная цена уменьшилась (до 20 руб.), кол-во товара не изменилось."},
        {{kSupplyUp, kDemandDown},
         "Равновесная цена уменьшилась (до 20 руб.), кол-во товара не изменилось."},
        {{kDemandDown, kSupplyDown},
         "Равновесная цена не изменилась, кол-во товара уменьшилось до 30 шт.)"},
        {{kSupplyDown, kDemandDown},
         "Равновесная цена не изменилась, кол-во товара уменьшилось до 30 шт."},
        // "График предложения" again forgets the shifts drawn so far.
        {{kDemandUp, kSupplyGraph, kDemandDown},
         "Равновесная цена уменьшилась (до 25 руб.), кол-во товара уменьшилось (до 40 шт.)"},
        {{kDemandUp, kSupplyUp, kSupplyGraph, kSupplyDown},
         "Равновесная цена увеличилась (до 35 руб.), кол-во товара уменьшилось (до 40 шт.)"},
    };
    TForm2& f = *Form2;
    for (const OutcomeRow& row : rows) {
        std::string name;
        for (Button b : row.clicks)
            name += (f.*b)->Caption() + "; ";
        SCOPED_TRACE(name.empty() ? "none" : name);
        MarketDrawn();
        // Set up after the market is drawn and before the shifts, so it covers just the clicks of
        // this row.
        BoxAnswerer boxes;
        for (Button b : row.clicks) {
            // Also proves that MarketDrawn enabled the button again after an earlier row had used
            // and disabled it.
            ASSERT_TRUE((f.*b)->Enabled());
            (f.*b)->Click();
            // An accepted shift disables its own button. The supply graph button is no shift, so
            // nothing is expected of it here.
            if (b != kSupplyGraph) {
                EXPECT_FALSE((f.*b)->Enabled());
            }
        }
        EXPECT_EQ(f.Panel10->Caption(), row.outcome);
        EXPECT_FALSE(boxes.seen());
    }
}

// `first` and `refused` move the same curve in opposite directions. `refusedColour` is the colour
// the second line would have had, so a line drawn in spite of the refusal shows up in the pixel
// count.
struct RefusalCase {
    Button first;
    Button refused;
    TColor refusedColour;
    const char* message;
};

TEST_F(ShiftsTest, SecondShiftOfACurveIsRefusedAndChangesNothing) {
    const RefusalCase cases[] = {
        {kDemandUp, kDemandDown, clBlue, kAskSupplyShift},
        {kDemandDown, kDemandUp, clRed, kAskSupplyShift},
        {kSupplyUp, kSupplyDown, kBrown, kAskDemandShift},
        {kSupplyDown, kSupplyUp, clGreen, kAskDemandShift},
    };
    TForm2& f = *Form2;
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE((f.*c.refused)->Caption());
        MarketDrawn();
        BoxAnswerer boxes;
        (f.*c.first)->Click();
        // Without this check, a box raised by the first, allowed shift could be mistaken for the
        // refusal counted below.
        ASSERT_FALSE(boxes.seen());
        const String outcome = f.Panel10->Caption();
        // A copy, not a reference, so it still holds the first shift's pen when the refused click
        // is over.
        const TPen pen = f.Canvas()->Pen;
        // Compared with a count taken beforehand instead of zero, so pixels already in this colour
        // do no harm.
        const int colouredBefore = CountPixels(f, kChart, c.refusedColour);

        (f.*c.refused)->Click();

        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.box().text, c.message);
        EXPECT_EQ(boxes.box().icon, "");
        EXPECT_EQ(boxes.box().caption, Application->Title());
        EXPECT_EQ(boxes.box().buttons, std::vector<std::string>{"OK"});
        // A refused button stays enabled, unlike an accepted one, which is disabled by its click.
        EXPECT_TRUE((f.*c.refused)->Enabled());
        EXPECT_EQ(f.Panel10->Caption(), outcome);
        EXPECT_EQ(CountPixels(f, kChart, c.refusedColour), colouredBefore);
        EXPECT_EQ(f.Canvas()->Pen.Color, pen.Color);
        EXPECT_EQ(f.Canvas()->Pen.Style, pen.Style);
    }
}

// One walk through a single-curve lesson: menu item, grid, base line, then the two shifts in the
// given order. Each lesson appears in both orders, because the second click is the one the
// equilibrium lesson would refuse.
struct LessonPairCase {
    const char* lesson;
    TMenuItem* TForm2::*menuItem;
    Button grid;
    Button baseLine;
    Button first, second;
    TColor firstColour, secondColour;
};

TEST_F(ShiftsTest, OutsideTheEquilibriumLessonBothShiftsOfAPairAreDrawn) {
    const LessonPairCase cases[] = {
        {"demand", &TForm2::I1, &TForm2::Button11, &TForm2::Button4, kDemandUp, kDemandDown, clRed,
         clBlue},
        {"demand, other order", &TForm2::I1, &TForm2::Button11, &TForm2::Button4, kDemandDown,
         kDemandUp, clBlue, clRed},
        {"supply", &TForm2::N21, &TForm2::Button22, &TForm2::Button13, kSupplyUp, kSupplyDown,
         clGreen, kBrown},
        {"supply, other order", &TForm2::N21, &TForm2::Button22, &TForm2::Button13, kSupplyDown,
         kSupplyUp, kBrown, clGreen},
    };
    TForm2& f = *Form2;
    for (const LessonPairCase& c : cases) {
        SCOPED_TRACE(c.lesson);
        (f.*c.menuItem)->Click();
        (f.*c.grid)->Click();
        (f.*c.baseLine)->Click();
        BoxAnswerer boxes;
        (f.*c.first)->Click();
        (f.*c.second)->Click();
        EXPECT_FALSE(boxes.seen());
        EXPECT_FALSE((f.*c.first)->Enabled());
        EXPECT_FALSE((f.*c.second)->Enabled());
        // A shift line has some 330 steps or more on the chart and over two fifths of them are
        // coloured, so about 130 pixels are expected. 100 proves a line without fixing its dash
        // pattern.
        EXPECT_GT(CountPixels(f, kChart, c.firstColour), 100);
        EXPECT_GT(CountPixels(f, kChart, c.secondColour), 100);
        EXPECT_FALSE(f.Panel10->Visible());
    }
}

struct LineCase {
    Button button;
    TColor colour;
    TPoint from, to;
};

TEST_F(ShiftsTest, ShiftedLineIsDottedInItsColourEightyPixelsFromTheBaseLine) {
    // Only x moves. The base lines run from x = 395 to x = 737, so a right shift gives 475 and 817
    // and a left shift 315 and 657, with the heights unchanged.
    const LineCase cases[] = {
        {kDemandUp, clRed, {475, 260}, {817, 430}},
        {kDemandDown, clBlue, {315, 260}, {657, 430}},
        {kSupplyUp, clGreen, {475, 422}, {817, 252}},
        {kSupplyDown, kBrown, {315, 422}, {657, 252}},
    };
    TForm2& f = *Form2;
    for (const LineCase& c : cases) {
        SCOPED_TRACE((f.*c.button)->Caption());
        MarketDrawn();
        BoxAnswerer boxes;
        (f.*c.button)->Click();
        EXPECT_FALSE(boxes.seen());

        EXPECT_EQ(SurfacePixel(f, c.from.X, c.from.Y), c.colour) << "the first dash starts at From";
        // Right shifts end at x = 817, beyond the form, so their end pixel cannot be read. For
        // left shifts the column at x = 657 is checked two pixels above and below the end.
        if (c.to.X < f.ClientWidth()) {
            EXPECT_EQ(CountPixels(f, Rect(c.to.X, c.to.Y - 2, c.to.X + 1, c.to.Y + 3), c.colour), 0)
                << "end pixel left out";
        }
        const LineReading r = ReadLine(f, c.from, c.to, c.colour);
        // Dashes in the colour, gaps in the window colour, nothing else along the line.
        EXPECT_EQ(r.inColour + r.inWindow, r.steps);
        // The products are whole numbers: 342 steps give limits of 136 and 205, so 137 to 204
        // coloured steps pass. That admits an even dash and gap pattern but neither a solid line
        // nor sparse dots.
        EXPECT_GT(r.inColour, r.steps * 2 / 5);
        EXPECT_LT(r.inColour, r.steps * 3 / 5);
        // ReadLine counts steps and CountPixels counts pixels over the whole chart, so equality
        // rules out a thicker line and stray pixels of this colour elsewhere.
        EXPECT_EQ(CountPixels(f, kChart, c.colour), r.inColour) << "one pixel per dash step";
        // The click leaves the canvas pen dotted and coloured, so whatever is drawn next starts
        // from this pen.
        EXPECT_EQ(f.Canvas()->Pen.Style, psDot);
        EXPECT_EQ(f.Canvas()->Pen.Color, c.colour);
    }
}

TEST_F(ShiftsTest, RightShiftRunsOutOfTheWindowAtItsRightEdge) {
    TForm2& f = *Form2;
    MarketDrawn();
    BoxAnswerer boxes;
    // One shift per curve, so neither click is refused.
    f.Button7->Click();
    f.Button14->Click();
    EXPECT_FALSE(boxes.seen());
    const int edge = f.ClientWidth();
    ASSERT_LT(edge, 817);
    // Several columns are read because a single one may fall in a gap. With the edge at 806 the
    // red line passes here at y of about 422 to 424 and the green one at about 258 to 260, inside
    // both boxes.
    EXPECT_GT(CountPixels(f, Rect(edge - 6, 410, edge, 430), clRed), 0);
    EXPECT_GT(CountPixels(f, Rect(edge - 6, 252, edge, 272), clGreen), 0);
    // A line cut off at the edge still counts as drawn.
    EXPECT_FALSE(f.Button7->Enabled());
    EXPECT_FALSE(f.Button14->Enabled());
}

TEST_F(ShiftsTest, GapsOfAShiftedLineBreakWhatItCrosses) {
    TForm2& f = *Form2;
    f.I1->Click();
    f.Button11->Click();
    f.Button4->Click();
    // Black ground under the whole red shift line.
    f.Canvas()->Brush.Color = clBlack;
    f.Canvas()->FillRect(Rect(470, 250, 806, 440));
    // Back to the window colour before the shift, so that black can come only from the filled
    // ground.
    f.Canvas()->Brush.Color = kWindow;

    BoxAnswerer boxes;
    f.Button7->Click();
    EXPECT_FALSE(boxes.seen());

    const LineReading r = ReadLine(f, {475, 260}, {817, 430}, clRed);
    // A gap left unpainted would show black and count as neither kind, and the sum would fall
    // short of the steps.
    EXPECT_EQ(r.inColour + r.inWindow, r.steps);
    EXPECT_GT(r.inWindow, r.steps * 2 / 5) << "gaps painted in the window colour";
}

// The hidden other pair keeps whatever an earlier lesson left; disabled both, no outcome row
// applies.
TEST_F(ShiftsTest, OutcomePanelIsLeftAloneWhileBothOfTheOtherPairAreDisabled) {
    TForm2& f = *Form2;
    MarketDrawn();
    f.Button7->Click();
    const String outcome = f.Panel10->Caption();
    ASSERT_FALSE(outcome.empty());

    f.I1->Click();
    f.Button11->Click();
    f.Button4->Click();
    f.Button2->Click();  // disables the supply pair too
    f.Button11->Click();
    f.Button4->Click();
    ASSERT_FALSE(f.Button14->Enabled());
    ASSERT_FALSE(f.Button15->Enabled());
    // Puts the text back after the reset and redraw, so the checks below see only what the two
    // shifts do to it.
    f.Panel10->SetCaption(outcome);

    BoxAnswerer boxes;
    // Button8 goes first because the kept text belongs to Button7: a rewrite for the downward
    // shift would read differently.
    f.Button8->Click();
    EXPECT_EQ(f.Panel10->Caption(), outcome);
    f.Button7->Click();
    EXPECT_EQ(f.Panel10->Caption(), outcome);
    EXPECT_FALSE(boxes.seen());
    EXPECT_GT(CountPixels(f, kChart, clBlue), 100);
    EXPECT_GT(CountPixels(f, kChart, clRed), 100);
}

}  // namespace
