#include "app/Unit3.h"

#include "platform/layout.h"

TForm3* Form3 = nullptr;

TForm3::TForm3() {}

void TForm3::Button1Click(TObject*) {}
void TForm3::N4Click(TObject*) {}
void TForm3::N1Click(TObject*) {}
void TForm3::Button2Click(TObject*) {}
void TForm3::I1Click(TObject*) {}
void TForm3::Button3Click(TObject*) {}
void TForm3::Button4Click(TObject*) {}
void TForm3::II1Click(TObject*) {}
void TForm3::III1Click(TObject*) {}
void TForm3::LeaveWindow() {}
