// The controls' widgets: real push buttons and edit fields, panels and group boxes that show the
// core's drawing of them, and the stand-ins of painted controls.
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>

#include "platform/forms.h"
#include "platform/input.h"
#include "platform/look.h"
#include "platform/qt/editfield.h"
#include "platform/qt/formwindow.h"
#include "platform/qt/qtbackend.h"
#include "platform/qt/qtglue.h"
#include "platform/surface.h"

namespace qtbackend {

namespace {

const char* const kControlProperty = "quorvelControl";

class Button : public QPushButton {
  public:
    explicit Button(QWidget* parent) : QPushButton(parent) {
        // No button is a default one; Enter presses the focused button (keyPressEvent).
        setAutoDefault(false);
        setDefault(false);
    }

  protected:
    void keyPressEvent(QKeyEvent* e) override {
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
            e->modifiers() == Qt::NoModifier) {
            click();
            return;
        }
        QPushButton::keyPressEvent(e);
    }
};

}  // namespace

// A panel or group box: the core draws its face, the widget shows it.
class FaceWidget : public QWidget {
  public:
    FaceWidget(TControl& c, QWidget* parent) : QWidget(parent), control_(c) {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    ControlKind Kind() const { return control_.Kind(); }

  protected:
    void paintEvent(QPaintEvent*) override {
        // Qt repaints it over every drawing on the surface below.
        face_.Update(control_, width(), height());
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        DrawCorePixels(p, *this, ImageOver(face_.View()), rect());
    }

  private:
    TControl& control_;
    FaceCache face_;
};

namespace {

class Edit : public BoundedEdit {
  public:
    Edit(TControl& c, QWidget* parent) : BoundedEdit(parent), control_(c) {
        SetEditedHandler([this] {
            // What the user types is the control's Text; the field's name is its caption
            // panel's (accessibility.cpp).
            input::TextEdited(control_, FromQString(FullText()));
        });
    }

  protected:
    void focusInEvent(QFocusEvent* e) override {
        BoundedEdit::focusInEvent(e);
        // The whole text is selected when the field receives the focus from the keyboard.
        if (e->reason() != Qt::MouseFocusReason)
            SelectAllText();
    }

  private:
    TControl& control_;
};

// Stands in for a painted control towards assistive technology and the mouse cursor; it paints
// nothing itself, the surface below it shows.
class Proxy : public QLabel {
  public:
    explicit Proxy(QWidget* parent) : QLabel(parent) {
        setFocusPolicy(Qt::NoFocus);
        setAutoFillBackground(false);
        setAttribute(Qt::WA_NoSystemBackground);
    }

  protected:
    void paintEvent(QPaintEvent*) override {}
};

class QtControlView : public backend::ControlView {
  public:
    explicit QtControlView(TControl& c);
    ~QtControlView() override { delete widget.data(); }

    void Place(const TRect& r) override {
        widget->setGeometry(r.Left, r.Top, r.Width(), r.Height());
    }
    void ApplyVisible() override { widget->setVisible(control.Visible()); }
    void ApplyEnabled() override;
    void ApplyCaption() override;

    TControl& control;
    QPointer<QWidget> widget;
};

QtControlView::QtControlView(TControl& c) : control(c) {
    QtWindow& window = WindowOf(*c.OwnerForm());
    QWidget* parent = c.Parent() ? WidgetOf(*c.Parent()) : window.client;
    switch (c.Kind()) {
        case ControlKind::Button: {
            auto* b = new Button(parent);
            QObject::connect(b, &QPushButton::clicked, b, [&c] { input::Click(c); });
            widget = b;
            break;
        }
        case ControlKind::Panel:
        case ControlKind::GroupBox:
            widget = new FaceWidget(c, parent);
            break;
        case ControlKind::Edit:
            widget = new Edit(c, parent);
            break;
        case ControlKind::Label:
        case ControlKind::Image: {
            // Painted controls only sit on the form itself.
            auto* proxy = new Proxy(window.client);
            if (c.Kind() == ControlKind::Image) {
                QPixmap mark(1, 1);
                mark.fill(Qt::transparent);
                proxy->setPixmap(mark);  // reads as a graphic to assistive technology
            }
            proxy->lower();
            widget = proxy;
            break;
        }
    }
    widget->setObjectName(ToQString(c.Name()));
    widget->setProperty(kControlProperty, QVariant::fromValue<void*>(&c));
    RenewAccessible(widget);
    widget->setFont(ToQFont(c.Font()));
    if (c.Kind() == ControlKind::Button || c.Kind() == ControlKind::Edit) {
        QPalette pal = widget->palette();
        // The font colour of an enabled control; a disabled one keeps the greyed look.
        const QPalette::ColorRole role =
            c.Kind() == ControlKind::Button ? QPalette::ButtonText : QPalette::Text;
        const QColor color = ToQColor(c.Font().Color);
        // Only where it differs: the style keeps one picture of a button's face for all the
        // widgets that share a palette, and a palette of a control's own is a new one each.
        if (pal.color(QPalette::Active, role) != color ||
            pal.color(QPalette::Inactive, role) != color) {
            pal.setColor(QPalette::Active, role, color);
            pal.setColor(QPalette::Inactive, role, color);
            widget->setPalette(pal);
        }
    }
    if (c.Cursor() == crHandPoint)
        widget->setCursor(Qt::PointingHandCursor);
}

void QtControlView::ApplyEnabled() {
    widget->setEnabled(control.Enabled());
}

void QtControlView::ApplyCaption() {
    const QString text = ToQString(control.Caption());
    const QString before = widget->accessibleName();
    if (control.Kind() != ControlKind::Edit)
        widget->setAccessibleName(text);
    CaptionToldAloud(control, before);
    switch (control.Kind()) {
        case ControlKind::Button: {
            // A caption is shown as it stands: no access marks.
            QString shown = text;
            shown.replace('&', "&&");
            static_cast<QPushButton*>(widget.data())->setText(shown);
            break;
        }
        case ControlKind::Edit: {
            auto* e = static_cast<BoundedEdit*>(widget.data());
            if (!e->Holds(text))
                e->SetFullText(text);
            break;
        }
        case ControlKind::Label:
        case ControlKind::Image:
            static_cast<QLabel*>(widget.data())->setText(text);
            break;
        case ControlKind::Panel:
        case ControlKind::GroupBox:
            widget->update();
            break;
    }
}

}  // namespace

std::unique_ptr<backend::ControlView> CreateControlView(TControl& control) {
    return std::make_unique<QtControlView>(control);
}

QWidget* WidgetOf(TControl& control) {
    // Every control's view in this program is one of ours.
    return static_cast<QtControlView&>(control.View()).widget;
}

TControl* ControlOf(const QWidget* w) {
    for (; w; w = w->parentWidget()) {
        const QVariant v = w->property(kControlProperty);
        if (v.isValid())
            return static_cast<TControl*>(v.value<void*>());
        if (w->isWindow())
            break;
    }
    return nullptr;
}

bool IsFace(const QObject* object) {
    return dynamic_cast<const FaceWidget*>(object) != nullptr;
}

ControlKind FaceKind(const QWidget* face) {
    return static_cast<const FaceWidget*>(face)->Kind();
}

bool IsFieldOfControl(const QObject* object) {
    return dynamic_cast<const Edit*>(object) != nullptr;
}

bool IsButtonOfControl(const QObject* object) {
    return dynamic_cast<const Button*>(object) != nullptr;
}

bool IsStandIn(const QObject* object) {
    return dynamic_cast<const Proxy*>(object) != nullptr;
}

void DrawFocusCue(const QStyleOption& option, QPainter& p) {
    if (!(option.state & QStyle::State_HasFocus))
        return;
    const QColor face = option.palette.color(QPalette::Button);
    const QColor cue = qGray(face.rgb()) < 128 ? Qt::white : Qt::black;
    const QRect r = option.rect;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(cue);
    // Every other pixel, counted round the rectangle from its corners alike.
    for (int x = r.left(); x <= r.right(); x += 2) {
        p.drawRect(x, r.top(), 1, 1);
        p.drawRect(x, r.bottom(), 1, 1);
    }
    for (int y = r.top(); y <= r.bottom(); y += 2) {
        p.drawRect(r.left(), y, 1, 1);
        p.drawRect(r.right(), y, 1, 1);
    }
    p.restore();
}

}  // namespace qtbackend
