/*
 * Puts Qt widgets behind a form and its controls and keeps the two in step. Buttons, edits, panels
 * and group boxes are real child widgets, while labels and images are painted into one image per
 * form, the surface, which the client widget copies to the screen. Changes mark rectangles of that
 * surface through Invalidate; Flush later erases them in the form's colour, repaints the painted
 * controls they touch and asks Qt for an update. Scrolling shifts the surface and the widgets by
 * the same offset, so code working on the surface has to convert form coordinates with the current
 * scroll. Two dynamic properties lead from a Qt widget back to its control and form.
 */
#include "platform/peers.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

#include "platform/application.h"
#include "platform/help.h"
#include "platform/pixels.h"
#include "platform/qtbridge.h"
#include "platform/textlayout.h"

namespace detail {

// ApplyEnabled compares this with its own control and gives up the focus only on a match; null
// matches no control.
const TControl* clickedControl = nullptr;

// Classic frame metrics, from which the client area is derived.
constexpr int kSizingBorder = 4;
constexpr int kToolCaption = 17;
constexpr int kMenuBar = 19;

namespace {

// Both properties hold a raw pointer as void*. The reader has to cast back to exactly the type
// that was stored, TControl* for the first and TForm* for the second.
const char* const kControlProperty = "quorvelControl";
const char* const kFormProperty = "quorvelForm";

QColor QtColor(TColor c) {
    return ToQColor(c);
}

// The window-text colour of a font, as the classic desktop resolved it.
QColor TextColor(const TFont& f) {
    return QtColor(f.Color);
}

class Button : public QPushButton {
  public:
    explicit Button(QWidget* parent) : QPushButton(parent) {
        // No button is a default one; Enter presses the focused button (keyPressEvent).
        setAutoDefault(false);
        setDefault(false);
    }

  protected:
    void keyPressEvent(QKeyEvent* e) override {
        // Returning without the base call leaves the event accepted, so the key does not travel on
        // to the parent. With a modifier held, Enter takes the base class's path.
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
            e->modifiers() == Qt::NoModifier) {
            click();
            return;
        }
        QPushButton::keyPressEvent(e);
    }
};

class Panel : public QWidget {
  public:
    Panel(TControl& c, QWidget* parent) : QWidget(parent), control_(c) {
        setFocusPolicy(Qt::NoFocus);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QRect r = rect();
        p.fillRect(r, QtColor(ColorToRGB(control_.Peer().EffectiveColor())));
        // Raised bevel, one pixel wide.
        // One-pixel fills scale to whole device pixels; lines would straddle them.
        const QColor light(255, 255, 255), dark(128, 128, 128);
        // The light lines stop one pixel short, so the dark ones own the top-right and bottom-left
        // corners.
        p.fillRect(QRect(0, 0, r.width() - 1, 1), light);
        p.fillRect(QRect(0, 0, 1, r.height() - 1), light);
        p.fillRect(QRect(0, r.height() - 1, r.width(), 1), dark);
        p.fillRect(QRect(r.width() - 1, 0, 1, r.height()), dark);
        if (!control_.Caption().empty()) {
            p.setFont(ToQFont(control_.Font()));
            p.setPen(TextColor(control_.Font()));
            // Leading blanks are part of the caption and push it to the right.
            const QString text = ToQString(control_.Caption());
            const QFontMetrics fm(p.font());
            const int w = fm.horizontalAdvance(text);
            // A caption wider than the panel starts left of it: width 100 and text 140 give x =
            // -20, cutting both ends equally. The clip below keeps such text off the bevel.
            const int x = (r.width() - w) / 2;
            const int y = (r.height() - fm.height()) / 2 + fm.ascent();
            p.setClipRect(r.adjusted(1, 1, -1, -1));
            p.drawText(x, y, text);
        }
    }

  private:
    TControl& control_;
};

class GroupBox : public QWidget {
  public:
    GroupBox(TControl& c, QWidget* parent) : QWidget(parent), control_(c) {
        setFocusPolicy(Qt::NoFocus);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QRect r = rect();
        const QColor back = QtColor(ColorToRGB(control_.Peer().EffectiveColor()));
        p.fillRect(r, back);
        const QFont font = ToQFont(control_.Font());
        const QFontMetrics fm(font);
        // The frame starts half a text height down, so its top line runs behind the middle of the
        // caption.
        const int frameTop = fm.height() / 2;
        // Etched frame.
        const auto frame = [&p](const QRect& f, const QColor& c) {
            p.fillRect(QRect(f.left(), f.top(), f.width(), 1), c);
            p.fillRect(QRect(f.left(), f.bottom(), f.width(), 1), c);
            p.fillRect(QRect(f.left(), f.top(), 1, f.height()), c);
            p.fillRect(QRect(f.right(), f.top(), 1, f.height()), c);
        };
        // Two one-pixel rectangles, the white one shifted right and down by one, give the etched
        // look. White goes second, so it wins where the two cross.
        frame(QRect(0, frameTop, r.width() - 1, r.height() - frameTop - 1), QColor(128, 128, 128));
        frame(QRect(1, frameTop + 1, r.width() - 1, r.height() - frameTop - 1),
              QColor(255, 255, 255));
        if (!control_.Caption().empty()) {
            const QString text = ToQString(control_.Caption());
            const int w = fm.horizontalAdvance(text);
            // Has to follow the frame: filling the caption's box with the background opens a gap
            // in the top lines for the text.
            p.fillRect(QRect(8, 0, w, fm.height()), back);
            p.setFont(font);
            p.setPen(TextColor(control_.Font()));
            p.drawText(8, fm.ascent(), text);
        }
    }

  private:
    TControl& control_;
};

class Edit : public QLineEdit {
  public:
    Edit(TControl& c, QWidget* parent) : QLineEdit(parent), control_(c) {
        setMaxLength(INT_MAX);  // no length limit
        // textChanged also fires for setText calls from ApplyCaption, not just for typing, so
        // SyncText compares before it writes back.
        connect(this, &QLineEdit::textChanged, this, [this](const QString& t) { SyncText(t); });
    }

  protected:
    // A mouse click is left out because it places the cursor itself; selecting everything would
    // undo that.
    void focusInEvent(QFocusEvent* e) override {
        QLineEdit::focusInEvent(e);
        // The whole text is selected when the field receives the focus from the keyboard.
        if (e->reason() != Qt::MouseFocusReason)
            selectAll();
    }

  private:
    void SyncText(const QString& t);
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
    // The label still holds the text ApplyCaption gives it, for assistive technology. Drawing it
    // here would double what ControlPeer::Paint puts on the surface.
    void paintEvent(QPaintEvent*) override {}
};

// Group boxes read as groupings and panels as the texts they show.
QAccessibleInterface* AccessibleFor(const QString&, QObject* object) {
    if (auto* box = dynamic_cast<GroupBox*>(object))
        return new QAccessibleWidget(box, QAccessible::Grouping);
    if (auto* panel = dynamic_cast<Panel*>(object))
        return new QAccessibleWidget(panel, QAccessible::StaticText);
    // Null passes the object on to Qt's other factories, so buttons, edits and proxies get the
    // standard interfaces.
    return nullptr;
}

}  // namespace

void InstallAccessibility() {
    // Qt caches the interface it creates for an object, so this has to run before the first group
    // box or panel is queried.
    QAccessible::installFactory(AccessibleFor);
}

// Shows the form's surface and keeps that image the same size as itself. It is also the parent
// widget of the controls that sit directly on the form.
class ClientWidget : public QWidget {
  public:
    ClientWidget(FormPeer& peer, QWidget* parent) : QWidget(parent), peer_(peer) {
        // Qt then skips erasing the background, which is sound because paintEvent covers the whole
        // exposed rectangle from the surface.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::NoFocus);
    }

  protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        // Whole device pixels: the chart stays crisp at any scale.
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // Source and target are the same rectangle: surface coordinates are client coordinates,
        // with scrolling already worked into the picture.
        p.drawImage(e->rect(), peer_.surface, e->rect());
    }
    void resizeEvent(QResizeEvent*) override {
        const QSize size = this->size();
        // Sizes already match after ApplyProps, which makes the surface first; there is nothing to
        // copy or repaint then.
        if (size == peer_.surface.size())
            return;
        QImage grown(size, QImage::Format_RGB32);
        grown.fill(ToRgb(peer_.form.Color()));
        // The old picture stays at the top left, cut off if the widget shrank. The temporary
        // painter ends with this statement, releasing the image before it is assigned below.
        QPainter(&grown).drawImage(0, 0, peer_.surface);
        const QRect old = peer_.surface.rect();
        // The swap has to come before Invalidate, which clips to the current surface. Growing from
        // 300 to 340 wide leaves the strip from x = 300 to 339 to paint; clipped to the old
        // surface it would vanish.
        peer_.surface = grown;
        // The new area is erased and painted.
        QRegion fresh = QRegion(grown.rect()).subtracted(old);
        for (const QRect& r : fresh)
            peer_.Invalidate(r);
        peer_.Flush();
    }

  private:
    FormPeer& peer_;
};

class HostWidget : public QWidget {
  public:
    HostWidget(FormPeer& peer, QWidget* parent) : QWidget(parent), peer_(peer) {
        // The palette colour set in ApplyProps fills what the client does not cover, so the form's
        // border shows in the form's colour.
        setAutoFillBackground(true);
    }

  protected:
    void resizeEvent(QResizeEvent*) override { peer_.UpdateGeometry(); }

  private:
    FormPeer& peer_;
};

class FormWindow : public QWidget {
  public:
    explicit FormWindow(FormPeer& peer)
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
        // Later shows skip this, so a form that is hidden and shown again does not have its focus
        // reset to the first control.
        if (!peer_.focusedOnce) {
            peer_.focusedOnce = true;
            // The first control in tab order gets the focus when the form first becomes active.
            for (QWidget* w : peer_.tabOrder) {
                // isVisibleTo asks whether the control would show once this window does, so it
                // does not depend on how far showing has got.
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
        // Forgotten at the first Tab, whether or not it is used below, so a stale button cannot
        // redirect a later one. The local QPointer turns null if the button has been deleted.
        peer_.tabFrom = nullptr;
        const std::vector<QWidget*>& order = peer_.tabOrder;
        const auto at = std::find(order.begin(), order.end(), from.data());
        if (from && !focusWidget() && at != order.end()) {
            const std::ptrdiff_t n = std::ssize(order), start = at - order.begin();
            for (std::ptrdiff_t k = 1; k <= n; ++k) {
                // Wraps in both directions. C++ keeps the sign of the dividend, hence the second +
                // n: with n = 5, start = 0 and one step back, -1 % 5 is -1, then 4, the last
                // entry. At k = n the search is back at the starting button, which is taken if it
                // has been enabled again.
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
    FormPeer& peer_;
};

void Edit::SyncText(const QString& t) {
    // What the user types is the control's Text; the setter's own change is already there.
    const String s = FromQString(t);
    if (s != control_.Caption())
        control_.SetCaption(s);
}

// ---------------------------------------------------------------------------------------------

TControl* ControlOf(const QWidget* w) {
    // Climbs from an inner widget to the nearest one that stands for a control. The search ends at
    // the window, so a widget in a separate popup is not credited to the control behind it. Null
    // in gives null out.
    for (; w; w = w->parentWidget()) {
        const QVariant v = w->property(kControlProperty);
        if (v.isValid())
            return static_cast<TControl*>(v.value<void*>());
        if (w->isWindow())
            break;
    }
    return nullptr;
}

TForm* FormOf(const QWidget* w) {
    if (!w)
        return nullptr;
    // FormPeer sets the property on the top-level window alone; a widget in some other window
    // therefore yields null.
    const QVariant v = w->window()->property(kFormProperty);
    return v.isValid() ? static_cast<TForm*>(v.value<void*>()) : nullptr;
}

FormPeer::FormPeer(TForm& f) : form(f) {
    window = new FormWindow(*this);
    window->setProperty(kFormProperty, QVariant::fromValue<void*>(&form));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    host = new HostWidget(*this, window);
    layout->addWidget(host);
    client = new ClientWidget(*this, host);
    hbar = new QScrollBar(Qt::Horizontal, host);
    vbar = new QScrollBar(Qt::Vertical, host);
    hbar->hide();
    vbar->hide();
    // Each bar moves its own axis and keeps the other from scroll. The window is the context
    // object, so the connections end when it is destroyed, before this peer is gone.
    QObject::connect(hbar, &QScrollBar::valueChanged, window,
                     [this](int v) { ScrollTo(QPoint(v, scroll.y())); });
    QObject::connect(vbar, &QScrollBar::valueChanged, window,
                     [this](int v) { ScrollTo(QPoint(scroll.x(), v)); });
}

FormPeer::~FormPeer() {
    // The widgets made in the constructor hang below the window in Qt's parent tree, so this one
    // delete frees them, along with any control widgets still parented there.
    delete window;
}

// Derives the client size from the form's outer size and the classic metrics, not from the real
// window frame. With Width 400, Height 300, BorderWidth 5 and a menu it is 400 - 8 - 10 = 382 by
// 300 - 8 - 17 - 19 - 10 = 246. A menu without items takes no height, and a form smaller than its
// frame gives 0.
QSize FormPeer::DesignClientSize() const {
    const FormProps& p = form.props_;
    const int menu = form.Menu() && !form.Menu()->Items().empty() ? kMenuBar : 0;
    return QSize(
        std::max(0, p.Width - 2 * kSizingBorder - 2 * p.BorderWidth),
        std::max(0, p.Height - 2 * kSizingBorder - kToolCaption - menu - 2 * p.BorderWidth));
}

void FormPeer::ApplyProps() {
    const FormProps& p = form.props_;
    window->setWindowTitle(ToQString(p.Caption));
    window->setAccessibleName(ToQString(p.Caption));
    QPalette pal = host->palette();
    pal.setColor(QPalette::Window, ToQColor(p.Color));
    host->setPalette(pal);
    const QSize c = DesignClientSize();
    // Replaces the picture outright, so painted controls reappear only after they are invalidated
    // and flushed. It comes before the client's setGeometry so that resizeEvent finds equal sizes.
    surface = QImage(c, QImage::Format_RGB32);
    surface.fill(ToRgb(p.Color));
    client->setGeometry(p.BorderWidth, p.BorderWidth, c.width(), c.height());
}

void FormPeer::BuildMenu() {
    TMainMenu* menu = form.Menu();
    if (!menu || menu->Items().empty())
        return;
    menuBar = new QMenuBar(window);
    // Keeps the bar inside the window on platforms with a global menu bar; Show adds its height to
    // the window.
    menuBar->setNativeMenuBar(false);
    // The cast relies on the constructor having given the window a QVBoxLayout.
    static_cast<QVBoxLayout*>(window->layout())->setMenuBar(menuBar);
    // A std::function because the lambda calls itself for submenus. It is used during this call
    // alone, so capturing by reference is fine here; the click handlers outlive the call and copy
    // the item pointer instead.
    std::function<void(TMenuItem*, QMenu*)> add = [&](TMenuItem* item, QMenu* into) {
        MenuPeer& mp = item->Peer();
        const QString caption = ToQString(item->Caption());
        if (!item->Items().empty()) {
            mp.menu = into ? into->addMenu(caption) : menuBar->addMenu(caption);
            mp.menu->setObjectName(ToQString(item->Name()));
            mp.action = mp.menu->menuAction();
            // An item with children has no triggered step of its own, so its Click runs just
            // before its menu opens.
            QObject::connect(mp.menu, &QMenu::aboutToShow, mp.menu, [item] { item->Click(); });
            for (TMenuItem* child : item->Items())
                add(child, mp.menu);
        } else {
            mp.action = into ? into->addAction(caption) : menuBar->addAction(caption);
            QObject::connect(mp.action, &QAction::triggered, mp.action, [item] { item->Click(); });
        }
        mp.action->setObjectName(ToQString(item->Name()));
    };
    for (TMenuItem* item : menu->Items())
        add(item, nullptr);
}

void FormPeer::Show() {
    // Size and position are applied on the first show only; afterwards the window stays where the
    // user left it.
    if (!shownOnce) {
        shownOnce = true;
        const FormProps& p = form.props_;
        const QSize c = DesignClientSize();
        // The bar's real height is added here, while DesignClientSize took off the classic 19. The
        // client thus gets its design size whatever height the bar has.
        const int menuH = menuBar ? menuBar->sizeHint().height() : 0;
        window->resize(c.width() + 2 * p.BorderWidth, c.height() + 2 * p.BorderWidth + menuH);
        QPoint at(p.Left, p.Top);
        if (p.Position == poScreenCenter) {
            const QRect screen = QGuiApplication::primaryScreen()->geometry();
            // A form larger than the screen is held at its top-left corner: a 1200 wide form on a
            // 1024 wide screen would start at -88 and gets 0.
            at = QPoint(std::max(0, (screen.width() - p.Width) / 2),
                        std::max(0, (screen.height() - p.Height) / 2));
        }
        window->move(at);
    }
    window->show();
    window->raise();
    window->activateWindow();
    // Showing a hidden form erases and paints all of it.
    InvalidateAll();
}

void FormPeer::Hide() {
    window->hide();
}

void FormPeer::Invalidate(const QRect& r) {
    // Nothing is painted here; the rectangle waits for Flush. Clipping lets callers pass boxes
    // scrolled partly or wholly out of view, and overlapping rectangles merge into one region.
    const QRect clipped = r.intersected(surface.rect());
    if (!clipped.isEmpty())
        invalid += clipped;
}

// From form coordinates to surface coordinates: with the form scrolled down by 30, a top edge of
// 100 becomes 70.
QRect FormPeer::ToSurface(const TRect& cr) const {
    return QRect(cr.Left - scroll.x(), cr.Top - scroll.y(), cr.Right - cr.Left, cr.Bottom - cr.Top);
}

void FormPeer::InvalidatePaintedIn(const QRect& r) {
    // Takes r in surface coordinates and marks the whole box of each painted control it touches,
    // not just the overlap. Windowed controls are skipped because Qt repaints them.
    for (TControl* c : form.AllControls()) {
        if (c->Peer().Windowed() || !c->Showing())
            continue;
        const QRect cr = ToSurface(c->ClientRect());
        if (cr.intersects(r))
            Invalidate(cr);
    }
}

void FormPeer::Flush() {
    if (invalid.isEmpty())
        return;
    const QRegion region = invalid;
    // Emptied before painting starts, so anything invalidated meanwhile is kept for the next Flush
    // instead of being lost.
    invalid = QRegion();
    const QRgb back = ToRgb(form.Color());
    // QRect::right() is the last pixel inside, while Fill gets an exclusive edge: left 10 and
    // width 20 give right() = 29, passed as 30.
    for (const QRect& r : region)
        pixels::Fill(surface, r.left(), r.top(), r.right() + 1, r.bottom() + 1, back);
    // Controls later in the list paint over earlier ones. Hidden ones are skipped, so the fill
    // above is what erases them.
    for (TControl* c : form.AllControls()) {
        if (c->Peer().Windowed() || !c->Showing())
            continue;
        const QRect cr = ToSurface(c->ClientRect());
        if (region.intersects(cr))
            c->Peer().Paint(surface, region, scroll);
    }
    client->update(region.boundingRect());
}

void FormPeer::SurfaceChanged(const QRect& r) const {
    // One pixel of margin: a line's end pixel and an ellipse's edge lie on the box.
    client->update(r.adjusted(-1, -1, 1, 1));
}

const CanvasFont& FormPeer::FontFor(const TFont& font) {
    // A cache of one font. The returned reference goes stale when a call with a different font
    // replaces the entry, so it should not be kept across such calls.
    if (!canvasFont || !(canvasFont->spec == font)) {
        const QFont q = ToQFont(font);
        canvasFont.emplace(CanvasFont{font, q, QFontMetrics(q, &surface)});
    }
    return *canvasFont;
}

void FormPeer::UpdateGeometry() {
    const int bw = form.props_.BorderWidth;
    const QSize hostSize = host->size();
    // Extent of the visible direct children.
    int extentW = 0, extentH = 0;
    for (TControl* c : form.Controls()) {
        if (!c->Visible())
            continue;
        extentW = std::max(extentW, c->Left() + c->Width());
        extentH = std::max(extentH, c->Top() + c->Height());
    }
    const int barW = vbar->sizeHint().width();
    const int barH = hbar->sizeHint().height();
    int viewW = hostSize.width() - 2 * bw;
    int viewH = hostSize.height() - 2 * bw;
    bool needH = false, needV = false;
    // A bar takes room from the other axis and can make the second bar necessary, hence two
    // passes. With a 200 x 100 view, a 195 x 120 extent and bars of 16, the first pass finds just
    // the vertical bar; the second finds 200 - 16 = 184 < 195 and adds the horizontal one.
    for (int pass = 0; pass < 2; ++pass) {
        needH = viewW - (needV ? barW : 0) < extentW;
        needV = viewH - (needH ? barH : 0) < extentH;
    }
    viewW = std::max(0, viewW - (needV ? barW : 0));
    viewH = std::max(0, viewH - (needH ? barH : 0));
    client->setGeometry(bw, bw, viewW, viewH);
    hbar->setVisible(needH);
    vbar->setVisible(needV);
    if (needH)
        hbar->setGeometry(bw, bw + viewH, viewW, barH);
    if (needV)
        vbar->setGeometry(bw + viewW, bw, barW, viewH);
    // Narrowing the range can pull the bar's value back, which emits valueChanged and scrolls at
    // once. In the example above the range is 0 to 195 - 184 = 11.
    hbar->setRange(0, needH ? extentW - viewW : 0);
    hbar->setPageStep(std::max(1, viewW));
    vbar->setRange(0, needV ? extentH - viewH : 0);
    vbar->setPageStep(std::max(1, viewH));
    ScrollTo(QPoint(hbar->value(), vbar->value()));
}

void FormPeer::ScrollTo(QPoint to) {
    if (to == scroll)
        return;
    const QPoint delta = to - scroll;
    // Set before anything below runs: Place is handed the new offset, and Flush converts
    // coordinates with it.
    scroll = to;
    // Controls and the picture already on the surface move together.
    QImage moved(surface.size(), QImage::Format_RGB32);
    moved.fill(ToRgb(form.Color()));
    // Moves the old picture against the scroll. Going from 0 to 30 down on a surface 100 high
    // shifts it up by 30; rows 0 to 69 are kept and 70 to 99 are invalidated for repainting.
    QPainter(&moved).drawImage(-delta, surface);
    const QRegion kept = QRegion(surface.rect().translated(-delta)).intersected(surface.rect());
    surface = moved;
    for (TControl* c : form.AllControls())
        c->Peer().Place(scroll);
    for (const QRect& r : QRegion(surface.rect()).subtracted(kept))
        Invalidate(r);
    Flush();
    // Flush requests just the newly exposed area, but the kept part has moved too, so the whole
    // client needs copying.
    client->update();
}

void FormPeer::HelpRequest(bool fromMenu) {
    int context = 0;
    if (fromMenu) {
        // Menu items of ours carry no help context; the request asks for help even with 0.
        context = 0;
    } else {
        // The nearest non-zero context wins, going from the focused control up through its parents
        // to the form. An edit with 0 inside a group box with 12 asks for 12; if there is none at
        // any level, no help opens.
        TControl* c = ControlOf(QApplication::focusWidget());
        for (; c && !context; c = c->Parent())
            context = c->HelpContext();
        if (!context)
            context = form.HelpContext();
        if (!context)
            return;
    }
    if (form.HelpFile().empty())
        return;
    HelpCall(&form, form.HelpFile(), HELP_CONTEXT, static_cast<unsigned long>(context));
}

// ---------------------------------------------------------------------------------------------

ControlPeer::ControlPeer(TControl& c, const ControlProps& props) : control(c) {
    FormPeer& fp = c.OwnerForm()->Peer();
    // A nested control needs its parent's peer, and a top-level one the form's client, so both
    // have to exist before this constructor runs.
    QWidget* parentWidget = c.Parent() ? c.Parent()->Peer().widget.data() : fp.client;
    switch (props.Kind) {
        case ControlKind::Button: {
            auto* b = new Button(parentWidget);
            QObject::connect(b, &QPushButton::clicked, b, [&c] { c.Click(); });
            widget = b;
            break;
        }
        case ControlKind::Panel:
            widget = new Panel(c, parentWidget);
            break;
        case ControlKind::GroupBox:
            widget = new GroupBox(c, parentWidget);
            break;
        case ControlKind::Edit:
            widget = new Edit(c, parentWidget);
            break;
        case ControlKind::Label:
        case ControlKind::Image: {
            // Painted controls only sit on the form itself.
            auto* proxy = new Proxy(fp.client);
            if (props.Kind == ControlKind::Image && !props.Picture.empty()) {
                // Converted once to the surface's format, ahead of the repaints. A file that
                // cannot be loaded leaves a null image, which Paint skips.
                picture = QImage(ToQString(props.Picture)).convertToFormat(QImage::Format_RGB32);
                QPixmap mark(1, 1);
                mark.fill(Qt::transparent);
                proxy->setPixmap(mark);  // reads as a graphic to assistive technology
            }
            // Puts the proxy beneath its siblings, so it does not take the mouse from a button or
            // edit lying over the same spot.
            proxy->lower();
            widget = proxy;
            break;
        }
    }
    widget->setObjectName(ToQString(props.Name));
    widget->setProperty(kControlProperty, QVariant::fromValue<void*>(&c));
    widget->setFont(ToQFont(c.Font()));
    if (props.Kind == ControlKind::Button || props.Kind == ControlKind::Edit) {
        QPalette pal = widget->palette();
        // The font colour of an enabled control; a disabled one keeps the greyed look.
        const QPalette::ColorRole role =
            props.Kind == ControlKind::Button ? QPalette::ButtonText : QPalette::Text;
        pal.setColor(QPalette::Active, role, TextColor(c.Font()));
        pal.setColor(QPalette::Inactive, role, TextColor(c.Font()));
        widget->setPalette(pal);
    }
    if (props.Cursor == crHandPoint)
        widget->setCursor(Qt::PointingHandCursor);
}

ControlPeer::~ControlPeer() {
    delete widget.data();
}

bool ControlPeer::Windowed() const {
    // Painted controls are recognised by their Proxy widget. If the widget is null the cast gives
    // null too and the control counts as windowed, which keeps the paint loops away from it.
    return !dynamic_cast<Proxy*>(widget.data());
}

TColor ControlPeer::EffectiveColor() const {
    const TControl* c = &control;
    // clParent defers to the next control up; when the whole chain defers, the form's colour is
    // the answer.
    while (c && c->Color() == clParent)
        c = c->Parent();
    return c ? c->Color() : control.OwnerForm()->Color();
}

void ControlPeer::ApplyVisible() {
    if (widget)
        widget->setVisible(control.Visible());
    FormPeer& fp = control.OwnerForm()->Peer();
    // Needed for hiding as well as showing: Flush erases the box and then leaves out a control
    // that no longer shows.
    if (!Windowed())
        fp.Invalidate(fp.ToSurface(control.ClientRect()));
    // UpdateGeometry measures the form's direct children, so a nested control cannot change the
    // scroll range.
    if (!control.Parent())
        fp.UpdateGeometry();
}

void ControlPeer::ApplyEnabled() {
    if (!widget)
        return;
    // A focused button that disables itself would hand the focus on to the next one, so that a
    // second Space pressed its twin; the classic desktop leaves the focus where it was.
    if (!control.Enabled() && widget->hasFocus() && clickedControl == &control) {
        FormPeer& fp = control.OwnerForm()->Peer();
        fp.tabFrom = widget;  // Tab goes on from here, as from the disabled button
        // Has to come before setEnabled, since Qt passes the focus on by itself when a focused
        // widget is disabled.
        widget->clearFocus();
    }
    widget->setEnabled(control.Enabled());
}

void ControlPeer::ApplyCaption() {
    if (!widget)
        return;
    const QString text = ToQString(control.Caption());
    widget->setAccessibleName(text);
    if (auto* b = dynamic_cast<QPushButton*>(widget.data())) {
        // A caption is shown as it stands: no access marks.
        QString shown = text;
        // Qt reads a single & as an access mark and && as a literal one, so "R&D" is handed over
        // as "R&&D" and shows as "R&D".
        shown.replace('&', "&&");
        b->setText(shown);
    } else if (auto* e = dynamic_cast<QLineEdit*>(widget.data())) {
        // Setting the text again, even unchanged, would move the cursor to the end and drop the
        // undo history while the user types.
        if (e->text() != text)
            e->setText(text);
    } else if (auto* proxy = dynamic_cast<Proxy*>(widget.data())) {
        proxy->setText(text);
        linesValid = false;
        FormPeer& fp = control.OwnerForm()->Peer();
        // Marked before and after AutoSizeLabel because the box may change in between. A label
        // shrinking from 80 to 30 wide would otherwise leave old text in the other 50 pixels.
        fp.Invalidate(fp.ToSurface(control.ClientRect()));
        AutoSizeLabel();
        fp.Invalidate(fp.ToSurface(control.ClientRect()));
    } else {
        widget->update();
    }
}

void ControlPeer::AutoSizeLabel() {
    auto* label = dynamic_cast<TLabel*>(&control);
    if (!label || !label->AutoSize())
        return;
    const QFontMetrics fm(ToQFont(control.Font()));
    // With no width limit and no wrapping, only breaks in the caption itself start a new line.
    const QStringList lines = textlayout::Lines(ToQString(control.Caption()), fm, INT_MAX, false);
    int w = 0;
    for (const QString& l : lines)
        w = std::max(w, fm.horizontalAdvance(l));
    control.width_ = w;
    // An empty caption still takes the height of one line, though its width is 0.
    control.height_ = fm.height() * int(std::max<qsizetype>(1, lines.size()));
    Place(control.OwnerForm()->Peer().scroll);
}

void ControlPeer::Place(QPoint scroll) {
    if (!widget)
        return;
    QPoint at(control.Left(), control.Top());
    // Geometry is relative to the parent widget, so a nested control moves along with its parent;
    // subtracting the scroll there would shift it twice.
    if (!control.Parent())
        at -= scroll;
    widget->setGeometry(at.x(), at.y(), control.Width(), control.Height());
}

void ControlPeer::Paint(QImage& surface, const QRegion& clip, QPoint scroll) {
    const TRect cr = control.ClientRect();
    const QRect box(cr.Left - scroll.x(), cr.Top - scroll.y(), control.Width(), control.Height());
    QPainter p(&surface);
    // Limits drawing to the erased region. Without it, repainting a whole box could overwrite
    // neighbouring controls that are not being repainted in this round.
    p.setClipRegion(clip);
    if (dynamic_cast<TImage*>(&control)) {
        // Stretched to the whole box, proportions not kept, nearest pixel.
        if (!picture.isNull()) {
            p.setRenderHint(QPainter::SmoothPixmapTransform, false);
            p.drawImage(box, picture);
        }
        return;
    }
    auto* label = dynamic_cast<TLabel*>(&control);
    if (!label)
        return;
    // Opaque: the box takes the label's colour before the text is written.
    p.fillRect(box, ToQColor(EffectiveColor()));
    const QFont font = ToQFont(control.Font());
    // Laying out a long sheet costs milliseconds; the caption changes far less often than the
    // label is repainted.
    if (!linesValid) {
        // Measured against the surface, the device the text is drawn on. ApplyCaption clears
        // linesValid, so a new caption is laid out at the next paint.
        lines = textlayout::Lines(ToQString(control.Caption()), QFontMetrics(font, &surface),
                                  box.width(), label->WordWrap());
        linesValid = true;
    }
    textlayout::PaintLines(p, box, lines, font, TextColor(control.Font()));
}

}  // namespace detail
