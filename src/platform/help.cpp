// The help call and our own small viewer.
//
// Help file format: plain UTF-8 text (CR LF line ends and a leading byte-order mark are accepted).
// A line "@topic N Title" starts the section of context number N (decimal; the title may be left
// out); the lines after it, up to the next such line, are the section's text, an empty line
// between paragraphs. Lines before the first section are notes for the file's authors. If a number
// has two sections, the first one counts.
#include "platform/help.h"

#include <charconv>
#include <string_view>
#include <system_error>

#include "platform/application.h"
#include "platform/current_backend.h"
#include "platform/dialogs.h"
#include "platform/utf8.h"

namespace {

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
    String contents;
    const HelpRead read = LoadHelpFile(file, contents);
    if (read == HelpRead::Missing) {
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
