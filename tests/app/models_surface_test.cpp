// The models window's surface: the start screen, the clearing fill of a lesson choice or reset,
// and the start hint drawn again on the cleared surface.
#include <gtest/gtest.h>

#include <functional>

#include "app/Unit2.h"
#include "app/UnitQuorvel.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "support/surface.h"

namespace {

constexpr TColor kWindowColour = 13627343;
const TRect kHintBox{24, 16, 24 + 81, 16 + 17};

class ModelsSurface : public ::testing::Test {
  protected:
    void SetUp() override {
        CreateQuorvelForms();
        Form2->SetVisible(true);
        // The first paint, as the event loop does it before the user can act.
        Application->ProcessMessages();
    }
    void TearDown() override { Application->DestroyForms(); }
    void Restart() {
        TearDown();
        SetUp();
    }

    TRect Client() const { return {0, 0, Form2->ClientWidth(), Form2->ClientHeight()}; }
    int Area(const TRect& r) const { return (r.Right - r.Left) * (r.Bottom - r.Top); }

    // Lines, a disc and a text over the whole surface, the start hint's place included, with
    // the brush left as the lessons leave it.
    void Scribble() {
        TCanvas* c = Form2->Canvas();
        c->Pen.Color = clRed;
        c->Pen.Style = psSolid;
        c->MoveTo(0, 0);
        c->LineTo(Form2->ClientWidth(), Form2->ClientHeight());
        c->MoveTo(0, 24);
        c->LineTo(Form2->ClientWidth(), 24);
        c->Pen.Style = psDot;
        c->MoveTo(60, 0);
        c->LineTo(60, Form2->ClientHeight());
        c->Pen.Style = psSolid;
        c->Brush.Color = clBlue;
        c->Ellipse(500, 300, 560, 360);
        c->Ellipse(20, 10, 110, 40);
        c->Brush.Color = kWindowColour;
        c->TextOut(300, 180, "Q = 110 - 2P");
        ASSERT_GT(CountPixels(*Form2, Client(), clRed), 0);
    }

    // The window colour everywhere but the start hint, which shows its white box and its text.
    void ExpectClearedWithHint() {
        EXPECT_EQ(CountPixels(*Form2, Client(), kWindowColour), Area(Client()) - Area(kHintBox));
        EXPECT_EQ(CountPixels(*Form2, kHintBox, kWindowColour), 0);
        const int white = CountPixels(*Form2, kHintBox, clWhite);
        EXPECT_GT(white, Area(kHintBox) / 2);
        EXPECT_LT(white, Area(kHintBox)) << "the hint's text is missing";
        EXPECT_EQ(SurfacePixel(*Form2, kHintBox.Left, kHintBox.Top), clWhite);
        EXPECT_EQ(SurfacePixel(*Form2, kHintBox.Right - 1, kHintBox.Bottom - 1), clWhite);
        if (HasFailure())
            SaveSurface(*Form2, "models_surface_failure.png");
    }
};

TEST_F(ModelsSurface, StartScreenIsThePhotographAndThePromptOnTheWindowColour) {
    const TRect image = Form2->Image1->ClientRect();
    const TRect prompt = Form2->Label1->ClientRect();
    EXPECT_EQ(CountPixels(*Form2, Client(), kWindowColour) +
                  (Area(image) - CountPixels(*Form2, image, kWindowColour)) +
                  (Area(prompt) - CountPixels(*Form2, prompt, kWindowColour)),
              Area(Client()));
    // A picture, not a plain box: hardly any of it is the window colour.
    EXPECT_LT(CountPixels(*Form2, image, kWindowColour), Area(image) / 10);
    // The prompt writes dark text on the window colour.
    EXPECT_GT(Area(prompt) - CountPixels(*Form2, prompt, kWindowColour), 0);
    EXPECT_EQ(CountPixels(*Form2, kHintBox, clWhite), 0);
}

TEST_F(ModelsSurface, ChoosingALessonClearsTheChartAndShowsTheStartHint) {
    const std::function<void()> choose[] = {[] { Form2->I1->Click(); }, [] { Form2->N21->Click(); },
                                            [] { Form2->N31->Click(); }};
    for (const auto& fromStart : choose) {
        // Straight from the start screen: the photograph and the prompt go too.
        Scribble();
        fromStart();
        ExpectClearedWithHint();
        // Another lesson, and the same one again, while the hint already shows.
        for (const auto& next : choose) {
            Scribble();
            next();
            ExpectClearedWithHint();
            Scribble();
            next();
            ExpectClearedWithHint();
        }
        Restart();
    }
}

TEST_F(ModelsSurface, ResetTwiceStillShowsTheStartHintOnTheClearedChart) {
    Form2->N21->Click();
    // As once the grid is drawn: the hint gone.
    Form2->Label3->SetVisible(false);
    Scribble();
    Form2->Button2->Click();
    ExpectClearedWithHint();
    Scribble();
    Form2->Button2->Click();
    ExpectClearedWithHint();
    // Nothing drawn in between.
    Form2->Button2->Click();
    ExpectClearedWithHint();
}

TEST_F(ModelsSurface, ClearingFillUsesTheCanvasBrushAsItIsOverTheWholeClient) {
    Form2->I1->Click();
    const TColor other = RGB(1, 2, 3);
    Form2->Canvas()->Brush.Color = other;
    Form2->Button2->Click();
    // Beyond the controls whose places are repainted the fill's colour stays.
    EXPECT_EQ(SurfacePixel(*Form2, 780, 540), other);
    EXPECT_EQ(SurfacePixel(*Form2, Form2->ClientWidth() - 1, Form2->ClientHeight() - 1), other);
    EXPECT_EQ(SurfacePixel(*Form2, 0, Form2->ClientHeight() - 1), other);
    EXPECT_EQ(SurfacePixel(*Form2, kHintBox.Left, kHintBox.Top), clWhite);
    EXPECT_EQ(Form2->Canvas()->Brush.Color, other);
}

TEST_F(ModelsSurface, LeavingAndShowingAgainGivesTheStartScreenOnACleanSurface) {
    Form2->I1->Click();
    Scribble();
    Form2->Button1->Click();
    ASSERT_FALSE(Form2->Visible());
    Form2->SetVisible(true);
    // The photograph may hold any colour; around it the drawing must be gone.
    const TRect image = Form2->Image1->ClientRect();
    const int cw = Form2->ClientWidth(), ch = Form2->ClientHeight();
    for (const TRect& around : {TRect{0, 0, image.Left, ch}, TRect{image.Right, 0, cw, ch},
                                TRect{0, 0, cw, image.Top}, TRect{0, image.Bottom, cw, ch}}) {
        EXPECT_EQ(CountPixels(*Form2, around, clRed), 0);
        EXPECT_EQ(CountPixels(*Form2, around, clBlue), 0);
    }
    EXPECT_EQ(CountPixels(*Form2, kHintBox, clWhite), 0);
    EXPECT_LT(CountPixels(*Form2, image, kWindowColour), Area(image) / 10);
}

}  // namespace
