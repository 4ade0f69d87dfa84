// The focus and activation table (tests/scenarios/focus.txt) on the desktop: the real forms on Qt
// offscreen, the keys and clicks delivered as the window system delivers them, and the active
// window and the focused widget read back from Qt.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QWidget>
#include <map>
#include <memory>
#include <string>

#include "app/Unit2.h"
#include "app/Unit3.h"
#include "app/UnitQuorvel.h"
#include "platform/application.h"
#include "platform/qt/formwindow.h"
#include "support/keys.h"
#include "support/modal.h"
#include "support/scenario.h"

namespace {

TForm* FormNamed(const std::string& name) {
    const std::map<std::string, TForm*> forms{{"Form1", Form1}, {"Form2", Form2}, {"Form3", Form3}};
    const auto it = forms.find(name);
    return it == forms.end() ? nullptr : it->second;
}

QWidget* HelpViewer() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "HelpViewer" && w->isVisible())
            return w;
    return nullptr;
}

// Where the keys go: the focused widget, else the active window.
QWidget* KeyTarget() {
    if (QWidget* w = QApplication::focusWidget())
        return w;
    return QApplication::activeWindow();
}

// What a window manager does on a click: the window under the pointer becomes active first.
void ActivateWindowOf(TForm& form) {
    QWidget* window = qtbackend::WindowOf(form).window;
    if (QApplication::activeWindow() != window) {
        window->activateWindow();
        Application->ProcessMessages();
    }
}

QAction* ActionNamed(TForm& form, const std::string& name) {
    for (const auto& [item, action] : qtbackend::WindowOf(form).actions)
        if (item->Name() == name)
            return action;
    return nullptr;
}

class FocusTableTest : public testing::Test {
  protected:
    void SetUp() override {
        Application->SetTitle("Quorvel");
        CreateQuorvelForms();
        Form1->SetVisible(true);
        Application->ProcessMessages();
    }
    void TearDown() override {
        if (QWidget* viewer = HelpViewer())
            viewer->close();
        Application->DestroyForms();
    }
};

TEST_F(FocusTableTest, EveryStepLeavesTheKeyboardWhereTheTableSays) {
    std::string error;
    const std::vector<ScenarioStep> steps = ReadScenario(QUORVEL_FOCUS_TABLE, error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_FALSE(steps.empty());
    std::unique_ptr<BoxAnswerer> answerer;
    std::string press = "OK";
    for (const ScenarioStep& step : steps) {
        const std::vector<std::string>& w = step.words;
        const std::string at = "line " + std::to_string(step.line) + ": " + w[0];
        if (w[0] == "answer") {
            press = w.at(1);
            continue;
        }
        answerer = std::make_unique<BoxAnswerer>(press);
        if (w[0] == "expect") {
            ASSERT_EQ(w.size(), 3u) << at;
            TForm* form = FormNamed(w[1]);
            ASSERT_TRUE(form) << at;
            EXPECT_EQ(QApplication::activeWindow(), qtbackend::WindowOf(*form).window) << at;
            const TControl* focused = qtbackend::ControlOf(QApplication::focusWidget());
            EXPECT_EQ(focused ? focused->Name() : "-", w[2]) << at;
        } else if (w[0] == "click") {
            TForm* form = FormNamed(w.at(1));
            ASSERT_TRUE(form) << at;
            TControl* c = form->FindControl(w.at(2));
            ASSERT_TRUE(c && c->Showing() && c->Enabled()) << at;
            ActivateWindowOf(*form);
            QWidget* widget = qtbackend::WidgetOf(*c);
            // A press from the window system gives a click-focus widget the focus first.
            if (widget->focusPolicy() & Qt::ClickFocus)
                widget->setFocus(Qt::MouseFocusReason);
            const QPoint centre = widget->rect().center();
            QMouseEvent down(QEvent::MouseButtonPress, centre, widget->mapToGlobal(centre),
                             Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(widget, &down);
            QMouseEvent up(QEvent::MouseButtonRelease, centre, widget->mapToGlobal(centre),
                           Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(widget, &up);
        } else if (w[0] == "press") {
            PressKey(KeyTarget(), Qt::Key_Space, Qt::NoModifier, " ");
        } else if (w[0] == "tab" || w[0] == "backtab") {
            ASSERT_TRUE(KeyTarget()) << at;
            PressKey(KeyTarget(), w[0] == "tab" ? Qt::Key_Tab : Qt::Key_Backtab,
                     w[0] == "tab" ? Qt::NoModifier : Qt::ShiftModifier);
        } else if (w[0] == "menu") {
            TForm* form = FormNamed(w.at(1));
            ASSERT_TRUE(form) << at;
            ActivateWindowOf(*form);
            for (std::size_t i = 2; i < w.size(); ++i) {
                QAction* action = ActionNamed(*form, w[i]);
                ASSERT_TRUE(action) << at << " " << w[i];
                if (QMenu* sub = action->menu()) {
                    emit sub->aboutToShow();
                    continue;
                }
                action->trigger();
            }
        } else if (w[0] == "close") {
            TForm* form = FormNamed(w.at(1));
            ASSERT_TRUE(form) << at;
            qtbackend::WindowOf(*form).window->close();
        } else if (w[0] == "help") {
            ASSERT_TRUE(KeyTarget()) << at;
            PressKey(KeyTarget(), Qt::Key_F1);
        } else if (w[0] == "helpshown") {
            EXPECT_TRUE(HelpViewer()) << at;
            EXPECT_EQ(QApplication::activeWindow(), HelpViewer()) << at;
        } else if (w[0] == "closehelp") {
            QWidget* viewer = HelpViewer();
            ASSERT_TRUE(viewer) << at;
            viewer->findChild<QPushButton*>("HelpClose")->click();
        } else {
            FAIL() << at << ": no such step";
        }
        Application->ProcessMessages();
        answerer.reset();
        press = "OK";
    }
}

}  // namespace
