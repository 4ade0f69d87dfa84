// Modal message boxes: parentless, centred on the screen, modal over every window of the program.
// The core decides caption, icon, buttons and answers; the backend shows the box.
#pragma once

#include "graphics.h"

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8 };
using TMsgDlgButtons = unsigned;

constexpr int mrNone = 0;
constexpr int mrOK = 1;
constexpr int mrCancel = 2;
constexpr int mrYes = 6;
constexpr int mrNo = 7;

// Caption: the application title; no icon; one "OK" button, default and cancel at once.
void ShowMessage(const String& text);

// Caption "Confirm" for mtConfirmation; buttons left to right in the order Yes, No, OK, Cancel;
// the first is the default, No (or Cancel) the cancel button. Close box / Alt+F4 answer mrCancel.
int MessageDlg(const String& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext);

// The error box: stop icon, "OK", the application title as caption.
void ShowErrorBox(const String& message);
// The error box's text: a full stop is added unless the message ends in a full stop or in a
// character whose code is below it.
String ErrorBoxText(const String& message);

// A box with any caption: `type` gives the icon (mtCustom: none), `buttons` the buttons as for
// MessageDlg. For boxes of the layer's own, such as the help viewer's reports.
int ShowBox(const String& caption, const String& text, TMsgDlgType type, TMsgDlgButtons buttons);

// "&Yes" reads "Yes"; "&&" stands for one ampersand.
String WithoutAccessMark(const String& caption);
// The character after the access mark, as written ("&Yes": "Y"); empty where there is none.
String AccessLetter(const String& caption);
