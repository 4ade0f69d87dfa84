#include "platform/help.h"

void HelpCall(TForm*, const String&, unsigned, unsigned long) {}
