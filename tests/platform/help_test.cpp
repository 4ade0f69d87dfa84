#include "platform/help.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/layout.h"
#include "platform/qt/access.h"
#include "support/modal.h"

namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

const std::filesystem::path kShippedHelp =
    std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "resources" / "Quorvel.hlp";

QWidget* ShownViewer() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "HelpViewer" && w->isVisible())
            return w;
    return nullptr;
}

QString ViewerText(QWidget* viewer) {
    return viewer->findChild<QPlainTextEdit*>("HelpText")->toPlainText();
}

void CloseViewer() {
    if (QWidget* viewer = ShownViewer())
        viewer->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A help file of the test's own, next to the test program, removed afterwards.
class HelpFileBesideExecutable : public testing::Test {
  protected:
    void SetUp() override {
        name_ = "help_test_" + std::to_string(QCoreApplication::applicationPid()) + ".hlp";
        path_ =
            QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromStdString(name_));
        QFile out(path_);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(
            "@topic 3 Третий раздел\nТекст третьего раздела.\n\n"
            "Второй абзац.\n@topic 4\nЧетвёртый без заголовка.\n");
    }
    void TearDown() override {
        CloseViewer();
        QFile::remove(path_);
    }
    const String& name() const { return name_; }

  private:
    String name_;
    QString path_;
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

TEST(HelpTopics, ShippedFileHasContentsAndMainWindowTopics) {
    const String contents = ReadAll(kShippedHelp);
    ASSERT_FALSE(contents.empty()) << kShippedHelp;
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

TEST(HelpFileName, SearchedBesideTheExecutableThenInTheDataDirectory) {
    const std::vector<String> dirs = HelpSearchDirs();
    ASSERT_EQ(dirs.size(), 2u);
    EXPECT_EQ(dirs[0], QCoreApplication::applicationDirPath().toStdString());
    EXPECT_TRUE(QDir::isAbsolutePath(QString::fromStdString(dirs[1]))) << dirs[1];
    EXPECT_NE(dirs[1], dirs[0]);
}

TEST(HelpFileName, NeverLookedForInTheCurrentDirectory) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = "only_in_current_dir.hlp";
    QFile out(dir.filePath(name));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("@topic 1 x\ny\n");
    out.close();
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const String found = LocateHelpFile(name.toStdString());
    {
        BoxAnswerer answer;
        HelpCall(nullptr, name.toStdString(), HELP_CONTEXT, 1);
        EXPECT_EQ(answer.count(), 1);
        EXPECT_EQ(answer.box().text, "Не найден файл справки only_in_current_dir.hlp.");
    }
    QDir::setCurrent(saved);
    EXPECT_EQ(found, "");
    EXPECT_EQ(ShownViewer(), nullptr);
}

// A window whose F1 asks for topic 3 of the test's help file.
class TOwnerForm : public TForm {
  public:
    explicit TOwnerForm(const String& helpFile);
    TButton* Button1 = nullptr;
    void Button1Click(TObject*) { ShowMessage("in a box"); }
};

const TFont kFont{"MS Sans Serif", -13, false, clWindowText, DEFAULT_CHARSET};
// clang-format off
const ControlRow<TOwnerForm> kOwnerControls[] = {
    {.field = &TOwnerForm::Button1, .name = "Button1", .left = 10, .top = 10, .width = 100,
     .height = 25, .caption = "Кнопка", .font = &kFont, .tabOrder = 0,
     .onClick = &TOwnerForm::Button1Click},
};
// clang-format on

TOwnerForm::TOwnerForm(const String& helpFile) {
    const FormProps props{.Caption = "Владелец",
                          .Width = 300,
                          .Height = 200,
                          .Font = kFont,
                          .HelpContext = 3,
                          .HelpFile = helpFile};
    Build<TOwnerForm>(props, kOwnerControls, {});
}

QWidget* WindowOfForm(TForm* form) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qtbackend::FormOf(w) == form && w->isWindow())
            return w;
    return nullptr;
}

void PressF1(QWidget* window) {
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

TEST_F(HelpFileBesideExecutable, ViewerBelongsToItsOwnerWindow) {
    TOwnerForm owner(name());
    owner.Show();
    Application->ProcessMessages();
    QWidget* ownerWindow = WindowOfForm(&owner);
    ASSERT_TRUE(ownerWindow && ownerWindow->windowHandle());
    HelpCall(&owner, name(), HELP_CONTEXT, 3);
    QWidget* viewer = ShownViewer();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->parentWidget(), nullptr);
    EXPECT_EQ(viewer->windowHandle()->transientParent(), ownerWindow->windowHandle());
    // Without an owner it belongs to no window.
    HelpCall(nullptr, name(), HELP_CONTEXT, 4);
    EXPECT_EQ(viewer->windowHandle()->transientParent(), nullptr);
}

TEST_F(HelpFileBesideExecutable, ViewerOpensCentredOverItsOwnerAndStaysWhereItIsPut) {
    TOwnerForm owner(name());
    owner.Show();
    Application->ProcessMessages();
    QWidget* ownerWindow = WindowOfForm(&owner);
    ASSERT_TRUE(ownerWindow);
    ownerWindow->move(260, 170);
    Application->ProcessMessages();
    HelpCall(&owner, name(), HELP_CONTEXT, 3);
    QWidget* viewer = ShownViewer();
    ASSERT_TRUE(viewer);
    const QPoint offset = viewer->frameGeometry().center() - ownerWindow->frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();

    // Moved by the user and called again: it stays.
    viewer->move(10, 20);
    HelpCall(&owner, name(), HELP_CONTEXT, 4);
    EXPECT_EQ(viewer->frameGeometry().topLeft(), QPoint(10, 20));

    // An owner at the screen's edge: the viewer stays inside the screen.
    viewer->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ownerWindow->move(0, 0);
    HelpCall(&owner, name(), HELP_CONTEXT, 3);
    ASSERT_TRUE(ShownViewer());
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(
        ShownViewer()->frameGeometry()));
}

TEST_F(HelpFileBesideExecutable, F1InAWindowWithHelpOpensItsTopicButNotInABoxOverIt) {
    TOwnerForm owner(name());
    owner.Show();
    Application->ProcessMessages();
    QWidget* ownerWindow = WindowOfForm(&owner);
    ASSERT_TRUE(ownerWindow);
    {
        BoxAnswerer answer("F1,OK");
        owner.Button1->Click();
        EXPECT_EQ(answer.count(), 1);
    }
    EXPECT_EQ(ShownViewer(), nullptr);

    PressF1(ownerWindow);
    ASSERT_TRUE(ShownViewer());
    EXPECT_EQ(ShownViewer()->windowTitle(), "Третий раздел");
}

TEST_F(HelpFileBesideExecutable, TopicIsShownInTheViewer) {
    EXPECT_EQ(LocateHelpFile(name()), QDir(QCoreApplication::applicationDirPath())
                                          .filePath(QString::fromStdString(name()))
                                          .toStdString());
    BoxAnswerer answer;
    HelpCall(nullptr, name(), HELP_CONTEXT, 3);
    EXPECT_EQ(answer.count(), 0);
    QWidget* viewer = ShownViewer();
    ASSERT_TRUE(viewer);
    EXPECT_FALSE(viewer->isModal());
    EXPECT_EQ(viewer->windowTitle(), "Третий раздел");
    EXPECT_EQ(ViewerText(viewer), "Текст третьего раздела.\n\nВторой абзац.");
    EXPECT_TRUE(viewer->findChild<QPlainTextEdit*>("HelpText")->isReadOnly());
}

TEST_F(HelpFileBesideExecutable, CallingAgainReusesTheOpenViewer) {
    HelpCall(nullptr, name(), HELP_CONTEXT, 3);
    QWidget* first = ShownViewer();
    ASSERT_TRUE(first);
    HelpCall(nullptr, name(), HELP_CONTEXT, 4);
    EXPECT_EQ(ShownViewer(), first);
    EXPECT_EQ(first->windowTitle(), "Справка");  // topic 4 has no title
    EXPECT_EQ(ViewerText(first), "Четвёртый без заголовка.");
    int viewers = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        viewers += w->objectName() == "HelpViewer";
    EXPECT_EQ(viewers, 1);
}

TEST_F(HelpFileBesideExecutable, CloseButtonClosesTheViewer) {
    HelpCall(nullptr, name(), HELP_CONTEXT, 3);
    QWidget* viewer = ShownViewer();
    ASSERT_TRUE(viewer);
    QPushButton* close = nullptr;
    for (QPushButton* b : viewer->findChildren<QPushButton*>())
        if (b->text() == "Закрыть")
            close = b;
    ASSERT_TRUE(close);
    close->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ShownViewer(), nullptr);
    HelpCall(nullptr, name(), HELP_CONTEXT, 4);
    ASSERT_TRUE(ShownViewer());
    EXPECT_EQ(ViewerText(ShownViewer()), "Четвёртый без заголовка.");
}

TEST_F(HelpFileBesideExecutable, MissingTopicIsReportedByTheViewer) {
    BoxAnswerer answer;
    HelpCall(nullptr, name(), HELP_CONTEXT, 5);
    ASSERT_EQ(answer.count(), 1);
    EXPECT_EQ(answer.box().caption, "Справка");
    EXPECT_EQ(answer.box().text, "В файле справки " + name() + " нет раздела 5.");
    EXPECT_EQ(answer.box().buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(ShownViewer(), nullptr);
}

TEST_F(HelpFileBesideExecutable, OnlyTheContextCommandDoesAnything) {
    BoxAnswerer answer;
    for (unsigned command : {0u, 2u, 3u, 0x101u}) {
        HelpCall(nullptr, name(), command, 3);
        HelpCall(nullptr, "absent.hlp", command, 3);
    }
    EXPECT_EQ(answer.count(), 0);
    EXPECT_EQ(ShownViewer(), nullptr);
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
    for (const auto& c : cases) {
        BoxAnswerer answer;
        HelpCall(nullptr, c.file, HELP_CONTEXT, 1);
        ASSERT_EQ(answer.count(), 1) << c.file;
        EXPECT_EQ(answer.box().caption, "Справка");
        EXPECT_EQ(answer.box().text, c.report);
        EXPECT_EQ(ShownViewer(), nullptr);
    }
}

}  // namespace
