// The demand lesson: its lines, movement dots, calculators and the order in which its buttons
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

// Number of pixels a one-pixel-wide line covers when its end point is left out, which is the
// larger of the two distances. For {395, 260} to {737, 430} that is max(342, 170) = 342, one pixel
// per column.
int Steps(TPoint from, TPoint to) {
    return std::max(std::abs(to.X - from.X), std::abs(to.Y - from.Y));
}

// Every test starts with the demand lesson open and its grid drawn. The forms are globals, so they
// are created and destroyed around each test and no enabled flag or drawn pixel carries over to
// the next.
class DemandLessonTest : public ::testing::Test {
  protected:
    // The order matters: Form2 exists only after CreateQuorvelForms, I1 opens the lesson, and the
    // grid click on Button11 is what makes Button4, Button9 and Button10 usable.
    void SetUp() override {
        CreateQuorvelForms();
        Form2->SetVisible(true);
        Form2->I1->Click();
        Form2->Button11->Click();
    }
    void TearDown() override { Application->DestroyForms(); }
};

TEST_F(DemandLessonTest, BaseLineRunsFromItsStartToBeforeItsEnd) {
    TForm2& f = *Form2;
    f.Button4->Click();

    EXPECT_EQ(StepsInColour(f, {395, 260}, {737, 430}, clBlack), Steps({395, 260}, {737, 430}));
    // Rect leaves out its right and bottom edges, so this is the single column x = 737 over rows
    // 428 to 432, two rows either side of the line's nominal end at y = 430.
    EXPECT_EQ(CountPixels(f, Rect(737, 428, 738, 433), clBlack), 0) << "end pixel left out";
    EXPECT_TRUE(f.Label2->Visible());
    EXPECT_EQ(f.Label2->Caption(), "График спроса");
    EXPECT_EQ(f.Canvas()->Pen.Style, psSolid);
    EXPECT_EQ(f.Canvas()->Pen.Color, clBlack);
}

// The green line spans 355 columns and 70 rows, so it has one pixel per column. The brown one
// spans 92 columns and 173 rows, so it has one per row. Counting over the whole surface as well as
// along the line shows that nothing else is painted in that colour.
TEST_F(DemandLessonTest, ElasticLineIsGreenAndInelasticBrownAndBothStay) {
    TForm2& f = *Form2;
    f.Button9->Click();
    EXPECT_EQ(f.Label2->Caption(), "Эластичность спроса");
    EXPECT_EQ(f.Canvas()->Pen.Color, clBlack);
    EXPECT_EQ(f.Canvas()->Pen.Style, psSolid);
    // One green pixel per column 395..749 and none elsewhere.
    EXPECT_EQ(StepsInColour(f, {395, 363}, {750, 433}, clGreen), 355);
    EXPECT_EQ(CountPixels(f, Rect(0, 0, 806, 520), clGreen), 355);
    EXPECT_EQ(SurfacePixel(f, 395, 363), clGreen);

    f.Button10->Click();
    // The leading spaces belong to the caption and are compared exactly, so the text tells which
    // of the two buttons wrote it last.
    EXPECT_EQ(f.Label2->Caption(), "           Эластичность спроса");
    // Unlike Button9, which puts the pen back to black, Button10 leaves it brown. The last check
    // of this test then shows that Button9 ends with a black pen even when it starts from a brown
    // one.
    EXPECT_EQ(f.Canvas()->Pen.Color, kBrown);
    EXPECT_EQ(f.Canvas()->Pen.Style, psSolid);
    // One brown pixel per row 260..432.
    EXPECT_EQ(StepsInColour(f, {395, 260}, {487, 433}, kBrown), 173);
    EXPECT_EQ(CountPixels(f, Rect(0, 0, 806, 520), kBrown), 173);
    EXPECT_EQ(SurfacePixel(f, 395, 260), kBrown);
    EXPECT_EQ(CountPixels(f, Rect(484, 433, 491, 434), kBrown), 0) << "end pixel left out";
    // The brown line crosses the green one once at most.
    EXPECT_GE(CountPixels(f, Rect(0, 0, 806, 520), clGreen), 354);

    // Both may be pressed again, in any order.
    EXPECT_TRUE(f.Button9->Enabled());
    EXPECT_TRUE(f.Button10->Enabled());
    f.Button9->Click();
    EXPECT_EQ(f.Label2->Caption(), "Эластичность спроса");
    EXPECT_EQ(f.Canvas()->Pen.Color, clBlack);
}

TEST_F(DemandLessonTest, MovementDrawsTheBaseDotAndFourColouredDots) {
    // Red dots step by (+40, +20) and blue ones by (-40, -20), all along the base line. Both
    // series start one step away from (557, 340), a point level with the price tick for 30.
    const DotsCase cases[] = {
        {"more demanded",
         &TForm2::Button5,
         clRed,
         {{597, 360}, {637, 380}, {677, 400}, {717, 420}}},
        {"less demanded",
         &TForm2::Button6,
         clBlue,
         {{517, 320}, {477, 300}, {437, 280}, {397, 260}}},
    };
    TForm2& f = *Form2;
    for (const DotsCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts the lesson over. Button4 has to come last because its click is what
        // enables Button5 and Button6.
        f.I1->Click();
        f.Button11->Click();
        f.Button4->Click();
        ExpectMovementDots(c);
    }
}

TEST_F(DemandLessonTest, AfterTheDotsTheGridAndTheResetPaintInTheWindowColour) {
    TForm2& f = *Form2;
    f.Button4->Click();
    f.Button5->Click();
    f.Button11->Click();
    // Rows 465 to 499 hold the tick numbers and the quantity caption, whose opaque boxes are
    // filled with the brush colour. A brush still red from the dots would show up here.
    EXPECT_EQ(CountPixels(f, Rect(0, 465, 806, 500), clRed), 0);
    // Blue dots are drawn just before the reset, so the reset too has to fill with the window
    // colour. All 506 x 320 pixels of the chart area must match.
    f.Button6->Click();
    f.Button2->Click();
    EXPECT_EQ(CountPixels(f, Rect(300, 200, 806, 520), kWindow), Area(Rect(300, 200, 806, 520)));
}

TEST_F(DemandLessonTest, EachHandlerEnablesAndDisablesItsControls) {
    TForm2& f = *Form2;
    BoxAnswerer boxes;
    // Returns the controls in one fixed order, so flag vectors built at different moments can be
    // compared element by element.
    auto all = [&f] {
        return std::vector<TControl*>{f.Button3,  f.Button4, f.Button5, f.Button6,
                                      f.Button7,  f.Button8, f.Button9, f.Button10,
                                      f.Button12, f.Edit1,   f.Edit2};
    };
    struct Case {
        const char* name;
        TButton* TForm2::*button;
        std::vector<TControl*> enabled;  // after the click; the rest keep their flags
        std::vector<TControl*> disabled;
    };
    // The table shows two paths that shut each other out: the base line disables both elasticity
    // buttons, and either elasticity button disables Button4.
    const Case cases[] = {
        {"base line",
         &TForm2::Button4,
         {f.Button3, f.Button5, f.Button6, f.Button7, f.Button8, f.Button12, f.Edit1, f.Edit2},
         {f.Button10, f.Button9}},
        {"elastic", &TForm2::Button9, {}, {f.Button4}},
        {"inelastic", &TForm2::Button10, {}, {f.Button4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.I1->Click();
        f.Button11->Click();
        // The expectation starts from the flags just before the click, so a control in neither
        // list must keep its state. For "base line", Button9 is enabled by the grid and becomes
        // true && false = false, while Button3 becomes true whatever it was before.
        std::vector<bool> expected;
        for (TControl* control : all()) {
            bool e = control->Enabled();
            for (TControl* on : c.enabled)
                e = e || on == control;
            for (TControl* off : c.disabled)
                e = e && off != control;
            expected.push_back(e);
        }
        (f.*c.button)->Click();
        std::vector<bool> got;
        for (TControl* control : all())
            got.push_back(control->Enabled());
        EXPECT_EQ(got, expected);
    }

    // The movements and the calculators change no control.
    f.I1->Click();
    f.Button11->Click();
    f.Button4->Click();
    // Both inputs are whole numbers because this fixture does not set the decimal separator. They
    // are also valid, so neither calculator opens a box, which the last check of the test
    // confirms.
    f.Edit1->SetText("30");
    f.Edit2->SetText("50");
    std::vector<bool> before;
    for (TControl* control : all())
        before.push_back(control->Enabled());
    for (TButton* b : {f.Button5, f.Button6, f.Button3, f.Button12}) {
        b->Click();
        std::vector<bool> after;
        for (TControl* control : all())
            after.push_back(control->Enabled());
        EXPECT_EQ(after, before) << b->Name();
    }
    EXPECT_FALSE(boxes.seen());
}

// Drawing the grid again only adds enabled controls: it reopens the path that was shut but does
// not take back the calculators and movement buttons that Button4 enabled. They even stay usable
// after Button10 has disabled Button4.
TEST_F(DemandLessonTest, GridAgainReopensBothPathsAndKeepsWhatTheLinePathEnabled) {
    TForm2& f = *Form2;
    f.Button9->Click();
    ASSERT_FALSE(f.Button4->Enabled());
    f.Button11->Click();
    EXPECT_TRUE(f.Button4->Enabled());

    f.Button4->Click();
    ASSERT_FALSE(f.Button9->Enabled());
    ASSERT_FALSE(f.Button10->Enabled());
    f.Button11->Click();
    EXPECT_TRUE(f.Button9->Enabled());
    EXPECT_TRUE(f.Button10->Enabled());
    // The list type is spelled out because buttons and edits have different pointer types, from
    // which the loop could not deduce a common one.
    for (TControl* c : std::initializer_list<TControl*>{f.Button3, f.Button5, f.Button6, f.Button7,
                                                        f.Button8, f.Button12, f.Edit1, f.Edit2}) {
        EXPECT_TRUE(c->Enabled()) << c->Name();
    }
    f.Button10->Click();
    EXPECT_FALSE(f.Button4->Enabled());
    EXPECT_TRUE(f.Button3->Enabled());
}

// Calculators read and write numbers with a comma as the decimal separator here.
class DemandCalculatorTest : public DemandLessonTest {
  protected:
    // The separator is saved before it is changed, and the base line is drawn because Button4
    // enables the edits and calculator buttons used by these tests.
    void SetUp() override {
        DemandLessonTest::SetUp();
        saved = DecimalSeparator();
        SetDecimalSeparator(',');
        Form2->Button4->Click();
    }
    // The separator is set outside the forms, so destroying them would not restore it and later
    // tests would still parse numbers with a comma.
    void TearDown() override {
        SetDecimalSeparator(saved);
        DemandLessonTest::TearDown();
    }
    char saved = '.';
};
TEST_F(DemandCalculatorTest, ResultsFollowTheDemandLineAndItsInverse) {
    // Button3 computes 110 - 2·P and shows 0 instead of a negative quantity: 12,5 gives 85, while
    // 56 would give -2 and shows 0. Button12 computes (110 - Q) / 2 without such a floor, so 120
    // gives -5. With 8e307 the doubled price is 1.6e308, which still fits a double, so the result
    // is merely negative and shows 0.
    ExpectResults({
        {&TForm2::Button3, &TForm2::Edit1, &TForm2::Panel2, "30", "50"},
        {&TForm2::Button3, &TForm2::Edit1, &TForm2::Panel2, "12,5", "85"},
        {&TForm2::Button3, &TForm2::Edit1, &TForm2::Panel2, "55", "0"},
        {&TForm2::Button3, &TForm2::Edit1, &TForm2::Panel2, "56", "0"},
        {&TForm2::Button3, &TForm2::Edit1, &TForm2::Panel2, "70", "0"},
        {&TForm2::Button3, &TForm2::Edit1, &TForm2::Panel2, "-10", "130"},
        {&TForm2::Button3, &TForm2::Edit1, &TForm2::Panel2, "  30  ", "50"},
        {&TForm2::Button3, &TForm2::Edit1, &TForm2::Panel2, "8e307", "0"},
        {&TForm2::Button12, &TForm2::Edit2, &TForm2::Panel8, "50", "30"},
        {&TForm2::Button12, &TForm2::Edit2, &TForm2::Panel8, "85", "12,5"},
        {&TForm2::Button12, &TForm2::Edit2, &TForm2::Panel8, "110", "0"},
        {&TForm2::Button12, &TForm2::Edit2, &TForm2::Panel8, "120", "-5"},
        {&TForm2::Button12, &TForm2::Edit2, &TForm2::Panel8, "0", "55"},
        {&TForm2::Button12, &TForm2::Edit2, &TForm2::Panel8, "1e2", "5"},
        {&TForm2::Button12, &TForm2::Edit2, &TForm2::Panel8, "-20", "65"},
        {&TForm2::Button12, &TForm2::Edit2, &TForm2::Panel8, "1e308", "-5E307"},
    });
}

TEST_F(DemandCalculatorTest, FailuresShowTheirBoxAndKeepThePreviousResult) {
    // An empty edit gets the form's own prompt, whereas blanks reach the number conversion and
    // fail there. A point is rejected because the separator is a comma. Doubling 9e307 gives
    // 1.8e308, just above the largest double of about 1.797e308. Button12 halves its value, so its
    // overflow row needs an input that is itself out of range.
    ExpectFailures({
        {&TForm2::Button3, &TForm2::Edit1, &TForm2::Panel2, "", "     Введите цену!     ", ""},
        {&TForm2::Button3, &TForm2::Edit1, &TForm2::Panel2, "   ",
         "'   ' is not a valid floating point value.", "stop"},
        {&TForm2::Button3, &TForm2::Edit1, &TForm2::Panel2, "12.5",
         "'12.5' is not a valid floating point value.", "stop"},
        {&TForm2::Button3, &TForm2::Edit1, &TForm2::Panel2, "1e400", "Floating point overflow.",
         "stop"},
        // 110 - 2·P is beyond a double's range although P is not.
        {&TForm2::Button3, &TForm2::Edit1, &TForm2::Panel2, "9e307", "Floating point overflow.",
         "stop"},
        {&TForm2::Button3, &TForm2::Edit1, &TForm2::Panel2, "-9e307", "Floating point overflow.",
         "stop"},
        {&TForm2::Button12, &TForm2::Edit2, &TForm2::Panel8, "", "  Введите величину спроса!     ",
         ""},
        {&TForm2::Button12, &TForm2::Edit2, &TForm2::Panel8, "   ",
         "'   ' is not a valid floating point value.", "stop"},
        {&TForm2::Button12, &TForm2::Edit2, &TForm2::Panel8, "85.5",
         "'85.5' is not a valid floating point value.", "stop"},
        {&TForm2::Button12, &TForm2::Edit2, &TForm2::Panel8, "-1e309", "Floating point overflow.",
         "stop"},
    });
}

}  // namespace
