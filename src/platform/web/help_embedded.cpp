// The page's help: the help file compiled in, as the pictures are, so that the module needs no
// file system. Linked ahead of the core's archive, it stands in for the lookup on disk.
#include "platform/help.h"

HelpRead LoadHelpFile(const String& file, String& contents) {
    const std::span<const unsigned char> bytes = EmbeddedHelp(":/" + file);
    if (bytes.empty())
        return HelpRead::Missing;
    contents.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return HelpRead::Ok;
}
