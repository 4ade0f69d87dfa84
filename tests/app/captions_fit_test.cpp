// Every caption and text the three windows show is readable whole in its control, as the
// control's size and alignment place it, in the glyph faces the surface draws with: at start,
// in every lesson state and in every tasks sheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Unit2.h"
#include "app/Unit3.h"
#include "app/UnitQuorvel.h"
#include "platform/application.h"
#include "platform/text.h"
#include "platform/utf8.h"

namespace {

// A group box writes its caption from x = 8 and draws its frame in its last two columns; a
// button keeps a few pixels of frame on each side; a panel's bevel is one pixel.
constexpr int kGroupCaptionLeft = 8;
constexpr int kGroupFrame = 2;
constexpr int kButtonFrame = 3;
constexpr int kBevel = 1;

std::string Where(const TControl& c, const std::string& state) {
    return state + ": " + c.Name() + " \"" + c.Caption() + "\"";
}

void ExpectLabelFits(const TLabel& label, const std::string& state) {
    const glyphs::Face& face = glyphs::FaceFor(label.Font());
    const std::vector<std::u32string> lines =
        text::Lines(utf8::Decode(label.Caption()), face, label.Width(), label.WordWrap());
    std::size_t shown = 0;  // lines up to the last that holds text
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(glyphs::TextWidth(face, lines[i]), label.Width())
            << Where(label, state) << " line " << i << " \"" << utf8::Encode(lines[i]) << "\"";
        if (!lines[i].empty())
            shown = i + 1;
    }
    if (!label.AutoSize()) {
        EXPECT_LE(int(shown) * glyphs::LineHeight(face), label.Height())
            << Where(label, state) << ": " << shown << " lines";
    }
}

// One line of text centred in (or set from `left` into) `room` pixels, `height` high.
void ExpectLineFits(const TControl& c, const std::string& state, int room, int height) {
    const glyphs::Face& face = glyphs::FaceFor(c.Font());
    EXPECT_LE(glyphs::TextWidth(face, utf8::Decode(c.Caption())), room) << Where(c, state);
    EXPECT_LE(glyphs::LineHeight(face), height) << Where(c, state);
}

// Checks every showing control of `form` with a caption.
void ExpectCaptionsFit(const TForm& form, const std::string& state) {
    for (const TControl* c : form.AllControls()) {
        if (!c->Showing() || c->Caption().empty())
            continue;
        if (const auto* label = dynamic_cast<const TLabel*>(c)) {
            ExpectLabelFits(*label, state);
        } else if (dynamic_cast<const TPanel*>(c)) {
            ExpectLineFits(*c, state, c->Width() - 2 * kBevel, c->Height() - 2 * kBevel);
        } else if (dynamic_cast<const TGroupBox*>(c)) {
            ExpectLineFits(*c, state, c->Width() - kGroupCaptionLeft - kGroupFrame, c->Height());
        } else if (dynamic_cast<const TButton*>(c)) {
            ExpectLineFits(*c, state, c->Width() - 2 * kButtonFrame,
                           c->Height() - 2 * kButtonFrame);
        }
    }
}

class CaptionsFit : public testing::Test {
  protected:
    void SetUp() override {
        CreateQuorvelForms();
        Form1->SetVisible(true);
    }
    void TearDown() override { Application->DestroyForms(); }

    // Clicks each control or menu item of the models window in turn, typing "name=text" into
    // an edit field, and checks the window after every step.
    void Models(const std::vector<std::string>& steps) {
        Form2->SetVisible(true);
        std::string done;
        for (const std::string& step : steps) {
            done += (done.empty() ? "" : ", ") + step;
            const std::size_t typed = step.find('=');
            if (typed != std::string::npos) {
                auto* edit = dynamic_cast<TEdit*>(Form2->FindControl(step.substr(0, typed)));
                ASSERT_NE(edit, nullptr) << step;
                edit->SetText(step.substr(typed + 1));
                continue;
            }
            if (TControl* control = Form2->FindControl(step)) {
                ASSERT_TRUE(control->Showing() && control->Enabled()) << done;
                control->Click();
            } else {
                TMenuItem* item = Form2->FindMenuItem(step);
                ASSERT_NE(item, nullptr) << step;
                item->Click();
            }
            ExpectCaptionsFit(*Form2, done);
        }
    }
};

TEST_F(CaptionsFit, InTheMainWindow) {
    ExpectCaptionsFit(*Form1, "start");
}

TEST_F(CaptionsFit, InTheModelsWindowsStartScreen) {
    Form2->SetVisible(true);
    ExpectCaptionsFit(*Form2, "start");
}

TEST_F(CaptionsFit, InTheDemandLesson) {
    Models({"I1", "Button11", "Button4", "Button5", "Button6", "Edit1=30", "Button3", "Edit2=30",
            "Button12", "Button7", "Button8"});
    Models({"Button2", "Button11", "Button9"});
    Models({"Button2", "Button11", "Button10"});
}

TEST_F(CaptionsFit, InTheSupplyLesson) {
    Models({"N21", "Button22", "Button13", "Button18", "Button19", "Edit1=30", "Button20",
            "Edit2=30", "Button21", "Button14", "Button15"});
    Models({"Button2", "Button22", "Button16"});
    Models({"Button2", "Button22", "Button17"});
}

// Each curve shifts first with both of the other pair still enabled, then each of the other
// pair follows: every outcome text the equilibrium panel can hold.
TEST_F(CaptionsFit, InTheEquilibriumLessonAfterEveryShift) {
    Models({"N31", "Button23", "Button24", "Button25"});
    const char* const pairs[][2] = {{"Button7", "Button8"}, {"Button14", "Button15"}};
    for (int p = 0; p < 2; ++p)
        for (const char* first : pairs[p])
            for (const char* second : pairs[1 - p])
                Models({"Button2", "Button23", "Button24", "Button25", first, second});
}

class SheetsFit : public CaptionsFit, public testing::WithParamInterface<const char*> {};

TEST_P(SheetsFit, InTheTasksWindow) {
    Form3->SetVisible(true);
    ExpectCaptionsFit(*Form3, "start");
    const std::string step = GetParam();
    if (TControl* button = Form3->FindControl(step))
        button->Click();
    else
        Form3->FindMenuItem(step)->Click();
    ExpectCaptionsFit(*Form3, step);
}

// The first section handler of a run decides its sheet, so each runs on fresh windows.
INSTANTIATE_TEST_SUITE_P(EachSectionHandler, SheetsFit,
                         testing::Values("Button2", "I1", "Button3", "II1", "Button4", "III1"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
