// The supply lesson: its lines, movement dots, calculators and the order in which its buttons
// become usable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "app/Unit2.h"
#include "app/UnitQuorvel.h"
#include "lessons_support.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/numbers.h"
#include "support/modal.h"
#include "support/surface.h"

namespace {

// Checks the supply lesson on the real Form2 through pixels, control states and calculator
// results. The fixture opens the lesson and draws the grid, after which two paths are open: the
// base line, which leads to shifts, movement dots and calculators, or the elasticity lines. Taking
// one path disables the start of the other until the grid is drawn again. The calculator tests use
// a derived fixture that also draws the base line and sets a decimal comma; their case tables run
// through the shared helpers.
class SupplyLessonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        CreateQuorvelForms();
        Form2->SetVisible(true);
        Form2->N21->Click();
        Form2->Button22->Click();
    }
    void TearDown() override { Application->DestroyForms(); }
};

TEST_F(SupplyLessonTest, BaseLineRisesFromItsStartToBeforeItsEnd) {
    TForm2& f = *Form2;
    f.Button13->Click();

    // The line is 342 wide and 170 high, so it has 342 steps, and each must be black within one
    // pixel of the ideal line.
    EXPECT_EQ(StepsInColour(f, {395, 422}, {737, 252}, clBlack), 342);
    EXPECT_EQ(CountPixels(f, Rect(737, 250, 738, 255), clBlack), 0) << "end pixel left out";
    EXPECT_TRUE(f.Label2->Visible());
    EXPECT_EQ(f.Label2->Caption(), "График предложения");
    EXPECT_EQ(f.Canvas()->Pen.Style, psSolid);
    EXPECT_EQ(f.Canvas()->Pen.Color, clBlack);
}

TEST_F(SupplyLessonTest, ElasticLineIsRedAndInelasticBlueEachOnceUntilTheNextGrid) {
    TForm2& f = *Form2;
    f.Button16->Click();
    EXPECT_EQ(f.Label2->Caption(), "Эластичность предложения");
    EXPECT_EQ(f.Canvas()->Pen.Color, clBlack);
    EXPECT_EQ(f.Canvas()->Pen.Style, psSolid);
    // 355 across against 70 down makes x the major axis: 355 steps, starting at the shared point
    // (395, 433).
    EXPECT_EQ(StepsInColour(f, {395, 433}, {750, 363}, clRed), 355);
    // The same number over the whole chart shows that the line is one pixel thick and that nothing
    // else is red.
    EXPECT_EQ(CountPixels(f, kChart, clRed), 355);
    EXPECT_EQ(SurfacePixel(f, 395, 433), clRed);
    EXPECT_EQ(CountPixels(f, Rect(750, 360, 751, 367), clRed), 0) << "end pixel left out";
    EXPECT_FALSE(f.Button13->Enabled());
    EXPECT_FALSE(f.Button16->Enabled());
    // The second elasticity line stays available after the first, while the base line is already
    // closed.
    EXPECT_TRUE(f.Button17->Enabled());

    f.Button17->Click();
    EXPECT_EQ(f.Label2->Caption(), "           Эластичность предложения");
    EXPECT_EQ(f.Canvas()->Pen.Color, clBlue);
    EXPECT_EQ(f.Canvas()->Pen.Style, psSolid);
    // This line is steep, 92 across and 173 up, so it has 173 steps and the search runs sideways
    // instead of up and down.
    EXPECT_EQ(StepsInColour(f, {395, 433}, {487, 260}, clBlue), 173);
    EXPECT_EQ(CountPixels(f, kChart, clBlue), 173);
    EXPECT_EQ(CountPixels(f, Rect(484, 260, 491, 261), clBlue), 0) << "end pixel left out";
    // Both start at (395, 433): the blue line covers the red one's first pixel at most.
    EXPECT_GE(CountPixels(f, kChart, clRed), 354);
    EXPECT_FALSE(f.Button13->Enabled());
    EXPECT_FALSE(f.Button16->Enabled());
    EXPECT_FALSE(f.Button17->Enabled());

    // A new grid enables all three buttons again, whichever of them had been used.
    f.Button22->Click();
    EXPECT_TRUE(f.Button13->Enabled());
    EXPECT_TRUE(f.Button16->Enabled());
    EXPECT_TRUE(f.Button17->Enabled());
    f.Button17->Click();
    EXPECT_EQ(CountPixels(f, kChart, clBlue), 173) << "drawn again over itself";
}

TEST_F(SupplyLessonTest, MovementDrawsTheBaseDotAndFourColouredDotsAlongTheRisingLine) {
    // The base dot has its corner at (557, 340). Each further dot lies 40 pixels along and 20 up
    // or down from the last: 597, 320, then 637, 300 when more is supplied; 517, 360, then 477,
    // 380 when less is.
    const DotsCase cases[] = {
        {"more supplied",
         &TForm2::Button18,
         clRed,
         {{597, 320}, {637, 300}, {677, 280}, {717, 260}}},
        {"less supplied",
         &TForm2::Button19,
         clBlue,
         {{517, 360}, {477, 380}, {437, 400}, {397, 420}}},
    };
    TForm2& f = *Form2;
    for (const DotsCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The lesson is reopened and its line redrawn before the helper runs, because the helper
        // takes its snapshot first and accepts changes only inside the dots' boxes.
        f.N21->Click();
        f.Button22->Click();
        f.Button13->Click();
        ExpectMovementDots(c);
    }
    // The brush is back in the window colour: the reset's fill leaves no colour behind.
    f.Button2->Click();
    // The count must equal the full area, 506 × 320 = 161920 pixels, so a single pixel in another
    // colour fails.
    EXPECT_EQ(CountPixels(f, Rect(300, 200, 806, 520), kWindow), Area(Rect(300, 200, 806, 520)));
}

TEST_F(SupplyLessonTest, EachHandlerEnablesAndDisablesItsControls) {
    TForm2& f = *Form2;
    BoxAnswerer boxes;
    // The order of this list fixes the order of the flags, so two results of `flags` can be
    // compared element by element.
    const std::vector<TControl*> all{f.Button13, f.Button14, f.Button15, f.Button16,
                                     f.Button17, f.Button18, f.Button19, f.Button20,
                                     f.Button21, f.Edit1,    f.Edit2};
    auto flags = [&all] {
        std::vector<bool> v;
        for (TControl* c : all)
            v.push_back(c->Enabled());
        return v;
    };
    // `enabled` and `disabled` list only what the click changes; a control in neither list must
    // keep its state.
    struct Case {
        const char* name;
        TButton* TForm2::*button;
        std::vector<TControl*> enabled;
        std::vector<TControl*> disabled;
    };
    const Case cases[] = {
        {"base line",
         &TForm2::Button13,
         {f.Button14, f.Button15, f.Button18, f.Button19, f.Button20, f.Button21, f.Edit1, f.Edit2},
         {f.Button16, f.Button17}},
        {"elastic", &TForm2::Button16, {}, {f.Button13, f.Button16}},
        {"inelastic", &TForm2::Button17, {}, {f.Button17, f.Button13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.N21->Click();
        f.Button22->Click();
        // The expectation starts from the state just before the click, not from a fixed table,
        // because controls may still carry their state from an earlier case. For "elastic" only
        // Button13 and Button16 turn false and the rest is copied.
        std::vector<bool> expected;
        for (TControl* control : all) {
            bool e = control->Enabled();
            for (TControl* on : c.enabled)
                e = e || on == control;
            for (TControl* off : c.disabled)
                e = e && off != control;
            expected.push_back(e);
        }
        (f.*c.button)->Click();
        EXPECT_EQ(flags(), expected);
    }

    f.N21->Click();
    f.Button22->Click();
    f.Button13->Click();
    // Both fields need a number, because a calculator with an empty field shows a box and none may
    // appear in this test.
    f.Edit1->SetText("30");
    f.Edit2->SetText("50");
    const std::vector<bool> before = flags();
    // Movement and calculator buttons can be pressed again and again: none of them changes a
    // control's state.
    for (TButton* b : {f.Button18, f.Button19, f.Button20, f.Button21}) {
        b->Click();
        EXPECT_EQ(flags(), before) << b->Name();
    }
    EXPECT_FALSE(boxes.seen());

    // The grid again reopens the elasticity path; the line path's controls stay enabled.
    f.Button22->Click();
    // Button13 had disabled this button, so the grid press before it is needed to reach the
    // elasticity path.
    f.Button16->Click();
    f.Button22->Click();
    for (TControl* c : all)
        EXPECT_TRUE(c->Enabled()) << c->Name();
}

class SupplyCalculatorTest : public SupplyLessonTest {
  protected:
    // The base fixture comes first because it creates the forms. Button13 then draws the base
    // line, which enables the calculator buttons and their fields.
    void SetUp() override {
        SupplyLessonTest::SetUp();
        // Read before it is overwritten. The separator is set outside the forms, so destroying
        // them would not restore it for later tests.
        saved = DecimalSeparator();
        SetDecimalSeparator(',');
        Form2->Button13->Click();
    }
    void TearDown() override {
        SetDecimalSeparator(saved);
        SupplyLessonTest::TearDown();
    }
    char saved = '.';
};
TEST_F(SupplyCalculatorTest, ResultsFollowTheSupplyLineAndItsInverse) {
    // Button20 computes 2P − 10 and shows 0 for a negative result: 30 gives 50, while 4 gives −2
    // and so 0. Button21 computes (Q + 10) / 2 with no lower limit: 85 gives 47,5 and −20 gives
    // −5. Spaces around a number and exponents are accepted. −8e307 still works because its
    // double, −1.6e308, fits into a double.
    ExpectResults({
        {&TForm2::Button20, &TForm2::Edit1, &TForm2::Panel2, "30", "50"},
        {&TForm2::Button20, &TForm2::Edit1, &TForm2::Panel2, "12,5", "15"},
        {&TForm2::Button20, &TForm2::Edit1, &TForm2::Panel2, "60", "110"},
        {&TForm2::Button20, &TForm2::Edit1, &TForm2::Panel2, "5", "0"},
        {&TForm2::Button20, &TForm2::Edit1, &TForm2::Panel2, "4", "0"},
        {&TForm2::Button20, &TForm2::Edit1, &TForm2::Panel2, "-10", "0"},
        {&TForm2::Button20, &TForm2::Edit1, &TForm2::Panel2, " 30 ", "50"},
        {&TForm2::Button20, &TForm2::Edit1, &TForm2::Panel2, "-8e307", "0"},
        {&TForm2::Button21, &TForm2::Edit2, &TForm2::Panel8, "50", "30"},
        {&TForm2::Button21, &TForm2::Edit2, &TForm2::Panel8, "85", "47,5"},
        {&TForm2::Button21, &TForm2::Edit2, &TForm2::Panel8, "85,5", "47,75"},
        {&TForm2::Button21, &TForm2::Edit2, &TForm2::Panel8, "0", "5"},
        {&TForm2::Button21, &TForm2::Edit2, &TForm2::Panel8, "-10", "0"},
        {&TForm2::Button21, &TForm2::Edit2, &TForm2::Panel8, "-20", "-5"},
        {&TForm2::Button21, &TForm2::Edit2, &TForm2::Panel8, "1e2", "55"},
    });
}

TEST_F(SupplyCalculatorTest, FailuresShowTheirBoxAndKeepThePreviousResult) {
    // An empty field brings a plain hint, and text that cannot be used brings a box with the stop
    // icon. Spaces alone are not empty, and 12.5 fails because the separator is a comma. −9e307
    // fails where −8e307 gives 0: doubled it is −1.8e308, outside a double's range, so the
    // overflow shows before the limit at 0 can apply.
    ExpectFailures({
        {&TForm2::Button20, &TForm2::Edit1, &TForm2::Panel2, "", "     Введите цену!     ", ""},
        {&TForm2::Button20, &TForm2::Edit1, &TForm2::Panel2, "   ",
         "'   ' is not a valid floating point value.", "stop"},
        {&TForm2::Button20, &TForm2::Edit1, &TForm2::Panel2, "12.5",
         "'12.5' is not a valid floating point value.", "stop"},
        {&TForm2::Button20, &TForm2::Edit1, &TForm2::Panel2, "2e308", "Floating point overflow.",
         "stop"},
        // 2·P − 10 is beyond a double's range although P is not.
        {&TForm2::Button20, &TForm2::Edit1, &TForm2::Panel2, "9e307", "Floating point overflow.",
         "stop"},
        {&TForm2::Button20, &TForm2::Edit1, &TForm2::Panel2, "-9e307", "Floating point overflow.",
         "stop"},
        {&TForm2::Button21, &TForm2::Edit2, &TForm2::Panel8, "",
         "  Введите величину предложения!     ", ""},
        {&TForm2::Button21, &TForm2::Edit2, &TForm2::Panel8, "  ",
         "'  ' is not a valid floating point value.", "stop"},
        {&TForm2::Button21, &TForm2::Edit2, &TForm2::Panel8, "85.5",
         "'85.5' is not a valid floating point value.", "stop"},
        {&TForm2::Button21, &TForm2::Edit2, &TForm2::Panel8, "1e400", "Floating point overflow.",
         "stop"},
    });
}

// Numbers typed in one lesson are read by the other's calculators.
TEST_F(SupplyCalculatorTest, ReadsAPriceTypedInTheDemandLesson) {
    TForm2& f = *Form2;
    f.I1->Click();
    f.Button11->Click();
    f.Button4->Click();
    f.Edit1->SetText("12,5");
    f.Button3->Click();
    // The demand side of the same price: 110 − 2 × 12,5 = 85.
    ASSERT_EQ(f.Panel2->Caption(), "85");

    f.N21->Click();
    EXPECT_EQ(f.Edit1->Text(), "12,5");
    f.Button22->Click();
    f.Button13->Click();
    f.Button20->Click();
    // 2 × 12,5 − 10 = 15. Both calculators write to Panel2, so the change from 85 shows that this
    // button worked out its own result.
    EXPECT_EQ(f.Panel2->Caption(), "15");
}

}  // namespace
