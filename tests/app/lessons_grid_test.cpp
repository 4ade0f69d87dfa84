// The coordinate grid of the models window, read back from the window's surface.
#include <gtest/gtest.h>

#include "app/Unit2.h"
#include "app/UnitQuorvel.h"
#include "lessons_support.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/numbers.h"
#include "support/surface.h"

namespace {

// Opens the demand lesson but leaves the grid undrawn, so each test decides when and how often to
// draw it.
class GridTest : public ::testing::Test {
  protected:
    void SetUp() override {
        CreateQuorvelForms();
        Form2->SetVisible(true);
        Form2->I1->Click();
        // Measured on the form's own canvas, so positions derived from the text height follow the
        // font in use rather than a fixed number.
        lineHeight = Form2->Canvas()->TextHeight("0");
    }
    void TearDown() override { Application->DestroyForms(); }

    int lineHeight = 0;
};

TEST_F(GridTest, AxesStartAtTheOriginAndLeaveOutTheirEndPixels) {
    TForm2& f = *Form2;
    f.Button11->Click();

    // The axis is drawn from 360 toward 755 without its end pixel, which gives 755 - 360 = 395
    // pixels. The next three checks show that it neither runs past either end nor is thicker than
    // one row.
    EXPECT_EQ(CountPixels(f, Rect(360, 460, 755, 461), clBlack), 395) << "quantity axis 360..754";
    EXPECT_EQ(SurfacePixel(f, 755, 460), kWindow);
    EXPECT_EQ(SurfacePixel(f, 359, 460), kWindow);
    EXPECT_EQ(SurfacePixel(f, 360, 461), kWindow);

    // Above the price caption's band the price axis is unbroken down to the origin.
    const int band = 230 + lineHeight;
    // The band ends where the price caption's line of text ends, 230 plus the text height. With a
    // height of 13 it would end at 243, leaving rows 243 to 460, or 218 pixels.
    EXPECT_EQ(CountPixels(f, Rect(360, band, 361, 461), clBlack), 461 - band);
    // The caption is written after the axis, so its opaque box hides the axis top.
    EXPECT_GT(CountPixels(f, Rect(360, 235, 361, band), kWindow), 0);
}

// The scale is 4 pixels per unit from the origin at x = 360, so 10 stands at 400 and 90 at 720.
TEST_F(GridTest, QuantityTicksCarryTheirNumbersAndDottedGridLines) {
    TForm2& f = *Form2;
    f.Button11->Click();

    double value = 10;
    for (int x = 400; x <= 720; x += 40, value += 10) {
        SCOPED_TRACE("tick at x = " + std::to_string(x));
        // The mark crosses the axis at y = 460 and leaves out its end row 463. The check one
        // column to the left shows that it is a single pixel wide.
        EXPECT_EQ(CountPixels(f, Rect(x, 457, x + 1, 463), clBlack), 6) << "tick mark 457..462";
        EXPECT_EQ(SurfacePixel(f, x, 463), kWindow);
        EXPECT_EQ(SurfacePixel(f, x - 1, 458), kWindow);

        ExpectText(x - 8, 465, FloatToStr(value));
        const TRect box = TextBox(x - 8, 465, FloatToStr(value));
        // One-pixel strips left of and above the box must be blank. Together with the text match
        // this fixes the number's position, since a copy shifted by a pixel would leave ink there.
        EXPECT_EQ(Ink(f, Rect(box.Left - 1, box.Top, box.Left, box.Bottom)), 0);
        EXPECT_EQ(Ink(f, Rect(box.Left, box.Top - 1, box.Right, box.Top)), 0);

        // The dotted grid line 457..235: black dashes with gaps in the window colour.
        const TRect line = Rect(x, 235, x + 1, 458);
        // Black and window colour together must fill the line, so no third colour is allowed. The
        // line has 223 pixels, and the bounds accept 90 to 132 black ones, which tells a dotted
        // line from a solid or missing one without fixing where the dashes fall.
        const int black = CountPixels(f, line, clBlack);
        EXPECT_EQ(black + CountPixels(f, line, kWindow), Area(line));
        EXPECT_GT(black, Area(line) * 2 / 5);
        EXPECT_LT(black, Area(line) * 3 / 5);
        EXPECT_EQ(SurfacePixel(f, x, 234), kWindow);
    }
    // Nine ticks only, and no number at the origin.
    EXPECT_EQ(Ink(f, Rect(755, 440, 800, 464)), 0);
    // A zero would be written 8 pixels left of the origin, at x = 352, which lies inside this
    // strip.
    EXPECT_EQ(Ink(f, Rect(340, 465, 380, 465 + lineHeight)), 0);
}

// The same scale runs upward from y = 460, so 10 stands at 420 and 50 at 260. Values grow as y
// falls, which is why the loop counts down.
TEST_F(GridTest, PriceTicksCarryTheirNumbersAndDottedGridLines) {
    TForm2& f = *Form2;
    f.Button11->Click();

    double value = 10;
    for (int y = 420; y >= 260; y -= 40, value += 10) {
        SCOPED_TRACE("tick at y = " + std::to_string(y));
        EXPECT_EQ(CountPixels(f, Rect(357, y, 363, y + 1), clBlack), 6) << "tick mark 357..362";
        EXPECT_EQ(SurfacePixel(f, 356, y), kWindow);
        EXPECT_EQ(SurfacePixel(f, 358, y - 1), kWindow);

        // The number hangs below its tick, its top level with it.
        ExpectText(340, y, FloatToStr(value));
        const TRect box = TextBox(340, y, FloatToStr(value));
        EXPECT_EQ(Ink(f, Rect(box.Left - 1, box.Top, box.Left, box.Bottom)), 0);
        EXPECT_EQ(Ink(f, Rect(box.Left, box.Top - 1, box.Right, box.Top)), 0);

        // Starts at 363, just right of the tick mark, so the mark's solid pixels do not count
        // toward the share of black. Of the 392 pixels, 157 to 234 may be black.
        const TRect line = Rect(363, y, 755, y + 1);
        const int black = CountPixels(f, line, clBlack);
        EXPECT_EQ(black + CountPixels(f, line, kWindow), Area(line));
        EXPECT_GT(black, Area(line) * 2 / 5);
        EXPECT_LT(black, Area(line) * 3 / 5);
        EXPECT_EQ(SurfacePixel(f, 755, y), kWindow);
    }
    // Five ticks only: nothing at y = 220.
    EXPECT_EQ(Ink(f, Rect(340, 215, 364, 226)), 0);
}

// One row per lesson. Pointers to members let the table name controls of Form2 without holding the
// controls themselves, and they are applied to the form inside the loop.
struct GridVariant {
    const char* lesson;
    TMenuItem* TForm2::*menuItem;
    TButton* TForm2::*grid;
    std::vector<TButton * TForm2::*> enabled;
    String quantityCaption;
    int captionX;
};

TEST_F(GridTest, EachLessonEnablesItsButtonsAndPlacesItsQuantityCaption) {
    const GridVariant variants[] = {
        {"demand",
         &TForm2::I1,
         &TForm2::Button11,
         {&TForm2::Button4, &TForm2::Button9, &TForm2::Button10},
         "Спрос(Q),шт.",
         690},
        {"supply",
         &TForm2::N21,
         &TForm2::Button22,
         {&TForm2::Button13, &TForm2::Button16, &TForm2::Button17},
         "Предложение(Q),шт.",
         690},
        {"equilibrium",
         &TForm2::N31,
         &TForm2::Button23,
         {&TForm2::Button24},
         "Кол-во товара(Q),шт.",
         670},
    };
    TForm2& f = *Form2;
    for (const GridVariant& v : variants) {
        SCOPED_TRACE(v.lesson);
        (f.*v.menuItem)->Click();
        // The buttons must be disabled before the grid is drawn, otherwise the checks after the
        // click would pass without the grid having enabled anything. The lessons run one after
        // another on the same form, so this also covers switching between them.
        for (auto button : v.enabled)
            ASSERT_FALSE((f.*button)->Enabled());
        ASSERT_TRUE(f.Label3->Visible());

        (f.*v.grid)->Click();

        EXPECT_FALSE(f.Label3->Visible());
        for (auto button : v.enabled)
            EXPECT_TRUE((f.*button)->Enabled());
        EXPECT_TRUE((f.*v.grid)->Enabled());

        ExpectText(320, 230, "Цена(P),руб.");
        const TRect price = TextBox(320, 230, "Цена(P),руб.");
        // Only the left and top sides are checked, because the price axis at x = 360 comes out
        // from under the box at its bottom edge.
        EXPECT_EQ(Ink(f, Rect(price.Left - 1, price.Top, price.Left, price.Bottom)), 0);
        EXPECT_EQ(Ink(f, Rect(price.Left, price.Top - 1, price.Right, price.Top)), 0);

        ExpectText(v.captionX, 478, v.quantityCaption);
        const TRect quantity = TextBox(v.captionX, 478, v.quantityCaption);
        EXPECT_EQ(Ink(f, Rect(quantity.Left - 1, quantity.Top, quantity.Left, quantity.Bottom)), 0);
        // The quantity caption is checked on its left, right and bottom sides but not above, where
        // the tick numbers start at y = 465.
        EXPECT_EQ(Ink(f, Rect(quantity.Right, quantity.Top, quantity.Right + 1, quantity.Bottom)),
                  0);
        EXPECT_EQ(Ink(f, Rect(quantity.Left, quantity.Bottom, quantity.Right, quantity.Bottom + 1)),
                  0);

        // The dotted lines need another pen style, so the grid has to put the pen back to solid
        // black for whatever is drawn next.
        EXPECT_EQ(f.Canvas()->Pen.Style, psSolid);
        EXPECT_EQ(f.Canvas()->Pen.Color, clBlack);
    }
}

TEST_F(GridTest, PressingItAgainDrawsOverWhatIsThereWithoutClearing) {
    TForm2& f = *Form2;
    f.Button11->Click();
    // Stand-in for lines drawn since: a red area over most of the chart.
    f.Canvas()->Brush.Color = clRed;
    f.Canvas()->FillRect(Rect(330, 220, 800, 500));
    // The brush goes back to the window colour so that red remains only in the pixels. The grid's
    // gaps and text boxes are painted with the brush, and a red one would hide whether they were
    // redrawn.
    f.Canvas()->Brush.Color = kWindow;

    f.Button11->Click();

    // Gaps of the dotted lines and the text boxes take the brush colour...
    const TRect vertical = Rect(400, 235, 401, 458);
    EXPECT_EQ(CountPixels(f, vertical, clRed), 0);
    EXPECT_GT(CountPixels(f, vertical, kWindow), 0);
    const TRect horizontal = Rect(363, 340, 755, 341);
    EXPECT_EQ(CountPixels(f, horizontal, clRed), 0);
    EXPECT_GT(CountPixels(f, horizontal, kWindow), 0);
    // Samples one number on each axis: 20 has its tick at x = 440, so its text starts at 432, and
    // on the price axis it stands at y = 380.
    EXPECT_EQ(CountPixels(f, TextBox(432, 465, "20"), clRed), 0);
    EXPECT_EQ(CountPixels(f, TextBox(340, 380, "20"), clRed), 0);
    EXPECT_EQ(CountPixels(f, TextBox(690, 478, "Спрос(Q),шт."), clRed), 0);
    // ...and everything between the grid lines stays as it was.
    EXPECT_EQ(CountPixels(f, Rect(401, 301, 440, 340), clRed), 39 * 39);
    // The horizontal grid line at y = 300 ends before x = 755, so this pixel to its right must
    // keep the red.
    EXPECT_EQ(SurfacePixel(f, 780, 300), clRed);
}

}  // namespace
