// The help viewer's window on the Qt backend, as the tests find it.
#pragma once

#include <QApplication>
#include <QWidget>

// The help viewer while it is shown, else nullptr.
inline QWidget* ShownHelpViewer() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "HelpViewer" && w->isVisible())
            return w;
    return nullptr;
}
