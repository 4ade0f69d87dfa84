// The Qt side of forms, controls and menus. Only the layer's sources include this.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QRegion>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <vector>

#include "controls.h"
#include "forms.h"

class QAction;
class QMenu;
class QMenuBar;
class QScrollBar;

namespace detail {

struct CanvasFont {
    TFont spec;
    QFont font;
    QFontMetrics metrics;
};

struct FormPeer {
    explicit FormPeer(TForm& form);
    ~FormPeer();

    TForm& form;
    QWidget* window = nullptr;  // the top-level window; owns every widget below
    QMenuBar* menuBar = nullptr;
    QWidget* host = nullptr;    // the area below the menu bar: the band, the client, the bars
    QWidget* client = nullptr;  // shows the surface; windowed controls are its children
    QScrollBar* hbar = nullptr;
    QScrollBar* vbar = nullptr;
    QImage surface;  // client-sized, in visible-client coordinates
    QRegion invalid;
    QPoint scroll;  // how far the client is scrolled
    bool shownOnce = false;
    bool focusedOnce = false;
    std::vector<QWidget*> tabOrder;  // focusable controls, first to last
    QPointer<QWidget> tabFrom;       // where Tab goes on from while nothing has the focus

    // Client-area size the layout asks for (outer size less the classic frame).
    QSize DesignClientSize() const;
    void ApplyProps();
    void BuildMenu();
    void Show();
    void Hide();

    // Marks a rectangle of the surface (visible-client coordinates) for erase-and-paint.
    void Invalidate(const QRect& r);
    void InvalidateAll() { Invalidate(surface.rect()); }
    // Marks the showing painted controls that meet `r`.
    void InvalidatePaintedIn(const QRect& r);
    // The erase-and-paint: invalid regions get the form colour and the painted controls on top.
    void Flush();
    // Shows the surface again where a drawing changed it.
    void SurfaceChanged(const QRect& r) const;
    // The canvas font as Qt draws it, built once per font.
    const CanvasFont& FontFor(const TFont& font);
    std::optional<CanvasFont> canvasFont;

    // Layout of the client, the band and the scroll bars after a resize or a visibility change.
    void UpdateGeometry();
    void ScrollTo(QPoint to);
    QRect ToSurface(const TRect& clientRect) const;

    // Help on F1: from the focused widget, or the menu when `fromMenu`.
    void HelpRequest(bool fromMenu);
};

struct ControlPeer {
    ControlPeer(TControl& control, const ControlProps& props);
    ~ControlPeer();

    TControl& control;
    QPointer<QWidget> widget;  // the windowed control, or the painted control's proxy
    QImage picture;            // a TImage's picture
    QStringList lines;         // a label's caption laid out, until the caption changes
    bool linesValid = false;

    bool Windowed() const;
    void ApplyVisible();
    void ApplyEnabled();
    void ApplyCaption();
    void Place(QPoint scroll);
    // Paints a painted control into the surface, clipped to `clip`.
    void Paint(QImage& surface, const QRegion& clip, QPoint scroll);
    TColor EffectiveColor() const;
    void AutoSizeLabel();
};

struct MenuPeer {
    explicit MenuPeer(TMenuItem& item) : item(item) {}
    TMenuItem& item;
    QAction* action = nullptr;
    QMenu* menu = nullptr;
};

// The control whose click handler is running, if any.
extern const TControl* clickedControl;

// Gives group boxes and panels their roles towards assistive technology.
void InstallAccessibility();

// The TControl behind a widget, if any.
TControl* ControlOf(const QWidget* w);
TForm* FormOf(const QWidget* w);

}  // namespace detail
