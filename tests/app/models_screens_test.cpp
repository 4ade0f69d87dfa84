// What choosing a lesson, "Сброс" and "Выход" leave on the models window: every control's
// Visible, Enabled and caption after each handler, from several starting screens, and what each
// handler leaves as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/Unit2.h"
#include "app/UnitQuorvel.h"
#include "platform/application.h"
#include "support/recording/recording.h"

namespace {

// Checks what the lesson, reset and exit handlers do to the window's controls by comparing the
// window before and after them with a table. A Start brings freshly built windows into some
// screen, Snapshot records the controls, Fire clicks the menu item or button, and a second
// Snapshot is held against the handler's column of kScreenAfter. Parse reads a cell into an
// Effect, whose unset parts mean that the earlier value must survive. Form2 is global state, so
// Restart rebuilds the windows between runs. Two further tests follow typed numbers through the
// lessons and check the reading order.
class ModelsScreens : public ::testing::Test {
  protected:
    void SetUp() override {
        CreateQuorvelForms();
        Form2->SetVisible(true);
    }
    void TearDown() override { Application->DestroyForms(); }
    // A fresh set of windows, as at start-up, for the next starting screen.
    void Restart() {
        // Each start assumes untouched windows, so the old set is destroyed before a new one is
        // built. The framework's own TearDown then disposes of the last set.
        TearDown();
        SetUp();
    }
};

// One column of the table below: what a handler sets, by the menu item or button that fires it.
enum Handler { kDemand, kSupply, kEquilibrium, kReset, kLeave };
const char* const kHandlerNames[] = {"I. Спрос", "2. Предложение",
                                     "3. Равновесие спроса и предложения", "Сброс", "Выход"};

// An empty cell: the handler leaves the control alone.
struct Row {
    const char* control;
    // Indexed by Handler, so the cells keep the order of the enum. For Button3 cells[kReset] is
    // "disabled": only Enabled is set, while Visible and the caption stay as they were.
    const char* cells[5];
};

// clang-format off
const Row kScreenAfter[] = {
    {"Label1", {"hidden", "hidden", "hidden", "", "shown"}},
    {"Label3", {"shown", "shown", "shown", "shown", "hidden"}},
    {"Image1", {"hidden", "hidden", "hidden", "", "shown"}},
    {"GroupBox3", {"shown, caption \"Эластичность спроса по цене\"", "shown, caption \"Изменение предложения\"", "shown, caption \"Изменение предложения\"", "", "hidden"}},
    {"GroupBox2", {"shown, caption \"Изменение спроса\"", "shown, caption \"Эластичность предложения по цене\"", "shown, caption \"Изменение спроса\"", "", "hidden"}},
    {"GroupBox1", {"shown, caption \"Измерение и изменение величины спроса\"", "shown, caption \"Измерение и изменение величины предложения\"", "shown, caption \"Измерение и изменение равновесной цены\"", "", "hidden"}},
    {"Button1", {"", "", "", "", ""}},
    {"Button2", {"shown", "shown", "shown", "", "hidden"}},
    {"Button3", {"shown, disabled", "hidden", "hidden", "disabled", "hidden"}},
    {"Button4", {"shown, disabled", "hidden", "hidden", "disabled", "hidden"}},
    {"Edit1", {"shown, disabled", "shown, disabled", "hidden", "disabled, text emptied", "hidden"}},
    {"Button5", {"shown, disabled", "hidden", "hidden", "disabled", "hidden"}},
    {"Button6", {"shown, disabled", "hidden", "hidden", "disabled", "hidden"}},
    {"Button7", {"shown, disabled", "hidden", "shown, disabled", "disabled", "hidden"}},
    {"Button8", {"shown, disabled", "hidden", "shown, disabled", "disabled", "hidden"}},
    {"Button9", {"shown, disabled", "hidden", "hidden", "disabled", "hidden"}},
    {"Button10", {"shown, disabled", "hidden", "hidden", "disabled", "hidden"}},
    {"Button11", {"shown", "hidden", "hidden", "", "hidden"}},
    {"Label2", {"shown, caption emptied", "shown, caption emptied", "shown, caption emptied", "caption emptied", "hidden, caption emptied"}},
    {"Button13", {"hidden", "shown, disabled", "hidden", "disabled", "hidden"}},
    {"Button14", {"hidden", "shown, disabled", "shown, disabled", "disabled", "hidden"}},
    {"Button15", {"hidden", "shown, disabled", "shown, disabled", "disabled", "hidden"}},
    {"Button16", {"hidden", "shown, disabled", "hidden", "disabled", "hidden"}},
    {"Button17", {"hidden", "shown, disabled", "hidden", "disabled", "hidden"}},
    {"Button18", {"hidden", "shown, disabled", "hidden", "disabled", "hidden"}},
    {"Button19", {"hidden", "shown, disabled", "hidden", "disabled", "hidden"}},
    {"Button20", {"hidden", "shown, disabled", "hidden", "disabled", "hidden"}},
    {"Button22", {"hidden", "shown", "hidden", "", "hidden"}},
    {"Button23", {"hidden", "hidden", "shown", "", "hidden"}},
    {"Button24", {"hidden", "hidden", "shown, disabled", "disabled", "hidden"}},
    {"Button25", {"hidden", "hidden", "shown, disabled", "disabled", "hidden"}},
    {"Panel9", {"hidden", "hidden", "shown, caption emptied", "caption emptied", "hidden, caption emptied"}},
    {"Panel10", {"hidden", "hidden", "shown, caption emptied", "caption emptied", "hidden, caption emptied"}},
    {"Panel1", {"shown, caption \"Величина спроса при цене\"", "shown, caption \"Величина предложения при цене\"", "hidden", "", "hidden"}},
    {"Panel2", {"shown", "shown", "hidden", "caption emptied", "hidden"}},
    {"Panel7", {"shown, caption \"Цена при величине спроса\"", "shown, caption \"Цена при величине предложения\"", "hidden", "", "hidden"}},
    {"Panel8", {"shown", "shown", "hidden", "caption emptied", "hidden"}},
    {"Button12", {"shown, disabled", "hidden", "hidden", "disabled", "hidden"}},
    {"Edit2", {"shown, disabled", "shown, disabled", "hidden", "disabled, text emptied", "hidden"}},
    {"Button21", {"hidden", "shown, disabled", "hidden", "disabled", "hidden"}},
    {"Panel3", {"shown", "shown", "shown", "", "hidden"}},
    {"Panel4", {"shown", "shown", "shown", "", "hidden"}},
    {"Panel5", {"shown", "shown", "shown", "", "hidden"}},
    {"Panel6", {"shown", "shown", "shown", "", "hidden"}},
};
// clang-format on

struct Effect {
    // An unset value means that the handler must leave the property alone. Parse can only set
    // enabled to false, so a button that a lesson leaves usable, such as Button11, keeps whatever
    // state it had.
    std::optional<bool> visible, enabled;
    // Also stands for an edit field's text: "text emptied" lands here and is compared with
    // Caption().
    std::optional<std::string> caption;
};

// Reads a cell: comma-separated parts "shown", "hidden", "disabled", "caption emptied",
// "text emptied", "caption \"…\"".
Effect Parse(const std::string& cell) {
    Effect e;
    size_t pos = 0;
    while (pos < cell.size()) {
        // The separator is searched for without regard to quotes, so a caption in the table must
        // not contain a comma followed by a space.
        size_t end = cell.find(", ", pos);
        if (end == std::string::npos)
            end = cell.size();
        const std::string part = cell.substr(pos, end - pos);
        if (part == "shown") {
            e.visible = true;
        } else if (part == "hidden") {
            e.visible = false;
        } else if (part == "disabled") {
            e.enabled = false;
        } else if (part == "caption emptied" || part == "text emptied") {
            e.caption = "";
        } else if (part.rfind("caption \"", 0) == 0 && part.back() == '"') {
            // The word, the space and the opening quote take 9 characters and the closing quote
            // one more, hence size minus 10: for the 12 characters of caption "AB", substr(9, 2)
            // gives AB.
            e.caption = part.substr(9, part.size() - 10);
        } else {
            ADD_FAILURE() << "unreadable cell part: " << part;
        }
        pos = end + 2;
    }
    return e;
}

struct State {
    bool visible, enabled;
    std::string caption;
};

std::map<std::string, State> Snapshot() {
    std::map<std::string, State> s;
    // Reads each control's own Visible flag, not Showing, so a part inside a hidden group box
    // still records what a handler set on it. Names serve as keys and have to be unique.
    for (TControl* c : Form2->AllControls())
        s[c->Name()] = {c->Visible(), c->Enabled(), c->Caption()};
    return s;
}

void Fire(Handler h, bool leaveByMenu = false) {
    switch (h) {
        case kDemand:
            Form2->I1->Click();
            break;
        case kSupply:
            Form2->N21->Click();
            break;
        case kEquilibrium:
            Form2->N31->Click();
            break;
        case kReset:
            Form2->Button2->Click();
            break;
        case kLeave:
            if (leaveByMenu)
                Form2->N5->Click();
            else
                Form2->Button1->Click();
            break;
    }
}

// A lesson part-way through: the grid drawn (which takes the start hint away), its buttons
// enabled, numbers typed and computed, texts shown.
void Progress() {
    Form2->Label3->SetVisible(false);
    for (TControl* c : Form2->AllControls())
        c->SetEnabled(true);
    // Values are put in directly, without the lessons' own calculations. They fit quantity = 110 -
    // 2 x price: a price of 12 gives 86, and a quantity of 40,5 gives (110 - 40,5) / 2 = 34,75.
    Form2->Edit1->SetText("12");
    Form2->Edit2->SetText("40,5");
    Form2->Panel2->SetCaption("86");
    Form2->Panel8->SetCaption("34,75");
    Form2->Label2->SetCaption(" График спроса");
    Form2->Panel9->SetCaption("Равновесная цена 30 руб.");
    Form2->Panel10->SetCaption("Цена выросла");
}

// Every control different from every screen the handlers make: each property flipped or marked,
// only the firing buttons kept usable.
void Scramble(bool flip) {
    // Neighbours alternate, and each control gets opposite Visible and Enabled. With false, Label1
    // is hidden and enabled, Label3 visible and disabled; with true it is the other way round. The
    // two starts together try both values of each flag, apart from the buttons restored below, so
    // an unwanted change cannot hide behind a control that already had that value.
    for (TControl* c : Form2->AllControls()) {
        c->SetVisible(flip);
        c->SetEnabled(!flip);
        // The tilde keeps the text different from any caption in the table, so both a missed and
        // an unwanted change show.
        c->SetCaption("~" + c->Name());
        flip = !flip;
    }
    // These two fire reset and leaving, so they must stay visible and enabled; the menu items are
    // not among the controls and need no such care.
    for (TControl* c : {Form2->Button1, Form2->Button2}) {
        c->SetVisible(true);
        c->SetEnabled(true);
    }
}

struct Start {
    const char* name;
    // Runs on a freshly shown window. The functions capture nothing and read Form2 when called, so
    // they work on the windows that Restart has just built.
    std::function<void()> reach;
    bool lessonOn = true;  // "Сброс" shows only on a lesson
};

const Start kStarts[] = {
    {"the start screen", [] {}, false},
    {"demand lesson under way",
     [] {
         Fire(kDemand);
         Progress();
     }},
    {"supply lesson under way",
     [] {
         Fire(kSupply);
         Progress();
     }},
    {"equilibrium lesson under way",
     [] {
         Fire(kEquilibrium);
         Progress();
     }},
    {"a reset demand lesson",
     [] {
         Fire(kDemand);
         Progress();
         // Reset empties the texts and disables the buttons but keeps the lesson's controls
         // visible, so this start is still a lesson screen.
         Fire(kReset);
     }},
    {"after leaving and coming back",
     [] {
         Fire(kSupply);
         Progress();
         Fire(kLeave);
         Form2->SetVisible(true);
     },
     false},
    {"every property scrambled", [] { Scramble(false); }},
    {"every property scrambled the other way", [] { Scramble(true); }},
};

void CheckHandlerFrom(const Start& start, Handler h, bool leaveByMenu) {
    SCOPED_TRACE(std::string("from ") + start.name + ", then \"" + kHandlerNames[h] + "\"" +
                 (leaveByMenu ? " (menu)" : ""));
    start.reach();
    const auto before = Snapshot();
    Fire(h, leaveByMenu);
    const auto after = Snapshot();
    for (const Row& row : kScreenAfter) {
        SCOPED_TRACE(row.control);
        const Effect e = Parse(row.cells[h]);
        const State& was = before.at(row.control);
        const State& now = after.at(row.control);
        // Where the cell sets nothing, the earlier value is expected. When the demand lesson is
        // chosen with a supply lesson under way, Panel2's cell is "shown", so Visible must be true
        // while the caption stays "86".
        EXPECT_EQ(now.visible, e.visible.value_or(was.visible));
        EXPECT_EQ(now.enabled, e.enabled.value_or(was.enabled));
        EXPECT_EQ(now.caption, e.caption.value_or(was.caption));
    }
    EXPECT_EQ(Form2->Visible(), h != kLeave);
}

TEST_F(ModelsScreens, TableNamesEveryControlOnce) {
    std::map<std::string, int> seen;
    for (const Row& row : kScreenAfter)
        ++seen[row.control];
    // The size and the loop together leave no gap: a repeated row counts 2, a forgotten control 0,
    // and an extra name makes the map too large.
    EXPECT_EQ(seen.size(), Form2->AllControls().size());
    for (TControl* c : Form2->AllControls())
        EXPECT_EQ(seen[c->Name()], 1) << c->Name();
}

TEST_F(ModelsScreens, ChoosingTheDemandLessonSetsItsScreen) {
    for (const Start& s : kStarts) {
        CheckHandlerFrom(s, kDemand, false);
        Restart();
    }
}

TEST_F(ModelsScreens, ChoosingTheSupplyLessonSetsItsScreen) {
    for (const Start& s : kStarts) {
        CheckHandlerFrom(s, kSupply, false);
        Restart();
    }
}

TEST_F(ModelsScreens, ChoosingTheEquilibriumLessonSetsItsScreen) {
    for (const Start& s : kStarts) {
        CheckHandlerFrom(s, kEquilibrium, false);
        Restart();
    }
}

TEST_F(ModelsScreens, ResetDisablesEveryLessonsButtonsAndEmptiesTheTexts) {
    for (const Start& s : kStarts) {
        // The start screen and the window after leaving do not show Button2, so a user could not
        // fire reset there; six of the eight starts remain.
        if (!s.lessonOn)
            continue;
        CheckHandlerFrom(s, kReset, false);
        Restart();
    }
}

TEST_F(ModelsScreens, LeavingByButtonOrMenuRestoresTheStartScreenAndHidesTheWindow) {
    for (bool byMenu : {false, true}) {
        for (const Start& s : kStarts) {
            CheckHandlerFrom(s, kLeave, byMenu);
            Restart();
        }
    }
}

TEST_F(ModelsScreens, NumbersTypedInOneLessonShowInTheNextUnderItsCaptions) {
    Fire(kDemand);
    Form2->Edit1->SetEnabled(true);
    Form2->Edit2->SetEnabled(true);
    Form2->Edit1->SetText("12");
    Form2->Edit2->SetText("40");
    Form2->Panel2->SetCaption("86");
    Form2->Panel8->SetCaption("35");

    Fire(kSupply);
    // No lesson's cells touch these texts, and the same fields and panels serve demand and supply,
    // so the numbers carry over while Panel1 and Panel7 change their captions.
    EXPECT_EQ(Form2->Edit1->Text(), "12");
    EXPECT_EQ(Form2->Edit2->Text(), "40");
    EXPECT_EQ(Form2->Panel2->Caption(), "86");
    EXPECT_EQ(Form2->Panel8->Caption(), "35");
    EXPECT_EQ(Form2->Panel1->Caption(), "Величина предложения при цене");
    EXPECT_EQ(Form2->Panel7->Caption(), "Цена при величине предложения");
    EXPECT_FALSE(Form2->Edit1->Enabled());
    EXPECT_FALSE(Form2->Edit2->Enabled());
    EXPECT_TRUE(Form2->Edit1->Showing());
    EXPECT_TRUE(Form2->Panel2->Showing());

    // Through the equilibrium lesson, which hides the calculators, and back to demand.
    Fire(kEquilibrium);
    Fire(kLeave);
    Form2->SetVisible(true);
    Fire(kDemand);
    EXPECT_EQ(Form2->Edit1->Text(), "12");
    EXPECT_EQ(Form2->Panel8->Caption(), "35");
    EXPECT_EQ(Form2->Panel1->Caption(), "Величина спроса при цене");

    Fire(kReset);
    EXPECT_EQ(Form2->Edit1->Text(), "");
    EXPECT_EQ(Form2->Edit2->Text(), "");
    EXPECT_EQ(Form2->Panel2->Caption(), "");
    EXPECT_EQ(Form2->Panel8->Caption(), "");
}

// The controls that show, as assistive technology reads them: each container's controls where
// the container comes.
std::vector<std::string> ShownReading() {
    const auto& order = recording::WindowOf(*Form2).readingOrder;
    std::vector<std::string> out;
    const std::function<void(const TControl*)> read = [&](const TControl* container) {
        // Groups are scanned for the one of this container; a null container stands for the
        // window, where the reading starts. A control without a group of its own matches nothing,
        // which ends the recursion.
        for (const backend::ReadingGroup& g : order) {
            if (g.container != container)
                continue;
            for (const TControl* c : g.controls) {
                if (c->Showing())
                    out.push_back(c->Name());
                read(c);
            }
        }
    };
    read(nullptr);
    return out;
}

TEST_F(ModelsScreens, EachLessonReadsItsAnswersAfterTheirFieldsAndButtons) {
    struct Case {
        Handler lesson;
        std::vector<std::vector<std::string>> inOrder;
    };
    const Case cases[] = {
        {kDemand, {{"Edit1", "Button3", "Panel2"}, {"Edit2", "Button12", "Panel8"}}},
        {kSupply, {{"Edit1", "Button20", "Panel2"}, {"Edit2", "Button21", "Panel8"}}},
        {kEquilibrium, {{"Button23", "Button24", "Button25", "Panel9", "Panel10"}}},
    };
    for (const Case& c : cases) {
        // The lessons follow one another on the same window, without Restart, so each reading is
        // also taken with the previous lesson behind it.
        Fire(c.lesson);
        const std::vector<std::string> reading = ShownReading();
        std::string shown;
        for (const std::string& name : reading)
            shown += " " + name;
        for (const auto& names : c.inOrder) {
            auto at = reading.begin();
            for (const std::string& name : names) {
                // The search resumes where the last name was found, so the names must appear in
                // this order but others may stand between them. In the demand case Panel2 is
                // sought only from Button3 onwards.
                at = std::find(at, reading.end(), name);
                ASSERT_NE(at, reading.end())
                    << kHandlerNames[c.lesson] << ": " << name << " out of order in" << shown;
            }
        }
    }
}

}  // namespace
