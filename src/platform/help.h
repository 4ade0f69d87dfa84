// The help call and our small help viewer.
#pragma once

#include "graphics.h"

class TForm;

constexpr unsigned HELP_CONTEXT = 1;

// Asks the help viewer to show `file`'s topic `context`, owned by `owner`. The file is looked
// for next to the executable, then in the installed data directory (never the current one).
// A missing file or topic is reported by the viewer in its own box.
void HelpCall(TForm* owner, const String& file, unsigned command, unsigned long context);
