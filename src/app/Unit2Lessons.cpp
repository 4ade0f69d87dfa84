#include "app/Unit2.h"

void TForm2::Button11Click(TObject*) {}
void TForm2::Button22Click(TObject*) {}
void TForm2::Button23Click(TObject*) {}
void TForm2::Button4Click(TObject*) {}
void TForm2::Button9Click(TObject*) {}
void TForm2::Button10Click(TObject*) {}
void TForm2::Button5Click(TObject*) {}
void TForm2::Button6Click(TObject*) {}
void TForm2::Button3Click(TObject*) {}
void TForm2::Button12Click(TObject*) {}
void TForm2::Button13Click(TObject*) {}
void TForm2::Button16Click(TObject*) {}
void TForm2::Button17Click(TObject*) {}
void TForm2::Button18Click(TObject*) {}
void TForm2::Button19Click(TObject*) {}
void TForm2::Button20Click(TObject*) {}
void TForm2::Button21Click(TObject*) {}
void TForm2::Button7Click(TObject*) {}
void TForm2::Button8Click(TObject*) {}
void TForm2::Button14Click(TObject*) {}
void TForm2::Button15Click(TObject*) {}
void TForm2::Button24Click(TObject*) {}
void TForm2::Button25Click(TObject*) {}
void TForm2::DrawGrid(const String&, int) {}
