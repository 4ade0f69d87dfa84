// The Windows program's entry point. A GUI program has no console: --help and --version answer
// in a box.
#include <cstring>
#include <string>

#include "app/UnitQuorvel.h"
#include "platform/win32/win32backend.h"
#include "quorvel_version.h"

namespace {

constexpr char kUsage[] =
    "Использование: Quorvel.exe [--help | --version]\n"
    "\n"
    "Учебная программа к вводному курсу экономической теории: уроки о спросе,\n"
    "предложении и рыночном равновесии и вопросы для самопроверки.\n"
    "\n"
    "  --help     показать эту справку и выйти\n"
    "  --version  показать версию программы и выйти";

int Answer(const std::string& text) {
    MessageBoxW(nullptr, win32backend::Wide(text).c_str(), L"Quorvel",
                MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The two options answer before any window of the program; any other argument is ignored.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0)
            return Answer(kUsage);
        if (std::strcmp(argv[i], "--version") == 0)
            return Answer(std::string("Quorvel ") + kQuorvelVersion);
    }
    return RunQuorvel(argc > 0 ? argv[0] : "Quorvel");
}
