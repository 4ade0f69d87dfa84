// Roles, names and relations towards assistive technology for the widgets Qt cannot name itself:
// panels and group boxes, the edit fields named by their caption panels, the chart's stand-in,
// and the client area, which leaves decoration out. Every control's interface is ours, so that
// the tree follows the core's reading order rather than the widgets' stacking: a container lists
// the controls read in it and each control names that container as its parent, both ways alike
// (a client that walks down by child and up by parent would loop otherwise).
#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QMenu>
#include <QWidget>
#include <algorithm>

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

// Whether assistive technology sees `w`: not a window of its own, a menu, or decoration.
bool InTree(const QWidget* w) {
    if (w->isWindow() || qobject_cast<const QMenu*>(w))
        return false;
    const TControl* c = ControlOf(w);
    return !(c && c->Decorative());
}

// The reading order the core told `form`'s window; empty until the window has every control.
const std::vector<backend::ReadingGroup>& OrderOf(TForm* form) {
    static const std::vector<backend::ReadingGroup> none;
    return form && FormSeam::Realized(*form) ? WindowOf(*form).readingOrder : none;
}

const backend::ReadingGroup* GroupOf(const std::vector<backend::ReadingGroup>& order,
                                     const TControl* container) {
    for (const backend::ReadingGroup& g : order)
        if (g.container == container)
            return &g;
    return nullptr;
}

// The widgets read in `holder` (the client or a container), first to last. Before the core has
// told the order, the widgets' own.
QList<QWidget*> ReadChildren(QWidget* holder) {
    QList<QWidget*> kids;
    const bool client = IsClient(holder);
    const auto& order = OrderOf(FormOf(holder));
    for (QObject* o : holder->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // What stands for no control (the chart) lies below them all.
        if (w && InTree(w) && (order.empty() || (client && !ControlOf(w))))
            kids.append(w);
    }
    if (order.empty())
        return kids;
    if (const backend::ReadingGroup* g = GroupOf(order, client ? nullptr : ControlOf(holder)))
        for (TControl* c : g->controls)
            if (QWidget* w = WidgetOf(*c); w && InTree(w))
                kids.append(w);
    return kids;
}

// The interface `w`'s control is read in, or nullptr where the widgets' own parent holds.
QAccessibleInterface* ReadParent(const QWidget* w) {
    TControl* c = ControlOf(w);
    if (!c)
        return nullptr;
    const auto& order = OrderOf(c->OwnerForm());
    for (const backend::ReadingGroup& g : order)
        if (std::find(g.controls.begin(), g.controls.end(), c) != g.controls.end())
            return g.container
                       ? InterfaceOf(*g.container)
                       : QAccessible::queryAccessibleInterface(WindowOf(*c->OwnerForm()).client);
    return nullptr;
}

// A control's interface, read inside the container the core puts it in.
template <class Base>
class ReadInOrder : public Base {
  public:
    using Base::Base;
    QAccessibleInterface* parent() const override {
        QAccessibleInterface* read = ReadParent(this->widget());
        return read ? read : Base::parent();
    }
};

// The client's or a container's interface: its children as the core reads them.
template <class Base>
class HoldsInOrder : public Base {
  public:
    using Base::Base;
    int childCount() const override { return int(ReadChildren(this->widget()).size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> kids = ReadChildren(this->widget());
        return index >= 0 && index < kids.size()
                   ? QAccessible::queryAccessibleInterface(kids[index])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child ? int(ReadChildren(this->widget()).indexOf(child->object())) : -1;
    }
};

// A push button of a form: pressed by its action as by a click, a moment later, so that a box
// its handler opens does not hold the caller's request.
class ButtonAccessible : public ReadInOrder<OwnAccessible> {
  public:
    explicit ButtonAccessible(QWidget* w) : ReadInOrder(w, QAccessible::Button) {}

    QAccessible::State state() const override {
        QAccessible::State s = OwnAccessible::state();
        s.pressed = Button()->isDown();
        return s;
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + OwnAccessible::actionNames();
    }
    void doAction(const QString& action) override {
        if (action != pressAction()) {
            OwnAccessible::doAction(action);
            return;
        }
        if (widget()->isEnabled())
            Button()->animateClick();
    }
    QStringList keyBindingsForAction(const QString& action) const override {
        return action == pressAction() ? QStringList{}
                                       : OwnAccessible::keyBindingsForAction(action);
    }

  private:
    QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
};

// A panel's or a label's caption, as its name and as a text whose changes a screen reader hears.
class PanelAccessible : public HoldsInOrder<ReadInOrder<OwnAccessible>>, public ReadOnlyText {
  public:
    explicit PanelAccessible(QWidget* w) : HoldsInOrder(w, QAccessible::StaticText) {}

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
class FieldAccessible : public ReadInOrder<BoundedEditAccessible> {
  public:
    using ReadInOrder::ReadInOrder;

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

// The client area, without the stand-ins of decoration.
class ClientAccessible : public HoldsInOrder<OwnAccessible> {
  public:
    explicit ClientAccessible(QWidget* w) : HoldsInOrder(w, QAccessible::Client) {}
};

// The widgets that get an interface of ours.
bool Claimed(const QObject* object) {
    return IsMessageTextView(object) || IsClient(object) || IsSurfaceStandIn(object) ||
           IsFieldOfControl(object) || IsFace(object) || IsButtonOfControl(object) ||
           IsStandIn(object);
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
    if (IsButtonOfControl(object))
        return new ButtonAccessible(static_cast<QWidget*>(object));
    if (IsStandIn(object)) {
        auto* widget = static_cast<QWidget*>(object);
        const TControl* c = ControlOf(widget);
        // Made before its control is tied to it: ours comes at the next query (RenewAccessible).
        if (!c)
            return nullptr;
        if (c->Kind() == ControlKind::Image)
            return new ReadInOrder<OwnAccessible>(widget, QAccessible::Graphic);
        return new PanelAccessible(widget);
    }
    if (!IsFace(object))
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (FaceKind(widget) == ControlKind::GroupBox)
        return new HoldsInOrder<ReadInOrder<OwnAccessible>>(widget, QAccessible::Grouping);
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

void QtWindow::ReadingOrderChanged(const std::vector<backend::ReadingGroup>& order) {
    readingOrder = order;
    if (!QAccessible::isActive() || !window->isVisible())
        return;
    // A client that keeps the tree hears that the children moved.
    QAccessibleEvent reordered(client, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reordered);
    for (const backend::ReadingGroup& g : order)
        if (g.container) {
            QAccessibleEvent moved(WidgetOf(*g.container), QAccessible::ObjectReorder);
            QAccessible::updateAccessibility(&moved);
        }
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
