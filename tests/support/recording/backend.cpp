// The recording backend's windows, controls and application: each call of the seam lands in the
// record of the object it was made on. A new call of the seam is one more line here.
#include <gtest/gtest.h>
#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <stdexcept>

#include "platform/forms.h"
#include "platform/numbers.h"
#include "support/recording/recording.h"

namespace recording {

namespace {

class RecordedWindow : public backend::Window {
  public:
    RecordedWindow(TForm& form, const Recorder& recorder) : form_(form), recorder_(recorder) {}
    WindowRecord record;

    void Show() override {
        record.shown = true;
        if (record.showings++ == 0)
            FirstShowing();
    }
    void Hide() override { record.shown = false; }
    void SurfaceChanged(const TRect& r) override { record.changed.push_back(r); }
    void ApplyLayout(const backend::ClientLayout& layout) override {
        const bool resized = !record.layout ||
                             record.layout->client.Width() != layout.client.Width() ||
                             record.layout->client.Height() != layout.client.Height();
        record.layout = layout;
        // The client's own resize, as a window system reports it once the host has laid it out.
        if (resized)
            form_.ClientResized(layout.client.Width(), layout.client.Height());
    }
    TPoint FramePos() const override { return record.framePos; }
    TPoint HostSize() const override { return record.hostSize; }
    // The page's scroll bars.
    TPoint BarSize() const override { return {17, 17}; }
    void FinishLayout(const std::vector<TControl*>& tabOrder) override {
        record.tabOrder = tabOrder;
    }

  private:
    // Placed as the form asks, sized as the page sizes a window: the design client and the
    // border around it. The host's first resize then lays the client out.
    void FirstShowing() {
        const FormProps& p = form_.Props();
        const TPoint client = form_.DesignClientSize();
        record.hostSize = {client.X + 2 * p.BorderWidth, client.Y + 2 * p.BorderWidth};
        record.framePos = {p.Left, p.Top};
        if (p.Position == poScreenCenter) {
            const TPoint screen = recorder_.ScreenSize();
            record.framePos = {std::max(0, (screen.X - p.Width) / 2),
                               std::max(0, (screen.Y - p.Height) / 2)};
        }
        form_.UpdateGeometry();
    }
    TForm& form_;
    const Recorder& recorder_;
};

class RecordedControl : public backend::ControlView {
  public:
    explicit RecordedControl(TControl& control) : control_(control) {}
    ControlRecord record;

    void Place(const TRect& r) override { record.placed = r; }
    void ApplyVisible() override { record.visible = control_.Visible(); }
    void ApplyEnabled() override { record.enabled = control_.Enabled(); }
    void ApplyCaption() override {
        record.caption = control_.Caption();
        ++record.captionings;
    }

  private:
    TControl& control_;
};

// The user's decimal separator, as the desktop reads it from the locale.
char LocaleDecimalSeparator() {
    char separator = '.';
    if (locale_t user = newlocale(LC_NUMERIC_MASK, "", locale_t(0))) {
        const char* point = nl_langinfo_l(RADIXCHAR, user);
        if (point && point[0] && !point[1])
            separator = point[0];
        freelocale(user);
    }
    return separator;
}

class RecordingBackend : public backend::Backend, public Recorder {
  public:
    RecordingBackend() { SetDecimalSeparator(LocaleDecimalSeparator()); }

    void SetTitle(const String& title) override { title_ = title; }
    std::unique_ptr<backend::Window> CreateWindow(TForm& form) override {
        return std::make_unique<RecordedWindow>(form, *this);
    }
    std::unique_ptr<backend::ControlView> CreateControl(TControl& control) override {
        return std::make_unique<RecordedControl>(control);
    }
    int RunBox(const backend::BoxSpec& box) override {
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
        const int showings = help_ ? help_->showings : 0;
        help_ = HelpRecord{owner, topic, showings + 1};
    }
    // No event is ever pending: the loop has nothing to dispatch and returns.
    void RunLoop() override { ++loopsRun_; }
    void QuitLoop() override { ++quitRequests_; }
    void ProcessEvents() override {}
};

RecordedWindow& Recorded(TForm& form) {
    if (!form.Realized())
        throw std::logic_error("the form has no window before its first showing");
    return static_cast<RecordedWindow&>(form.Window());
}

}  // namespace

Recorder& Current() {
    return static_cast<RecordingBackend&>(backend::Current());
}

const WindowRecord& WindowOf(TForm& form) {
    return Recorded(form).record;
}

const ControlRecord& ViewOf(TControl& control) {
    if (!control.OwnerForm() || !control.OwnerForm()->Realized())
        throw std::logic_error("the control has no native side before its form's first showing");
    return static_cast<RecordedControl&>(control.View()).record;
}

std::vector<TRect> TakeChanged(TForm& form) {
    return std::exchange(Recorded(form).record.changed, {});
}

}  // namespace recording

std::unique_ptr<backend::Backend> backend::CreateBackend(const char*) {
    return std::make_unique<recording::RecordingBackend>();
}
