// The help call and our own small viewer.
//
// Help file format: plain UTF-8 text (CR LF line ends and a leading byte-order mark are accepted).
// A line "@topic N Title" starts the section of context number N (decimal; the title may be left
// out); the lines after it, up to the next such line, are the section's text, an empty line
// between paragraphs. Lines before the first section are notes for the file's authors. If a number
// has two sections, the first one counts.
#include "platform/help.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/application.h"
#include "platform/current_backend.h"
#include "platform/dialogs.h"
#include "platform/utf8.h"

#ifdef _WIN32
// After the core's headers: its macros (TextOut, CreateWindow) would rename their functions.
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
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
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
        if (n == 0)
            return {};
        if (n < buffer.size())
            return std::filesystem::path(buffer.substr(0, n));
        // Cut short: long paths reach 32767 characters.
        if (buffer.size() >= 32768)
            return {};
        buffer.resize(buffer.size() * 2);
    }
#else
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : exe;
#endif
}

void Report(const String& text) {
    ShowBox(kHelpCaption, text, mtWarning, mbOK);
}

// "@topic N Title": the number and the title, or false for any other line.
bool ParseTopicLine(std::string_view line, unsigned long& number, std::string_view& title) {
    constexpr std::string_view tag = "@topic ";
    if (line.substr(0, tag.size()) != tag)
        return false;
    line.remove_prefix(tag.size());
    while (!line.empty() && line.front() == ' ')
        line.remove_prefix(1);
    const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), number);
    if (ec != std::errc() || end == line.data())
        return false;
    line.remove_prefix(size_t(end - line.data()));
    if (!line.empty() && line.front() != ' ')
        return false;
    while (!line.empty() && line.front() == ' ')
        line.remove_prefix(1);
    while (!line.empty() && line.back() == ' ')
        line.remove_suffix(1);
    title = line;
    return true;
}

// Appends `line`, broken into lines of at most kMaxHelpLineChars characters.
void AppendBroken(String& text, std::string_view line) {
    while (true) {
        // Where the piece of kMaxHelpLineChars characters ends, and its last blank.
        std::size_t chars = 0, end = 0, blank = std::string_view::npos;
        for (; end < line.size(); ++end) {
            if (utf8::IsLeadByte(line[end]) && ++chars > kMaxHelpLineChars)
                break;
            if (line[end] == ' ')
                blank = end;
        }
        if (end == line.size()) {
            text += line;
            return;
        }
        const std::size_t cut = blank != std::string_view::npos ? blank + 1 : end;
        text += line.substr(0, cut);
        text += '\n';
        line.remove_prefix(cut);
    }
}

}  // namespace

bool IsBareFileName(const String& file) {
    return !file.empty() && file.find_first_of(std::string_view("/\\:\0", 4)) == String::npos &&
           file.find("..") == String::npos && file != ".";
}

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

std::optional<HelpTopic> FindHelpTopic(const String& contents, unsigned long context) {
    std::string_view rest = contents;
    if (rest.substr(0, 3) == "\xEF\xBB\xBF")
        rest.remove_prefix(3);
    std::optional<HelpTopic> topic;
    std::vector<std::string_view> lines;
    while (!rest.empty()) {
        // A line ends in LF, CR LF or a lone CR.
        const size_t eol = rest.find_first_of("\r\n");
        std::string_view line = rest.substr(0, eol);
        size_t skip = eol == std::string_view::npos ? rest.size() : eol + 1;
        if (eol != std::string_view::npos && rest[eol] == '\r' && eol + 1 < rest.size() &&
            rest[eol + 1] == '\n')
            ++skip;
        rest.remove_prefix(skip);
        unsigned long number = 0;
        std::string_view title;
        if (ParseTopicLine(line, number, title)) {
            if (topic)
                break;
            if (number == context) {
                topic = HelpTopic{};
                AppendBroken(topic->title, title);
            }
            continue;
        }
        if (topic)
            lines.push_back(line);
    }
    if (!topic)
        return topic;
    // The blank lines around the text are left out.
    std::size_t first = 0, last = lines.size();
    while (first < last && lines[first].empty())
        ++first;
    while (last > first && lines[last - 1].empty())
        --last;
    for (size_t i = first; i < last; ++i) {
        if (i > first)
            topic->text += '\n';
        AppendBroken(topic->text, lines[i]);
    }
    return topic;
}

void HelpCall(TForm* owner, const String& file, unsigned command, unsigned long context) {
    if (command != HELP_CONTEXT)
        return;
    if (!IsBareFileName(file)) {
        Report("Недопустимое имя файла справки " + file + ".");
        return;
    }
    const String path = LocateHelpFile(file);
    String contents;
    HelpRead read = HelpRead::Ok;
    if (!path.empty()) {
        read = ReadHelpFile(path, contents);
    } else if (const std::span<const unsigned char> embedded = EmbeddedHelp(":/" + file);
               !embedded.empty()) {
        contents.assign(embedded.begin(), embedded.end());
    } else {
        Report("Не найден файл справки " + file + ".");
        return;
    }
    if (read == HelpRead::TooLarge) {
        Report("Файл справки " + file + " слишком велик.");
        return;
    }
    if (read != HelpRead::Ok) {
        Report("Не удалось прочитать файл справки " + file + ".");
        return;
    }
    const std::optional<HelpTopic> topic = FindHelpTopic(contents, context);
    if (!topic) {
        Report("В файле справки " + file + " нет раздела " + std::to_string(context) + ".");
        return;
    }
    if (backend::Exists()) {
        Application->CloseMenus();
        backend::Current().ShowHelp(owner, *topic);
    }
}
