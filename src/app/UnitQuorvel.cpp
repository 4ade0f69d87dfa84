/*
 * Builds the main window and starts the program. RunQuorvel initialises the application, creates
 * the three forms and enters the event loop; from then on control comes back here only through the
 * click handlers. Each command has a button and a menu item whose handlers call one shared
 * function, so the two can't drift apart. The models and tasks windows are made once at start-up
 * and afterwards only shown and hidden, one in place of the other.
 */
#include "app/UnitQuorvel.h"

#include "app/Unit2.h"
#include "app/Unit3.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/layout.h"

TForm1* Form1 = nullptr;

namespace {

const TFont kWindowFont{"MS Sans Serif", -11, false, clWindowText, DEFAULT_CHARSET};
const TFont kWelcomeFont{"Courier New", -32, true, clWindowText, RUSSIAN_CHARSET};
const TFont kLabelFont{"MS Sans Serif", -16, false, clWindowText, DEFAULT_CHARSET};
const TFont kButtonFont{"MS Sans Serif", -16, false, clWindowText, DEFAULT_CHARSET};

const FormProps kProps{
    .Name = "Form1",
    .Caption = "Quorvel",
    .Left = 193,
    .Top = 114,
    .Width = 796,
    .Height = 602,
    .Position = poScreenCenter,
    .BorderWidth = 5,
    .Color = clTeal,
    .Font = kWindowFont,
    .HelpContext = 1,
    .HelpFile = "Quorvel.hlp",
};

// clang-format off
const ControlRow<TForm1> kControls[] = {
    {.field = &TForm1::Label1, .name = "Label1", .left = 72, .top = 72, .width = 689, .height = 81,
     .caption = "     Вас приветствует программа   \"Quorvel\"", .font = &kWelcomeFont,
     .wordWrap = true, .cursor = crHandPoint},
    {.field = &TForm1::Label2, .name = "Label2", .left = 224, .top = 176, .width = 361, .height = 33,
     .caption = "Для начала работы нажмите одну из клавиш", .font = &kLabelFont, .wordWrap = true},
    {.field = &TForm1::Button1, .name = "Button1", .left = 272, .top = 480, .width = 257, .height = 41,
     .caption = "Выход", .font = &kButtonFont, .tabOrder = 0, .onClick = &TForm1::Button1Click},
    {.field = &TForm1::Button2, .name = "Button2", .left = 272, .top = 256, .width = 257, .height = 41,
     .caption = "Модели", .font = &kButtonFont, .tabOrder = 1, .onClick = &TForm1::Button2Click},
    {.field = &TForm1::Button3, .name = "Button3", .left = 272, .top = 328, .width = 257, .height = 41,
     .caption = "Задания", .font = &kButtonFont, .tabOrder = 2, .onClick = &TForm1::Button3Click},
    {.field = &TForm1::Button4, .name = "Button4", .left = 272, .top = 400, .width = 257, .height = 41,
     .caption = "Справка", .font = &kButtonFont, .tabOrder = 3, .onClick = &TForm1::Button4Click},
};

// The entries under N13 have no handler: they only display text.
const MenuRow<TForm1> kMenu[] = {
    {&TForm1::N1, "N1", nullptr, "Модели", &TForm1::N1Click},
    {&TForm1::N2, "N2", nullptr, "Задания", &TForm1::N2Click},
    {&TForm1::N3, "N3", nullptr, "Справка", &TForm1::N3Click},
    {&TForm1::N4, "N4", nullptr, "Выход", &TForm1::N4Click},
    {&TForm1::N13, "N13", nullptr, "О программе  "},
    {&TForm1::N20001, "N20001", "N13", "\"Quorvel\""},
    {&TForm1::N11, "N11", "N13", "Версия 1.0"},
    {&TForm1::NCopyright, "NCopyright", "N13", "© 2026 Учебная лаборатория экономической теории"},
    {&TForm1::NAuthors, "NAuthors", "N13", "Кафедра экономической теории, авторский коллектив лаборатории"},
    {&TForm1::NRights, "NRights", "N13", "Все права защищены"},
};
// clang-format on

// Each command exists as a button and as a menu item; both run the same steps.
void ConfirmExit(TForm1& form) {
    // Any answer but Yes leaves the window open. Closing it ends the event loop, since this is the
    // main form.
    if (MessageDlg("Вы действительно хотите закончить работу?", mtConfirmation, mbYes | mbNo, 0) ==
        mrYes)
        form.Close();
}

// Showing comes before hiding on purpose of activation: the shown form becomes the active one, so
// hiding the other, no longer active, moves the focus nowhere. In the reverse order, hiding an
// active Form3 would first activate another window.
void OpenModels() {
    Form2->SetVisible(true);
    Form3->SetVisible(false);
}

// The mirror of OpenModels, with the same order of steps.
void OpenTasks() {
    Form3->SetVisible(true);
    Form2->SetVisible(false);
}

void HelpHint() {
    ShowMessage("Если выхотите воспользоваться СПРАВКОЙ, нажмите клавишу F1");
}

}  // namespace

TForm1::TForm1() {
    Build<TForm1>(kProps, kControls, kMenu);
    MainMenu1 = Menu();
}

void TForm1::Button1Click(TObject*) {
    ConfirmExit(*this);
}
void TForm1::N4Click(TObject*) {
    ConfirmExit(*this);
}
void TForm1::Button2Click(TObject*) {
    OpenModels();
}
void TForm1::N1Click(TObject*) {
    OpenModels();
}
void TForm1::Button3Click(TObject*) {
    OpenTasks();
}
void TForm1::N2Click(TObject*) {
    OpenTasks();
}
void TForm1::Button4Click(TObject*) {
    HelpHint();
}
void TForm1::N3Click(TObject*) {
    HelpHint();
}

void CreateQuorvelForms() {
    // Must stay first, because the first form created becomes the main form, whose closing ends
    // Run.
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    // Form2 and Form3 both have to exist before any click, since OpenModels and OpenTasks use the
    // two pointers unchecked.
    Application->CreateForm(Form3);
}

int RunQuorvel(const char* programName) {
    // Comes before SetTitle, which hands the title to the window system only if a backend is
    // already installed.
    Application->Initialize(programName);
    Application->SetTitle("Quorvel");
    CreateQuorvelForms();
    // Run deletes the forms before it returns, so Form1, Form2 and Form3 must not be used after
    // this.
    return Application->Run();
}
