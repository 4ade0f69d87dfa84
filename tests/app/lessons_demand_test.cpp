// The demand lesson: its lines, movement dots, calculators and the order in which its buttons
// become usable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "app/Unit2.h"
#include "app/UnitQuorvel.h"
#include "platform/application.h"
#include "platform/numbers.h"
#include "support/modal.h"
#include "support/surface.h"

namespace {

constexpr TColor kWindow = 13627343;
constexpr TColor kBrown = 16512;

int Area(const TRect& r) {
    return (r.Right - r.Left) * (r.Bottom - r.Top);
}

// Steps of the line from `from` toward `to` (end left out) that have a pixel of `colour` within
// one pixel of the ideal line across its major axis.
int StepsInColour(TForm& form, TPoint from, TPoint to, TColor colour) {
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

int Steps(TPoint from, TPoint to) {
    return std::max(std::abs(to.X - from.X), std::abs(to.Y - from.Y));
}

class DemandLessonTest : public ::testing::Test {
  protected:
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
    EXPECT_EQ(CountPixels(f, Rect(737, 428, 738, 433), clBlack), 0) << "end pixel left out";
    EXPECT_TRUE(f.Label2->Visible());
    EXPECT_EQ(f.Label2->Caption(), "График спроса");
    EXPECT_EQ(f.Canvas()->Pen.Style, psSolid);
    EXPECT_EQ(f.Canvas()->Pen.Color, clBlack);
}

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
    EXPECT_EQ(f.Label2->Caption(), "           Эластичность спроса");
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

// Pixels of `area` in reading order.
std::vector<TColor> Snapshot(TForm& form, const TRect& area) {
    std::vector<TColor> pixels;
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x)
            pixels.push_back(SurfacePixel(form, x, y));
    return pixels;
}

// Pixels of `area` that differ from `before` outside every one of `boxes`.
int ChangedOutside(TForm& form, const TRect& area, const std::vector<TColor>& before,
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

TEST_F(DemandLessonTest, MovementDrawsTheBaseDotAndFourColouredDots) {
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
        f.I1->Click();
        f.Button11->Click();
        f.Button4->Click();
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
        EXPECT_EQ(CountPixels(f, Rect(0, 0, 806, 520), c.colour), inDots);

        EXPECT_EQ(f.Canvas()->Brush.Color, kWindow);
        EXPECT_EQ(f.Canvas()->Brush.Style, bsSolid);
        EXPECT_EQ(f.Canvas()->Pen.Color, clBlack);
        EXPECT_EQ(f.Canvas()->Pen.Style, psSolid);
    }
}

TEST_F(DemandLessonTest, AfterTheDotsTheGridAndTheResetPaintInTheWindowColour) {
    TForm2& f = *Form2;
    f.Button4->Click();
    f.Button5->Click();
    f.Button11->Click();
    EXPECT_EQ(CountPixels(f, Rect(0, 465, 806, 500), clRed), 0);
    f.Button6->Click();
    f.Button2->Click();
    EXPECT_EQ(CountPixels(f, Rect(300, 200, 806, 520), kWindow), Area(Rect(300, 200, 806, 520)));
}

TEST_F(DemandLessonTest, EachHandlerEnablesAndDisablesItsControls) {
    TForm2& f = *Form2;
    BoxAnswerer boxes;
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
    void SetUp() override {
        DemandLessonTest::SetUp();
        saved = DecimalSeparator();
        SetDecimalSeparator(',');
        Form2->Button4->Click();
    }
    void TearDown() override {
        SetDecimalSeparator(saved);
        DemandLessonTest::TearDown();
    }
    char saved = '.';
};

struct CalcCase {
    TButton* TForm2::*button;
    TEdit* TForm2::*field;
    TPanel* TForm2::*result;
    const char* typed;
    const char* shown;
};

TEST_F(DemandCalculatorTest, ResultsFollowTheDemandLineAndItsInverse) {
    const CalcCase cases[] = {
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
    };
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

TEST_F(DemandCalculatorTest, FailuresShowTheirBoxAndKeepThePreviousResult) {
    const FailureCase cases[] = {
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
    };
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

}  // namespace
