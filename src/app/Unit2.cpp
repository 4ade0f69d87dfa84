#include "app/Unit2.h"

#include "platform/layout.h"

TForm2* Form2 = nullptr;

TForm2::TForm2() {}

void TForm2::I1Click(TObject*) {}
void TForm2::N21Click(TObject*) {}
void TForm2::N31Click(TObject*) {}
void TForm2::Button2Click(TObject*) {}
void TForm2::Button1Click(TObject*) {}
void TForm2::N5Click(TObject*) {}
void TForm2::ClearChart() {}
void TForm2::LeaveWindow() {}
