// The focus and activation table (tests/scenarios/focus.txt) on the recording backend: the
// user's clicks and keys go in through the seam's input entry points, and the active window and
// the focus are read from what the core told the backend. The same table runs on Qt offscreen
// (focus_test) and on the page (tests/web/focus.test.js).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "app/Unit2.h"
#include "app/Unit3.h"
#include "app/UnitQuorvel.h"
#include "platform/application.h"
#include "platform/input.h"
#include "support/modal.h"
#include "support/recording/recording.h"
#include "support/scenario.h"

namespace {

TForm* FormNamed(const std::string& name) {
    const std::map<std::string, TForm*> forms{{"Form1", Form1}, {"Form2", Form2}, {"Form3", Form3}};
    const auto it = forms.find(name);
    return it == forms.end() ? nullptr : it->second;
}

TControl* FocusOf(TForm* form) {
    return form ? recording::WindowOf(*form).focus : nullptr;
}

class FocusTableCoreTest : public testing::Test {
  protected:
    void SetUp() override {
        Application->SetTitle("Quorvel");
        CreateQuorvelForms();
        Form1->SetVisible(true);
        Application->ProcessMessages();
    }
    void TearDown() override {
        recording::Current().CloseHelp();
        Application->DestroyForms();
    }
};

TEST_F(FocusTableCoreTest, EveryStepLeavesTheKeyboardWhereTheTableSays) {
    std::string error;
    const std::vector<ScenarioStep> steps = ReadScenario(QUORVEL_FOCUS_TABLE, error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_FALSE(steps.empty());
    std::string press = "OK";
    for (const ScenarioStep& step : steps) {
        const std::vector<std::string>& w = step.words;
        const std::string at = "line " + std::to_string(step.line) + ": " + w[0];
        if (w[0] == "answer") {
            press = w.at(1);
            continue;
        }
        BoxAnswerer answerer(press);
        TForm* active = recording::Current().ActiveWindow();
        if (w[0] == "expect") {
            ASSERT_EQ(w.size(), 3u) << at;
            TForm* form = FormNamed(w[1]);
            ASSERT_TRUE(form) << at;
            EXPECT_EQ(active, form) << at;
            const TControl* focused = FocusOf(form);
            EXPECT_EQ(focused ? focused->Name() : "-", w[2]) << at;
        } else if (w[0] == "click") {
            TForm* form = FormNamed(w.at(1));
            ASSERT_TRUE(form) << at;
            TControl* c = form->FindControl(w.at(2));
            ASSERT_TRUE(c && c->Showing() && c->Enabled()) << at;
            recording::UserActivates(*form);
            // A press of the pointer gives a button or an edit field the focus first.
            if (c->Kind() == ControlKind::Button || c->Kind() == ControlKind::Edit)
                recording::UserFocuses(*c);
            input::Click(*c);
        } else if (w[0] == "press") {
            TControl* focused = FocusOf(active);
            ASSERT_TRUE(focused && focused->Kind() == ControlKind::Button) << at;
            input::Click(*focused);
        } else if (w[0] == "tab" || w[0] == "backtab") {
            ASSERT_TRUE(active) << at;
            input::Tab(*active, w[0] == "tab");
        } else if (w[0] == "menu") {
            TForm* form = FormNamed(w.at(1));
            ASSERT_TRUE(form) << at;
            recording::UserActivates(*form);
            for (std::size_t i = 2; i < w.size(); ++i) {
                TMenuItem* item = form->FindMenuItem(w[i]);
                ASSERT_TRUE(item) << at << " " << w[i];
                input::MenuChosen(*item);
            }
        } else if (w[0] == "close") {
            TForm* form = FormNamed(w.at(1));
            ASSERT_TRUE(form) << at;
            input::CloseBox(*form);
        } else if (w[0] == "help") {
            ASSERT_TRUE(active) << at;
            input::HelpKey(*active, false);
        } else if (w[0] == "helpshown") {
            const auto& help = recording::Current().Help();
            EXPECT_TRUE(help && help->open) << at;
        } else if (w[0] == "closehelp") {
            const auto& help = recording::Current().Help();
            ASSERT_TRUE(help && help->open) << at;
            recording::Current().CloseHelp();
        } else {
            FAIL() << at << ": no such step";
        }
        press = "OK";
    }
}

}  // namespace
