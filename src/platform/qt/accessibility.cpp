// Roles, names and relations towards assistive technology for the widgets Qt cannot name itself:
// panels and group boxes, the edit fields named by their caption panels, the chart's stand-in,
// and the client area, which leaves decoration out.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QMenu>
#include <QWidget>

#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/qt/editfield.h"
#include "platform/qt/formwindow.h"
#include "platform/qt/messagetext.h"
#include "platform/qt/qtbackend.h"
#include "platform/qt/qtglue.h"

namespace qtbackend {

namespace {

// Every interface of ours, told apart from those Qt makes.
class OwnAccessible : public QAccessibleWidget {
  public:
    using QAccessibleWidget::QAccessibleWidget;
};

// A text read by assistive technology whole: no selection of its own, no geometry per character.
class ReadOnlyText : public QAccessibleTextInterface {
  public:
    virtual QString AllText() const = 0;

    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override {
        return AllText().mid(start, end < 0 ? -1 : end - start);
    }
    int characterCount() const override { return int(AllText().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        (void)offset;
        return {};
    }
};

// The panels that label an edit field, and the field a panel labels.
std::vector<TControl*> Labelled(const TControl& label) {
    std::vector<TControl*> out;
    for (TControl* c : label.OwnerForm()->AllControls())
        if (c->LabelledBy() == &label)
            out.push_back(c);
    return out;
}

QAccessibleInterface* InterfaceOf(TControl& c) {
    return QAccessible::queryAccessibleInterface(WidgetOf(c));
}

// A panel's caption, as its name and as a text whose changes a screen reader hears.
class PanelAccessible : public OwnAccessible, public ReadOnlyText {
  public:
    explicit PanelAccessible(QWidget* w) : OwnAccessible(w, QAccessible::StaticText) {}

    QString AllText() const override { return widget()->accessibleName(); }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        auto rels = QAccessibleWidget::relations(match);
        const TControl* c = ControlOf(widget());
        if (c && (match & QAccessible::Labelled))
            for (TControl* field : Labelled(*c))
                rels.append({InterfaceOf(*field), QAccessible::Labelled});
        return rels;
    }
};

// An edit field: named by its caption panel, its typed text the value, the whole of it read
// through the text interface.
class FieldAccessible : public BoundedEditAccessible {
  public:
    using BoundedEditAccessible::BoundedEditAccessible;

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return Label() ? ToQString(Label()->Caption()).trimmed() : QString();
        return BoundedEditAccessible::text(t);
    }
    using BoundedEditAccessible::text;
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        auto rels = BoundedEditAccessible::relations(match);
        if ((match & QAccessible::Label) && Label())
            rels.append({InterfaceOf(*Label()), QAccessible::Label});
        return rels;
    }

  private:
    TControl* Label() const {
        const TControl* c = ControlOf(Edit());
        return c ? c->LabelledBy() : nullptr;
    }
};

// Whether assistive technology sees `w`: not a window of its own, a menu, or decoration.
bool InTree(const QWidget* w) {
    if (w->isWindow() || qobject_cast<const QMenu*>(w))
        return false;
    const TControl* c = ControlOf(w);
    return !(c && c->Decorative());
}

// The client area, without the stand-ins of decoration.
class ClientAccessible : public OwnAccessible {
  public:
    explicit ClientAccessible(QWidget* w) : OwnAccessible(w, QAccessible::Client) {}

    int childCount() const override { return int(Children().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> kids = Children();
        return index >= 0 && index < kids.size()
                   ? QAccessible::queryAccessibleInterface(kids[index])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child ? int(Children().indexOf(child->object())) : -1;
    }

  private:
    QList<QWidget*> Children() const {
        QList<QWidget*> kids;
        for (QObject* o : widget()->children())
            if (auto* w = qobject_cast<QWidget*>(o); w && InTree(w))
                kids.append(w);
        return kids;
    }
};

// The widgets that get an interface of ours.
bool Claimed(const QObject* object) {
    return IsMessageTextView(object) || IsClient(object) || IsSurfaceStandIn(object) ||
           IsFieldOfControl(object) || IsFace(object);
}

QAccessibleInterface* AccessibleFor(const QString&, QObject* object) {
    if (QAccessibleInterface* text = MessageTextViewAccessible(object))
        return text;
    if (IsClient(object))
        return new ClientAccessible(static_cast<QWidget*>(object));
    if (IsSurfaceStandIn(object))
        return new OwnAccessible(static_cast<QWidget*>(object), QAccessible::Graphic);
    if (IsFieldOfControl(object))
        return new FieldAccessible(static_cast<BoundedEdit*>(object));
    if (!IsFace(object))
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (FaceKind(widget) == ControlKind::GroupBox)
        return new OwnAccessible(widget, QAccessible::Grouping);
    return new PanelAccessible(widget);
}

}  // namespace

void InstallAccessibility() {
    QAccessible::installFactory(AccessibleFor);
}

void RenewAccessible(QWidget* w) {
    if (!Claimed(w))
        return;
    // Qt asks for a widget's interface while its base class is being built, and would keep the
    // one it made then: the next query makes ours.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(w);
    if (made && !dynamic_cast<OwnAccessible*>(made) && !dynamic_cast<WholeTextAccessible*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void CaptionToldAloud(TControl& control, const QString& before) {
    QWidget* w = WidgetOf(control);
    // Nobody listens, or the window is still being made (its fields may not exist yet).
    if (!QAccessible::isActive() || !w->window()->isVisible())
        return;
    const QString now = ToQString(control.Caption());
    // The fields it names take its caption as their name.
    for (TControl* field : Labelled(control)) {
        QAccessibleEvent named(WidgetOf(*field), QAccessible::NameChanged);
        QAccessible::updateAccessibility(&named);
    }
    if (!control.Live() || !control.Showing())
        return;
    // Qt 6.4 has no announcement and no live-region attribute: a screen reader hears the text
    // that changed in place and the new name.
    QAccessibleTextUpdateEvent text(w, 0, before, now);
    QAccessible::updateAccessibility(&text);
    QAccessibleEvent named(w, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
}

}  // namespace qtbackend
