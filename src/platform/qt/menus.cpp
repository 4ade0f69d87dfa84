// The menu bar of a form, built from its menu items.
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <functional>

#include "platform/forms.h"
#include "platform/input.h"
#include "platform/qt/formwindow.h"
#include "platform/qt/qtglue.h"

namespace qtbackend {

// Walks the form's menu items depth first: an item with children becomes a submenu, one without
// becomes a plain action. Opening a submenu or triggering an action reports its item through
// input::MenuChosen, and the window's maps find the Qt objects by item. A form without menu items
// gets no bar.
void BuildMenuBar(QtWindow& w) {
    TMainMenu* menu = w.form.Menu();
    if (!menu || menu->Items().empty())
        return;
    w.menuBar = new QMenuBar(w.window);
    w.menuBar->setNativeMenuBar(false);
    static_cast<QVBoxLayout*>(w.window->layout())->setMenuBar(w.menuBar);
    // A std::function, so that the lambda can call itself for the children; a null `into` means
    // the bar itself.
    std::function<void(TMenuItem*, QMenu*)> add = [&](TMenuItem* item, QMenu* into) {
        const QString caption = ToQString(item->Caption());
        QAction* action = nullptr;
        if (!item->Items().empty()) {
            QMenu* sub = into ? into->addMenu(caption) : w.menuBar->addMenu(caption);
            sub->setObjectName(ToQString(item->Name()));
            w.menus[item] = sub;
            action = sub->menuAction();
            // Captures the item by value: the signal fires long after this function's locals are
            // gone.
            QObject::connect(sub, &QMenu::aboutToShow, sub, [item] { input::MenuChosen(*item); });
            for (TMenuItem* child : item->Items())
                add(child, sub);
        } else {
            action = into ? into->addAction(caption) : w.menuBar->addAction(caption);
            QObject::connect(action, &QAction::triggered, action,
                             [item] { input::MenuChosen(*item); });
        }
        action->setObjectName(ToQString(item->Name()));
        w.actions[item] = action;
    };
    for (TMenuItem* item : menu->Items())
        add(item, nullptr);
}

}  // namespace qtbackend
