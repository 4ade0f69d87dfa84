// The seam between the core and a window system. The core calls only what is declared here; a
// backend (Qt on the desktop, the browser on a page) implements it and draws nothing of its own on
// a surface: it shows the core's pixels.
#pragma once

#include <memory>
#include <vector>

#include "graphics.h"

class TForm;
class TControl;
struct HelpTopic;

namespace backend {

// What a form's window shows around the surface: the client area and the scroll bars, worked out
// by the core from the host area the backend reported.
struct ClientLayout {
    TRect client;  // in the host area below the menu bar
    bool hbar = false, vbar = false;
    int hmax = 0, vmax = 0;  // scroll ranges, 0..max
    int hpage = 1, vpage = 1;
};

// A form's top-level window: a title bar with a close box, the menu bar, the host area that holds
// the client (the surface and the windowed controls) and the scroll bars.
class Window {
  public:
    virtual ~Window() = default;
    // The first showing sizes the window for `clientSize` and places it (at the form's Left/Top, or
    // centred on the screen); every showing shows, raises and activates it.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // The surface changed inside `r` (visible-client coordinates): show those pixels again.
    virtual void SurfaceChanged(const TRect& r) = 0;
    virtual void ApplyLayout(const ClientLayout& layout) = 0;
    // The window frame's top-left on the screen, and the host area's size (0 x 0 before shown).
    virtual TPoint FramePos() const = 0;
    virtual TPoint HostSize() const = 0;
    // The scroll bars' thickness: X the vertical bar's width, Y the horizontal bar's height.
    virtual TPoint BarSize() const = 0;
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
    String caption;  // with its access mark, "&Yes"
    int result = 0;
};
enum class BoxIcon { None, Warning, Stop, Information, Question };
struct BoxSpec {
    String caption;
    String text;  // line breaks as '\n'
    BoxIcon icon = BoxIcon::None;
    std::vector<BoxButton> buttons;  // left to right
    int defaultButton = 0;           // index
    int cancelButton = -1;           // index, or -1: Escape and the close box answer cancelResult
    int cancelResult = 0;            // what Escape and the close box answer
};

class Backend {
  public:
    virtual ~Backend() = default;
    virtual void SetTitle(const String& title) = 0;
    virtual std::unique_ptr<Window> CreateWindow(TForm& form) = 0;
    virtual std::unique_ptr<ControlView> CreateControl(TControl& control) = 0;
    // Modal: returns the pressed button's result. No event reaches the program meanwhile but the
    // box's own.
    virtual int RunBox(const BoxSpec& box) = 0;
    // Shows (or brings up again) the help viewer with `topic`, tied to `owner`'s window.
    virtual void ShowHelp(TForm* owner, const HelpTopic& topic) = 0;
    // Dispatches events until QuitLoop.
    virtual void RunLoop() = 0;
    virtual void QuitLoop() = 0;
    virtual void ProcessEvents() = 0;
};

// Made by the backend linked into the program, once, by Application->Initialize. It reads the
// locale's decimal separator (SetDecimalSeparator) now and whenever the locale changes.
std::unique_ptr<Backend> CreateBackend(const char* programName);

// The backend in use; valid between Initialize and the program's end.
Backend& Current();
bool Exists();

}  // namespace backend
