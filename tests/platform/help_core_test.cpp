// The help call on any backend: the help file's sections, where the file is looked for, what is
// reported in a box, and the topic and owner the viewer is asked to show.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/input.h"
#include "platform/layout.h"
#include "support/modal.h"
#include "support/recording/recording.h"

namespace {

namespace fs = std::filesystem;

// The core's paths are UTF-8 on every system; a narrow path on Windows is the ANSI code page.
fs::path Utf8Path(const String& text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

String Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return String(text.begin(), text.end());
}

void WriteFile(const fs::path& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary);
    out << contents;
    ASSERT_TRUE(out.flush()) << path;
}

// How many times the viewer has been asked to show a topic.
int ViewerShowings() {
    const std::optional<recording::HelpRecord>& help = recording::Current().Help();
    return help ? help->showings : 0;
}

// A help file of the test's own where the program looks first, removed afterwards.
class HelpFileBesideExecutable : public testing::Test {
  protected:
    void SetUp() override {
        name_ = "help_core_test_" + std::to_string(::getpid()) + ".hlp";
        const std::vector<String> dirs = HelpSearchDirs();
        ASSERT_FALSE(dirs.empty());
        fs::create_directories(Utf8Path(dirs[0]));
        path_ = Utf8Path(dirs[0]) / name_;
        WriteFile(path_,
                  "@topic 0 Содержание\nОглавление.\n@topic 3 Третий раздел\nТекст третьего "
                  "раздела.\n\nВторой абзац.\n@topic 4\nЧетвёртый без заголовка.\n");
        shownBefore_ = ViewerShowings();
    }
    void TearDown() override { fs::remove(path_); }
    const String& name() const { return name_; }
    String path() const { return Utf8(path_); }
    // Topics shown since the test began.
    int Shown() const { return ViewerShowings() - shownBefore_; }

  private:
    String name_;
    fs::path path_;
    int shownBefore_ = 0;
};

TEST(HelpTopics, SectionsAreFoundByNumber) {
    const String file =
        "Notes before the first section are not shown.\n"
        "@topic 0 Содержание\n"
        "\n"
        "First paragraph.\n"
        "\n"
        "Second paragraph.\n"
        "\n"
        "@topic 12   Twelve  \n"
        "twelve\n"
        "@topic 5\n"
        "no title\n"
        "@topic x not a number\n"
        "@topic 7seven\n"
        "@topic 12 Duplicate\n"
        "later twelve\n";
    const struct {
        unsigned long context;
        bool found;
        const char* title;
        const char* text;
    } cases[] = {
        {0, true, "Содержание", "First paragraph.\n\nSecond paragraph."},
        {12, true, "Twelve", "twelve"},
        {5, true, "", "no title\n@topic x not a number\n@topic 7seven"},
        {1, false, "", ""},
        {7, false, "", ""},
    };
    for (const auto& c : cases) {
        const std::optional<HelpTopic> topic = FindHelpTopic(file, c.context);
        ASSERT_EQ(topic.has_value(), c.found) << c.context;
        if (topic) {
            EXPECT_EQ(topic->title, c.title) << c.context;
            EXPECT_EQ(topic->text, c.text) << c.context;
        }
    }
}

TEST(HelpTopics, WindowsLineEndsAndByteOrderMarkAreAccepted) {
    const std::optional<HelpTopic> topic =
        FindHelpTopic("\xEF\xBB\xBF@topic 1 Главное окно\r\nстрока один\r\nстрока два\r\n", 1);
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->title, "Главное окно");
    EXPECT_EQ(topic->text, "строка один\nстрока два");
    EXPECT_FALSE(FindHelpTopic("", 0));
}

// Files up to the size limit of every shape: each topic comes out whole, in its lines.
TEST(HelpTopics, LargeFilesOfEveryShapeGiveTheirTopic) {
    const std::size_t blanks = 256 * 1024;
    {
        // Blank lines before and after the text are left out, however many.
        const std::string file = "@topic 1 T\n" + std::string(blanks, '\n') + "текст" +
                                 std::string(blanks, '\n') + "@topic 2 U\n";
        const std::optional<HelpTopic> topic = FindHelpTopic(file, 1);
        ASSERT_TRUE(topic);
        EXPECT_EQ(topic->text, "текст");
    }
    {
        // Two million short lines.
        std::string file = "@topic 1 T\n";
        std::ptrdiff_t lines = 0;
        for (; file.size() + 2 <= kMaxHelpFileSize; ++lines)
            file += "a\n";
        const std::optional<HelpTopic> topic = FindHelpTopic(file, 1);
        ASSERT_TRUE(topic);
        EXPECT_EQ(std::count(topic->text.begin(), topic->text.end(), '\n'), lines - 1);
        EXPECT_EQ(topic->text.substr(0, 4), "a\na\n");
    }
    {
        // Lone CRs end lines too, and a title is broken as a line is.
        const std::string file = "@topic 1 " + std::string(2500, 'x') + "\rодин\rдва\r";
        const std::optional<HelpTopic> topic = FindHelpTopic(file, 1);
        ASSERT_TRUE(topic);
        EXPECT_EQ(topic->text, "один\nдва");
        EXPECT_EQ(topic->title, std::string(1000, 'x') + "\n" + std::string(1000, 'x') + "\n" +
                                    std::string(500, 'x'));
        EXPECT_EQ(HelpViewerCaption(*topic), std::string(1000, 'x'));
    }
}

// The shipped file, where the program finds it: beside the test program, in the page's files, or
// compiled into the Windows program.
TEST(HelpTopics, ShippedFileHasContentsAndMainWindowTopics) {
    const String path = LocateHelpFile("Quorvel.hlp");
    const std::span<const unsigned char> embedded = EmbeddedHelp(":/Quorvel.hlp");
    ASSERT_TRUE(!path.empty() || !embedded.empty());
    String contents(embedded.begin(), embedded.end());
    if (!path.empty()) {
        ASSERT_EQ(ReadHelpFile(path, contents), HelpRead::Ok) << path;
    }
    const std::optional<HelpTopic> contentsTopic = FindHelpTopic(contents, 0);
    ASSERT_TRUE(contentsTopic);
    EXPECT_EQ(contentsTopic->title, "Содержание");
    EXPECT_NE(contentsTopic->text.find("«Модели»"), String::npos);
    EXPECT_NE(contentsTopic->text.find("«Задания»"), String::npos);
    const std::optional<HelpTopic> mainWindow = FindHelpTopic(contents, 1);
    ASSERT_TRUE(mainWindow);
    EXPECT_EQ(mainWindow->title, "Главное окно");
    EXPECT_NE(mainWindow->text.find("F1"), String::npos);
    EXPECT_NE(mainWindow->text.find("«Выход»"), String::npos);
    EXPECT_FALSE(FindHelpTopic(contents, 2));
}

TEST(HelpFileName, OnlyBareNamesAreAccepted) {
    const struct {
        const char* name;
        bool bare;
    } cases[] = {
        {"Quorvel.hlp", true},
        {"quorvel", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../Quorvel.hlp", false},
        {"dir/Quorvel.hlp", false},
        {"/tmp/Quorvel.hlp", false},
        {"dir\\Quorvel.hlp", false},
        {"C:Quorvel.hlp", false},
        {"a..hlp", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsBareFileName(c.name), c.bare) << c.name;
}

TEST(HelpFileName, NeverLookedForInTheCurrentDirectory) {
    const fs::path dir =
        fs::temp_directory_path() / ("help_core_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const String name = "only_in_current_dir.hlp";
    WriteFile(dir / name, "@topic 1 x\ny\n");
    const fs::path saved = fs::current_path();
    fs::current_path(dir);
    const int shown = ViewerShowings();
    const String found = LocateHelpFile(name);
    {
        BoxAnswerer answer;
        HelpCall(nullptr, name, HELP_CONTEXT, 1);
        EXPECT_EQ(answer.count(), 1);
        EXPECT_EQ(answer.box().text, "Не найден файл справки only_in_current_dir.hlp.");
    }
    fs::current_path(saved);
    fs::remove_all(dir);
    EXPECT_EQ(found, "");
    EXPECT_EQ(ViewerShowings(), shown);
}

TEST(HelpCalls, MissingFileAndBadNamesAreReported) {
    const struct {
        const char* file;
        const char* report;
    } cases[] = {
        {"absent.hlp", "Не найден файл справки absent.hlp."},
        {"../Quorvel.hlp", "Недопустимое имя файла справки ../Quorvel.hlp."},
        {"/etc/passwd", "Недопустимое имя файла справки /etc/passwd."},
    };
    const int shown = ViewerShowings();
    for (const auto& c : cases) {
        BoxAnswerer answer;
        HelpCall(nullptr, c.file, HELP_CONTEXT, 1);
        ASSERT_EQ(answer.count(), 1) << c.file;
        EXPECT_EQ(answer.box().caption, "Справка");
        EXPECT_EQ(answer.box().text, c.report);
    }
    EXPECT_EQ(ViewerShowings(), shown);
}

// A window with a help file and a help context, and a button with none of its own.
class TOwnerForm : public TForm {
  public:
    TOwnerForm(const String& helpFile, int helpContext);
    TButton* Button1 = nullptr;
};

const TFont kFont{"MS Sans Serif", -13, false, clWindowText, DEFAULT_CHARSET};
// clang-format off
const ControlRow<TOwnerForm> kOwnerControls[] = {
    {.field = &TOwnerForm::Button1, .name = "Button1", .left = 10, .top = 10, .width = 100,
     .height = 25, .caption = "Кнопка", .font = &kFont, .tabOrder = 0},
};
// clang-format on

TOwnerForm::TOwnerForm(const String& helpFile, int helpContext) {
    const FormProps props{.Caption = "Владелец",
                          .Width = 300,
                          .Height = 200,
                          .Font = kFont,
                          .HelpContext = helpContext,
                          .HelpFile = helpFile};
    Build<TOwnerForm>(props, kOwnerControls, {});
}

TEST_F(HelpFileBesideExecutable, TopicIsShownInTheViewerOfItsOwner) {
    EXPECT_EQ(LocateHelpFile(name()), path());
    TOwnerForm owner(name(), 3);
    owner.Show();
    BoxAnswerer answer;
    HelpCall(&owner, name(), HELP_CONTEXT, 3);
    EXPECT_EQ(answer.count(), 0);
    ASSERT_EQ(Shown(), 1);
    const recording::HelpRecord& help = *recording::Current().Help();
    EXPECT_EQ(help.owner, &owner);
    EXPECT_EQ(help.topic.title, "Третий раздел");
    EXPECT_EQ(help.topic.text, "Текст третьего раздела.\n\nВторой абзац.");

    // Without an owner, and a topic without a title: the viewer's own caption.
    HelpCall(nullptr, name(), HELP_CONTEXT, 4);
    ASSERT_EQ(Shown(), 2);
    EXPECT_EQ(help.owner, nullptr);
    EXPECT_EQ(help.topic.text, "Четвёртый без заголовка.");
    EXPECT_EQ(HelpViewerCaption(help.topic), "Справка");
}

// F1 in a window asks for the focused control's context, else the window's; from the menu it
// asks for the contents, context 0. A window without a context or a help file asks nothing.
TEST_F(HelpFileBesideExecutable, F1AsksForTheWindowsContextAndFromTheMenuForTheContents) {
    TOwnerForm owner(name(), 3);
    owner.Show();
    input::HelpKey(owner, false);
    ASSERT_EQ(Shown(), 1);
    EXPECT_EQ(recording::Current().Help()->topic.title, "Третий раздел");
    EXPECT_EQ(recording::Current().Help()->owner, &owner);
    input::HelpKey(owner, true);
    ASSERT_EQ(Shown(), 2);
    EXPECT_EQ(recording::Current().Help()->topic.title, "Содержание");

    TOwnerForm noContext(name(), 0);
    TOwnerForm noFile("", 3);
    BoxAnswerer answer;
    input::HelpKey(noContext, false);
    input::HelpKey(noFile, false);
    input::HelpKey(noFile, true);
    EXPECT_EQ(Shown(), 2);
    EXPECT_EQ(answer.count(), 0);
}

// Read as it lies on disk: no C library turns CR LF into LF or stops at a ^Z byte.
TEST_F(HelpFileBesideExecutable, IsReadByteForByte) {
    const std::string bytes = "@topic 1 A\r\nline\r\n\x1A after\r\n\r";
    WriteFile(Utf8Path(path()), bytes);
    String contents;
    ASSERT_EQ(ReadHelpFile(path(), contents), HelpRead::Ok);
    EXPECT_EQ(contents, bytes);
}

TEST_F(HelpFileBesideExecutable, MissingTopicIsReportedByTheViewer) {
    BoxAnswerer answer;
    HelpCall(nullptr, name(), HELP_CONTEXT, 5);
    ASSERT_EQ(answer.count(), 1);
    EXPECT_EQ(answer.box().caption, "Справка");
    EXPECT_EQ(answer.box().text, "В файле справки " + name() + " нет раздела 5.");
    EXPECT_EQ(answer.box().buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(Shown(), 0);
}

TEST_F(HelpFileBesideExecutable, OnlyTheContextCommandDoesAnything) {
    BoxAnswerer answer;
    for (unsigned command : {0u, 2u, 3u, 0x101u}) {
        HelpCall(nullptr, name(), command, 3);
        HelpCall(nullptr, "absent.hlp", command, 3);
    }
    EXPECT_EQ(answer.count(), 0);
    EXPECT_EQ(Shown(), 0);
}

// The program that carries its help (the Windows one) reads it when nothing lies beside it, and
// a teacher's Quorvel.hlp put there instead, whole: a topic missing from it is missing.
TEST(EmbeddedHelpFile, IsReadUnlessATeachersFileLiesBesideTheProgram) {
    if (EmbeddedHelp(":/Quorvel.hlp").empty())
        GTEST_SKIP() << "this build reads its help file from beside the program only";
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "under node the tests carry the help file on their file system, beside them";
#endif
    EXPECT_TRUE(EmbeddedHelp(":/photo.bmp").empty());
    ASSERT_EQ(LocateHelpFile("Quorvel.hlp"), "") << "the build put a help file beside the test";
    const std::optional<recording::HelpRecord>& help = recording::Current().Help();
    {
        BoxAnswerer answer;
        HelpCall(nullptr, "Quorvel.hlp", HELP_CONTEXT, 1);
        EXPECT_EQ(answer.count(), 0);
        ASSERT_TRUE(help);
        EXPECT_EQ(help->topic.title, "Главное окно");
    }

    const fs::path teachers = Utf8Path(HelpSearchDirs().at(0)) / "Quorvel.hlp";
    struct Removed {
        fs::path path;
        ~Removed() {
            std::error_code error;
            fs::remove(path, error);
        }
    } removed{teachers};
    WriteFile(teachers, "@topic 1 Для нашего класса\r\nСвой текст учителя.\r\n");
    {
        BoxAnswerer answer;
        HelpCall(nullptr, "Quorvel.hlp", HELP_CONTEXT, 1);
        EXPECT_EQ(answer.count(), 0);
        EXPECT_EQ(help->topic.title, "Для нашего класса");
        EXPECT_EQ(help->topic.text, "Свой текст учителя.");
        HelpCall(nullptr, "Quorvel.hlp", HELP_CONTEXT, 0);
        ASSERT_EQ(answer.count(), 1);
        EXPECT_EQ(answer.box().text, "В файле справки Quorvel.hlp нет раздела 0.");
    }
    fs::remove(teachers);
    HelpCall(nullptr, "Quorvel.hlp", HELP_CONTEXT, 0);
    EXPECT_EQ(help->topic.title, "Содержание");
}

}  // namespace
