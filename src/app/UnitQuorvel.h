// The main window and the program's start-up.
#pragma once

#include "platform/forms.h"

class TForm1 : public TForm {
  public:
    TForm1();

    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TButton* Button3 = nullptr;
    TButton* Button4 = nullptr;
    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* N1 = nullptr;
    TMenuItem* N2 = nullptr;
    TMenuItem* N3 = nullptr;
    TMenuItem* N4 = nullptr;
    TMenuItem* N13 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TMenuItem* N20001 = nullptr;
    TMenuItem* N11 = nullptr;
    TMenuItem* NCopyright = nullptr;
    TMenuItem* NAuthors = nullptr;
    TMenuItem* NRights = nullptr;

    void Button1Click(TObject* Sender);
    void N4Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void Button3Click(TObject* Sender);
    void N2Click(TObject* Sender);
    void N1Click(TObject* Sender);
    void Button4Click(TObject* Sender);
    void N3Click(TObject* Sender);
};

extern TForm1* Form1;

// Creates Form1, Form2 and Form3 in that order, as start-up does (the application object must be
// initialised); the first becomes the main form.
void CreateQuorvelForms();

// Start-up: the application, its title, the three forms, the event loop. Returns the exit code.
int RunQuorvel(const char* programName);
