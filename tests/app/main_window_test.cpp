// Start-up and the main window, on the real forms, answering the real message boxes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

#include "app/Unit2.h"
#include "app/Unit3.h"
#include "app/UnitQuorvel.h"
#include "platform/application.h"
#include "platform/qt/access.h"
#include "support/help_viewer.h"
#include "support/keys.h"
#include "support/modal.h"

namespace {

// Starts the real forms and works the main window through its buttons, menu items, keys and close
// box, then checks which windows are visible, which boxes appeared and whether the application was
// told to end. Every test begins with new forms and Form1 shown; TearDown closes a help viewer
// that is still open before it destroys them. Boxes are answered by a BoxAnswerer created before
// the click that raises them. Keys are sent straight to a widget, so these tests don't depend on
// which window is active.
class MainWindowTest : public testing::Test {
  protected:
    void SetUp() override {
        Application->SetTitle("Quorvel");
        CreateQuorvelForms();
        Form1->SetVisible(true);
        // Lets the events from showing the window run, so focus has settled before a test such as
        // FocusStartsOnExit reads it.
        Application->ProcessMessages();
    }
    void TearDown() override {
        // A viewer left open would be found by a later test, and F1InTheOtherWindowsDoesNothing
        // expects none.
        if (QWidget* viewer = ShownHelpViewer())
            viewer->close();
        Application->DestroyForms();
    }

    // sendEvent delivers the key before it returns, so the event can live on the stack. The
    // messages are processed afterwards so that a viewer opened by the key is there when the test
    // looks for it.
    static void PressF1(QWidget* target) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        Application->ProcessMessages();
    }
};

TEST_F(MainWindowTest, StartUpCreatesTheThreeFormsInOrderWithTheFirstAsMainForm) {
    // Must hold before the elements are indexed, hence ASSERT.
    ASSERT_EQ(Application->Forms().size(), 3u);
    EXPECT_EQ(Application->Forms()[0], Form1);
    EXPECT_EQ(Application->Forms()[1], Form2);
    EXPECT_EQ(Application->Forms()[2], Form3);
    EXPECT_EQ(Application->MainForm(), Form1);
    EXPECT_FALSE(Form2->Visible());
    EXPECT_FALSE(Form3->Visible());
    EXPECT_EQ(Form1->Caption(), "Quorvel");
}

TEST_F(MainWindowTest, LayoutMatchesTheTable) {
    // Rectangles are left, top, right, bottom, so Button1 is 529 − 272 = 257 wide and 521 − 480 =
    // 41 high. A `tabOrder` of −1 marks a label, which has none.
    struct Row {
        TControl* control;
        TRect rect;
        const char* caption;
        int tabOrder;
    };
    const Row rows[] = {
        {Form1->Label1, {72, 72, 761, 153}, "     Вас приветствует программа   \"Quorvel\"", -1},
        {Form1->Label2, {224, 176, 585, 209}, "Для начала работы нажмите одну из клавиш", -1},
        {Form1->Button1, {272, 480, 529, 521}, "Выход", 0},
        {Form1->Button2, {272, 256, 529, 297}, "Модели", 1},
        {Form1->Button3, {272, 328, 529, 369}, "Задания", 2},
        {Form1->Button4, {272, 400, 529, 441}, "Справка", 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.control->Name());
        EXPECT_EQ(r.control->ClientRect(), r.rect);
        EXPECT_EQ(r.control->Caption(), r.caption);
        // Only controls derived from TWinControl have a tab order; for the others the cast gives
        // null and the column is not read.
        if (auto* w = dynamic_cast<TWinControl*>(r.control)) {
            EXPECT_EQ(w->TabOrder(), r.tabOrder);
        }
    }
    EXPECT_EQ(Form1->Label1->Font(),
              (TFont{"Courier New", -32, true, clWindowText, RUSSIAN_CHARSET}));
    EXPECT_EQ(Form1->Label1->Cursor(), crHandPoint);
    EXPECT_EQ(Form1->Button1->Font().Height, -16);
    EXPECT_EQ(Form1->Color(), clTeal);
    EXPECT_EQ(Form1->BorderWidth(), 5);
    // 796 × 602 outer, less the frame, the menu bar and the 5-pixel band.
    EXPECT_EQ(Form1->ClientWidth(), 796 - 8 - 10);
    EXPECT_EQ(Form1->ClientHeight(), 602 - 8 - 17 - 19 - 10);
}

TEST_F(MainWindowTest, MenuBarAndAboutMenu) {
    const std::vector<TMenuItem*>& bar = Form1->Menu()->Items();
    // The loop below runs over the menu and indexes `captions`, so the two lengths must agree
    // first.
    ASSERT_EQ(bar.size(), 5u);
    const char* captions[] = {"Модели", "Задания", "Справка", "Выход", "О программе  "};
    for (size_t i = 0; i < bar.size(); ++i)
        EXPECT_EQ(bar[i]->Caption(), captions[i]);
    ASSERT_EQ(Form1->N13->Items().size(), 5u);
    EXPECT_EQ(Form1->N20001->Caption(), "\"Quorvel\"");
    EXPECT_EQ(Form1->N11->Caption(), "Версия 1.0");
    // The About items only close the menu.
    for (TMenuItem* item : Form1->N13->Items()) {
        // With no handler attached, the click that follows can have no effect on windows or
        // application, as the checks after the loop confirm.
        EXPECT_FALSE(item->OnClick);
        item->Click();
    }
    EXPECT_FALSE(Form2->Visible());
    EXPECT_FALSE(Form3->Visible());
    EXPECT_FALSE(Application->Terminated());
}

TEST_F(MainWindowTest, FocusStartsOnExit) {
    EXPECT_EQ(QApplication::focusWidget(), qtbackend::WidgetOf(*Form1->Button1));
}

TEST_F(MainWindowTest, EnterOrSpaceOnTheFocusedButtonPressesIt) {
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(int(key));
        // "No" keeps the program running, so the next key meets the same state.
        BoxAnswerer answer("No");
        // Focus starts there (FocusStartsOnExit); the offscreen platform gives it back to no one
        // after a box, so the keys go to the button itself.
        QWidget* focused = qtbackend::WidgetOf(*Form1->Button1);
        PressKey(focused, key);
        Application->ProcessMessages();
        // The answerer is new for each key, so exactly one box means that one key stroke pressed
        // the button once.
        ASSERT_EQ(answer.count(), 1);
        EXPECT_EQ(answer.box().caption, "Confirm");
    }
}

TEST_F(MainWindowTest, TabRunsExitModelsTasksHelp) {
    // Reads Qt's focus chain instead of sending Tab keys, so it needs no active window.
    QWidget* w = qtbackend::WidgetOf(*Form1->Button1);
    EXPECT_EQ(w->nextInFocusChain(), qtbackend::WidgetOf(*Form1->Button2));
    EXPECT_EQ(qtbackend::WidgetOf(*Form1->Button2)->nextInFocusChain(),
              qtbackend::WidgetOf(*Form1->Button3));
    EXPECT_EQ(qtbackend::WidgetOf(*Form1->Button3)->nextInFocusChain(),
              qtbackend::WidgetOf(*Form1->Button4));
}

TEST_F(MainWindowTest, ModelsAndTasksShowOneWindowAndHideTheOther) {
    // The lambdas look up Form1 when they run, but `shows` and `hides` are filled when the table
    // is built, so the forms must exist by then.
    struct Command {
        const char* name;
        std::function<void()> click;
        TForm* shows;
        TForm* hides;
    };
    const Command commands[] = {
        {"Button2", [] { Form1->Button2->Click(); }, Form2, Form3},
        {"N1", [] { Form1->N1->Click(); }, Form2, Form3},
        {"Button3", [] { Form1->Button3->Click(); }, Form3, Form2},
        {"N2", [] { Form1->N2->Click(); }, Form3, Form2},
    };
    for (const Command& c : commands) {
        SCOPED_TRACE(c.name);
        // Shown first, so that finding it hidden afterwards is the work of the command.
        c.hides->SetVisible(true);
        c.click();
        EXPECT_TRUE(c.shows->Visible());
        EXPECT_FALSE(c.hides->Visible());
        // Again while it is visible: it stays, the other is still hidden.
        c.click();
        EXPECT_TRUE(c.shows->Visible());
        EXPECT_FALSE(c.hides->Visible());
        // Hidden again, because the next command may show the same form and must start without it:
        // Button2 and N1 both open Form2.
        c.shows->SetVisible(false);
    }
    EXPECT_TRUE(Form1->Visible());
}

TEST_F(MainWindowTest, HelpHintShowsThePlainBox) {
    // The unary plus turns each lambda into a plain function pointer. Without it the two would
    // have different types and the list could not be deduced.
    for (auto click : {+[] { Form1->Button4->Click(); }, +[] { Form1->N3->Click(); }}) {
        BoxAnswerer answer("OK");
        click();
        ASSERT_EQ(answer.count(), 1);
        const SeenBox& box = answer.box();
        EXPECT_EQ(box.caption, "Quorvel");
        EXPECT_EQ(box.text, "Если выхотите воспользоваться СПРАВКОЙ, нажмите клавишу F1");
        EXPECT_EQ(box.icon, "");
        EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
        // The only button is both default and cancel, so Enter and Escape both end at OK.
        EXPECT_EQ(box.defaultButton, "OK");
        EXPECT_EQ(box.cancelButton, "OK");
    }
}

TEST_F(MainWindowTest, ExitConfirmationAsksAndOnlyYesEndsTheProgram) {
    struct Case {
        const char* press;
        bool ends;
    };
    // "Yes" comes last because it ends the application. Escape and the box's close button must act
    // like "No".
    const Case cases[] = {{"No", false}, {"Escape", false}, {"Close", false}, {"Yes", true}};
    for (bool fromMenu : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.press) + (fromMenu ? " (menu)" : " (button)"));
            // Shown on every pass, so the check after the answer can tell that the box hid no
            // window.
            Form2->SetVisible(true);
            BoxAnswerer answer(c.press);
            if (fromMenu)
                Form1->N4->Click();
            else
                Form1->Button1->Click();
            ASSERT_EQ(answer.count(), 1);
            const SeenBox& box = answer.box();
            EXPECT_EQ(box.caption, "Confirm");
            EXPECT_EQ(box.text, "Вы действительно хотите закончить работу?");
            EXPECT_EQ(box.icon, "question");
            EXPECT_EQ(box.buttons, (std::vector<std::string>{"Yes", "No"}));
            EXPECT_EQ(box.defaultButton, "Yes");
            EXPECT_EQ(box.cancelButton, "No");
            EXPECT_EQ(Application->Terminated(), c.ends);
            // Even after "Yes" both windows are still visible at this point: the answer sets the
            // terminated state and does not hide them.
            EXPECT_TRUE(Form1->Visible());
            EXPECT_TRUE(Form2->Visible());
            if (c.ends) {
                // The terminated state would spoil the menu round, so the forms are torn down and
                // built again. The second set belongs to the fixture's own TearDown.
                TearDown();
                SetUp();
            }
        }
    }
}

TEST_F(MainWindowTest, TheMainWindowsCloseBoxEndsTheProgramWithoutAsking) {
    Form2->SetVisible(true);
    // Nothing should need answering; it is here to count a box that appears after all.
    BoxAnswerer answer("OK");
    qtbackend::WindowOf(*Form1).window->close();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(answer.count(), 0);
}

TEST_F(MainWindowTest, OtherWindowsCloseBoxOnlyHidesThem) {
    Form2->SetVisible(true);
    // Closes the Qt window itself, as its close box would, instead of calling SetVisible on the
    // form.
    qtbackend::WindowOf(*Form2).window->close();
    EXPECT_FALSE(Form2->Visible());
    EXPECT_FALSE(Application->Terminated());
}

TEST_F(MainWindowTest, F1OnAControlOpensTheMainWindowTopic) {
    // The key goes to a button, yet the topic opened is that of the whole window.
    PressF1(qtbackend::WidgetOf(*Form1->Button3));
    QWidget* viewer = ShownHelpViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->windowTitle(), "Главное окно");
}

TEST_F(MainWindowTest, F1InAnOpenMenuAsksForTheContents) {
    QMenu* about = qtbackend::MenuOf(*Form1->N13);
    ASSERT_NE(about, nullptr);
    // popup returns at once, whereas exec would wait until the menu closed and the key could not
    // be sent.
    about->popup(QPoint(100, 100));
    Application->ProcessMessages();
    PressF1(about);
    // The menu is closed before the viewer is looked up, so it does not stay open past the test.
    about->close();
    QWidget* viewer = ShownHelpViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->windowTitle(), "Содержание");
}

TEST_F(MainWindowTest, F1InTheOtherWindowsDoesNothing) {
    // Both forms are shown first, so the missing viewer cannot be put down to hidden windows.
    Form2->SetVisible(true);
    Form3->SetVisible(true);
    PressF1(qtbackend::WidgetOf(*Form2->Button1));
    PressF1(qtbackend::WidgetOf(*Form3->Button1));
    EXPECT_EQ(ShownHelpViewer(), nullptr);
}

}  // namespace
