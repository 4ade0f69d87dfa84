// A small form built from a layout table, for the tests of the forms layer's own rules, and a
// fixture that shows it.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/layout.h"
#include "support/surface.h"

inline constexpr TColor kFormColor = 13627343;  // RGB(207,239,207)
inline const TFont kFont{"MS Sans Serif", -13, false, clWindowText, DEFAULT_CHARSET};
inline const TFont kBold{"MS Sans Serif", -13, true, clWindowText, DEFAULT_CHARSET};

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

inline const FormProps kProps{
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
inline const ControlRow<TTestForm> kControls[] = {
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
inline const MenuRow<TTestForm> kMenu[] = {
    {&TTestForm::M1, "M1", nullptr, "Меню"},
    {&TTestForm::M11, "M11", "M1", "Пункт", &TTestForm::M11Click},
};
// clang-format on

inline TTestForm::TTestForm() {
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

// A hidden form's controls changed and a line drawn on it, all before it has a window: what its
// first showing must show.
inline void ChangeWhileHidden(TTestForm& form) {
    form.Button2->SetCaption("Позже");
    form.Edit1->SetText("12,5");
    form.Button1->SetEnabled(false);
    form.GroupBox1->SetVisible(true);
    form.Label1->SetCaption("Скрыто");
    form.Canvas()->Pen.Color = clRed;
    form.Canvas()->MoveTo(150, 60);
    form.Canvas()->LineTo(160, 60);
    Application->ProcessPaint();
    EXPECT_FALSE(FormSeam::Realized(form)) << "drawing on a hidden form needs no window";
    EXPECT_EQ(SurfacePixel(form, 150, 60), clRed);
}

// Showing a hidden form erases and paints it whole: the line is gone, the label is there.
inline void ExpectPaintedWhole(TTestForm& form) {
    EXPECT_EQ(SurfacePixel(form, 150, 60), kFormColor);
    EXPECT_EQ(SurfacePixel(form, 12, 12), clWhite);  // the label's box
}
