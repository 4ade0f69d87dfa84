// The recording backend's windows, controls and application: each call of the seam lands in the
// record of the object it was made on. A new call of the seam is one more line here.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <langinfo.h>
#endif
#include <locale.h>

#include <algorithm>
#include <stdexcept>

#include "platform/current_backend.h"
#include "platform/forms.h"
#include "platform/input.h"
#include "platform/numbers.h"
#include "support/recording/recording.h"

namespace recording {

namespace {

// Nothing here reports back to the core: calls only change the record, and UserActivates or
// UserFocuses send the events.
class RecordedWindow : public backend::Window {
  public:
    RecordedWindow(TForm& form, Recorder& recorder) : form_(form), recorder_(recorder) {}
    WindowRecord record;

    void Place(TPoint framePos, TPoint hostSize) override {
        record.framePos = framePos;
        record.hostSize = hostSize;
    }
    // Hide clears the flag but keeps the count: Show, Hide, Show leaves shown true and showings 2.
    void Show() override {
        record.shown = true;
        ++record.showings;
    }
    void Hide() override { record.shown = false; }
    // The window system's active window and its focus are where the core last put them.
    void Activate(TControl* focus) override {
        // One window is active at a time, so this goes to the shared recorder, while each window
        // keeps its own focus.
        recorder_.SetActiveWindow(&form_);
        record.focus = focus;
        ++record.activations;
    }
    void ShowFocus(TControl* focus) override { record.focus = focus; }
    void CloseMenus() override { ++record.menusClosed; }
    // Rectangles are kept in call order, neither merged nor checked for duplicates, until
    // TakeChanged empties the list.
    void SurfaceChanged(const TRect& r) override { record.changed.push_back(r); }
    void ApplyLayout(const backend::ClientLayout& layout) override { record.layout = layout; }
    void SurfaceDescribed(const String& name, const String& description) override {
        record.surfaceName = name;
        record.surfaceDescription = description;
        ++record.descriptions;
    }
    void ReadingOrderChanged(const std::vector<backend::ReadingGroup>& order) override {
        record.readingOrder = order;
        ++record.readingOrders;
    }
    TPoint FramePos() const override { return record.framePos; }
    void FinishLayout(const std::vector<TControl*>& tabOrder) override {
        // The list is copied but the controls are not: its pointers hold only while the controls
        // live.
        record.tabOrder = tabOrder;
    }

  private:
    TForm& form_;
    Recorder& recorder_;
};

class RecordedControl : public backend::ControlView {
  public:
    explicit RecordedControl(TControl& control) : control_(control) {}
    ControlRecord record;

    void Place(const TRect& r) override { record.placed = r; }
    // The call carries no value, so the control's state is read now; a later change shows in the
    // record only after another call.
    void ApplyVisible() override { record.visible = control_.Visible(); }
    void ApplyEnabled() override { record.enabled = control_.Enabled(); }
    void ApplyCaption() override {
        record.caption = control_.Caption();
        ++record.captionings;
        // A caption set on a hidden control is counted but not spoken: one applied while hidden
        // and one while showing give captionings 2 and one announcement.
        if (control_.Live() && control_.Showing())
            record.announced.push_back(control_.Caption());
    }

  private:
    TControl& control_;
};

// The user's decimal separator, as the desktop reads it from the locale.
char LocaleDecimalSeparator() {
    char separator = '.';
#ifdef _WIN32
    // The Windows C library has no newlocale: the user's locale is taken for a moment.
    const std::string saved = setlocale(LC_NUMERIC, nullptr);
    // This switches the whole process, so the old name was copied first: a later setlocale may
    // overwrite the string it returned.
    if (setlocale(LC_NUMERIC, "")) {
        const char* point = localeconv()->decimal_point;
        if (point && point[0] && !point[1])
            separator = point[0];
    }
    setlocale(LC_NUMERIC, saved.c_str());
#else
    // A separate locale object leaves the process's own locale untouched.
    if (locale_t user = newlocale(LC_NUMERIC_MASK, "", locale_t(0))) {
        // The text belongs to the locale object, so its character is copied out before freelocale.
        // A separator of several bytes does not fit a char and leaves the '.'.
        const char* point = nl_langinfo_l(RADIXCHAR, user);
        if (point && point[0] && !point[1])
            separator = point[0];
        freelocale(user);
    }
#endif
    return separator;
}

// One object is both what the core calls and what the tests read, so Current() can cast the
// backend in use to its Recorder.
class RecordingBackend : public backend::Backend, public Recorder {
  public:
    RecordingBackend() { SetDecimalSeparator(LocaleDecimalSeparator()); }

    void SetTitle(const String& title) override { title_ = title; }
    TRect ScreenRect() const override { return {0, 0, screen_.X, screen_.Y}; }
    std::unique_ptr<backend::Window> CreateWindow(TForm& form) override {
        return std::make_unique<RecordedWindow>(form, *this);
    }
    std::unique_ptr<backend::ControlView> CreateControl(TControl& control) override {
        return std::make_unique<RecordedControl>(control);
    }
    int RunBox(const backend::BoxSpec& box) override {
        // Recorded before it is answered, so the box is in Boxes() while its script runs, and also
        // when there is no script.
        boxes_.push_back(box);
        if (!script_) {
            ADD_FAILURE() << "the box \"" << box.caption << "\" (\"" << box.text
                          << "\") opened with nothing to answer it";
            return box.cancelResult;
        }
        // A copy: the script may replace itself while it answers.
        const BoxScript script = script_;
        return script(box);
    }
    void ShowHelp(TForm* owner, const HelpTopic& topic) override {
        // Read before the record is replaced, so the count runs on over a closing: shown, closed
        // and shown again gives 2.
        const int showings = help_ ? help_->showings : 0;
        help_ = HelpRecord{owner, topic, showings + 1, true};
    }
    // No event is ever pending: the loop has nothing to dispatch and returns.
    void RunLoop() override { ++loopsRun_; }
    void QuitLoop() override { ++quitRequests_; }
    void ProcessEvents() override {}
};

// The cast is unchecked: it relies on every window having come from CreateWindow above.
RecordedWindow& Recorded(TForm& form) {
    if (!FormSeam::Realized(form))
        throw std::logic_error("the form has no window before its first showing");
    return static_cast<RecordedWindow&>(FormSeam::Window(form));
}

}  // namespace

void Recorder::CloseHelp() {
    if (!help_ || !help_->open)
        return;
    // Cleared before the core hears of it, so a help topic opened in response stays open. A second
    // close reports nothing.
    help_->open = false;
    input::HelpClosed();
}

Recorder& Current() {
    return static_cast<RecordingBackend&>(backend::Current());
}

const WindowRecord& WindowOf(TForm& form) {
    return Recorded(form).record;
}

const ControlRecord& ViewOf(TControl& control) {
    // The owner is tested first, since a control without a form has nothing to ask about
    // realization.
    if (!control.OwnerForm() || !FormSeam::Realized(*control.OwnerForm()))
        throw std::logic_error("the control has no native side before its form's first showing");
    return static_cast<RecordedControl&>(control.View()).record;
}

void UserActivates(TForm& form) {
    // A click on the window already active is no change, so the core hears nothing.
    if (Current().ActiveWindow() == &form)
        return;
    Current().SetActiveWindow(&form);
    input::Activated(form);
}

// The form must have been shown, or Recorded throws. Unlike UserActivates, this reports even a
// control that already has the focus, and it does not activate the window.
void UserFocuses(TControl& control) {
    Recorded(*control.OwnerForm()).record.focus = &control;
    input::Focused(control);
}

std::vector<TRect> TakeChanged(TForm& form) {
    return std::exchange(Recorded(form).record.changed, {});
}

}  // namespace recording

// The argument is ignored: this build has one backend to give.
std::unique_ptr<backend::Backend> backend::CreateBackend(const char*) {
    return std::make_unique<recording::RecordingBackend>();
}
