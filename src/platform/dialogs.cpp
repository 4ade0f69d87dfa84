#include "platform/dialogs.h"

void ShowMessage(const String&) {}
int MessageDlg(const String&, TMsgDlgType, TMsgDlgButtons, int) { return mrCancel; }
void ShowErrorBox(const String&) {}
String ErrorBoxText(const String& message) { return message; }
