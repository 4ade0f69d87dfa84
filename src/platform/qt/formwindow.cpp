#include "platform/qt/formwindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/application.h"
#include "platform/forms.h"
#include "platform/qt/qtbackend.h"
#include "platform/qt/qtglue.h"

namespace qtbackend {

namespace {

const char* const kFormProperty = "quorvelForm";

// Shows the core's surface, crisp at any scale.
class ClientWidget : public QWidget {
  public:
    ClientWidget(TForm& form, QWidget* parent) : QWidget(parent), form_(form) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::NoFocus);
    }

  protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        const QImage surface = ImageOver(form_.Surface().View());
        DrawCorePixels(p, *this, surface, e->rect());
    }
    void resizeEvent(QResizeEvent*) override { form_.ClientResized(width(), height()); }

  private:
    TForm& form_;
};

class HostWidget : public QWidget {
  public:
    HostWidget(TForm& form, QWidget* parent) : QWidget(parent), form_(form) {
        setAutoFillBackground(true);
    }

  protected:
    void resizeEvent(QResizeEvent*) override { form_.UpdateGeometry(); }

  private:
    TForm& form_;
};

class FormWindow : public QWidget {
  public:
    explicit FormWindow(QtWindow& peer)
        : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowCloseButtonHint),
          peer_(peer) {}

  protected:
    void closeEvent(QCloseEvent* e) override {
        // The close box is the form's Close: the main form ends the program, others hide.
        e->ignore();
        peer_.form.Close();
        Application->ProcessPaint();
    }
    void showEvent(QShowEvent* e) override {
        QWidget::showEvent(e);
        if (!peer_.focusedOnce) {
            peer_.focusedOnce = true;
            // The first control in tab order gets the focus when the form first becomes active.
            for (QWidget* w : peer_.tabOrder) {
                if (w->isVisibleTo(this) && w->isEnabled()) {
                    w->setFocus(Qt::TabFocusReason);
                    break;
                }
            }
        }
    }

    bool focusNextPrevChild(bool next) override {
        // No control holds the focus since the focused button disabled itself: Tab moves on from
        // that button's place in the tab order.
        QPointer<QWidget> from = peer_.tabFrom;
        peer_.tabFrom = nullptr;
        const std::vector<QWidget*>& order = peer_.tabOrder;
        const auto at = std::find(order.begin(), order.end(), from.data());
        if (from && !focusWidget() && at != order.end()) {
            const std::ptrdiff_t n = std::ssize(order), start = at - order.begin();
            for (std::ptrdiff_t k = 1; k <= n; ++k) {
                QWidget* w = order[std::size_t(((start + (next ? k : -k)) % n + n) % n)];
                if (w->isVisibleTo(this) && w->isEnabled()) {
                    w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                    return true;
                }
            }
        }
        return QWidget::focusNextPrevChild(next);
    }

  private:
    QtWindow& peer_;
};

}  // namespace

TForm* FormOf(const QWidget* w) {
    if (!w)
        return nullptr;
    const QVariant v = w->window()->property(kFormProperty);
    return v.isValid() ? static_cast<TForm*>(v.value<void*>()) : nullptr;
}

QtWindow& WindowOf(TForm& form) {
    // Every window of a form in this program is one of ours.
    return static_cast<QtWindow&>(form.Window());
}

QtWindow::QtWindow(TForm& f) : form(f) {
    window = new FormWindow(*this);
    window->setProperty(kFormProperty, QVariant::fromValue<void*>(&form));
    const FormProps& p = form.Props();
    window->setWindowTitle(ToQString(p.Caption));
    window->setAccessibleName(ToQString(p.Caption));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    host = new HostWidget(form, window);
    QPalette pal = host->palette();
    pal.setColor(QPalette::Window, ToQColor(p.Color));
    host->setPalette(pal);
    layout->addWidget(host);
    client = new ClientWidget(form, host);
    const TPoint c = form.DesignClientSize();
    client->setGeometry(p.BorderWidth, p.BorderWidth, c.X, c.Y);
    hbar = new QScrollBar(Qt::Horizontal, host);
    vbar = new QScrollBar(Qt::Vertical, host);
    hbar->hide();
    vbar->hide();
    QObject::connect(hbar, &QScrollBar::valueChanged, window, [this](int v) {
        form.ScrollTo({v, form.ScrollPos().Y});
    });
    QObject::connect(vbar, &QScrollBar::valueChanged, window, [this](int v) {
        form.ScrollTo({form.ScrollPos().X, v});
    });
}

QtWindow::~QtWindow() {
    delete window;
}

void QtWindow::FinishLayout(const std::vector<TControl*>& order) {
    BuildMenuBar(*this);
    tabOrder.clear();
    for (TControl* c : order)
        tabOrder.push_back(WidgetOf(*c));
    for (size_t i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
    // Painted controls' stand-ins lie under every windowed control.
    for (TControl* c : form.AllControls())
        if (!c->Windowed())
            WidgetOf(*c)->lower();
}

void QtWindow::Show() {
    if (!placed) {
        placed = true;
        const FormProps& p = form.Props();
        const TPoint c = form.DesignClientSize();
        const int menuH = menuBar ? menuBar->sizeHint().height() : 0;
        window->resize(c.X + 2 * p.BorderWidth, c.Y + 2 * p.BorderWidth + menuH);
        QPoint at(p.Left, p.Top);
        if (p.Position == poScreenCenter) {
            const QRect screen = QGuiApplication::primaryScreen()->geometry();
            at = QPoint(std::max(0, (screen.width() - p.Width) / 2),
                        std::max(0, (screen.height() - p.Height) / 2));
        }
        window->move(at);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void QtWindow::Hide() {
    window->hide();
}

void QtWindow::SurfaceChanged(const TRect& r) {
    client->update(QRect(r.Left, r.Top, r.Width(), r.Height()));
}

void QtWindow::ApplyLayout(const backend::ClientLayout& l) {
    client->setGeometry(l.client.Left, l.client.Top, l.client.Width(), l.client.Height());
    hbar->setVisible(l.hbar);
    vbar->setVisible(l.vbar);
    const int barW = vbar->sizeHint().width();
    const int barH = hbar->sizeHint().height();
    if (l.hbar)
        hbar->setGeometry(l.client.Left, l.client.Bottom, l.client.Width(), barH);
    if (l.vbar)
        vbar->setGeometry(l.client.Right, l.client.Top, barW, l.client.Height());
    hbar->setRange(0, l.hmax);
    hbar->setPageStep(l.hpage);
    vbar->setRange(0, l.vmax);
    vbar->setPageStep(l.vpage);
}

TPoint QtWindow::FramePos() const {
    const QRect f = window->frameGeometry();
    return {f.left(), f.top()};
}

TPoint QtWindow::HostSize() const {
    return {host->width(), host->height()};
}

TPoint QtWindow::BarSize() const {
    return {vbar->sizeHint().width(), hbar->sizeHint().height()};
}

}  // namespace qtbackend
