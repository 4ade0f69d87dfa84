// The help viewer's window on the Qt backend, as the tests find it.
#pragma once

#include <QApplication>
#include <QWidget>

#include "platform/qt/messagetext.h"

// The help viewer while it is shown, else nullptr.
inline QWidget* ShownHelpViewer() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "HelpViewer" && w->isVisible())
            return w;
    return nullptr;
}

// The topic's text view in the viewer.
inline QWidget* HelpTextView(QWidget* viewer) {
    return viewer->findChild<QWidget*>("HelpText");
}

// The text the viewer shows, lines separated by "\n".
inline QString HelpViewerText(QWidget* viewer) {
    return qtbackend::MessageTextViewText(HelpTextView(viewer));
}
