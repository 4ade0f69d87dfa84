// The focus and activation table (tests/scenarios/focus.txt) walked on one backend: the walker
// reads the steps and checks every expectation; a driver carries the steps out on its backend as a
// user would and reads back where the keyboard is.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/Unit2.h"
#include "app/Unit3.h"
#include "app/UnitQuorvel.h"
#include "platform/application.h"
#include "support/modal.h"
#include "support/scenario.h"

class FocusDriver {
  public:
    virtual ~FocusDriver() = default;
    // The mouse: the window becomes active, the control takes the focus and is pressed.
    virtual void Click(TForm& form, TControl& control) = 0;
    // Space on the control that has the focus; Tab (forward) or Shift+Tab.
    virtual void Press() = 0;
    virtual void Tab(bool forward) = 0;
    // The window becomes active as for a click on its menu bar, then each item is chosen.
    virtual void ChooseMenu(TForm& form, const std::vector<TMenuItem*>& items) = 0;
    virtual void CloseBox(TForm& form) = 0;
    virtual void HelpKey() = 0;
    virtual bool HelpShown() = 0;
    virtual void CloseHelp() = 0;
    // Where the keyboard is: the active form (nullptr: another window, or none) and its focus.
    virtual TForm* ActiveForm() = 0;
    virtual const TControl* Focused() = 0;
    // After each step: what the window system does with pending events.
    virtual void Settle() { Application->ProcessMessages(); }
};

inline TForm* FocusTableForm(const std::string& name) {
    const std::map<std::string, TForm*> forms{{"Form1", Form1}, {"Form2", Form2}, {"Form3", Form3}};
    const auto it = forms.find(name);
    return it == forms.end() ? nullptr : it->second;
}

// The three forms made and the main window shown, as at the program's start.
class FocusTableTest : public testing::Test {
  protected:
    void SetUp() override {
        Application->SetTitle("Quorvel");
        CreateQuorvelForms();
        Form1->SetVisible(true);
        Application->ProcessMessages();
    }
    void TearDown() override { Application->DestroyForms(); }

    static void Walk(FocusDriver& driver) {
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
            // Every step has an answerer: a box the table does not answer fails it.
            BoxAnswerer answerer(press);
            press = "OK";
            TForm* form = w.size() > 1 ? FocusTableForm(w[1]) : nullptr;
            const bool needsForm =
                w[0] == "expect" || w[0] == "click" || w[0] == "menu" || w[0] == "close";
            ASSERT_TRUE(form || !needsForm) << at << ": no form " << (w.size() > 1 ? w[1] : "");
            if (w[0] == "expect") {
                ASSERT_EQ(w.size(), 3u) << at;
                EXPECT_EQ(driver.ActiveForm(), form) << at << ": active window";
                const TControl* focused = driver.Focused();
                EXPECT_EQ(focused ? focused->Name() : "-", w[2]) << at << ": focus";
                continue;
            }
            if (w[0] == "helpshown") {
                EXPECT_TRUE(driver.HelpShown()) << at;
                continue;
            }
            if (w[0] == "click") {
                TControl* c = form->FindControl(w.at(2));
                ASSERT_TRUE(c && c->Showing() && c->Enabled()) << at;
                driver.Click(*form, *c);
            } else if (w[0] == "press") {
                driver.Press();
            } else if (w[0] == "tab" || w[0] == "backtab") {
                driver.Tab(w[0] == "tab");
            } else if (w[0] == "menu") {
                std::vector<TMenuItem*> items;
                for (std::size_t i = 2; i < w.size(); ++i) {
                    items.push_back(form->FindMenuItem(w[i]));
                    ASSERT_TRUE(items.back()) << at << ": no item " << w[i];
                }
                driver.ChooseMenu(*form, items);
            } else if (w[0] == "close") {
                driver.CloseBox(*form);
            } else if (w[0] == "help") {
                driver.HelpKey();
            } else if (w[0] == "closehelp") {
                ASSERT_TRUE(driver.HelpShown()) << at;
                driver.CloseHelp();
            } else {
                FAIL() << at << ": no such step";
            }
            driver.Settle();
        }
    }
};
