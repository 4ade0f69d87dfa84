// The widgets behind the core's forms, controls and menus, for the Qt side's tests and tools.
#pragma once

#include <QImage>

#include "platform/forms.h"
#include "platform/qt/formwindow.h"

namespace qtbackend {

inline QWidget* WindowWidget(TForm& form) {
    return WindowOf(form).window;
}
inline QScrollBar* HBar(TForm& form) {
    return WindowOf(form).hbar;
}
inline QScrollBar* VBar(TForm& form) {
    return WindowOf(form).vbar;
}
inline QMenu* MenuOf(TMenuItem& item) {
    auto& menus = WindowOf(*item.OwnerForm()).menus;
    const auto it = menus.find(&item);
    return it == menus.end() ? nullptr : it->second;
}

}  // namespace qtbackend
