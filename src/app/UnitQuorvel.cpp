#include "app/UnitQuorvel.h"

#include "app/Unit2.h"
#include "app/Unit3.h"
#include "platform/application.h"

TForm1* Form1 = nullptr;
TForm1::TForm1() {}
void CreateQuorvelForms() {
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    Application->CreateForm(Form3);
}
int RunQuorvel(const char*) { return 0; }
void TForm1::Button1Click(TObject*) {}
void TForm1::N4Click(TObject*) {}
void TForm1::Button2Click(TObject*) {}
void TForm1::Button3Click(TObject*) {}
void TForm1::N2Click(TObject*) {}
void TForm1::N1Click(TObject*) {}
void TForm1::Button4Click(TObject*) {}
void TForm1::N3Click(TObject*) {}
