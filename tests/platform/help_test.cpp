// The help viewer as Qt shows it: its window, owner, place, text and close button, and F1.
#include "platform/help.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/layout.h"
#include "platform/qt/access.h"
#include "support/help_viewer.h"
#include "support/modal.h"

namespace {

// Closing may leave the widget waiting on a posted deferred delete, so those deletes are delivered
// here at once. With no viewer open the call just flushes whatever deletes are pending.
void CloseViewer() {
    if (QWidget* viewer = ShownHelpViewer())
        viewer->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A help file of the test's own, next to the test program, removed afterwards.
class HelpFileBesideExecutable : public testing::Test {
  protected:
    void SetUp() override {
        // The process id in the name keeps two runs of the test program at the same time from
        // writing and removing each other's file.
        name_ = "help_test_" + std::to_string(QCoreApplication::applicationPid()) + ".hlp";
        path_ =
            QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromStdString(name_));
        QFile out(path_);
        // A failure here ends SetUp, and gtest then skips the test body but still runs TearDown.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // Topic 3 has a title on its marker line and two paragraphs, topic 4 has a body and no
        // title. The tests below rely on both shapes. The text reaches the disk when the local
        // QFile is destroyed at the end of SetUp.
        out.write(
            "@topic 3 Третий раздел\nТекст третьего раздела.\n\n"
            "Второй абзац.\n@topic 4\nЧетвёртый без заголовка.\n");
    }
    // The viewer goes before the file, and no test leaves one open for the next test to find and
    // reuse.
    void TearDown() override {
        CloseViewer();
        QFile::remove(path_);
    }
    const String& name() const { return name_; }

  private:
    String name_;
    QString path_;
};

// The order matters as well as the content: the program's own directory comes first.
TEST(HelpFileName, SearchedBesideTheExecutableThenInTheDataDirectory) {
    const std::vector<String> dirs = HelpSearchDirs();
    ASSERT_EQ(dirs.size(), 2u);
    EXPECT_EQ(dirs[0], QCoreApplication::applicationDirPath().toStdString());
    // The data directory depends on the user and the system, so the test asks just for an absolute
    // path that differs from the first one.
    EXPECT_TRUE(QDir::isAbsolutePath(QString::fromStdString(dirs[1]))) << dirs[1];
    EXPECT_NE(dirs[1], dirs[0]);
}

// A window whose F1 asks for topic 3 of the test's help file.
class TOwnerForm : public TForm {
  public:
    explicit TOwnerForm(const String& helpFile);
    TButton* Button1 = nullptr;
    // Opens a box over the form, which gives the F1 test a moment when F1 is pressed in a box
    // whose owner has help.
    void Button1Click(TObject*) { ShowMessage("in a box"); }
};

// The control row below stores this font's address, so the font has to outlive the table's use.
const TFont kFont{"MS Sans Serif", -13, false, clWindowText, DEFAULT_CHARSET};
// clang-format off
const ControlRow<TOwnerForm> kOwnerControls[] = {
    {.field = &TOwnerForm::Button1, .name = "Button1", .left = 10, .top = 10, .width = 100,
     .height = 25, .caption = "Кнопка", .font = &kFont, .tabOrder = 0,
     .onClick = &TOwnerForm::Button1Click},
};
// clang-format on

TOwnerForm::TOwnerForm(const String& helpFile) {
    // HelpContext and HelpFile are what F1 in this window works from. The file is given by bare
    // name, so finding it depends on the search directories.
    const FormProps props{.Caption = "Владелец",
                          .Width = 300,
                          .Height = 200,
                          .Font = kFont,
                          .HelpContext = 3,
                          .HelpFile = helpFile};
    // Button1 is filled in through the member pointer in its row. The last argument is the menu
    // table, empty for this form.
    Build<TOwnerForm>(props, kOwnerControls, {});
}

// Finds the native side of a form by asking each top-level widget which form it belongs to.
// Returns null when none matches, so callers assert the result before using it.
QWidget* WindowOfForm(TForm* form) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qtbackend::FormOf(w) == form && w->isWindow())
            return w;
    return nullptr;
}

// Sends the key where the keyboard would, to the focused child, or to the window if nothing has
// focus. Qt passes a key event that a child ignores on to its parent, so the form's window can
// still see it. sendEvent returns after delivery, so the result can be checked on the next line.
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
    // Ownership is compared between QWindow handles, so the owner must already have one.
    ASSERT_TRUE(ownerWindow && ownerWindow->windowHandle());
    HelpCall(&owner, name(), HELP_CONTEXT, 3);
    QWidget* viewer = ShownHelpViewer();
    ASSERT_TRUE(viewer);
    // The link is made at the window level, by transient parent, and not by QWidget parentage.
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
    // Puts the owner at a known place away from the corner, so that centring over it is not mixed
    // up with being pushed back inside the screen.
    ownerWindow->move(260, 170);
    Application->ProcessMessages();
    HelpCall(&owner, name(), HELP_CONTEXT, 3);
    QWidget* viewer = ShownHelpViewer();
    ASSERT_TRUE(viewer);
    const QPoint offset = viewer->frameGeometry().center() - ownerWindow->frameGeometry().center();
    // Two pixels in all are allowed for halving odd sizes: an offset of (1,-1) has length 2 and
    // passes, (2,1) has length 3 and fails.
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();

    // Moved by the user and called again: it stays.
    viewer->move(10, 20);
    HelpCall(&owner, name(), HELP_CONTEXT, 4);
    EXPECT_EQ(viewer->frameGeometry().topLeft(), QPoint(10, 20));

    // An owner at the screen's edge: the viewer stays inside the screen.
    viewer->close();
    // Without this the closed viewer could still be alive at the next call. The placing of a fresh
    // viewer is what is tested next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Plain centring would fail here for a viewer larger than its owner: one 500 wide over an
    // owner 300 wide at x = 0 would start at x = -100.
    ownerWindow->move(0, 0);
    HelpCall(&owner, name(), HELP_CONTEXT, 3);
    ASSERT_TRUE(ShownHelpViewer());
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(
        ShownHelpViewer()->frameGeometry()));
}

TEST_F(HelpFileBesideExecutable, F1InAWindowWithHelpOpensItsTopicButNotInABoxOverIt) {
    TOwnerForm owner(name());
    owner.Show();
    Application->ProcessMessages();
    QWidget* ownerWindow = WindowOfForm(&owner);
    ASSERT_TRUE(ownerWindow);
    {
        // The steps run in order inside the one box: F1 first, then OK to end it. The answerer
        // must exist before the click, which does not return until the box is closed.
        BoxAnswerer answer("F1,OK");
        owner.Button1->Click();
        EXPECT_EQ(answer.count(), 1);
    }
    EXPECT_EQ(ShownHelpViewer(), nullptr);

    // The same key sent to the window itself does open the topic, so the null above comes from the
    // box and not from a dead key.
    PressF1(ownerWindow);
    ASSERT_TRUE(ShownHelpViewer());
    EXPECT_EQ(ShownHelpViewer()->windowTitle(), "Третий раздел");
}

TEST_F(HelpFileBesideExecutable, TopicIsShownInTheViewer) {
    EXPECT_EQ(LocateHelpFile(name()), QDir(QCoreApplication::applicationDirPath())
                                          .filePath(QString::fromStdString(name()))
                                          .toStdString());
    // An answerer without steps, here to count boxes: zero shows that the call raised no message
    // box, for an error or otherwise.
    BoxAnswerer answer;
    HelpCall(nullptr, name(), HELP_CONTEXT, 3);
    EXPECT_EQ(answer.count(), 0);
    QWidget* viewer = ShownHelpViewer();
    ASSERT_TRUE(viewer);
    EXPECT_FALSE(viewer->isModal());
    EXPECT_EQ(viewer->windowTitle(), "Третий раздел");
    // The marker line is not part of the text, the blank line between paragraphs is kept, and the
    // line break before the next marker is dropped.
    EXPECT_EQ(HelpViewerText(viewer), "Текст третьего раздела.\n\nВторой абзац.");
}

TEST_F(HelpFileBesideExecutable, CallingAgainReusesTheOpenViewer) {
    HelpCall(nullptr, name(), HELP_CONTEXT, 3);
    QWidget* first = ShownHelpViewer();
    ASSERT_TRUE(first);
    HelpCall(nullptr, name(), HELP_CONTEXT, 4);
    // The same pointer means the widget was refilled, not replaced by a new one.
    EXPECT_EQ(ShownHelpViewer(), first);
    EXPECT_EQ(first->windowTitle(), "Справка");  // topic 4 has no title
    EXPECT_EQ(HelpViewerText(first), "Четвёртый без заголовка.");
    // Each match adds 1. The count would show a second viewer left behind, which comparing one
    // pointer cannot.
    int viewers = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        viewers += w->objectName() == "HelpViewer";
    EXPECT_EQ(viewers, 1);
}

TEST_F(HelpFileBesideExecutable, CloseButtonClosesTheViewer) {
    HelpCall(nullptr, name(), HELP_CONTEXT, 3);
    QWidget* viewer = ShownHelpViewer();
    ASSERT_TRUE(viewer);
    // The button is found by its caption, so changing that text makes the assertion below fail.
    QPushButton* close = nullptr;
    for (QPushButton* b : viewer->findChildren<QPushButton*>())
        if (b->text() == "Закрыть")
            close = b;
    ASSERT_TRUE(close);
    close->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ShownHelpViewer(), nullptr);
    // The earlier pointer may dangle by now, so the viewer is looked up again. A closed viewer
    // must not keep the next call from showing its topic.
    HelpCall(nullptr, name(), HELP_CONTEXT, 4);
    ASSERT_TRUE(ShownHelpViewer());
    EXPECT_EQ(HelpViewerText(ShownHelpViewer()), "Четвёртый без заголовка.");
}

}  // namespace
