/*
 * Builds the models window from tables of controls and menu items, and switches it between a start
 * screen and three lessons: demand, supply and their equilibrium. A lesson's menu handler clears
 * the drawing, chooses which controls show, sets the captions and disables the working controls.
 * The lessons share group boxes, panels and edits, so a handler sets these anew whichever lesson
 * came before. Button2Click takes the current lesson back to its beginning without changing its
 * layout, and LeaveWindow restores the start screen before closing. The constructor has to run
 * Build before a handler can use the control fields.
 */
#include "app/Unit2.h"

#include "platform/canvas.h"
#include "platform/layout.h"

// Null until the form is created, so code that reaches the window through this pointer must run
// after that.
TForm2* Form2 = nullptr;

namespace {

// The rows of the control table hold the addresses of these fonts, not copies, so the fonts have
// to be objects that live as long as the table. Changing one changes the rows that point to it:
// kPlain13, for instance, serves most of the buttons.
const TFont kWindowFont{"MS Sans Serif", -11, false, clWindowText, DEFAULT_CHARSET};
const TFont kPlain12{"MS Sans Serif", -12, false, clWindowText, DEFAULT_CHARSET};
const TFont kPlain13{"MS Sans Serif", -13, false, clWindowText, DEFAULT_CHARSET};
const TFont kBold13{"MS Sans Serif", -13, true, clWindowText, DEFAULT_CHARSET};
const TFont kRed13{"MS Sans Serif", -13, false, clRed, DEFAULT_CHARSET};
const TFont kBlue13{"MS Sans Serif", -13, false, clBlue, DEFAULT_CHARSET};
const TFont kHintFont{"Arial", -13, true, clWindowText, RUSSIAN_CHARSET};

// The colour 13627343 is 0xCFEFCF, that is red 207, green 239 and blue 207. The same number is
// repeated in the rows of GroupBox2 and of several panels so that they blend into the window; a
// new window colour has to be entered there too. Width and Height are the outer size, frame and
// menu included, not that of the drawing surface.
const FormProps kProps{
    .Name = "Form2",
    .Caption = "Модели",
    .Left = 182,
    .Top = 108,
    .Width = 814,
    .Height = 602,
    .Position = poScreenCenter,
    .BorderWidth = 0,
    .Color = 13627343,
    .Font = kWindowFont,
    .HelpContext = 0,
    .HelpFile = "",
    .SurfaceName = "График",
};

// clang-format off
const ControlRow<TForm2> kControls[] = {
    // The window's own list.
    {.field = &TForm2::Label1, .name = "Label1", .left = 192, .top = 80, .width = 439,
     .height = 16, .caption = "Выберите в Меню из \"Примеры моделей\" название нужной модели",
     .font = &kPlain13, .visible = true, .autoSize = true},
    {.field = &TForm2::Label3, .name = "Label3", .left = 24, .top = 16, .width = 81, .height = 17,
     .caption = " Начало >", .font = &kHintFont, .color = clWhite, .visible = false,
     .wordWrap = true},
    {.field = &TForm2::Image1, .name = "Image1", .left = 384, .top = 136, .width = 345,
     .height = 273, .visible = true, .picture = ":/resources/photo.bmp", .decorative = true},
    {.field = &TForm2::GroupBox3, .name = "GroupBox3", .left = 24, .top = 360, .width = 289,
     .height = 129, .font = &kBold13, .visible = false, .tabOrder = 13},
    {.field = &TForm2::GroupBox2, .name = "GroupBox2", .left = 24, .top = 208, .width = 289,
     .height = 129, .font = &kBold13, .color = 13627343, .visible = false, .tabOrder = 12},
    {.field = &TForm2::GroupBox1, .name = "GroupBox1", .left = 24, .top = 56, .width = 761,
     .height = 113, .font = &kBold13, .visible = false, .tabOrder = 11},
    {.field = &TForm2::Button1, .name = "Button1", .left = 584, .top = 504, .width = 163,
     .height = 25, .caption = "Выход", .font = &kPlain13, .visible = true, .tabOrder = 0,
     .onClick = &TForm2::Button1Click},
    {.field = &TForm2::Button2, .name = "Button2", .left = 352, .top = 504, .width = 193,
     .height = 25, .caption = "Сброс", .font = &kPlain13, .visible = false, .tabOrder = 1,
     .onClick = &TForm2::Button2Click},
    {.field = &TForm2::Button3, .name = "Button3", .left = 48, .top = 128, .width = 89,
     .height = 25, .caption = "составляет", .font = &kPlain13, .visible = false, .tabOrder = 2,
     .onClick = &TForm2::Button3Click},
    {.field = &TForm2::Button4, .name = "Button4", .left = 360, .top = 16, .width = 305,
     .height = 25, .caption = "Спрос при сложившемся уровне цен", .font = &kPlain13,
     .visible = false, .tabOrder = 3, .onClick = &TForm2::Button4Click},
    {.field = &TForm2::Edit1, .name = "Edit1", .left = 224, .top = 88, .width = 41, .height = 21,
     .visible = false, .tabOrder = 4, .labelledBy = "Panel1"},
    {.field = &TForm2::Button5, .name = "Button5", .left = 296, .top = 80, .width = 217,
     .height = 25, .caption = "Величина спроса увеличилась", .font = &kPlain13, .visible = false,
     .tabOrder = 5, .onClick = &TForm2::Button5Click},
    // The first letter is the Latin capital B.
    {.field = &TForm2::Button6, .name = "Button6", .left = 296, .top = 120, .width = 217,
     .height = 25, .caption = "Bеличина спроса уменьшилась", .font = &kPlain13, .visible = false,
     .tabOrder = 6, .onClick = &TForm2::Button6Click},
    {.field = &TForm2::Button7, .name = "Button7", .left = 96, .top = 240, .width = 145,
     .height = 25, .caption = "Спрос вырос", .font = &kRed13, .visible = false, .tabOrder = 7,
     .onClick = &TForm2::Button7Click},
    {.field = &TForm2::Button8, .name = "Button8", .left = 96, .top = 280, .width = 145,
     .height = 25, .caption = "Спрос понизился", .font = &kBlue13, .visible = false, .tabOrder = 8,
     .onClick = &TForm2::Button8Click},
    {.field = &TForm2::Button9, .name = "Button9", .left = 80, .top = 392, .width = 185,
     .height = 25, .caption = "Эластичный спрос", .font = &kPlain13, .visible = false,
     .tabOrder = 9, .onClick = &TForm2::Button9Click},
    {.field = &TForm2::Button10, .name = "Button10", .left = 80, .top = 432, .width = 185,
     .height = 25, .caption = "Неэластичный спрос", .font = &kPlain13, .visible = false,
     .tabOrder = 10, .onClick = &TForm2::Button10Click},
    {.field = &TForm2::Button11, .name = "Button11", .left = 144, .top = 16, .width = 121,
     .height = 25, .caption = "Сетка", .font = &kPlain13, .visible = false, .tabOrder = 14,
     .onClick = &TForm2::Button11Click},
    // The status panel: a panel despite its name.
    {.field = &TForm2::Label2, .name = "Label2", .left = 432, .top = 192, .width = 273,
     .height = 25, .font = &kPlain13, .color = 13627343, .visible = false, .tabOrder = 15, .live = true},
    {.field = &TForm2::Button13, .name = "Button13", .left = 376, .top = 24, .width = 305,
     .height = 25, .caption = "Предложение при сложившемся уровне цен", .font = &kPlain13,
     .visible = false, .tabOrder = 16, .onClick = &TForm2::Button13Click},
    {.field = &TForm2::Button14, .name = "Button14", .left = 88, .top = 400, .width = 193,
     .height = 25, .caption = "Предложение выросло", .font = &kPlain13, .visible = false,
     .tabOrder = 17, .onClick = &TForm2::Button14Click},
    {.field = &TForm2::Button15, .name = "Button15", .left = 88, .top = 440, .width = 193,
     .height = 25, .caption = "Предложение уменьшилось", .font = &kPlain13, .visible = false,
     .tabOrder = 18, .onClick = &TForm2::Button15Click},
    {.field = &TForm2::Button16, .name = "Button16", .left = 112, .top = 248, .width = 201,
     .height = 25, .caption = "Эластичное предложение", .font = &kPlain13, .visible = false,
     .tabOrder = 19, .onClick = &TForm2::Button16Click},
    {.field = &TForm2::Button17, .name = "Button17", .left = 112, .top = 288, .width = 201,
     .height = 25, .caption = "Неэластичное предложение", .font = &kPlain13, .visible = false,
     .tabOrder = 20, .onClick = &TForm2::Button17Click},
    {.field = &TForm2::Button18, .name = "Button18", .left = 272, .top = 88, .width = 257,
     .height = 25, .caption = "Величина предложения увеличилась", .font = &kPlain13,
     .visible = false, .tabOrder = 21, .onClick = &TForm2::Button18Click},
    {.field = &TForm2::Button19, .name = "Button19", .left = 272, .top = 128, .width = 257,
     .height = 25, .caption = "Величина предложения уменьшилась", .font = &kPlain13,
     .visible = false, .tabOrder = 22, .onClick = &TForm2::Button19Click},
    {.field = &TForm2::Button20, .name = "Button20", .left = 64, .top = 136, .width = 89,
     .height = 25, .caption = "составляет", .font = &kPlain13, .visible = false, .tabOrder = 23,
     .onClick = &TForm2::Button20Click},
    {.field = &TForm2::Button22, .name = "Button22", .left = 168, .top = 24, .width = 113,
     .height = 25, .caption = "Сетка", .font = &kPlain13, .visible = false, .tabOrder = 24,
     .onClick = &TForm2::Button22Click},
    {.field = &TForm2::Button23, .name = "Button23", .left = 160, .top = 16, .width = 113,
     .height = 25, .caption = "Сетка", .font = &kPlain13, .visible = false, .tabOrder = 25,
     .onClick = &TForm2::Button23Click},
    {.field = &TForm2::Button24, .name = "Button24", .left = 320, .top = 16, .width = 177,
     .height = 25, .caption = "График спроса", .font = &kPlain13, .visible = false, .tabOrder = 26,
     .onClick = &TForm2::Button24Click},
    {.field = &TForm2::Button25, .name = "Button25", .left = 552, .top = 16, .width = 185,
     .height = 25, .caption = "График предложения", .font = &kPlain13, .visible = false,
     .tabOrder = 27, .onClick = &TForm2::Button25Click},

    // GroupBox1's list: the two calculators and the equilibrium panels.
    {.field = &TForm2::Panel9, .name = "Panel9", .parent = "GroupBox1", .left = 80, .top = 24,
     .width = 609, .height = 33, .font = &kPlain13, .color = 13627343, .visible = false,
     .tabOrder = 7, .live = true},
    {.field = &TForm2::Panel10, .name = "Panel10", .parent = "GroupBox1", .left = 80, .top = 72,
     .width = 617, .height = 33, .font = &kPlain13, .color = 13627343, .visible = false,
     .tabOrder = 8, .live = true},
    {.field = &TForm2::Panel1, .name = "Panel1", .parent = "GroupBox1", .left = 8, .top = 32,
     .width = 185, .height = 25, .font = &kPlain12, .color = 13627343, .visible = false,
     .tabOrder = 0},
    {.field = &TForm2::Panel2, .name = "Panel2", .parent = "GroupBox1", .left = 152, .top = 72,
     .width = 89, .height = 25, .color = 13627343, .visible = false, .tabOrder = 1, .live = true},
    {.field = &TForm2::Panel7, .name = "Panel7", .parent = "GroupBox1", .left = 512, .top = 32,
     .width = 185, .height = 25, .font = &kPlain12, .color = 13627343, .visible = true,
     .tabOrder = 2},
    {.field = &TForm2::Panel8, .name = "Panel8", .parent = "GroupBox1", .left = 656, .top = 72,
     .width = 89, .height = 25, .font = &kPlain13, .color = 13627343, .visible = true,
     .tabOrder = 3, .live = true},
    {.field = &TForm2::Button12, .name = "Button12", .parent = "GroupBox1", .left = 520, .top = 72,
     .width = 89, .height = 25, .caption = "составляет", .font = &kPlain13, .visible = true,
     .tabOrder = 4, .onClick = &TForm2::Button12Click},
    {.field = &TForm2::Edit2, .name = "Edit2", .parent = "GroupBox1", .left = 704, .top = 32,
     .width = 49, .height = 24, .visible = true, .tabOrder = 5, .labelledBy = "Panel7"},
    {.field = &TForm2::Button21, .name = "Button21", .parent = "GroupBox1", .left = 544, .top = 80,
     .width = 81, .height = 25, .caption = "составляет", .font = &kPlain13, .visible = false,
     .tabOrder = 6, .onClick = &TForm2::Button21Click},

    // The colour keys; their inherited font never shows.
    {.field = &TForm2::Panel3, .name = "Panel3", .parent = "GroupBox2", .left = 24, .top = 40,
     .width = 17, .height = 17, .color = clRed, .visible = true, .tabOrder = 0},
    {.field = &TForm2::Panel4, .name = "Panel4", .parent = "GroupBox2", .left = 24, .top = 80,
     .width = 17, .height = 17, .color = clBlue, .visible = true, .tabOrder = 1},
    {.field = &TForm2::Panel5, .name = "Panel5", .parent = "GroupBox3", .left = 16, .top = 40,
     .width = 17, .height = 17, .color = clGreen, .visible = true, .tabOrder = 0},
    {.field = &TForm2::Panel6, .name = "Panel6", .parent = "GroupBox3", .left = 16, .top = 80,
     .width = 17, .height = 17, .color = 16512, .visible = true, .tabOrder = 1},
};
// clang-format on

const MenuRow<TForm2> kMenu[] = {
    {&TForm2::N1, "N1", nullptr, "Примеры моделей"},
    // The numeral is the Latin capital I.
    {&TForm2::I1, "I1", "N1", "I. Спрос", &TForm2::I1Click},
    {&TForm2::N21, "N21", "N1", "2. Предложение", &TForm2::N21Click},
    {&TForm2::N31, "N31", "N1", "3. Равновесие спроса и предложения", &TForm2::N31Click},
    {&TForm2::N5, "N5", nullptr, "Выход", &TForm2::N5Click},
};

}  // namespace

TForm2::TForm2() {
    // Build receives the menu rows together with the controls, so Menu() is asked for only after
    // it.
    Build<TForm2>(kProps, kControls, kMenu);
    MainMenu1 = Menu();
}

// The whole outer size, so that the fill covers the client surface however the window is sized.
void TForm2::ClearChart() {
    // No colour is passed, so the fill uses the brush the canvas holds at that moment. With the
    // sizes from kProps the rectangle is 814 by 602, and whatever reaches past the surface is cut
    // off.
    Canvas()->FillRect(Rect(0, 0, Width(), Height()));
}

// Opens the demand lesson. It can be chosen from the start screen or from another lesson, so the
// lists below name the controls to hide as well as those to show, and together they cover Button2
// to Button25. A new button must be entered in one of the two lists here and in the other lesson
// handlers, or it will stay as the previous lesson left it.
void TForm2::I1Click(TObject*) {
    ClearChart();

    // Button12 lies inside GroupBox1, but it still has to be shown by name, because the other
    // lessons and LeaveWindow hide it individually.
    ShowAll({Button2, Button3, Button4, Button5, Button6, Button7, Button8, Button9, Button10,
             Button11, Button12});

    // The lessons place their buttons on the same ground: Button13 at 376, 24 would lie across
    // Button4 at 360, 16 if both were visible.
    HideAll({Button13, Button14, Button15, Button16, Button17, Button18, Button19, Button20,
             Button21, Button22, Button23, Button24, Button25});

    // Edit1 belongs to the window, not to GroupBox1, although it appears inside the box: Panel1
    // ends at x 24 + 8 + 185 = 217 in window coordinates, and Edit1 follows at 224. Showing or
    // hiding the box therefore does not affect it. The same goes for Button3 and for the buttons
    // that lie over the other two boxes.
    Edit1->SetVisible(true);
    Edit2->SetVisible(true);

    // The picture reaches from 384, 136 to 729, 409, so it would overlap GroupBox1, which goes
    // down to y 169, and cover the middle of the drawing.
    Image1->SetVisible(false);

    ShowAll({GroupBox1, GroupBox2, GroupBox3});
    // The three boxes serve every lesson, so their titles have to be set on each entry.
    GroupBox1->SetCaption("Измерение и изменение величины спроса");
    GroupBox2->SetCaption("Изменение спроса");
    GroupBox3->SetCaption("Эластичность спроса по цене");

    // Panel3 to Panel6 are the colour keys in the lower boxes; the other four belong to the two
    // calculators. Most of them start visible in the table, but LeaveWindow hides them one by one,
    // so a second visit depends on this call.
    ShowAll({Panel1, Panel2, Panel3, Panel4, Panel5, Panel6, Panel7, Panel8});
    // Panel9 and Panel10 show the equilibrium results in the same part of GroupBox1. Panel9 begins
    // at 80, 24 and would overlap Panel1, which spans x 8 to 193 from y 32.
    Panel9->SetVisible(false);
    Panel10->SetVisible(false);

    // The table names Panel1 and Panel7 as the labels of Edit1 and Edit2, so these captions also
    // tell what each edit expects.
    Panel1->SetCaption("Величина спроса при цене");
    Panel7->SetCaption("Цена при величине спроса");

    Label1->SetVisible(false);

    Label2->SetVisible(true);
    // The status panel is shared by the lessons; emptying it keeps a message of the previous one
    // from staying on.
    Label2->SetCaption("");

    // The hint ends at x 105 with its arrow pointing right, towards the grid button: Button11 at
    // 144 here, Button22 and Button23 in the other two lessons.
    Label3->SetVisible(true);

    // Button11 and Button2 are visible but absent from this list, so the grid and the reset remain
    // usable while the rest of the lesson waits.
    DisableAll({Button3, Button4, Button5, Button6, Button7, Button8, Button9, Button10, Button12,
                Edit1, Edit2});
}

// Opens the supply lesson, built like the demand one: the same boxes, panels and edits, but its
// own set of buttons, Button13 to Button22.
void TForm2::N21Click(TObject*) {
    ClearChart();

    // Button12 must go when Button21 comes: both are captioned "составляет" and overlap inside
    // GroupBox1, at 520, 72 and 544, 80. Button3 and Button20 form the same kind of pair on the
    // left.
    HideAll({Button3, Button4, Button5, Button6, Button7, Button8, Button9, Button10, Button11,
             Button12, Button23, Button24, Button25});

    ShowAll({Button2, Button13, Button14, Button15, Button16, Button17, Button18, Button19,
             Button20, Button21, Button22});

    Edit1->SetVisible(true);
    Edit2->SetVisible(true);

    Image1->SetVisible(false);

    ShowAll({GroupBox1, GroupBox2, GroupBox3});
    // The lower boxes trade subjects compared with the demand lesson: GroupBox2 now holds
    // elasticity and GroupBox3 the shift. The buttons are placed to match, with Button16 at y 248
    // inside GroupBox2, and Button14 at y 400 inside GroupBox3.
    GroupBox1->SetCaption("Измерение и изменение величины предложения");
    GroupBox2->SetCaption("Эластичность предложения по цене");
    GroupBox3->SetCaption("Изменение предложения");

    ShowAll({Panel1, Panel2, Panel3, Panel4, Panel5, Panel6, Panel7, Panel8});
    Panel9->SetVisible(false);
    Panel10->SetVisible(false);

    Panel1->SetCaption("Величина предложения при цене");
    Panel7->SetCaption("Цена при величине предложения");

    Label1->SetVisible(false);

    Label2->SetVisible(true);
    Label2->SetCaption("");

    Label3->SetVisible(true);

    // As in the demand lesson, the grid button, here Button22, is left out and stays usable
    // together with Button2.
    DisableAll({Button13, Button14, Button15, Button16, Button17, Button18, Button19, Button20,
                Button21, Edit1, Edit2});
}

// Opens the equilibrium lesson, which has no calculators and borrows its shift buttons from the
// other two.
void TForm2::N31Click(TObject*) {
    ClearChart();

    // Button7 and Button8 come from the demand lesson, Button14 and Button15 from the supply
    // lesson, so a change to their click handlers affects two lessons. Button23 to Button25 appear
    // in this lesson only.
    ShowAll({Button2, Button7, Button8, Button14, Button15, Button23, Button24, Button25});

    HideAll({Button3, Button4, Button5, Button6, Button9, Button10, Button11, Button12, Button13,
             Button16, Button17, Button18, Button19, Button20, Button21, Button22});

    // Both calculators.
    HideAll({Panel1, Panel2, Panel7, Panel8, Edit1, Edit2});

    Image1->SetVisible(false);
    Label1->SetVisible(false);

    Label2->SetVisible(true);
    Label2->SetCaption("");

    Label3->SetVisible(true);

    // Panel9 and Panel10 take the place of the calculators hidden above, and are emptied so that
    // no result from an earlier visit shows.
    ShowAll({Panel3, Panel4, Panel5, Panel6, Panel9, Panel10});
    Panel9->SetCaption("");
    Panel10->SetCaption("");

    ShowAll({GroupBox1, GroupBox2, GroupBox3});
    GroupBox1->SetCaption("Измерение и изменение равновесной цены");
    // With the shift buttons borrowed from both lessons, GroupBox2 has its demand title again, and
    // GroupBox3 the title it has in the supply lesson.
    GroupBox2->SetCaption("Изменение спроса");
    GroupBox3->SetCaption("Изменение предложения");

    // Both graph buttons and the four shift buttons wait; Button23, the grid, is left out.
    DisableAll({Button7, Button8, Button14, Button15, Button25, Button24});
}

// Starts the current lesson over. Only the hint's visibility is set, so the buttons, panels and
// captions of the open lesson stay in place. The list below is the union of the controls that the
// three lesson handlers disable; one added to a handler's list belongs here too.
void TForm2::Button2Click(TObject*) {
    ClearChart();

    // The buttons of all three lessons, whichever is on; "Сетка", "Сброс" and "Выход" stay.
    DisableAll({Button3,  Button4,  Button5,  Button6,  Button7,  Button8,  Button9,  Button10,
                Button12, Button13, Button14, Button15, Button16, Button17, Button18, Button19,
                Button20, Button21, Button24, Button25, Edit1,    Edit2});

    Label3->SetVisible(true);

    // Covers the results of both calculators and of the equilibrium panels, so there is no need to
    // know which lesson is open; emptying a hidden panel has no visible effect.
    Label2->SetCaption("");
    Panel2->SetCaption("");
    Panel8->SetCaption("");
    Panel9->SetCaption("");
    Panel10->SetCaption("");

    Edit1->SetText("");
    Edit2->SetText("");
}

// "Выход" as a button and as a menu item: back to the start screen, then hidden. The chart is
// not cleared here; hiding the window loses the drawing anyway.
void TForm2::LeaveWindow() {
    Image1->SetVisible(true);
    Label1->SetVisible(true);

    HideAll({Button2,  Button3,  Button4,  Button5,  Button6,  Button7,  Button8,  Button9,
             Button10, Button11, Button12, Button13, Button14, Button15, Button16, Button17,
             Button18, Button19, Button20, Button21, Button22, Button23, Button24, Button25});

    // The boxes do not take Edit1 or the buttons over them along when they are hidden, hence the
    // separate entries. Edit2 is a child of GroupBox1 and is shown again by name in the lessons
    // that use it.
    HideAll({Edit1, Edit2, GroupBox1, GroupBox2, GroupBox3, Label3, Label2});

    Label2->SetCaption("");

    // After this the panels are hidden in their own right, even those the table starts as visible,
    // so showing a group box alone no longer brings them back.
    HideAll({Panel1, Panel2, Panel3, Panel4, Panel5, Panel6, Panel7, Panel8, Panel9, Panel10});

    Panel9->SetCaption("");
    Panel10->SetCaption("");

    // Comes last, so the start screen is already in place when the window is next shown.
    Close();
}

// Button1 stays on screen in the lessons too, so this can run from any of them as well as from the
// start screen.
void TForm2::Button1Click(TObject*) {
    LeaveWindow();
}

void TForm2::N5Click(TObject*) {
    LeaveWindow();
}
