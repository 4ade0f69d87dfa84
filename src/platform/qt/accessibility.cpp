// Roles towards assistive technology for the widgets Qt cannot name itself.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

#include "platform/controls.h"
#include "platform/qt/editfield.h"
#include "platform/qt/formwindow.h"
#include "platform/qt/messagetext.h"
#include "platform/qt/qtbackend.h"

namespace qtbackend {

namespace {

// Group boxes read as groupings, panels and a box's long text as the texts they show; the
// edit fields and the long texts give their whole text to the text interface.
QAccessibleInterface* AccessibleFor(const QString&, QObject* object) {
    if (QAccessibleInterface* text = MessageTextViewAccessible(object))
        return text;
    if (QAccessibleInterface* edit = BoundedEditAccessible(object))
        return edit;
    if (!IsFace(object))
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    const TControl* c = ControlOf(widget);
    if (c && c->Kind() == ControlKind::GroupBox)
        return new QAccessibleWidget(widget, QAccessible::Grouping);
    return new QAccessibleWidget(widget, QAccessible::StaticText);
}

}  // namespace

void InstallAccessibility() {
    QAccessible::installFactory(AccessibleFor);
}

}  // namespace qtbackend
