#include "platform/qt/formwindow.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/application.h"
#include "platform/forms.h"
#include "platform/input.h"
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
        const qreal scale = devicePixelRatioF();
        if (!FormSeam::SurfaceMade(form_) && scale == std::floor(scale)) {
            PaintUnmade(p, e->region());
            return;
        }
        const QImage surface = ImageOver(FormSeam::Surface(form_).View());
        // One rectangle at a time: under a clip of many rectangles Qt blends span by span on its
        // thread pool and waits for it, which hangs where threads cannot start (a tight memory
        // limit); a rectangular clip is copied on this thread.
        for (const QRect& r : e->region()) {
            p.setClipRect(r);
            DrawCorePixels(p, *this, surface, r);
        }
    }

  private:
    // A form never drawn on keeps no surface: its pixels are made band by band for the paint,
    // where a surface would be a second copy of the window beside Qt's own. At a fractional
    // scale the resampling reads the pixels around each one, so the surface is made.
    void PaintUnmade(QPainter& p, const QRegion& region) {
        constexpr int kBand = 32;
        const TRect bounds = FormSeam::SurfaceBounds(form_);
        const QRect all = QRect(0, 0, bounds.Width(), bounds.Height());
        QImage band;
        for (const QRect& asked : region) {
            const QRect r = asked & all;
            if (r.isEmpty())
                continue;
            if (band.width() < r.width())
                band = QImage(r.width(), kBand, QImage::Format_RGB32);
            for (int top = r.top(); top <= r.bottom(); top += kBand) {
                const int rows = std::min(kBand, r.bottom() + 1 - top);
                const PixelView out{reinterpret_cast<std::uint32_t*>(band.bits()), r.width(), rows,
                                    band.bytesPerLine() / 4};
                FormSeam::PaintSurface(form_, {r.left(), top, r.right() + 1, top + rows}, out);
                p.drawImage(QRect(r.left(), top, r.width(), rows), band,
                            QRect(0, 0, r.width(), rows));
            }
        }
    }

    TForm& form_;
};

// The surface as one graphic towards assistive technology, named and described by the core;
// it covers the client under every control, and paints and takes nothing.
class SurfaceStandIn : public QWidget {
  public:
    explicit SurfaceStandIn(QWidget* client) : QWidget(client) {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setObjectName("Surface");
    }

  protected:
    void paintEvent(QPaintEvent*) override {}
};

class HostWidget : public QWidget {
  public:
    HostWidget(TForm& form, QWidget* parent) : QWidget(parent), form_(form) {
        setAutoFillBackground(true);
    }

  protected:
    void resizeEvent(QResizeEvent*) override { input::Resized(form_, {width(), height()}); }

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
        input::CloseBox(peer_.form);
    }
    void changeEvent(QEvent* e) override {
        QWidget::changeEvent(e);
        if (e->type() == QEvent::ActivationChange && isActiveWindow())
            input::Activated(peer_.form);
    }
    // Tab and Shift+Tab: the core moves the focus.
    bool focusNextPrevChild(bool next) override {
        input::Tab(peer_.form, next);
        return true;
    }

  private:
    QtWindow& peer_;
};

}  // namespace

bool IsClient(const QObject* object) {
    return dynamic_cast<const ClientWidget*>(object) != nullptr;
}

bool IsSurfaceStandIn(const QObject* object) {
    return dynamic_cast<const SurfaceStandIn*>(object) != nullptr;
}

TForm* FormOf(const QWidget* w) {
    if (!w)
        return nullptr;
    const QVariant v = w->window()->property(kFormProperty);
    return v.isValid() ? static_cast<TForm*>(v.value<void*>()) : nullptr;
}

QtWindow& WindowOf(TForm& form) {
    // Every window of a form in this program is one of ours.
    return static_cast<QtWindow&>(FormSeam::Window(form));
}

QtWindow::QtWindow(TForm& f) : form(f) {
    window = new FormWindow(*this);
    KeepStateNormal(window);
    window->setProperty(kFormProperty, QVariant::fromValue<void*>(&form));
    const FormProps& p = FormSeam::Props(form);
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
    RenewAccessible(client);
    const TPoint c = FormSeam::DesignClientSize(form);
    client->setGeometry(p.BorderWidth, p.BorderWidth, c.X, c.Y);
    hbar = new QScrollBar(Qt::Horizontal, host);
    vbar = new QScrollBar(Qt::Vertical, host);
    hbar->hide();
    vbar->hide();
    QObject::connect(hbar, &QScrollBar::valueChanged, window, [this](int v) {
        input::Scrolled(form, {v, FormSeam::ScrollPos(form).Y});
    });
    QObject::connect(vbar, &QScrollBar::valueChanged, window, [this](int v) {
        input::Scrolled(form, {FormSeam::ScrollPos(form).X, v});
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

void QtWindow::Place(TPoint framePos, TPoint hostSize) {
    const int menuH = menuBar ? menuBar->sizeHint().height() : 0;
    window->resize(hostSize.X, hostSize.Y + menuH);
    window->move(framePos.X, framePos.Y);
}

void QtWindow::Show() {
    window->show();
}

void QtWindow::Hide() {
    window->hide();
}

namespace {
bool coreMovesFocus = false;

// Focus moved by the core's word; Qt's own report of it is then not passed back.
void MoveFocus(QtWindow& w, TControl* focus, Qt::FocusReason reason) {
    coreMovesFocus = true;
    if (focus)
        WidgetOf(*focus)->setFocus(reason);
    else if (QWidget* had = w.window->focusWidget())
        had->clearFocus();
    coreMovesFocus = false;
}
}  // namespace

bool CoreMovesFocus() {
    return coreMovesFocus;
}

void QtWindow::Activate(TControl* focus) {
    window->raise();
    window->activateWindow();
    MoveFocus(*this, focus, Qt::TabFocusReason);
}

void QtWindow::ShowFocus(TControl* focus) {
    MoveFocus(*this, focus, Qt::TabFocusReason);
}

void QtWindow::CloseMenus() {
    for (const auto& [item, menu] : menus)
        if (menu->isVisible())
            menu->close();
}

void QtWindow::SurfaceChanged(const TRect& r) {
    client->update(QRect(r.Left, r.Top, r.Width(), r.Height()));
}

void QtWindow::SurfaceDescribed(const String& name, const String& description) {
    if (name.empty())
        return;
    if (!chart) {
        chart = new SurfaceStandIn(client);
        RenewAccessible(chart);
        chart->setGeometry(client->rect());
        chart->lower();
        chart->show();
    }
    chart->setAccessibleName(ToQString(name));
    const QString now = ToQString(description);
    if (chart->accessibleDescription() == now)
        return;
    chart->setAccessibleDescription(now);
    QAccessibleEvent changed(chart, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

void QtWindow::ApplyLayout(const backend::ClientLayout& l) {
    client->setGeometry(l.client.Left, l.client.Top, l.client.Width(), l.client.Height());
    if (chart)
        chart->setGeometry(client->rect());
    hbar->setVisible(l.hbar);
    vbar->setVisible(l.vbar);
    const int barW = backend::kScrollBarThickness;
    const int barH = backend::kScrollBarThickness;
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

}  // namespace qtbackend
