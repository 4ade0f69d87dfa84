// The focus and activation table on the recording backend: the user's clicks and keys go in
// through the seam's input entry points, and the active window and the focus are read from what
// the core told the backend. The same table runs on Qt offscreen (focus_test) and on the page
// (tests/web/focus.test.js).
#include "app/focus_table.h"
#include "platform/input.h"
#include "support/recording/recording.h"

namespace {

class RecordingDriver : public FocusDriver {
  public:
    void Click(TForm& form, TControl& c) override {
        recording::UserActivates(form);
        // A press of the pointer gives a button or an edit field the focus first.
        if (c.Kind() == ControlKind::Button || c.Kind() == ControlKind::Edit)
            recording::UserFocuses(c);
        input::Click(c);
    }
    void Press() override {
        TControl* focused = FocusOf(ActiveForm());
        ASSERT_TRUE(focused && focused->Kind() == ControlKind::Button);
        input::Click(*focused);
    }
    void Tab(bool forward) override {
        ASSERT_TRUE(ActiveForm());
        input::Tab(*ActiveForm(), forward);
    }
    void ChooseMenu(TForm& form, const std::vector<TMenuItem*>& items) override {
        recording::UserActivates(form);
        for (TMenuItem* item : items)
            input::MenuChosen(*item);
    }
    void CloseBox(TForm& form) override { input::CloseBox(form); }
    void HelpKey() override {
        ASSERT_TRUE(ActiveForm());
        input::HelpKey(*ActiveForm(), false);
    }
    bool HelpShown() override {
        const auto& help = recording::Current().Help();
        return help && help->open;
    }
    void CloseHelp() override { recording::Current().CloseHelp(); }
    TForm* ActiveForm() override { return recording::Current().ActiveWindow(); }
    const TControl* Focused() override { return FocusOf(ActiveForm()); }
    void Settle() override {}

  private:
    static TControl* FocusOf(TForm* form) {
        return form ? recording::WindowOf(*form).focus : nullptr;
    }
};

TEST_F(FocusTableTest, EveryStepLeavesTheKeyboardWhereTheTableSaysOnTheRecordingBackend) {
    RecordingDriver driver;
    Walk(driver);
    recording::Current().CloseHelp();
}

}  // namespace
