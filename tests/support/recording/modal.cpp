// The box answerer on the recording backend: the box is the BoxSpec, and the steps press its
// buttons as the desktop's box takes them (see modal.cpp beside the Qt backend's answerer).
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <utility>

#include "platform/dialogs.h"
#include "platform/utf8.h"
#include "support/modal.h"
#include "support/recording/recording.h"

namespace {

std::string ShownCaption(const backend::BoxSpec& box, int index) {
    if (index < 0 || index >= int(box.buttons.size()))
        return {};
    return WithoutAccessMark(box.buttons[std::size_t(index)].caption);
}

SeenBox Read(const backend::BoxSpec& box) {
    SeenBox seen;
    seen.caption = box.caption;
    seen.text = box.text;
    // The box shows the program's CR line breaks as new lines.
    std::replace(seen.text.begin(), seen.text.end(), '\n', '\r');
    seen.icon = std::string(backend::IconName(box.icon));
    for (const backend::BoxButton& b : box.buttons)
        seen.buttons.push_back(WithoutAccessMark(b.caption));
    seen.defaultButton = ShownCaption(box, box.defaultButton);
    seen.cancelButton = ShownCaption(box, box.cancelButton);
    return seen;
}

std::vector<std::string> Split(const std::string& steps) {
    std::vector<std::string> out;
    std::istringstream in(steps);
    for (std::string step; std::getline(in, step, ',');)
        out.push_back(step);
    if (steps.empty() || steps.back() == ',')
        out.emplace_back();
    return out;
}

// Whether `s` from `at` on is one UTF-8 character.
bool OneCharacter(const std::string& s, std::size_t at) {
    if (at >= s.size() || !utf8::IsLeadByte(s[at]))
        return false;
    for (std::size_t i = at + 1; i < s.size(); ++i)
        if (utf8::IsLeadByte(s[i]))
            return false;
    return true;
}

// Letters compare regardless of case (Latin ones: the box's buttons are Latin).
bool SameLetter(const std::string& a, const std::string& b) {
    const auto upper = [](std::string s) {
        for (char& c : s)
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
        return s;
    };
    return !a.empty() && upper(a) == upper(b);
}

// The box while its steps run: the focused button, and the answer once one is given.
class OpenBox {
  public:
    explicit OpenBox(const backend::BoxSpec& box) : box_(box), focused_(box.defaultButton) {}
    bool Answered() const { return answered_; }
    int Answer() const { return answer_; }

    void Step(const std::string& step) {
        if (step == "Escape")
            return box_.cancelButton >= 0 ? Press(box_.cancelButton) : Close();
        if (step == "Close")
            return Close();
        // The focused button is the default one: Tab makes the next one both.
        if (step == "Enter")
            return Press(focused_);
        if (step == "Tab") {
            if (!box_.buttons.empty())
                focused_ = (focused_ + 1) % int(box_.buttons.size());
            return;
        }
        if (step == "F1")  // a box has no help
            return;
        // A letter alone presses the button whose access letter it is, as Alt with it does.
        if ((step.rfind("Key:", 0) == 0 || step.rfind("Alt+", 0) == 0) && OneCharacter(step, 4)) {
            for (int i = 0; i < int(box_.buttons.size()); ++i)
                if (SameLetter(AccessLetter(box_.buttons[std::size_t(i)].caption), step.substr(4)))
                    return Press(i);
            return;
        }
        for (int i = 0; i < int(box_.buttons.size()); ++i)
            if (ShownCaption(box_, i) == step)
                return Press(i);
        ADD_FAILURE() << "the box \"" << box_.caption << "\" has no button \"" << step << "\"";
    }

  private:
    void Press(int index) {
        if (index >= 0 && index < int(box_.buttons.size()))
            Give(box_.buttons[std::size_t(index)].result);
    }
    void Close() { Give(box_.cancelResult); }
    void Give(int answer) {
        answered_ = true;
        answer_ = answer;
    }

    const backend::BoxSpec& box_;
    int focused_;
    bool answered_ = false;
    int answer_ = 0;
};

}  // namespace

struct BoxAnswerer::Impl {
    explicit Impl(std::vector<SeenBox>& record) : seen(record) {}
    std::vector<std::string> presses;  // one per box, the last for every further box
    std::vector<SeenBox>& seen;        // the answerer's
    std::size_t answeredCount = 0;
    recording::BoxScript replaced;

    int Answer(const backend::BoxSpec& box);
};

int BoxAnswerer::Impl::Answer(const backend::BoxSpec& box) {
    seen.push_back(Read(box));
    ++answeredCount;
    const std::string& mine = presses[std::min(answeredCount, presses.size()) - 1];
    OpenBox open(box);
    for (const std::string& step : Split(mine)) {
        if (open.Answered())
            break;
        open.Step(step);
    }
    if (open.Answered())
        return open.Answer();
    ADD_FAILURE() << "the box \"" << box.caption << "\" stayed open after \"" << mine << "\"";
    return box.cancelResult;
}

BoxAnswerer::BoxAnswerer(std::string press) : BoxAnswerer({std::move(press)}) {}

BoxAnswerer::BoxAnswerer(std::initializer_list<std::string> pressEach)
    : impl_(std::make_unique<Impl>(seen_)) {
    impl_->presses.assign(pressEach.begin(), pressEach.end());
    if (impl_->presses.empty())
        impl_->presses.push_back("OK");
    Impl* impl = impl_.get();
    impl_->replaced = recording::Current().SetBoxScript(
        [impl](const backend::BoxSpec& box) { return impl->Answer(box); });
}

BoxAnswerer::~BoxAnswerer() {
    recording::Current().SetBoxScript(std::move(impl_->replaced));
}
