// Where the help call finds its file on a system with files: next to the executable, then in
// the data directory of the tree it is installed in.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/help.h"

std::vector<String> HelpSearchDirs() {
#ifdef __EMSCRIPTEN__
    // The tests under node keep the help file on emscripten's file system here; the page has
    // its help compiled in (web/help_embedded.cpp).
    return {"/quorvel"};
#endif
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || exe.empty() || !exe.has_parent_path())
        return {};
    const std::filesystem::path dir = exe.parent_path();
    return {dir.string(), (dir.parent_path() / "share" / "quorvel").lexically_normal().string()};
}

String LocateHelpFile(const String& file) {
    if (!IsBareFileName(file))
        return {};
    // The first place that holds anything of that name: what it is (a directory, a FIFO, a
    // link that goes nowhere) is for the reading to report.
    for (const String& dir : HelpSearchDirs()) {
        const std::filesystem::path path = std::filesystem::path(dir) / file;
        std::error_code error;
        if (path.is_absolute() &&
            std::filesystem::symlink_status(path, error).type() !=
                std::filesystem::file_type::not_found &&
            !error)
            return path.string();
    }
    return {};
}

HelpRead ReadHelpFile(const String& path, String& contents) {
    // Non-blocking, so that a FIFO put in the file's place cannot hold the program.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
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
    const String path = LocateHelpFile(file);
    return path.empty() ? HelpRead::Missing : ReadHelpFile(path, contents);
}
