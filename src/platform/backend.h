// The seam between the core and a window system, the core's half: what a backend (Qt on the
// desktop, the browser on a page) implements and the core calls. The other half, what a backend
// calls for each input, is input.h. The core owns every behaviour (the active window and the
// focus, menus, the boxes' rules, placement, sizing and scroll bars); a backend only shows what
// the core decides, and draws nothing of its own on a surface: it shows the core's pixels.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "graphics.h"

class TForm;
class TControl;
struct HelpTopic;

namespace backend {

// The classic desktop's scroll bars, as thick on every backend so that a scrolled client is the
// same size everywhere.
constexpr int kScrollBarThickness = 17;

// What a form's window shows around the surface: the client area and the scroll bars, worked out
// by the core from the host area the backend reported.
struct ClientLayout {
    TRect client;                     // in the host area below the menu bar
    bool hbar = false, vbar = false;  // below and right of the client, kScrollBarThickness thick
    int hmax = 0, vmax = 0;           // scroll ranges, 0..max
    int hpage = 1, vpage = 1;
};

// The controls one container holds as assistive technology reads them, first to last.
struct ReadingGroup {
    TControl* container = nullptr;  // nullptr: the client
    std::vector<TControl*> controls;
    bool operator==(const ReadingGroup&) const = default;
};

// A form's top-level window: a title bar with a close box, the menu bar, the host area that holds
// the client (the surface and the windowed controls) and the scroll bars.
class Window {
  public:
    virtual ~Window() = default;
    // The first showing: the window frame's top-left on the screen and the host area's size.
    virtual void Place(TPoint framePos, TPoint hostSize) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Raises the window above the others and makes it the active one, with the keyboard focus
    // on `focus` (nullptr: on no control).
    virtual void Activate(TControl* focus) = 0;
    // Moves the keyboard focus within the window to `focus` (nullptr: no control shows it).
    virtual void ShowFocus(TControl* focus) = 0;
    // Closes the window's open drop-down menus and leaves its menu bar.
    virtual void CloseMenus() = 0;
    // The surface changed inside `r` (visible-client coordinates): show those pixels again.
    virtual void SurfaceChanged(const TRect& r) = 0;
    // True when the backend shows a surface not yet made through FormSeam::PaintSurface, so
    // that a form that is never drawn on needs none: the form's colour and its painted controls.
    virtual bool PaintsUnmadeSurface() const { return false; }
    // The surface's name and what it shows now, in words, one drawing a line (empty: nothing
    // described is drawn). Told when the window is made and after each event's repaint that
    // changed the description. An empty name: the surface is no graphic of its own, only its
    // painted controls stand for it. A backend that shows no description ignores it.
    virtual void SurfaceDescribed(const String& name, const String& description) {
        (void)name;
        (void)description;
    }
    virtual void ApplyLayout(const ClientLayout& layout) = 0;
    // Where assistive technology reads each control and in what order (TForm's ReadingOrder):
    // the client first, then each container that holds any, in the order they were made. Told
    // once every control's view exists, and again whenever a control's place changes it. A
    // backend whose tree never reads out of place ignores it.
    virtual void ReadingOrderChanged(const std::vector<ReadingGroup>& order) { (void)order; }
    // The window frame's top-left on the screen.
    virtual TPoint FramePos() const = 0;
    // Builds the menu bar from the form's menu (if it has items) and sets the tab order.
    virtual void FinishLayout(const std::vector<TControl*>& tabOrder) = 0;
};

// A control's native side: the widget of a windowed control, or the painted control's stand-in
// towards assistive technology and the mouse cursor.
class ControlView {
  public:
    virtual ~ControlView() = default;
    // In the parent's coordinates; top-level controls already scrolled.
    virtual void Place(const TRect& r) = 0;
    virtual void ApplyVisible() = 0;
    virtual void ApplyEnabled() = 0;
    virtual void ApplyCaption() = 0;
};

// A message box as the core specifies it; the backend shows it modally over every window.
struct BoxButton {
    String caption;  // with its access mark, "&Yes": the letter is shown underlined
    int result = 0;
};
enum class BoxIcon { None, Warning, Stop, Information, Question };
// The icon's name, as every backend gives it to assistive technology ("question"); empty for None.
std::string_view IconName(BoxIcon icon);
struct BoxSpec {
    String caption;
    String text;  // line breaks as '\n'
    // Longer lines are wrapped at this width: half the screen's.
    int wrapWidth = 320;
    BoxIcon icon = BoxIcon::None;
    std::vector<BoxButton> buttons;           // left to right, in one centred row
    int buttonWidth = 75, buttonHeight = 23;  // at least
    int defaultButton = 0;                    // index: Enter, and the focus when the box opens
    int cancelButton = -1;  // index, or -1: Escape and the close box answer cancelResult
    int cancelResult = 0;   // what Escape and the close box answer
};

// Where a box of `size` (its frame included) stands: centred on the screen, inside the work area.
TPoint PlaceBox(TPoint size, const TRect& screen, const TRect& workArea);

class Backend {
  public:
    virtual ~Backend() = default;
    virtual void SetTitle(const String& title) = 0;
    // The screen the windows are placed on (a page: its viewport).
    virtual TRect ScreenRect() const = 0;
    virtual std::unique_ptr<Window> CreateWindow(TForm& form) = 0;
    virtual std::unique_ptr<ControlView> CreateControl(TControl& control) = 0;
    // Modal: returns the pressed button's result. No event reaches the program meanwhile but the
    // box's own.
    virtual int RunBox(const BoxSpec& box) = 0;
    // Shows (or brings up again) the help viewer with `topic`, tied to `owner`'s window. When the
    // user closes it, the backend calls input::HelpClosed.
    virtual void ShowHelp(TForm* owner, const HelpTopic& topic) = 0;
    // Dispatches events until QuitLoop.
    virtual void RunLoop() = 0;
    virtual void QuitLoop() = 0;
    virtual void ProcessEvents() = 0;
};

// Made by the backend linked into the program, once, by Application->Initialize. It reads the
// locale's decimal separator (SetDecimalSeparator) now and whenever the locale changes.
std::unique_ptr<Backend> CreateBackend(const char* programName);

}  // namespace backend
