// The tasks window's screens: what each handler shows and hides, the "Разделы" drop-down, and
// hiding by the close box or by the main window's "Модели".
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "app/Unit3.h"
#include "app/UnitQuorvel.h"
#include "platform/application.h"
#include "support/surface.h"

namespace {

// The area checks count pixels of this colour as bare window, so a control whose whole rectangle
// counts is showing nothing of itself.
const TColor kWindowColour = RGB(91, 162, 164);
const std::string kTitleI = "Раздел I. Изменение и измерение спроса";

class TasksWindow : public testing::Test {
  protected:
    void SetUp() override {
        // The forms must exist before either is shown. Form1 is opened as well because the tests
        // reopen Form3 through a button on it.
        CreateQuorvelForms();
        Form1->SetVisible(true);
        Form3->SetVisible(true);
    }
    void TearDown() override { Application->DestroyForms(); }

    // Right and bottom are exclusive, so a control at 8, 8 that is 292 wide and 16 high gives the
    // rectangle 8, 8, 300, 24 and an area of 4672.
    static TRect RectOf(const TControl* c) {
        return Rect(c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height());
    }
    static int Area(const TRect& r) { return (r.Right - r.Left) * (r.Bottom - r.Top); }
    // The control's own Left and Top are passed on as form coordinates without conversion, so this
    // suits controls placed directly on the form.
    static int WindowColoured(const TControl* c) {
        return CountPixels(*Form3, RectOf(c), kWindowColour);
    }
};

// The window manager's close request, as the title bar's close box sends it.
void PressCloseBox() {
    QWindow* tasks = nullptr;
    // The window is found by its visible title alone, so the text here must match the form's
    // caption. With several matches the last one is taken.
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
        if (w->isVisible() && w->title() == QString::fromUtf8("Задания"))
            tasks = w;
    }
    // A failed assertion returns from this helper only. The calling test goes on, and its check
    // that the form is hidden then fails too.
    ASSERT_NE(tasks, nullptr);
    tasks->close();
    // Pending events are handled here, so the caller can check the form's state at once.
    Application->ProcessMessages();
}

// Returns null when no visible window bears the title, so callers check the result before using
// it.
QWidget* TasksTopLevel() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowTitle() == QString::fromUtf8("Задания"))
            return w;
    }
    return nullptr;
}

// Every control's own state, to show that something left the controls alone.
using ControlState = std::tuple<std::string, bool, bool, std::string>;
// Entries follow the order of AllControls, so two snapshots are equal only if the order matches
// too. Positions, sizes and colours are not recorded.
std::vector<ControlState> StateOf(const TForm& form) {
    std::vector<ControlState> state;
    for (const TControl* c : form.AllControls())
        state.emplace_back(c->Name(), c->Visible(), c->Enabled(), c->Caption());
    return state;
}

void ExpectScreenInvariants(const char* after) {
    SCOPED_TRACE(after);
    // The three flags add up as integers: 0 on the first screen, 1 inside a section.
    const int labels =
        Form3->Label1->Visible() + Form3->Label2->Visible() + Form3->Label3->Visible();
    EXPECT_LE(labels, 1);
    const bool first = Form3->Button2->Visible();
    EXPECT_EQ(Form3->Button3->Visible(), first);
    EXPECT_EQ(Form3->Button4->Visible(), first);
}

struct Action {
    const char* name;
    std::function<void()> click;
    // A member pointer names the label without needing a form, since this table is filled before
    // any form is created.
    TLabel* TForm3::*shows;  // nullptr: the first screen
    bool windowStaysOpen;
    bool needsFirstScreen;  // a section button, clickable only there
};

// The lambdas read Form3 when they are called, not when the table is built, so they act on the
// form of the test now running.
const Action kActions[] = {
    {"Button1", [] { Form3->Button1->Click(); }, nullptr, false, false},
    {"N4", [] { Form3->N4->Click(); }, nullptr, false, false},
    {"N1", [] { Form3->N1->Click(); }, &TForm3::Label1, true, false},
    {"Button2", [] { Form3->Button2->Click(); }, &TForm3::Label1, true, true},
    {"I1", [] { Form3->I1->Click(); }, &TForm3::Label1, true, false},
    {"Button3", [] { Form3->Button3->Click(); }, &TForm3::Label2, true, true},
    {"Button4", [] { Form3->Button4->Click(); }, &TForm3::Label3, true, true},
    {"II1", [] { Form3->II1->Click(); }, &TForm3::Label2, true, false},
    {"III1", [] { Form3->III1->Click(); }, &TForm3::Label3, true, false},
};

// Every handler run after every other one, so each runs from every screen the others leave.
TEST_F(TasksWindow, EveryHandlerLeavesOneSectionOrTheFirstScreen) {
    auto run = [](const Action& h) {
        SCOPED_TRACE(h.name);
        // Reopen as the user would: by "Задания", and by "Выход" first when a section button
        // is wanted but hidden.
        if (h.needsFirstScreen && Form3->Visible() && !Form3->Button2->Visible())
            Form3->Button1->Click();
        // This check has to follow the exit click above, which itself hides the window. Reopening
        // then brings back the first screen with its section buttons.
        if (!Form3->Visible())
            Form1->Button3->Click();
        h.click();
        ExpectScreenInvariants(h.name);
        // A null entry in the table equals none of the three member pointers, so all the labels
        // are then expected to be hidden.
        for (TLabel* TForm3::*label : {&TForm3::Label1, &TForm3::Label2, &TForm3::Label3})
            EXPECT_EQ((Form3->*label)->Visible(), label == h.shows);
        EXPECT_EQ(Form3->Button2->Visible(), h.shows == nullptr);
        EXPECT_EQ(Form3->Visible(), h.windowStaysOpen);
        // These flags are the controls' own: they stay true even when the handler has just hidden
        // the window around them.
        EXPECT_TRUE(Form3->Button1->Visible());
        EXPECT_TRUE(Form3->Label4->Visible());
        EXPECT_TRUE(Form3->Image1->Visible());
    };
    // Nine actions give 81 ordered pairs, each action also following itself. The form is not
    // recreated between pairs, so a pair starts from whatever the last one left.
    for (const Action& first : kActions) {
        for (const Action& second : kActions) {
            SCOPED_TRACE(std::string(first.name) + " then " + second.name);
            run(first);
            run(second);
        }
    }
}

TEST_F(TasksWindow, FirstActivationFocusesExitButtonFirstInTabOrder) {
    // Activation and focus arrive as events, so they are processed before the focus widget is
    // read.
    Application->ProcessMessages();
    QWidget* tasks = TasksTopLevel();
    ASSERT_NE(tasks, nullptr);
    ASSERT_NE(tasks->focusWidget(), nullptr);
    EXPECT_EQ(tasks->focusWidget()->objectName().toStdString(), "Button1");
}

TEST_F(TasksWindow, OpeningSectionsMenuWithoutChoiceShowsBareTitleOverThePhoto) {
    // The photograph and the prompt must show some other colour at first, or the equalities after
    // the click would prove nothing.
    ASSERT_LT(WindowColoured(Form3->Image1), Area(RectOf(Form3->Image1)));
    ASSERT_LT(WindowColoured(Form3->Label4), Area(RectOf(Form3->Label4)));

    Form3->N1->Click();
    EXPECT_TRUE(Form3->Label1->Visible());
    EXPECT_EQ(Form3->Label1->Caption(), kTitleI);
    EXPECT_FALSE(Form3->Label2->Visible());
    EXPECT_FALSE(Form3->Label3->Visible());
    EXPECT_FALSE(Form3->Button2->Visible());
    EXPECT_FALSE(Form3->Button3->Visible());
    EXPECT_FALSE(Form3->Button4->Visible());
    EXPECT_TRUE(Form3->Button1->Visible());
    // The opaque section label covers the prompt and the photograph; its one line lies above both.
    EXPECT_EQ(WindowColoured(Form3->Image1), Area(RectOf(Form3->Image1)));
    EXPECT_EQ(WindowColoured(Form3->Label4), Area(RectOf(Form3->Label4)));
    // The strip holds 292 * 16 = 4672 pixels. Fewer in the window colour means that the title's
    // text was drawn there.
    EXPECT_LT(CountPixels(*Form3, Rect(8, 8, 300, 24), kWindowColour), 292 * 16);

    Form3->Button1->Click();
    EXPECT_FALSE(Form3->Visible());
    // Reopening after the exit button must reset the section, unlike reopening after the two ways
    // of hiding tested further down.
    Form1->Button3->Click();
    EXPECT_FALSE(Form3->Label1->Visible());
    EXPECT_TRUE(Form3->Button2->Visible());
    EXPECT_TRUE(Form3->Button3->Visible());
    EXPECT_TRUE(Form3->Button4->Visible());
    EXPECT_LT(WindowColoured(Form3->Image1), Area(RectOf(Form3->Image1)));
}

TEST_F(TasksWindow, OpeningSectionsMenuThenChoosingAnotherSectionLeavesNoTraceOfSectionI) {
    // The second pass starts from the section II screen that the first one left, so N1 is also
    // tried from inside another section.
    for (TMenuItem* TForm3::*item : {&TForm3::II1, &TForm3::III1}) {
        Form3->N1->Click();
        (Form3->*item)->Click();
        EXPECT_FALSE(Form3->Label1->Visible());
        EXPECT_EQ(Form3->Label1->Caption(), kTitleI);
        EXPECT_EQ(Form3->Label2->Visible(), item == &TForm3::II1);
        EXPECT_EQ(Form3->Label3->Visible(), item == &TForm3::III1);
    }
}

struct Hider {
    const char* name;
    std::function<void()> hide;
};
// GoogleTest finds this overload by argument type and prints the name instead of the object's raw
// bytes.
void PrintTo(const Hider& h, std::ostream* os) {
    *os << h.name;
}

class TasksHiding : public TasksWindow, public testing::WithParamInterface<Hider> {};

TEST_P(TasksHiding, HidesWithoutTouchingAControlAndReopensAsItWas) {
    // Section III differs from the first screen, so a reopening that reset the form would be
    // noticed.
    Form3->Button4->Click();
    const auto shown = StateOf(*Form3);
    GetParam().hide();
    EXPECT_FALSE(Form3->Visible());
    // The snapshot can match while the form is hidden because Visible reports each control's own
    // flag, not whether it can be seen.
    EXPECT_EQ(StateOf(*Form3), shown);

    Form1->Button3->Click();
    EXPECT_TRUE(Form3->Visible());
    EXPECT_EQ(StateOf(*Form3), shown);
    EXPECT_TRUE(Form3->Label3->Visible());
    EXPECT_FALSE(Form3->Button2->Visible());
}

INSTANTIATE_TEST_SUITE_P(ByCloseBoxOrModels, TasksHiding,
                         testing::Values(Hider{"CloseBox", [] { PressCloseBox(); }},
                                         Hider{"Models", [] { Form1->Button2->Click(); }}),
                         [](const testing::TestParamInfo<Hider>& info) {
                             // The name ends the test's full name, so it may hold only letters,
                             // digits and underscores and must differ between parameters.
                             return std::string(info.param.name);
                         });

}  // namespace
