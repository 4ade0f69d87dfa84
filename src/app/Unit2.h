// The models window: the three lessons on demand, supply and equilibrium.
#pragma once

#include "platform/forms.h"

// Holds the controls and click handlers of the three lessons, which share one canvas, two input
// fields and the result panels. A grid handler draws the axes and enables the curve buttons of its
// lesson; a curve handler then draws a line and enables or disables what may follow. That progress
// is kept in the Enabled and Visible flags of the controls, so changing a flag changes the path
// through a lesson. The control pointers start null and the handlers use them unchecked, so they
// must be set before a click arrives.
class TForm2 : public TForm {
  public:
    TForm2();

    TGroupBox* GroupBox3 = nullptr;
    TGroupBox* GroupBox2 = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TLabel* Label1 = nullptr;
    // Hidden by each of the three grid handlers before they draw.
    TLabel* Label3 = nullptr;
    TImage* Image1 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TButton* Button3 = nullptr;
    TButton* Button4 = nullptr;
    // Price input of both the demand and the supply calculator; the resulting quantity goes to
    // Panel2.
    TEdit* Edit1 = nullptr;
    TButton* Button5 = nullptr;
    TButton* Button6 = nullptr;
    TButton* Button7 = nullptr;
    TButton* Button8 = nullptr;
    TButton* Button9 = nullptr;
    TButton* Button10 = nullptr;
    TButton* Button11 = nullptr;
    // A panel despite its name: it shows the title of the curve last drawn.
    TPanel* Label2 = nullptr;
    TButton* Button13 = nullptr;
    TButton* Button14 = nullptr;
    TButton* Button15 = nullptr;
    TButton* Button16 = nullptr;
    TButton* Button17 = nullptr;
    TButton* Button18 = nullptr;
    TButton* Button19 = nullptr;
    TButton* Button20 = nullptr;
    TButton* Button22 = nullptr;
    // Its visibility is also state: while it is visible, a curve can't be shifted both ways.
    TButton* Button23 = nullptr;
    TButton* Button24 = nullptr;
    TButton* Button25 = nullptr;
    // Shows the equilibrium before any shift, 30 руб. and 50 шт.
    TPanel* Panel9 = nullptr;
    // Shows the outcome of the latest shift.
    TPanel* Panel10 = nullptr;
    TPanel* Panel1 = nullptr;
    TPanel* Panel2 = nullptr;
    TPanel* Panel7 = nullptr;
    TPanel* Panel8 = nullptr;
    TButton* Button12 = nullptr;
    // Quantity input of both calculators; the resulting price goes to Panel8.
    TEdit* Edit2 = nullptr;
    TButton* Button21 = nullptr;
    TPanel* Panel3 = nullptr;
    TPanel* Panel4 = nullptr;
    TPanel* Panel5 = nullptr;
    TPanel* Panel6 = nullptr;
    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* N1 = nullptr;
    TMenuItem* I1 = nullptr;
    TMenuItem* N21 = nullptr;
    TMenuItem* N31 = nullptr;
    TMenuItem* N5 = nullptr;

    // Lesson selection, reset and leaving.
    void I1Click(TObject* Sender);
    void N21Click(TObject* Sender);
    void N31Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void Button1Click(TObject* Sender);
    void N5Click(TObject* Sender);

    // The grid.
    void Button11Click(TObject* Sender);
    void Button22Click(TObject* Sender);
    void Button23Click(TObject* Sender);

    // Demand lesson.
    void Button4Click(TObject* Sender);
    void Button9Click(TObject* Sender);
    void Button10Click(TObject* Sender);
    void Button5Click(TObject* Sender);
    void Button6Click(TObject* Sender);
    void Button3Click(TObject* Sender);
    void Button12Click(TObject* Sender);

    // Supply lesson.
    void Button13Click(TObject* Sender);
    void Button16Click(TObject* Sender);
    void Button17Click(TObject* Sender);
    void Button18Click(TObject* Sender);
    void Button19Click(TObject* Sender);
    void Button20Click(TObject* Sender);
    void Button21Click(TObject* Sender);

    // Curve shifts.
    void Button7Click(TObject* Sender);
    void Button8Click(TObject* Sender);
    void Button14Click(TObject* Sender);
    void Button15Click(TObject* Sender);

    // Equilibrium lesson.
    void Button24Click(TObject* Sender);
    void Button25Click(TObject* Sender);

  private:
    void ClearChart();
    void LeaveWindow();
    // captionX is the left pixel of the quantity caption, which differs with the caption's text.
    void DrawGrid(const String& quantityCaption, int captionX);
};

extern TForm2* Form2;
