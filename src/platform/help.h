// The help call and our small help viewer.
#pragma once

#include <optional>
#include <vector>

#include "graphics.h"

class TForm;

constexpr unsigned HELP_CONTEXT = 1;

// Asks the help viewer to show `file`'s topic `context`, owned by `owner`. The file is looked
// for next to the executable, then in the installed data directory (never the current one).
// A missing file or topic is reported by the viewer in its own box.
void HelpCall(TForm* owner, const String& file, unsigned command, unsigned long context);

// The directories searched for a help file, in order: the executable's, then the installed
// data directory.
std::vector<String> HelpSearchDirs();
// `file`'s full path in the first of those directories that holds it; empty when none does or
// when `file` is not a bare file name (a directory part or "..").
String LocateHelpFile(const String& file);
bool IsBareFileName(const String& file);

struct HelpTopic {
    String title;  // may be empty
    String text;   // lines separated by "\n"
};
// Topic `context` of a help file's contents, if it has one.
std::optional<HelpTopic> FindHelpTopic(const String& contents, unsigned long context);
