// The forms layer's own rules that the core decides alone, on a small form built from a layout
// table: sizes, fonts, visibility, the erase-and-paint, the canvas, the error box, and what the
// core asks of the window system. Runs on the recording backend in every build.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/input.h"
#include "support/modal.h"
#include "support/recording/recording.h"
#include "support/surface.h"
#include "test_form.h"

namespace {

TEST_F(FormsTest, ClientAreaIsOuterSizeLessTheClassicFrame) {
    // 4-pixel sizing border each side, 17-pixel caption, 19-pixel menu bar.
    EXPECT_EQ(form->ClientWidth(), 414 - 8);
    EXPECT_EQ(form->ClientHeight(), 302 - 8 - 17 - 19);
    EXPECT_EQ((TPoint{FormSeam::Surface(*form).Width(), FormSeam::Surface(*form).Height()}),
              (TPoint{406, 258}));
}

TEST_F(FormsTest, FontsAreInheritedFromTheParentUnlessTheRowGivesOne) {
    EXPECT_EQ(form->Inner->Font(), kBold);  // from GroupBox1
    EXPECT_EQ(form->Edit1->Font(), kFont);  // from the form
    EXPECT_EQ(form->Button2->Font(), kFont);
}

TEST_F(FormsTest, VisibleReadsTheControlsOwnFlagShowingAlsoNeedsParentsAndForm) {
    EXPECT_TRUE(form->Inner->Visible());
    EXPECT_FALSE(form->Inner->Showing());  // its group box is hidden
    form->GroupBox1->SetVisible(true);
    EXPECT_TRUE(form->Inner->Showing());
    form->SetVisible(false);
    EXPECT_TRUE(form->Inner->Visible());
    EXPECT_FALSE(form->Inner->Showing());
}

TEST_F(FormsTest, MenuItemsDispatchTheirHandlers) {
    form->M11->Click();
    EXPECT_EQ(form->menuClicks, 1);
    ASSERT_EQ(form->Menu()->Items().size(), 1u);
    EXPECT_EQ(form->M1->Items().front(), form->M11);
}

TEST_F(FormsTest, AnUnchangedValueDoesNothingNotEvenARepaint) {
    // Drawn over the label's box: re-setting its caption or visibility must keep the drawing.
    InHandler([&] {
        DrawCross(30, 15);
        form->Label1->SetCaption("Надпись");
        form->Label1->SetVisible(true);
    });
    EXPECT_EQ(SurfacePixel(*form, 30, 15), clRed);
}

TEST_F(FormsTest, ShowingHidingOrRecaptioningAPaintedControlWipesDrawingsInItsBox) {
    InHandler([&] { DrawCross(30, 15); });
    EXPECT_EQ(SurfacePixel(*form, 30, 15), clRed);
    InHandler([&] { form->Label1->SetCaption("Другая"); });
    EXPECT_NE(SurfacePixel(*form, 30, 15), clRed);

    InHandler([&] { DrawCross(30, 15); });
    InHandler([&] { form->Label1->SetVisible(false); });
    EXPECT_EQ(SurfacePixel(*form, 30, 15), kFormColor);  // hidden: the form colour

    InHandler([&] { DrawCross(30, 15); });
    InHandler([&] { form->Label1->SetVisible(true); });
    // Shown again: its opaque white box (the cross sits left of any glyph? not guaranteed), so
    // check a pixel at the box's right edge, past the text.
    EXPECT_EQ(SurfacePixel(*form, 88, 24), clWhite);
    EXPECT_NE(SurfacePixel(*form, 30, 15), clRed);
}

TEST_F(FormsTest, DrawingsOutsidePaintedControlsSurviveTheRepaint) {
    InHandler([&] {
        DrawCross(150, 60);
        form->Label1->SetCaption("Другая");
    });
    EXPECT_EQ(SurfacePixel(*form, 150, 60), clRed);
}

TEST_F(FormsTest, AClearingFillBringsBackThePaintedControlsItCovers) {
    InHandler([&] {
        TCanvas* c = form->Canvas();
        c->Brush.Color = clBlue;
        c->FillRect(Rect(0, 0, form->Width(), form->Height()));
        c->Brush.Color = kFormColor;
    });
    EXPECT_EQ(SurfacePixel(*form, 88, 24), clWhite);  // the label, painted again
    EXPECT_EQ(SurfacePixel(*form, 150, 60), clBlue);  // the fill elsewhere stays
    // Mid-handler the fill covers the label; the repaint comes after the handler returns.
    InHandler([&] {
        TCanvas* c = form->Canvas();
        c->Brush.Color = clBlue;
        c->FillRect(Rect(0, 0, 200, 50));
        c->Brush.Color = kFormColor;
        EXPECT_EQ(FromPixel(FormSeam::Surface(*form).Pixel(88, 24)), clBlue);
    });
    EXPECT_EQ(SurfacePixel(*form, 88, 24), clWhite);
}

TEST_F(FormsTest, HidingAndShowingTheFormWipesTheDrawing) {
    InHandler([&] { DrawCross(150, 60); });
    form->SetVisible(false);
    form->SetVisible(true);
    EXPECT_EQ(SurfacePixel(*form, 150, 60), kFormColor);
    EXPECT_EQ(SurfacePixel(*form, 88, 24), clWhite);
}

TEST_F(FormsTest, CanvasTextOutDrawsAnOpaqueBoxAndMovesThePenToItsTopRight) {
    TCanvas* c = form->Canvas();
    c->Brush.Color = clWhite;
    const int w = c->TextWidth("10");
    const int h = c->TextHeight("10");
    c->TextOut(150, 60, "10");
    EXPECT_EQ(c->PenPos, (TPoint{150 + w, 60}));
    const int box = w * h;
    const int white = CountPixels(*form, Rect(150, 60, 150 + w, 60 + h), clWhite);
    const int black = CountPixels(*form, Rect(150, 60, 150 + w, 60 + h), clBlack);
    EXPECT_EQ(white + black, box);  // no anti-aliasing: box colour or text colour only
    EXPECT_GT(black, 0);
    EXPECT_EQ(SurfacePixel(*form, 150 + w, 60), kFormColor);
    EXPECT_EQ(SurfacePixel(*form, 150, 60 + h), kFormColor);
    c->Brush.Color = kFormColor;
}

TEST_F(FormsTest, CanvasStartsWithTheFormColourAndFontAndKeepsItsState) {
    TCanvas* c = form->Canvas();
    EXPECT_EQ(c->Brush.Color, kFormColor);
    EXPECT_EQ(c->Font, kFont);
    c->Pen.Style = psDot;
    c->MoveTo(150, 60);
    c->LineTo(160, 60);
    EXPECT_EQ(c->PenPos, (TPoint{160, 60}));
    EXPECT_EQ(c->Pen.Style, psDot);
}

TEST_F(FormsTest, AnExceptionInAHandlerEndsItKeepsWhatItChangedAndShowsTheErrorBox) {
    bool after = false;
    form->action = [&] {
        form->Button2->SetCaption("Изменено");
        throw std::runtime_error("Что-то не так");
        after = true;
    };
    BoxAnswerer answer("OK");
    form->Button1->Click();
    EXPECT_FALSE(after);
    EXPECT_EQ(form->Button2->Caption(), "Изменено");
    ASSERT_EQ(answer.count(), 1);
    EXPECT_EQ(answer.box().text, "Что-то не так.");
    EXPECT_EQ(answer.box().icon, "stop");
}

#if GTEST_HAS_DEATH_TEST  // not on the page, which cannot fork
// Where memory runs out the program says so in one line and fails, whether `new` found none or
// a container threw for it inside a handler; no error box, which would need memory too.
TEST_F(FormsTest, RunningOutOfMemoryEndsTheProgramWithOneLine) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator reports a failed allocation its own way";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string line = "^quorvel: недостаточно памяти, программа завершена.\n$";
    EXPECT_EXIT(
        {
            Application->Initialize();
            std::vector<char> huge;
            huge.reserve(std::size_t(1) << 62);
        },
        testing::ExitedWithCode(1), line);
    EXPECT_EXIT(InHandler([] { throw std::bad_alloc(); }), testing::ExitedWithCode(1), line);
}
#endif

// The window system is asked for what the layout gives: the window at the form's place, the host
// at the design client and its border, the client laid out whole with no scroll bars.
TEST_F(FormsTest, TheWindowIsPlacedAndSizedAtItsFirstShowing) {
    const recording::WindowRecord& w = recording::WindowOf(*form);
    EXPECT_TRUE(w.shown);
    EXPECT_EQ(w.showings, 1);
    EXPECT_EQ(w.framePos, (TPoint{10, 20}));
    EXPECT_EQ(w.hostSize, (TPoint{406, 258}));
    ASSERT_TRUE(w.layout);
    EXPECT_EQ(w.layout->client, (TRect{0, 0, 406, 258}));
    EXPECT_FALSE(w.layout->hbar);
    EXPECT_FALSE(w.layout->vbar);
    EXPECT_EQ((TRect{form->Left(), form->Top(), form->Width(), form->Height()}),
              (TRect{10, 20, 414, 302}));

    form->SetVisible(false);
    EXPECT_FALSE(w.shown);
    form->SetVisible(true);
    EXPECT_TRUE(w.shown);
    EXPECT_EQ(w.showings, 2);
    EXPECT_EQ(w.framePos, (TPoint{10, 20})) << "placed at the first showing only";
}

TEST_F(FormsTest, EachControlsNativeSideStandsAtItsLayoutRectangleWithItsState) {
    const struct {
        TControl* control;
        TRect placed;  // in its parent's coordinates
        bool visible;
        const char* caption;
    } rows[] = {
        {form->Button1, {230, 200, 330, 225}, true, "Нажать"},
        {form->Inner, {8, 20, 88, 45}, true, "Внутри"},  // shown only with its group box
        {form->GroupBox1, {10, 100, 210, 200}, false, ""},
        {form->Label1, {10, 10, 90, 26}, true, "Надпись"},
        {form->Image1, {300, 150, 360, 190}, true, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.control->Name());
        const recording::ControlRecord& v = recording::ViewOf(*r.control);
        EXPECT_EQ(v.placed, r.placed);
        EXPECT_EQ(v.visible, r.visible);
        EXPECT_TRUE(v.enabled);
        EXPECT_EQ(v.caption, r.caption);
    }
    EXPECT_EQ(recording::WindowOf(*form).tabOrder,
              (std::vector<TControl*>{form->Button1, form->Edit1, form->Inner, form->Button2}))
        << "a group box's controls come at its own place";

    const recording::ControlRecord& edit = recording::ViewOf(*form->Edit1);
    form->Edit1->SetText("12,5");
    form->Edit1->SetEnabled(false);
    EXPECT_EQ(edit.caption, "12,5");
    EXPECT_FALSE(edit.enabled);
    const int captionings = edit.captionings;
    form->Edit1->SetText("12,5");
    EXPECT_EQ(edit.captionings, captionings) << "an unchanged text is not applied again";
}

TEST_F(FormsTest, TheRepaintAndTheDrawingsReportWhatChangedToTheWindow) {
    recording::TakeChanged(*form);
    InHandler([&] { form->Label1->SetCaption("Другая"); });
    const std::vector<TRect> repainted = recording::TakeChanged(*form);
    ASSERT_EQ(repainted.size(), 1u);
    EXPECT_TRUE(Contains(repainted[0], form->Label1->ClientRect()));
    // A line's box with a pixel to spare each side: its end pixel lies on the box.
    InHandler([&] { DrawCross(150, 60); });
    EXPECT_EQ(recording::TakeChanged(*form), (std::vector<TRect>{{144, 59, 158, 62}}));
    // Nothing to repaint, nothing reported.
    InHandler([] {});
    EXPECT_TRUE(recording::TakeChanged(*form).empty());
}

// A form's native side comes into being at its first showing; what was set or drawn before is
// what that showing shows.
TEST(HiddenForm, HasNoWindowUntilShownAndShowsWhatWasSetAndDrawnMeanwhile) {
    TTestForm* form = nullptr;
    Application->CreateForm(form);
    EXPECT_FALSE(FormSeam::Realized(*form));
    ChangeWhileHidden(*form);

    form->SetVisible(true);
    Application->ProcessMessages();
    ASSERT_TRUE(FormSeam::Realized(*form));
    EXPECT_EQ(recording::ViewOf(*form->Button2).caption, "Позже");
    EXPECT_EQ(recording::ViewOf(*form->Edit1).caption, "12,5");
    EXPECT_FALSE(recording::ViewOf(*form->Button1).enabled);
    EXPECT_TRUE(recording::ViewOf(*form->GroupBox1).visible);
    EXPECT_EQ(recording::ViewOf(*form->Label1).caption, "Скрыто");
    ExpectPaintedWhole(*form);
    EXPECT_TRUE(
        Contains(recording::WindowOf(*form).changed.back(), FormSeam::Surface(*form).Bounds()));
    Application->DestroyForms();
}

// With no event ever pending, the loop has nothing to dispatch: Run shows the main form, runs the
// loop once and ends with every form destroyed. A program told to end first never enters it.
TEST(ApplicationRun, EndsWithEveryFormDestroyedAndSkipsTheLoopOnceTerminated) {
    const recording::Recorder& recorder = recording::Current();
    TTestForm* form = nullptr;
    Application->CreateForm(form);
    const int loops = recorder.LoopsRun();
    EXPECT_EQ(Application->Run(), 0);
    EXPECT_EQ(recorder.LoopsRun(), loops + 1);
    EXPECT_TRUE(Application->Forms().empty());

    Application->CreateForm(form);
    const int quits = recorder.QuitRequests();
    Application->Terminate();
    EXPECT_EQ(recorder.QuitRequests(), quits) << "outside the loop there is no loop to end";
    Application->Run();
    EXPECT_EQ(recorder.LoopsRun(), loops + 1);
    EXPECT_TRUE(Application->Forms().empty());
}

}  // namespace

// The surface's description for assistive technology: what each drawing told of itself, while
// some of it is left, told to the window after the repaint whenever it changed.
class SurfaceDescriptionTest : public FormsTest {
  protected:
    void DrawNamed(int x, int y, const String& text) {
        DrawCross(x, y);
        form->Canvas()->Describe(Rect(x - 5, y, x + 6, y + 1), text);
    }
    const recording::WindowRecord& Told() { return recording::WindowOf(*form); }
};

TEST_F(SurfaceDescriptionTest, KeepsEachDrawingWhileSomeOfItIsLeft) {
    EXPECT_EQ(Told().surfaceName, "") << "the test form's surface is no graphic of its own";
    EXPECT_EQ(Told().surfaceDescription, "");
    InHandler([&] {
        DrawNamed(150, 60, "Крест");
        DrawNamed(30, 15, "Под надписью");  // inside Label1's box
        DrawNamed(150, 60, "Крест");        // the same again: one note
    });
    EXPECT_EQ(Told().surfaceDescription, "Крест\nПод надписью");
    EXPECT_EQ(FormSeam::SurfaceDescription(*form), Told().surfaceDescription);

    // The label's repaint erases the one drawing under it.
    InHandler([&] { form->Label1->SetCaption("Другая"); });
    EXPECT_EQ(Told().surfaceDescription, "Крест");
    // A fill over part of a drawing leaves it; one over all of it drops it.
    InHandler([&] { form->Canvas()->FillRect(Rect(150, 0, 400, 100)); });
    EXPECT_EQ(Told().surfaceDescription, "Крест");
    InHandler([&] { form->Canvas()->FillRect(Rect(140, 50, 160, 70)); });
    EXPECT_EQ(Told().surfaceDescription, "");

    InHandler([&] { DrawNamed(150, 60, "Крест"); });
    form->SetVisible(false);
    form->SetVisible(true);
    Application->ProcessPaint();
    EXPECT_EQ(Told().surfaceDescription, "") << "showing the form again erased it";
}

TEST_F(SurfaceDescriptionTest, IsToldOnlyWhenItChanged) {
    const int before = Told().descriptions;
    InHandler([] {});
    InHandler([&] { form->Label1->SetCaption("Другая"); });
    EXPECT_EQ(Told().descriptions, before);
    InHandler([&] { DrawNamed(150, 60, "Крест"); });
    EXPECT_EQ(Told().descriptions, before + 1);
    InHandler([&] { DrawNamed(150, 60, "Крест"); });
    EXPECT_EQ(Told().descriptions, before + 1);
}

TEST_F(SurfaceDescriptionTest, FollowsTheDrawingsWhenTheViewScrollsThemAway) {
    InHandler([&] {
        DrawNamed(20, 60, "Слева");
        DrawNamed(120, 60, "Справа");
    });
    input::Resized(*form, {150, 150});
    ASSERT_GT(Told().layout->hmax, 100);
    input::Scrolled(*form, {100, 0});
    // The left drawing went off the view with its pixels; the right one moved with the view.
    EXPECT_EQ(Told().surfaceDescription, "Справа");
    input::Scrolled(*form, {0, 0});
    EXPECT_EQ(Told().surfaceDescription, "Справа");
}

namespace {

// Controls made on the client over a group box, a panel inside it that is made first, one that
// sticks out, one made before the box, a panel over the box with a button on both, and a label
// that grows off the box.
class TOrderForm : public TForm {
  public:
    TOrderForm();
    TLabel* Early = nullptr;
    TGroupBox* Box = nullptr;
    TPanel* Answer = nullptr;
    TPanel* Caption = nullptr;
    TEdit* Field = nullptr;
    TButton* Go = nullptr;
    TButton* Late = nullptr;
    TButton* Partly = nullptr;
    TPanel* Frame = nullptr;
    TButton* Small = nullptr;
    TLabel* Grows = nullptr;
};

// clang-format off
const ControlRow<TOrderForm> kOrderControls[] = {
    {.field = &TOrderForm::Early, .name = "Early", .left = 30, .top = 95, .width = 50, .height = 10},
    {.field = &TOrderForm::Box, .name = "Box", .left = 10, .top = 10, .width = 200, .height = 100},
    {.field = &TOrderForm::Answer, .name = "Answer", .parent = "Box", .left = 120, .top = 40, .width = 60, .height = 20},
    {.field = &TOrderForm::Caption, .name = "Caption", .parent = "Box", .left = 10, .top = 10, .width = 100, .height = 20},
    {.field = &TOrderForm::Field, .name = "Field", .left = 130, .top = 20, .width = 40, .height = 20},
    {.field = &TOrderForm::Go, .name = "Go", .left = 20, .top = 52, .width = 80, .height = 25},
    // Below the middle of the row's first control, above that of Go's.
    {.field = &TOrderForm::Late, .name = "Late", .left = 105, .top = 62, .width = 20, .height = 20, .visible = false},
    {.field = &TOrderForm::Partly, .name = "Partly", .left = 180, .top = 90, .width = 50, .height = 30},
    {.field = &TOrderForm::Frame, .name = "Frame", .left = 150, .top = 75, .width = 55, .height = 30},
    {.field = &TOrderForm::Small, .name = "Small", .left = 155, .top = 80, .width = 20, .height = 20},
    {.field = &TOrderForm::Grows, .name = "Grows", .left = 20, .top = 85, .width = 20, .height = 16, .caption = "Да", .autoSize = true},
};
// clang-format on

TOrderForm::TOrderForm() {
    Build<TOrderForm>({.Caption = "Порядок", .Width = 400, .Height = 300, .Font = kFont},
                      kOrderControls, std::span<const MenuRow<TOrderForm>>{});
}

// Each group as "Container: Control Control ...", the client first.
std::vector<std::string> Groups(const std::vector<backend::ReadingGroup>& order) {
    std::vector<std::string> out;
    for (const backend::ReadingGroup& g : order) {
        std::string line = g.container ? g.container->Name() : "client";
        line += ":";
        for (const TControl* c : g.controls)
            line += " " + c->Name();
        out.push_back(line);
    }
    return out;
}

TEST(ReadingOrder, ReadsEachControlOnTheContainerUnderItRowByRowAndFollowsAGrowingLabel) {
    TOrderForm* form = nullptr;
    Application->CreateForm(form);
    form->Show();
    const recording::WindowRecord& told = recording::WindowOf(*form);
    using Lines = std::vector<std::string>;
    EXPECT_EQ(Groups(told.readingOrder),
              (Lines{"client: Box Early Partly", "Box: Caption Field Go Late Answer Grows Frame",
                     "Frame: Small"}));
    EXPECT_EQ(told.readingOrders, 1);
    EXPECT_EQ(FormSeam::ReadingOrder(*form), told.readingOrder);

    // Hidden or shown, a control keeps its place.
    form->Late->SetVisible(true);
    form->Box->SetVisible(false);
    EXPECT_EQ(told.readingOrders, 1);

    form->Grows->SetCaption("Надпись много шире своей рамки");
    ASSERT_GT(form->Grows->ClientRect().Right, form->Box->ClientRect().Right);
    EXPECT_EQ(Groups(told.readingOrder),
              (Lines{"client: Box Grows Early Partly", "Box: Caption Field Go Late Answer Frame",
                     "Frame: Small"}));
    EXPECT_EQ(told.readingOrders, 2);
    form->Grows->SetCaption("Другая надпись много шире своей рамки");
    EXPECT_EQ(told.readingOrders, 2) << "told again though nothing moved";
    Application->DestroyForms();
}

}  // namespace
