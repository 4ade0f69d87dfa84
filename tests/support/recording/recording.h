// The recording backend: the seam of backend.h kept in memory, with no window system, so that the
// units' and the layer's tests run in every build. Each native object keeps a record of what the
// core last asked of it; tests read the records to see what a window system would have shown.
#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/help.h"

namespace recording {

// A form's window as the core left it.
struct WindowRecord {
    bool shown = false;
    int showings = 0;  // calls of Show, the first one included
    TPoint framePos;   // the frame's top-left on the screen, set at the first showing
    TPoint hostSize;   // 0 x 0 until the first showing
    std::optional<backend::ClientLayout> layout;  // the last one applied
    // Surface rectangles reported changed since the window was made or TakeChanged.
    std::vector<TRect> changed;
    std::vector<TControl*> tabOrder;  // as FinishLayout gave it
    TControl* focus = nullptr;        // where the core last put the keyboard focus
    int activations = 0;              // calls of Activate
    int menusClosed = 0;              // calls of CloseMenus
    // The surface as assistive technology was last told of it, and how often it was told.
    String surfaceName;
    String surfaceDescription;
    int descriptions = 0;
    // The reading order as last told, and how often it was told.
    std::vector<backend::ReadingGroup> readingOrder;
    int readingOrders = 0;
};

// A control's native side as the core left it.
struct ControlRecord {
    TRect placed;  // in the parent's coordinates, top-level controls scrolled
    bool visible = false;
    bool enabled = false;
    String caption;
    int captionings = 0;  // calls of ApplyCaption
    // What a screen reader would have spoken: each caption applied to a live control showing.
    std::vector<String> announced;
};

// What the help viewer shows.
struct HelpRecord {
    TForm* owner = nullptr;
    HelpTopic topic;
    int showings = 0;
    bool open = false;  // until the user closes it (CloseHelp)
};

// Answers a box: the pressed button's result.
using BoxScript = std::function<int(const backend::BoxSpec&)>;

class Recorder {
  public:
    virtual ~Recorder() = default;
    const String& Title() const { return title_; }
    // Empty until the viewer is first shown.
    const std::optional<HelpRecord>& Help() const { return help_; }
    // The user closes the help viewer: the core hears of it as from a window system.
    void CloseHelp();
    // Every box run since the start or the last TakeBoxes, in order.
    const std::vector<backend::BoxSpec>& Boxes() const { return boxes_; }
    std::vector<backend::BoxSpec> TakeBoxes() { return std::exchange(boxes_, {}); }
    // Installs the script that answers the boxes from now on and returns the one it replaces.
    // With none, a box fails the running test and is answered as its close box would be.
    BoxScript SetBoxScript(BoxScript script) { return std::exchange(script_, std::move(script)); }
    // The screen the windows are centred on.
    TPoint ScreenSize() const { return screen_; }
    void SetScreenSize(TPoint size) { screen_ = size; }
    // Calls of RunLoop and QuitLoop.
    int LoopsRun() const { return loopsRun_; }
    // The window the core last activated (nullptr before any).
    TForm* ActiveWindow() const { return active_; }
    // What a window system does when a window is activated: by the core, or by a test standing
    // for the user's click.
    void SetActiveWindow(TForm* form) { active_ = form; }
    int QuitRequests() const { return quitRequests_; }

  protected:
    String title_;
    std::optional<HelpRecord> help_;
    std::vector<backend::BoxSpec> boxes_;
    BoxScript script_;
    // The offscreen Qt platform's screen, so that a window is centred alike on both.
    TPoint screen_{800, 600};
    int loopsRun_ = 0, quitRequests_ = 0;
    TForm* active_ = nullptr;
};

// The backend in use; valid once Application->Initialize has run.
Recorder& Current();
// The records of a shown (realised) form's window and of its controls' native sides.
const WindowRecord& WindowOf(TForm& form);
const ControlRecord& ViewOf(TControl& control);
// The user's doing, as a window system shows it and then reports it to the core: a click on a
// window makes it active; a click into a control gives it the focus.
void UserActivates(TForm& form);
void UserFocuses(TControl& control);
// The changed rectangles of `form`'s window since the last call, taken from its record.
std::vector<TRect> TakeChanged(TForm& form);

}  // namespace recording
