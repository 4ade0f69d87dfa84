// F1 goes to the form of the active window: from its menu when the menu holds the keyboard (the
// bar selected from the keyboard, or a drop-down open), else from the focused control.
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include "platform/forms.h"
#include "platform/input.h"
#include "platform/qt/formwindow.h"
#include "platform/qt/qtbackend.h"

namespace qtbackend {

namespace {

class HelpKeyFilter : public QObject {
  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() != Qt::Key_F1 || key->isAutoRepeat())
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return false;
        if (auto* menu = qobject_cast<QMenu*>(widget)) {
            // A drop-down is a window of its own; find the bar it belongs to.
            QWidget* owner = menu;
            while (auto* m = qobject_cast<QMenu*>(owner)) {
                QWidget* up =
                    m->menuAction() && !m->menuAction()->associatedObjects().isEmpty()
                        ? qobject_cast<QWidget*>(m->menuAction()->associatedObjects().first())
                        : nullptr;
                if (!up)
                    break;
                owner = up;
            }
            if (TForm* form = FormOf(owner)) {
                input::HelpKey(*form, true);
                return true;
            }
            return false;
        }
        TForm* form = FormOf(widget);
        if (!form || QApplication::activeModalWidget())
            return false;
        // A key travels from the focused widget up through its parents: answer it where it
        // arrives first, or at the window or menu bar when nothing has the focus.
        if (widget != QApplication::focusWidget() && widget != widget->window() &&
            !qobject_cast<QMenuBar*>(widget))
            return false;
        input::HelpKey(*form, qobject_cast<QMenuBar*>(widget) != nullptr);
        return true;
    }
};

}  // namespace

void InstallHelpKey() {
    qApp->installEventFilter(new HelpKeyFilter());
}

}  // namespace qtbackend
