// The models window towards assistive technology: the chart told in words after every step of
// a lesson, the calculators' fields tied to their captions, the panels whose changes are
// announced, and the photograph kept out of the tree.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/Unit2.h"
#include "app/Unit3.h"
#include "app/UnitQuorvel.h"
#include "platform/application.h"
#include "platform/input.h"
#include "platform/numbers.h"
#include "support/modal.h"
#include "support/recording/recording.h"

namespace {

// Each constant is one drawing, that is one line of the description; the adjacent literals join
// without a break.
const char* const kDemandGrid =
    "Сетка: по горизонтали Спрос(Q),шт. от 0 до 90, по вертикали Цена(P),руб. от 0 до 50, "
    "пунктир через каждые 10.";
const char* const kDemand = "Спрос: чёрная линия от 50 руб. и 8,75 шт. до 7,5 руб. и 94,25 шт.";
const char* const kBasePoint = "Исходная точка: 30 руб. и 50 шт.";
const char* const kDemandRise =
    "Величина спроса увеличилась: красные точки 25 руб. и 60 шт., 20 руб. и 70 шт., "
    "15 руб. и 80 шт., 10 руб. и 90 шт.";
// The shift adds 20 to the quantity at unchanged prices: 8,75 becomes 28,75 and 94,25 becomes
// 114,25.
const char* const kDemandUp =
    "Спрос вырос, сдвинутый спрос: красная пунктирная линия от 50 руб. и 28,75 шт. до 7,5 руб. "
    "и 114,25 шт.";

// Runs each test on fresh forms with the models window showing, and reads the chart's description
// from the recording of that window.
class ChartDescriptionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        separator_ = DecimalSeparator();
        // The expected texts write numbers as 8,75, so the separator is fixed here and the
        // previous one put back in TearDown, or it would leak into other tests.
        SetDecimalSeparator(',');
        CreateQuorvelForms();
        Form2->SetVisible(true);
        Application->ProcessPaint();
    }
    void TearDown() override {
        Application->DestroyForms();
        SetDecimalSeparator(separator_);
    }
    static const recording::WindowRecord& Told() { return recording::WindowOf(*Form2); }
    // What the window was last told, one drawing an entry.
    static std::vector<std::string> Described() {
        std::vector<std::string> lines;
        const String& d = Told().surfaceDescription;
        // Splits at line breaks; min turns npos into the end of the text. An empty description
        // gives no entries, and a closing line break adds no empty one.
        for (size_t at = 0; at < d.size();) {
            const size_t end = std::min(d.find('\n', at), d.size());
            lines.push_back(d.substr(at, end - at));
            at = end + 1;
        }
        // Checked on each call: what the window was told must equal what the form would say now,
        // so a missed update fails even where the expected lines are not affected.
        EXPECT_EQ(d, FormSeam::SurfaceDescription(*Form2));
        return lines;
    }

  private:
    char separator_ = '.';
};

using Lines = std::vector<std::string>;

TEST_F(ChartDescriptionTest, TheDemandLessonIsToldAfterEveryStep) {
    TForm2& f = *Form2;
    EXPECT_EQ(Told().surfaceName, "График");
    EXPECT_EQ(Described(), Lines{}) << "the start screen draws nothing on the chart";
    // A pointer to member lets the table name buttons of a form that is created anew for each
    // test.
    struct Step {
        TButton* TForm2::*button;
        Lines told;
    };
    // The rows run in order on one form, and each holds the whole description after its click, not
    // just what was added. Button2 empties the chart, and the rows after it build up a new one.
    const Step steps[] = {
        {&TForm2::Button11, {kDemandGrid}},
        {&TForm2::Button4, {kDemandGrid, kDemand}},
        {&TForm2::Button5, {kDemandGrid, kDemand, kBasePoint, kDemandRise}},
        // The same dots again tell nothing new.
        {&TForm2::Button5, {kDemandGrid, kDemand, kBasePoint, kDemandRise}},
        {&TForm2::Button6,
         {kDemandGrid, kDemand, kBasePoint, kDemandRise,
          "Величина спроса уменьшилась: синие точки 35 руб. и 40 шт., 40 руб. и 30 шт., "
          "45 руб. и 20 шт., 50 руб. и 10 шт."}},
        {&TForm2::Button2, {}},
        {&TForm2::Button11, {kDemandGrid}},
        {&TForm2::Button4, {kDemandGrid, kDemand}},
        {&TForm2::Button7, {kDemandGrid, kDemand, kDemandUp}},
        {&TForm2::Button8,
         {kDemandGrid, kDemand, kDemandUp,
          "Спрос понизился, сдвинутый спрос: синяя пунктирная линия от 50 руб. и -11,25 шт. "
          "до 7,5 руб. и 74,25 шт."}},
        {&TForm2::Button11,
         {kDemandGrid, kDemand, kDemandUp,
          "Спрос понизился, сдвинутый спрос: синяя пунктирная линия от 50 "
          "руб. и -11,25 шт. до 7,5 руб. и 74,25 шт."}},
        {&TForm2::Button9,
         {kDemandGrid, kDemand, kDemandUp,
          "Спрос понизился, сдвинутый спрос: синяя пунктирная линия от 50 руб. и -11,25 шт. "
          "до 7,5 руб. и 74,25 шт.",
          "Эластичный спрос: зелёная линия от 24,25 руб. и 8,75 шт. до 6,75 руб. и 97,5 шт."}},
    };
    // Opens the demand lesson; the table's first button belongs to it.
    f.I1->Click();
    for (const Step& step : steps) {
        SCOPED_TRACE((f.*step.button)->Name());
        // Stops at a button the lesson has not enabled, instead of going on to compare texts after
        // a click that could not count.
        ASSERT_TRUE((f.*step.button)->Enabled());
        (f.*step.button)->Click();
        EXPECT_EQ(Described(), step.told);
    }
    // Another lesson starts on a clean chart.
    f.N21->Click();
    EXPECT_EQ(Described(), Lines{});
    f.Button22->Click();
    f.Button17->Click();
    EXPECT_EQ(Described(),
              (Lines{"Сетка: по горизонтали Предложение(Q),шт. от 0 до 90, по вертикали "
                     "Цена(P),руб. от 0 до 50, пунктир через каждые 10.",
                     "Неэластичное предложение: синяя линия от 6,75 руб. и 8,75 шт. до 50 руб. "
                     "и 31,75 шт."}));
    // Leaving the window restores the start screen.
    f.Button1->Click();
    f.SetVisible(true);
    Application->ProcessPaint();
    EXPECT_EQ(Described(), Lines{});
}

TEST_F(ChartDescriptionTest, TheEquilibriumLessonTellsWhereTheLinesMeetAndEachShift) {
    TForm2& f = *Form2;
    f.N31->Click();
    f.Button23->Click();
    f.Button24->Click();
    f.Button25->Click();
    // The complete description before any shift, in drawing order; the crossing point comes last,
    // after both lines.
    const Lines market{
        "Сетка: по горизонтали Кол-во товара(Q),шт. от 0 до 90, по вертикали Цена(P),руб. от 0 "
        "до 50, пунктир через каждые 10.",
        kDemand,
        "Предложение: чёрная линия от 9,5 руб. и 8,75 шт. до 52 руб. и 94,25 шт.",
        "Равновесие: спрос и предложение пересекаются при 30 руб. и 50 шт.",
    };
    EXPECT_EQ(Described(), market);
    f.Button14->Click();
    // A shift is appended and the original lines stay, the equilibrium of the unshifted pair
    // included.
    Lines shifted = market;
    shifted.push_back(
        "Предложение выросло, сдвинутое предложение: зелёная пунктирная линия от 9,5 руб. и "
        "28,75 шт. до 52 руб. и 114,25 шт.");
    EXPECT_EQ(Described(), shifted);
    // Comparing texts cannot reveal the same description sent twice, so the number of descriptions
    // is compared as well.
    const int told = Told().descriptions;
    {
        // The refusal opens a box during the click, so the answerer must exist before it; seen()
        // then proves that the box came up.
        BoxAnswerer boxes;
        f.Button15->Click();  // refused: one shift of supply
        EXPECT_TRUE(boxes.seen());
    }
    EXPECT_EQ(Described(), shifted);
    EXPECT_EQ(Told().descriptions, told) << "nothing new to tell";
}

// Collects the names of the controls for which the given flag method returns true. A set is used,
// so the order of the controls does not matter.
std::set<std::string> NamesWhere(TForm& form, bool (TControl::*flag)() const) {
    std::set<std::string> names;
    for (TControl* c : form.AllControls())
        if ((c->*flag)())
            names.insert(c->Name());
    return names;
}

TEST_F(ChartDescriptionTest, FieldsAreLabelledByTheirCaptionsAndTheAnswersAreLive) {
    TForm2& f = *Form2;
    EXPECT_EQ(f.Edit1->LabelledBy(), f.Panel1);
    EXPECT_EQ(f.Edit2->LabelledBy(), f.Panel7);
    // Covers the rest of the form, so a label tied to a wrong control fails too.
    for (TControl* c : f.AllControls())
        if (c != f.Edit1 && c != f.Edit2) {
            EXPECT_EQ(c->LabelledBy(), nullptr) << c->Name();
        }
    // The calculators' answers, the status panel, the equilibrium and the outcome.
    EXPECT_EQ(NamesWhere(f, &TControl::Live),
              (std::set<std::string>{"Panel2", "Panel8", "Label2", "Panel9", "Panel10"}));
    EXPECT_EQ(NamesWhere(f, &TControl::Decorative), std::set<std::string>{"Image1"});
    EXPECT_EQ(NamesWhere(*Form3, &TControl::Decorative), std::set<std::string>{"Image1"});
    EXPECT_EQ(NamesWhere(*Form3, &TControl::Live), std::set<std::string>{});

    f.I1->Click();
    f.Button11->Click();
    f.Button4->Click();
    // Goes through the input seam as an edit reported by the window system, not through the
    // control's own SetText.
    input::TextEdited(*f.Edit1, "10");
    f.Button3->Click();
    input::TextEdited(*f.Edit2, "30");
    f.Button12->Click();
    // At a price of 10 the demand is 90, and in the next line a quantity of 30 gives a price of
    // 40, the same pairs as the dots of the demand lesson. Comparing the whole list also proves
    // that each answer was announced just once.
    EXPECT_EQ(recording::ViewOf(*f.Panel2).announced, (std::vector<String>{"90"}));
    EXPECT_EQ(recording::ViewOf(*f.Panel8).announced, (std::vector<String>{"40"}));
    EXPECT_EQ(recording::ViewOf(*f.Label2).announced, (std::vector<String>{"График спроса"}));
}

}  // namespace
