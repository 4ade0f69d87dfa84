// The tasks window: three sheets of exercise questions.
#pragma once

#include "platform/forms.h"

// The control and menu pointers start null and are filled while the constructor runs; the handlers
// use them without a check.
class TForm3 : public TForm {
  public:
    TForm3();

    TButton* Button1 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    // Set from Menu() at the end of the constructor, not through a table row.
    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* N1 = nullptr;
    TMenuItem* N4 = nullptr;
    TImage* Image1 = nullptr;
    TLabel* Label4 = nullptr;
    TMenuItem* I1 = nullptr;
    TMenuItem* II1 = nullptr;
    TMenuItem* III1 = nullptr;
    TButton* Button2 = nullptr;
    TButton* Button3 = nullptr;
    TButton* Button4 = nullptr;

    void Button1Click(TObject* Sender);
    void N4Click(TObject* Sender);
    void N1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void I1Click(TObject* Sender);
    void Button3Click(TObject* Sender);
    void Button4Click(TObject* Sender);
    void II1Click(TObject* Sender);
    void III1Click(TObject* Sender);

  private:
    // Shared by Button1Click and N4Click, so both ways out restore the section buttons.
    void LeaveWindow();
};

// Null until CreateQuorvelForms has made the form.
extern TForm3* Form3;
