// The focus and activation table on the desktop: the real forms on Qt offscreen, the keys and
// clicks delivered as the window system delivers them, and the active window and the focused
// widget read back from Qt. The same table runs on the recording backend (focus_core_test) and on
// the page (tests/web/focus.test.js).
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QWidget>

#include "app/focus_table.h"
#include "platform/qt/formwindow.h"
#include "support/help_viewer.h"
#include "support/keys.h"

namespace {

// Where the keys go: the focused widget, else the active window.
QWidget* KeyTarget() {
    if (QWidget* w = QApplication::focusWidget())
        return w;
    return QApplication::activeWindow();
}

class QtDriver : public FocusDriver {
  public:
    void Click(TForm& form, TControl& c) override {
        ActivateWindowOf(form);
        QWidget* widget = qtbackend::WidgetOf(c);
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
    }
    void Press() override { PressKey(KeyTarget(), Qt::Key_Space, Qt::NoModifier, " "); }
    void Tab(bool forward) override {
        ASSERT_TRUE(KeyTarget());
        PressKey(KeyTarget(), forward ? Qt::Key_Tab : Qt::Key_Backtab,
                 forward ? Qt::NoModifier : Qt::ShiftModifier);
    }
    void ChooseMenu(TForm& form, const std::vector<TMenuItem*>& items) override {
        ActivateWindowOf(form);
        const auto& actions = qtbackend::WindowOf(form).actions;
        for (TMenuItem* item : items) {
            QAction* action = actions.at(item);
            if (QMenu* sub = action->menu())
                emit sub->aboutToShow();
            else
                action->trigger();
        }
    }
    void CloseBox(TForm& form) override { qtbackend::WindowOf(form).window->close(); }
    void HelpKey() override {
        ASSERT_TRUE(KeyTarget());
        PressKey(KeyTarget(), Qt::Key_F1);
    }
    bool HelpShown() override {
        return ShownHelpViewer() && QApplication::activeWindow() == ShownHelpViewer();
    }
    void CloseHelp() override { ShownHelpViewer()->findChild<QPushButton*>("HelpClose")->click(); }
    TForm* ActiveForm() override {
        QWidget* active = QApplication::activeWindow();
        for (TForm* f : Application->Forms())
            if (FormSeam::Realized(*f) && qtbackend::WindowOf(*f).window == active)
                return f;
        return nullptr;
    }
    const TControl* Focused() override { return qtbackend::ControlOf(QApplication::focusWidget()); }

  private:
    // What a window manager does on a click: the window under the pointer becomes active first.
    static void ActivateWindowOf(TForm& form) {
        QWidget* window = qtbackend::WindowOf(form).window;
        if (QApplication::activeWindow() != window) {
            window->activateWindow();
            Application->ProcessMessages();
        }
    }
};

TEST_F(FocusTableTest, EveryStepLeavesTheKeyboardWhereTheTableSaysOnQt) {
    QtDriver driver;
    Walk(driver);
    if (QWidget* viewer = ShownHelpViewer())
        viewer->close();
}

}  // namespace
