// The help call and our small help viewer.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "graphics.h"

class TForm;

constexpr unsigned HELP_CONTEXT = 1;
// The help viewer's caption for a topic without a title, and its reports' caption.
inline constexpr char kHelpCaption[] = "Справка";

// Asks the help viewer to show `file`'s topic `context`, owned by `owner`. The file is looked
// for next to the executable, then (not on Windows) in ../share/quorvel beside the executable's
// folder, never in the current folder; where none holds it, the copy compiled into the program is
// read, if it has one. A missing, unreadable (a directory, a FIFO, a device, a broken link) or
// oversized file and a missing topic are each reported in a box of the viewer's own.
void HelpCall(TForm* owner, const String& file, unsigned command, unsigned long context);

// The help file of that name compiled into the program, found by ":/" and the name (the Windows
// program and the page carry Quorvel.hlp); empty where the program has none of that name.
std::span<const unsigned char> EmbeddedHelp(std::string_view name);

// The largest help file read; anything larger is refused unread.
constexpr std::size_t kMaxHelpFileSize = 4 * 1024 * 1024;
enum class HelpRead { Ok, Missing, Unreadable, TooLarge };
// The contents of the help file named `file` (a bare file name): on a system with files looked
// for as below, else the copy compiled in (help_files.cpp); the page links a source of its own
// that reads only the compiled-in copy, so that its module needs no file system.
HelpRead LoadHelpFile(const String& file, String& contents);

// The directories searched for a help file, in order: the executable's, then (not on Windows,
// where nothing is installed around the program) the data directory of the tree it is in.
std::vector<String> HelpSearchDirs();
// Reads a regular file of at most kMaxHelpFileSize bytes; never blocks on a FIFO or a device.
HelpRead ReadHelpFile(const String& path, String& contents);
// `file`'s full path in the first of those directories that holds an entry of that name, whatever
// it is; empty when none does or when `file` is not a bare file name (a directory part or "..").
String LocateHelpFile(const String& file);
bool IsBareFileName(const String& file);

struct HelpTopic {
    String title;  // may be empty; broken into lines ("\n") as the text is
    String text;   // lines separated by "\n"
};
// The viewer's caption while it shows `topic`, and its close button's.
inline String HelpViewerCaption(const HelpTopic& topic) {
    return topic.title.empty() ? String(kHelpCaption)
                               : topic.title.substr(0, topic.title.find('\n'));
}
inline constexpr char kHelpCloseCaption[] = "Закрыть";
// A viewer lays a line out whole; a longer one is broken after its last blank within this many
// characters, or at this many where it has none, so that no help file can stall the viewer.
constexpr std::size_t kMaxHelpLineChars = 1000;
// Topic `context` of a help file's contents, if it has one.
std::optional<HelpTopic> FindHelpTopic(const String& contents, unsigned long context);
