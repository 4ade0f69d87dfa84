#include <cstdio>
#include <cstring>
#include <new>

#include "app/UnitQuorvel.h"
#include "platform/application.h"
#include "quorvel_version.h"

namespace {

constexpr char kUsage[] =
    "Использование: quorvel [--help | --version]\n"
    "\n"
    "Учебная программа к вводному курсу экономической теории: уроки о спросе,\n"
    "предложении и рыночном равновесии и вопросы для самопроверки.\n"
    "\n"
    "  --help     показать эту справку и выйти\n"
    "  --version  показать версию программы и выйти\n";

// A failed write (a full disk, a closed descriptor) must not pass for success.
int Flushed() {
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // The two options answer before the window system starts; any other argument is ignored.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kUsage, stdout);
            return Flushed();
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Quorvel %s\n", kQuorvelVersion);
            return Flushed();
        }
    }
    try {
        return RunQuorvel(argv[0]);
    } catch (const std::bad_alloc&) {
        // From Qt's own code, past every handler of ours.
        ExitOutOfMemory();
    }
}
