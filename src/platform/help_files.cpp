// Where the help call finds its file on a system with files: next to the executable, then (not
// on Windows) in the data directory of the tree it is installed in; where neither holds it, the
// copy compiled into the program, if it has one.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/help.h"

#ifdef _WIN32
#include "platform/win32/program_path.h"
#endif

namespace {

// Paths go through UTF-8 on every system: on Windows a narrow path would mean the ANSI code page,
// which cannot spell a Cyrillic folder on a machine set to another language.
std::filesystem::path PathFromUtf8(const String& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

String Utf8FromPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return String(text.begin(), text.end());
}

// The running program's own file, empty when the system cannot say.
std::filesystem::path ExecutablePath() {
#ifdef _WIN32
    return WindowsProgramPath();
#else
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : exe;
#endif
}

}  // namespace

std::vector<String> HelpSearchDirs() {
#ifdef __EMSCRIPTEN__
    // The page's files system holds the help file where the build put it.
    return {"/quorvel"};
#endif
    const std::filesystem::path exe = ExecutablePath();
    if (exe.empty() || !exe.has_parent_path())
        return {};
    const std::filesystem::path dir = exe.parent_path();
#ifdef _WIN32
    // A portable program: nothing is installed around it, and the help is embedded in it.
    return {Utf8FromPath(dir)};
#else
    return {dir.string(), (dir.parent_path() / "share" / "quorvel").lexically_normal().string()};
#endif
}

String LocateHelpFile(const String& file) {
    if (!IsBareFileName(file))
        return {};
    // The first place that holds anything of that name: what it is (a directory, a FIFO, a
    // link that goes nowhere) is for the reading to report.
    for (const String& dir : HelpSearchDirs()) {
        const std::filesystem::path path = PathFromUtf8(dir) / PathFromUtf8(file);
        std::error_code error;
        if (path.is_absolute() &&
            std::filesystem::symlink_status(path, error).type() !=
                std::filesystem::file_type::not_found &&
            !error)
            return Utf8FromPath(path);
    }
    return {};
}

HelpRead ReadHelpFile(const String& path, String& contents) {
#ifdef _WIN32
    // Binary, or CR LF would turn into LF and a ^Z byte end the file.
    const int fd = ::_wopen(PathFromUtf8(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
#else
    // Non-blocking, so that a FIFO put in the file's place cannot hold the program.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
#endif
    if (fd < 0)
        return HelpRead::Unreadable;
    struct stat info {};
    HelpRead result = HelpRead::Ok;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result = HelpRead::Unreadable;
    } else if (std::uintmax_t(info.st_size) > kMaxHelpFileSize) {
        result = HelpRead::TooLarge;
    } else {
        contents.clear();
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0) {
                result = HelpRead::Unreadable;
                break;
            }
            if (n == 0)
                break;
            // The file may grow while it is read.
            if (contents.size() + std::size_t(n) > kMaxHelpFileSize) {
                result = HelpRead::TooLarge;
                break;
            }
            contents.append(buffer, std::size_t(n));
        }
    }
    ::close(fd);
    return result;
}

HelpRead LoadHelpFile(const String& file, String& contents) {
    if (const String path = LocateHelpFile(file); !path.empty())
        return ReadHelpFile(path, contents);
    const std::span<const unsigned char> embedded = EmbeddedHelp(":/" + file);
    if (embedded.empty())
        return HelpRead::Missing;
    contents.assign(embedded.begin(), embedded.end());
    return HelpRead::Ok;
}
