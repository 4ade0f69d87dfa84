// The forms layer's own rules, on a small form built from a layout table.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>
#include <functional>

#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/layout.h"
#include "platform/qt/access.h"
#include "platform/qt/editfield.h"
#include "support/keys.h"
#include "support/modal.h"
#include "support/surface.h"

namespace {

constexpr TColor kFormColor = 13627343;  // RGB(207,239,207)
const TFont kFont{"MS Sans Serif", -13, false, clWindowText, DEFAULT_CHARSET};
const TFont kBold{"MS Sans Serif", -13, true, clWindowText, DEFAULT_CHARSET};

class TTestForm : public TForm {
  public:
    TTestForm();

    TLabel* Label1 = nullptr;
    TImage* Image1 = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TButton* Inner = nullptr;
    TPanel* Panel1 = nullptr;
    TEdit* Edit1 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TMenuItem* M1 = nullptr;
    TMenuItem* M11 = nullptr;

    void Button1Click(TObject*) {
        ++clicks;
        if (action)
            action();
    }
    void M11Click(TObject*) { ++menuClicks; }

    int clicks = 0;
    int menuClicks = 0;
    std::function<void()> action;
};

const FormProps kProps{
    .Caption = "Проба",
    .Left = 10,
    .Top = 20,
    .Width = 414,
    .Height = 302,
    .Position = poDesigned,
    .Color = kFormColor,
    .Font = kFont,
};

// clang-format off
const ControlRow<TTestForm> kControls[] = {
    {.field = &TTestForm::Label1, .name = "Label1", .left = 10, .top = 10, .width = 80, .height = 16,
     .caption = "Надпись", .font = &kFont, .color = clWhite},
    {.field = &TTestForm::Image1, .name = "Image1", .left = 300, .top = 150, .width = 60, .height = 40},
    {.field = &TTestForm::GroupBox1, .name = "GroupBox1", .left = 10, .top = 100, .width = 200,
     .height = 100, .font = &kBold, .visible = false, .tabOrder = 2},
    {.field = &TTestForm::Inner, .name = "Inner", .parent = "GroupBox1", .left = 8, .top = 20,
     .width = 80, .height = 25, .caption = "Внутри", .tabOrder = 0},
    {.field = &TTestForm::Panel1, .name = "Panel1", .parent = "GroupBox1", .left = 100, .top = 20,
     .width = 80, .height = 25},
    {.field = &TTestForm::Edit1, .name = "Edit1", .left = 230, .top = 100, .width = 60, .height = 21,
     .tabOrder = 1},
    {.field = &TTestForm::Button1, .name = "Button1", .left = 230, .top = 200, .width = 100,
     .height = 25, .caption = "Нажать", .font = &kFont, .tabOrder = 0,
     .onClick = &TTestForm::Button1Click},
    {.field = &TTestForm::Button2, .name = "Button2", .left = 100, .top = 10, .width = 100,
     .height = 25, .caption = "Второй", .font = &kFont, .tabOrder = 3},
};
const MenuRow<TTestForm> kMenu[] = {
    {&TTestForm::M1, "M1", nullptr, "Меню"},
    {&TTestForm::M11, "M11", "M1", "Пункт", &TTestForm::M11Click},
};
// clang-format on

TTestForm::TTestForm() {
    Build<TTestForm>(kProps, kControls, kMenu);
}

class FormsTest : public testing::Test {
  protected:
    void SetUp() override {
        Application->CreateForm(form);
        form->SetVisible(true);
        Application->ProcessMessages();
    }
    void TearDown() override { Application->DestroyForms(); }

    // Runs `what` inside a click handler, as the program's handlers run.
    void InHandler(std::function<void()> what) {
        form->action = std::move(what);
        form->Button1->Click();
        form->action = nullptr;
    }
    void DrawCross(int x, int y) {
        TCanvas* c = form->Canvas();
        c->Pen.Color = clRed;
        c->MoveTo(x - 5, y);
        c->LineTo(x + 6, y);
    }

    TTestForm* form = nullptr;
};

TEST_F(FormsTest, ClientAreaIsOuterSizeLessTheClassicFrame) {
    // 4-pixel sizing border each side, 17-pixel caption, 19-pixel menu bar.
    EXPECT_EQ(form->ClientWidth(), 414 - 8);
    EXPECT_EQ(form->ClientHeight(), 302 - 8 - 17 - 19);
    EXPECT_EQ(QSize(FormSeam::Surface(*form).Width(), FormSeam::Surface(*form).Height()),
              QSize(406, 258));
}

TEST_F(FormsTest, ControlsStandAtTheirLayoutRectangles) {
    EXPECT_EQ(qtbackend::WidgetOf(*form->Button1)->geometry(), QRect(230, 200, 100, 25));
    // Children of a group box are placed relative to it.
    EXPECT_EQ(qtbackend::WidgetOf(*form->Inner)->geometry(), QRect(8, 20, 80, 25));
    EXPECT_EQ(form->Inner->ClientRect(), (TRect{18, 120, 98, 145}));
    EXPECT_EQ(form->Inner->Parent(), form->GroupBox1);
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

TEST_F(FormsTest, HiddenOrDisabledControlsTakeNoClicks) {
    form->Button1->Click();
    EXPECT_EQ(form->clicks, 1);
    form->Button1->SetEnabled(false);
    form->Button1->Click();
    static_cast<QPushButton*>(qtbackend::WidgetOf(*form->Button1))->click();
    EXPECT_EQ(form->clicks, 1);
    form->Button1->SetEnabled(true);
    form->Button1->SetVisible(false);
    form->Button1->Click();
    EXPECT_EQ(form->clicks, 1);
    form->Button1->SetVisible(true);
    static_cast<QPushButton*>(qtbackend::WidgetOf(*form->Button1))->click();
    EXPECT_EQ(form->clicks, 2);
}

TEST_F(FormsTest, NoButtonIsADefaultButtonYetEnterPressesTheFocusedOne) {
    auto* button = static_cast<QPushButton*>(qtbackend::WidgetOf(*form->Button1));
    EXPECT_FALSE(button->isDefault());
    EXPECT_FALSE(button->autoDefault());
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(button, &press);
    }
    EXPECT_EQ(form->clicks, 2);
}

TEST_F(FormsTest, AssistiveTechnologySeesRolesAndCaptions) {
    form->GroupBox1->SetCaption("Рамка");
    form->Panel1->SetCaption("85");
    struct Row {
        TControl* control;
        QAccessible::Role role;
        const char* name;
    };
    const Row rows[] = {
        {form->GroupBox1, QAccessible::Grouping, "Рамка"},
        {form->Panel1, QAccessible::StaticText, "85"},
        {form->Button1, QAccessible::Button, "Нажать"},
        {form->Label1, QAccessible::StaticText, "Надпись"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.control->Name());
        QAccessibleInterface* a =
            QAccessible::queryAccessibleInterface(qtbackend::WidgetOf(*r.control));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), r.role);
        EXPECT_EQ(a->text(QAccessible::Name).toStdString(), r.name);
    }
}

TEST_F(FormsTest, AFocusedButtonThatDisablesItselfDoesNotHandTheFocusOn) {
    QWidget* b1 = qtbackend::WidgetOf(*form->Button1);
    qtbackend::WindowOf(*form).window->activateWindow();
    b1->setFocus();
    Application->ProcessMessages();
    ASSERT_TRUE(b1->hasFocus());
    form->action = [&] { form->Button1->SetEnabled(false); };
    form->Button1->Click();
    EXPECT_NE(QApplication::focusWidget(), qtbackend::WidgetOf(*form->Edit1));
    EXPECT_FALSE(b1->hasFocus());
    // Tab goes on from the disabled button's place: to Edit1, next in tab order.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(qtbackend::WindowOf(*form).window, &tab);
    EXPECT_EQ(QApplication::focusWidget(), qtbackend::WidgetOf(*form->Edit1));
}

TEST_F(FormsTest, MenuItemsDispatchTheirHandlers) {
    form->M11->Click();
    EXPECT_EQ(form->menuClicks, 1);
    ASSERT_EQ(form->Menu()->Items().size(), 1u);
    EXPECT_EQ(form->M1->Items().front(), form->M11);
}

TEST_F(FormsTest, AnEditFieldHasNoLengthLimitAndReportsWhatIsTyped) {
    auto* line = static_cast<qtbackend::BoundedEdit*>(qtbackend::WidgetOf(*form->Edit1));
    const String longText(40000, '7');
    form->Edit1->SetText(longText);
    EXPECT_EQ(line->FullText().size(), 40000);
    EXPECT_LE(line->text().size(), qtbackend::BoundedEdit::kWindow) << "characters laid out";
    // A text that differs from the shown one only far from the cursor still replaces it.
    String changed = longText;
    changed[0] = '8';
    form->Edit1->SetText(changed);
    EXPECT_EQ(line->FullText().front(), '8');
    // Typed over the whole text, selected with Ctrl+A.
    PressKey(line, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : QStringLiteral("12,5"))
        PressKey(line, c.unicode(), Qt::NoModifier, c);
    EXPECT_EQ(form->Edit1->Text(), "12,5");
}

TEST_F(FormsTest, TabOrderEntersAGroupBoxAtItsPlace) {
    form->GroupBox1->SetVisible(true);
    QWidget* b1 = qtbackend::WidgetOf(*form->Button1);
    QWidget* e1 = qtbackend::WidgetOf(*form->Edit1);
    QWidget* inner = qtbackend::WidgetOf(*form->Inner);
    QWidget* b2 = qtbackend::WidgetOf(*form->Button2);
    EXPECT_EQ(b1->nextInFocusChain(), e1);
    EXPECT_EQ(e1->nextInFocusChain(), inner);
    EXPECT_EQ(inner->nextInFocusChain(), b2);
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

TEST_F(FormsTest, AnotherWindowPassingOverLosesNothing) {
    InHandler([&] { DrawCross(150, 60); });
    QWidget other;
    other.setGeometry(qtbackend::WindowOf(*form).window->geometry());
    other.show();
    other.raise();
    Application->ProcessMessages();
    other.hide();
    Application->ProcessMessages();
    EXPECT_EQ(SurfacePixel(*form, 150, 60), clRed);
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

TEST_F(FormsTest, ScrollBarsAppearWhenTheClientIsSmallerThanTheVisibleChildren) {
    qtbackend::QtWindow& p = qtbackend::WindowOf(*form);
    EXPECT_FALSE(p.hbar->isVisible());
    EXPECT_FALSE(p.vbar->isVisible());
    // Image1 reaches x = 360, Button1 y = 225; make the client narrower and lower than that.
    p.window->resize(300, p.window->height() - 100);
    Application->ProcessMessages();
    ASSERT_TRUE(p.hbar->isVisible());
    ASSERT_TRUE(p.vbar->isVisible());
    EXPECT_EQ(p.hbar->maximum(), 360 - form->ClientWidth());
    EXPECT_EQ(p.vbar->maximum(), 225 - form->ClientHeight());
    // Scrolling moves controls and the picture together; drawing stays in client coordinates.
    InHandler([&] { DrawCross(150, 60); });
    p.hbar->setValue(20);
    Application->ProcessMessages();
    EXPECT_EQ(qtbackend::WidgetOf(*form->Button1)->pos(), QPoint(210, 200));
    EXPECT_EQ(SurfacePixel(*form, 130, 60), clRed);
    InHandler([&] { DrawCross(150, 60); });
    EXPECT_EQ(SurfacePixel(*form, 150, 60), clRed);
    // Hidden controls do not count.
    form->Image1->SetVisible(false);
    Application->ProcessMessages();
    EXPECT_EQ(p.hbar->maximum(), 330 - form->ClientWidth());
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

}  // namespace

namespace {

// A form's window and widgets come into being at its first showing; what was set or drawn before
// is what that showing shows.
TEST(HiddenForm, HasNoWindowUntilShownAndShowsWhatWasSetAndDrawnMeanwhile) {
    TTestForm* form = nullptr;
    Application->CreateForm(form);
    EXPECT_FALSE(FormSeam::Realized(*form));
    form->Button2->SetCaption("Позже");
    form->Edit1->SetText("12,5");
    form->Button1->SetEnabled(false);
    form->GroupBox1->SetVisible(true);
    form->Label1->SetCaption("Скрыто");
    form->Canvas()->Pen.Color = clRed;
    form->Canvas()->MoveTo(150, 60);
    form->Canvas()->LineTo(160, 60);
    Application->ProcessPaint();
    EXPECT_FALSE(FormSeam::Realized(*form)) << "drawing on a hidden form needs no window";
    EXPECT_EQ(SurfacePixel(*form, 150, 60), clRed);

    form->SetVisible(true);
    Application->ProcessMessages();
    ASSERT_TRUE(FormSeam::Realized(*form));
    EXPECT_EQ(static_cast<QPushButton*>(qtbackend::WidgetOf(*form->Button2))->text(), "Позже");
    EXPECT_EQ(static_cast<QLineEdit*>(qtbackend::WidgetOf(*form->Edit1))->text(), "12,5");
    EXPECT_FALSE(qtbackend::WidgetOf(*form->Button1)->isEnabled());
    EXPECT_TRUE(qtbackend::WidgetOf(*form->Inner)->isVisible());
    EXPECT_EQ(qtbackend::WidgetOf(*form->Label1)->accessibleName(), "Скрыто");
    // Showing a hidden form erases and paints it whole, as it always did.
    EXPECT_EQ(SurfacePixel(*form, 150, 60), kFormColor);
    EXPECT_EQ(SurfacePixel(*form, 12, 12), clWhite);  // the label's box
    Application->DestroyForms();
}

}  // namespace
