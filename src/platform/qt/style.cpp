// The controls' look: Fusion, with the classic desktop's ways where they differ.
#include <QIconEngine>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <functional>
#include <utility>

#include "platform/qt/qtbackend.h"

namespace qtbackend {

namespace {

// An icon made at its first use: the menu bar's overflow button takes the style's arrow when the
// bar is built, although it shows only on a bar too narrow for its items, and decoding it was a
// twentieth of the start. What it draws is the made icon's own.
class DeferredIconEngine : public QIconEngine {
  public:
    explicit DeferredIconEngine(std::function<QIcon()> make) : make_(std::move(make)) {}

    void paint(QPainter* p, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Made().paint(p, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Made().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Made().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        if (scale <= 1)
            return pixmap(size, mode, state);
        return Made().pixmap(size / scale, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Made().availableSizes(mode, state);
    }
    QString iconName() override { return Made().name(); }
    // Not made for the asking: the style's icons are never null.
    bool isNull() override { return made_ ? made_->isNull() : false; }
    QIconEngine* clone() const override {
        auto* copy = new DeferredIconEngine(make_);
        copy->made_ = made_;
        return copy;
    }

  private:
    const QIcon& Made() {
        if (!made_)
            made_ = std::make_shared<QIcon>(make_());
        return *made_;
    }

    std::function<QIcon()> make_;
    std::shared_ptr<QIcon> made_;
};

// Fusion's look, with the classic desktop's keyboard way into the menu bar: Alt selects it.
class ClassicStyle : public QProxyStyle {
  public:
    ClassicStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        if (hint == SH_MenuBar_AltKeyNavigation)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (icon != SP_ToolBarHorizontalExtensionButton || option)
            return QProxyStyle::standardIcon(icon, option, widget);
        // The base style, as it would be asked now; its answer depends on the layout direction
        // only, which is fixed.
        QStyle* base = baseStyle();
        return QIcon(new DeferredIconEngine(
            [base, icon] { return base->standardIcon(icon, nullptr, nullptr); }));
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        // Fusion marks a menu bar item only while its drop-down is open; the item chosen from
        // the keyboard (the bar holds the focus) is marked too.
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuBarItem && item && (item->state & State_Selected) && widget &&
            widget->hasFocus()) {
            QStyleOptionMenuItem marked(*item);
            marked.state |= State_Sunken;
            QProxyStyle::drawControl(element, &marked, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element == CE_PushButton && (option->state & State_HasFocus)) {
            QStyleOption cue(*option);
            cue.rect = subElementRect(SE_PushButtonFocusRect, option, widget);
            DrawFocusCue(cue, *painter);
        }
    }
};

}  // namespace

QStyle* CreateClassicStyle() {
    return new ClassicStyle();
}

}  // namespace qtbackend
