// The equilibrium lesson: its two line buttons, their texts on the chart and the base
// equilibrium panel, through the lesson's sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "app/Unit2.h"
#include "app/UnitQuorvel.h"
#include "lessons_support.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "support/modal.h"
#include "support/surface.h"

namespace {

const char* const kStatus = "Равновесие спроса и предложения";
// This text and the next differ in a single letter. An exact comparison therefore tells whether
// Button24 or Button25 last wrote the base equilibrium, and making the two equal would blind the
// tests that rely on it.
const char* const kFromDemandGraph =
    "Равновесная цена составляет 30 руб., равновеснок кол-во товара 50 шт.";
const char* const kFromSupplyGraph =
    "Равновесная цена составляет 30 руб., равновесное кол-во товара 50 шт.";  // Steps first..last-1
                                                                              // of the line from
                                                                              // `from` toward `to`
                                                                              // with a black pixel
                                                                              // within one pixel
// of the ideal line; x is the major axis.
int BlackSteps(TForm& form, TPoint from, TPoint to, int first, int last) {
    // The line must be at least as wide as it is high, and dx must not be 0 because the slope
    // divides by it. For {395, 260} to {737, 430}, step 100 is x = 495 and y = 260 + 170 · 100 /
    // 342, rounded to 310, so rows 309 to 311 are searched.
    const int dx = to.X - from.X, dy = to.Y - from.Y;
    int hits = 0;
    for (int i = first; i < last; ++i) {
        const int x = from.X + (dx > 0 ? i : -i);
        const int y = int(std::lround(from.Y + double(dy) * i / std::abs(dx)));
        bool hit = false;
        for (int d = -1; d <= 1 && !hit; ++d)
            hit = SurfacePixel(form, x, y + d) == clBlack;
        hits += hit ? 1 : 0;
    }
    return hits;
}

class EquilibriumTest : public ::testing::Test {
  protected:
    // Only the lesson is opened here. The tests click the grid button, Button23, themselves
    // because they check what each step of the sequence enables.
    void SetUp() override {
        CreateQuorvelForms();
        Form2->SetVisible(true);
        Form2->N31->Click();
        lineHeight = Form2->Canvas()->TextHeight("0");
    }
    void TearDown() override { Application->DestroyForms(); }

    static bool AllEnabled(std::initializer_list<TButton*> buttons) {
        for (TButton* b : buttons)
            if (!b->Enabled())
                return false;
        return true;
    }
    // Not the negation of AllEnabled: a mixed group fails both, so a test using either one pins
    // down the state of each button in the group.
    static bool NoneEnabled(std::initializer_list<TButton*> buttons) {
        for (TButton* b : buttons)
            if (b->Enabled())
                return false;
        return true;
    }

    int lineHeight = 0;
};

// Walks the lesson in the order its buttons allow: grid, demand line, supply line, shifts, reset,
// grid again. Each click must enable the next step and leave the later ones disabled.
TEST_F(EquilibriumTest, WorkedSequenceBuildsTheMarketStepByStep) {
    TForm2& f = *Form2;
    BoxAnswerer boxes;

    f.Button23->Click();
    EXPECT_TRUE(f.Button24->Enabled());
    EXPECT_TRUE(NoneEnabled({f.Button25, f.Button7, f.Button8, f.Button14, f.Button15}));

    f.Button24->Click();
    EXPECT_TRUE(f.Label2->Visible());
    EXPECT_EQ(f.Label2->Caption(), kStatus);
    EXPECT_TRUE(f.Button25->Enabled());
    EXPECT_TRUE(NoneEnabled({f.Button7, f.Button8, f.Button14, f.Button15}));
    EXPECT_EQ(f.Panel9->Caption(), "") << "no base equilibrium before the supply line";
    // The demand line, its first steps under the caption's box left aside.
    const TRect demandText = TextBox(370, 250, "Спрос");
    // The caption's box starts at x = 370, left of the line's start at 395, and may cover its
    // first columns. If the box ended at 405, the first 10 steps would be skipped and 332
    // expected. The max keeps the count from going negative when the box ends before the line
    // starts.
    const int hidden = std::max(0, demandText.Right - 395);
    EXPECT_EQ(BlackSteps(f, {395, 260}, {737, 430}, hidden, 342), 342 - hidden);
    // Drawn after the line, its opaque box hides what lies under it.
    ExpectText(370, 250, "Спрос");
    EXPECT_EQ(f.Canvas()->Pen.Style, psSolid);
    EXPECT_EQ(f.Canvas()->Pen.Color, clBlack);

    f.Button25->Click();
    EXPECT_EQ(f.Label2->Caption(), kStatus);
    EXPECT_TRUE(AllEnabled({f.Button7, f.Button8, f.Button14, f.Button15, f.Button24}));
    EXPECT_EQ(f.Panel9->Caption(), kFromSupplyGraph);
    // Up to the caption "Предложение", whose box hides the line's last steps.
    EXPECT_EQ(BlackSteps(f, {395, 422}, {737, 252}, 0, 690 - 395), 690 - 395);
    ExpectText(690, 250, "Предложение");
    EXPECT_EQ(f.Canvas()->Pen.Style, psSolid);
    EXPECT_EQ(f.Canvas()->Pen.Color, clBlack);

    // The two shifts add up, and Panel10 compares the result with the base of 30 and 50. Button7
    // moves the equilibrium to 35 and 60. Button15 then moves it on to 40 and back to 50, hence
    // the text that the quantity has not changed.
    f.Button7->Click();
    EXPECT_EQ(f.Panel10->Caption(),
              "Равновесная цена увеличилась (до 35 руб.), кол-во товара увеличилось (до 60 шт.)");
    f.Button15->Click();
    EXPECT_EQ(f.Panel10->Caption(),
              "Равновесная цена увеличилась (до 40 руб.), кол-во товара не изменилось");
    EXPECT_GT(CountPixels(f, Rect(0, 0, 806, 520), clRed), 100);
    EXPECT_GT(CountPixels(f, Rect(0, 0, 806, 520), kBrown), 100);
    EXPECT_FALSE(boxes.seen());
    EXPECT_EQ(f.Panel9->Caption(), kFromSupplyGraph);

    // Reset, then the grid starts the lesson again with empty panels.
    f.Button2->Click();
    EXPECT_TRUE(
        NoneEnabled({f.Button24, f.Button25, f.Button7, f.Button8, f.Button14, f.Button15}));
    // After a reset the grid enables only Button24, so the demand line has to be drawn again
    // before Button25 can be used.
    f.Button23->Click();
    EXPECT_TRUE(f.Button24->Enabled());
    EXPECT_FALSE(f.Button25->Enabled());
    EXPECT_EQ(f.Panel9->Caption(), "");
    EXPECT_EQ(f.Panel10->Caption(), "");
}

TEST_F(EquilibriumTest, DemandGraphWritesItsTextOnlyWhileSupplyHasNotRisen) {
    TForm2& f = *Form2;
    BoxAnswerer boxes;
    f.Button23->Click();
    f.Button24->Click();
    f.Button25->Click();

    // Button25 wrote the panel last, so a change to the other text can only come from this second
    // click on Button24.
    f.Button24->Click();
    EXPECT_EQ(f.Panel9->Caption(), kFromDemandGraph);
    f.Button25->Click();
    EXPECT_EQ(f.Panel9->Caption(), kFromSupplyGraph);

    f.Button15->Click();
    f.Button24->Click();
    EXPECT_EQ(f.Panel9->Caption(), kFromDemandGraph) << "a fall of supply leaves Button14 usable";

    // Puts the supply text back and makes the shifts usable again. Without it the panel would
    // still hold the demand text, and the check after the next Button24 click could not tell a
    // skipped write from a repeated one.
    f.Button25->Click();
    f.Button14->Click();
    // Button14 disables itself when clicked. In that state Button24 leaves Panel9 alone, so the
    // text written by Button25 stays.
    ASSERT_FALSE(f.Button14->Enabled());
    f.Button24->Click();
    EXPECT_EQ(f.Panel9->Caption(), kFromSupplyGraph);
    EXPECT_FALSE(boxes.seen());
}

// Button8 and Button14 can each be used once until Button25 is clicked again, which enables all
// four shifts without erasing the lines already drawn.
TEST_F(EquilibriumTest, SupplyGraphAgainMakesEveryShiftUsableAndKeepsTheirLines) {
    TForm2& f = *Form2;
    BoxAnswerer boxes;
    f.Button23->Click();
    f.Button24->Click();
    f.Button25->Click();
    f.Button8->Click();
    f.Button14->Click();
    ASSERT_TRUE(NoneEnabled({f.Button8, f.Button14}));
    const int blue = CountPixels(f, Rect(0, 0, 806, 520), clBlue);
    const int green = CountPixels(f, Rect(0, 0, 806, 520), clGreen);

    f.Button25->Click();

    EXPECT_TRUE(AllEnabled({f.Button7, f.Button8, f.Button14, f.Button15}));
    // The new supply line may cross the shifted lines at a pixel or two.
    EXPECT_GE(CountPixels(f, Rect(0, 0, 806, 520), clBlue), blue - 2);
    EXPECT_GE(CountPixels(f, Rect(0, 0, 806, 520), clGreen), green - 2);
    // These two checks give the comparisons above their meaning: had no shifted line been drawn,
    // both counts would be 0 and "at least -2" would pass.
    EXPECT_GT(blue, 100);
    EXPECT_GT(green, 100);
    EXPECT_FALSE(boxes.seen());
}

}  // namespace
