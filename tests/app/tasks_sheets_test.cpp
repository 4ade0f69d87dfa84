// What the tasks window's section labels hold: each sheet byte for byte, and each built only once.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/Unit3.h"
#include "app/UnitQuorvel.h"
#include "platform/application.h"

namespace {

// The three titles serve as expected values twice: as the captions before any step has run, and as
// the captions of sections a run leaves unopened. The comparison covers the whole caption, so a
// title does not match a sheet that merely begins with it.
const std::string kTitleI = "Раздел I. Изменение и измерение спроса";
const std::string kTitleII = "Раздел II. Изменение и измерение предложения";
const std::string kTitleIII = "Раздел III. Взаимодействие спроса и предложения";

// clang-format off
const std::string kSheetIButtonForm =
    "Раздел I. Изменение и измерение спроса\r\r"
    "1. Как изменяется величина спроса при понижении цены? Чем это можно объяснить?\r\r"
    "2. Как изменяется величина спроса при повышении цена? Чем это можно объяснить\r\r"
    "3. В чем различия между изменениями спроса и величины спроса?\r\r"
    "4. В результате рекламной кампании население стало предпочитать кока-колу квасу. Что произойдет с кривой спроса на квас?\r\r"
    "5. Что произойдет с кривой спроса на популярную марку газированного напитка, если средствами массовой информации будет распространяться информация об ухудшении зрения в результате его применения?\r\r"
    "6. Как изменится положение спроса на популярную марку жевательной резинки, если средствами массовой информации будут распространяться сведения об улучшении состояния зубов в результате ее использования?\r\r"
    "7. Возможна ли ситуация, при которой при росте цен на товар, спрос на него увеличивается? Свой ответ подтвердите примерами.\r\r"
    "8. При одинаковом повышении цен на зубную пасту \"Мечта\" и ковры, спрос на кокай из этих товаров изменится сильнее? Почему?\r\r"
    "9. Предприятие, выпускающее рабочие тетради по экономике, добилось дотаций из государственного бюджета, что позволило снизить цены с 26 до 23 рублей. В результате спрос вырос с 300 до 360 штук.  Определите эластичность спроса по цене.\r\r"
    "10. Цены на авиабилеты в мае выросли с 300 до 350 рублей, а спрос на них упал на 550 билетов при объеме продаж в апреле 1000 штук.Определите эластичность спроса.\r\r";
// This differs from the button form in two places. Question 6 reads "положение кривой спроса"
// where the button form has "положение спроса", and question 10 has a carriage return before
// "Определите" where the button form runs the sentences together. These differences let a test
// tell which route filled Label1, so the two strings must not be merged or aligned with each
// other.
const std::string kSheetIMenuForm =
    "Раздел I. Изменение и измерение спроса\r\r"
    "1. Как изменяется величина спроса при понижении цены? Чем это можно объяснить?\r\r"
    "2. Как изменяется величина спроса при повышении цена? Чем это можно объяснить\r\r"
    "3. В чем различия между изменениями спроса и величины спроса?\r\r"
    "4. В результате рекламной кампании население стало предпочитать кока-колу квасу. Что произойдет с кривой спроса на квас?\r\r"
    "5. Что произойдет с кривой спроса на популярную марку газированного напитка, если средствами массовой информации будет распространяться информация об ухудшении зрения в результате его применения?\r\r"
    "6. Как изменится положение кривой спроса на популярную марку жевательной резинки, если средствами массовой информации будут распространяться сведения об улучшении состояния зубов в результате ее использования?\r\r"
    "7. Возможна ли ситуация, при которой при росте цен на товар, спрос на него увеличивается? Свой ответ подтвердите примерами.\r\r"
    "8. При одинаковом повышении цен на зубную пасту \"Мечта\" и ковры, спрос на кокай из этих товаров изменится сильнее? Почему?\r\r"
    "9. Предприятие, выпускающее рабочие тетради по экономике, добилось дотаций из государственного бюджета, что позволило снизить цены с 26 до 23 рублей. В результате спрос вырос с 300 до 360 штук.  Определите эластичность спроса по цене.\r\r"
    "10. Цены на авиабилеты в мае выросли с 300 до 350 рублей, а спрос на них упал на 550 билетов при объеме продаж в апреле 1000 штук.\r"
    "Определите эластичность спроса.\r\r";
// Both routes to section II are expected to give this one text. Its spacing is its own: a carriage
// return stands before the title, questions are indented by six spaces, and three returns follow
// each question except the sixth, which has four. Question 5 also keeps a space before its
// returns. The comparison is exact, so tidying any of this changes what the tests demand.
const std::string kSheetII =
    "\rРаздел II. Изменение и измерение предложения\r\r\r"
    "      1.Как изменится величина предложения при увеличении цены товара? Как это можно обяъснить?\r\r\r"
    "      2.Как изменится величина предложения при снижении цены товара? Как это можно обяъснить?\r\r\r"
    "      3. В чем различия между изменениями предложения и величины предложения?\r\r\r"
    "      4. Что произойдет с кривой предложения пшеницы при увеличении цен на минеральные удобрения?\r\r\r"
    "      5. Если кроссовки станут носить не только как спортивную, но и как повседневную обувь, как вероятнее всего отреагируют на это производители кроссовок? \r\r\r"
    "      6. Что произойдет с кривой предложения пшеницы при получении государственных дотаций?\r\r\r\r"
    "      7. Как изменится  предложение автомобилей при повышении цены на бензин?\r\r\r"
    "      8. Предположим, что в производстве стали внедрена новая технология, обеспечивающая экономию затрат. Что случится с предложением на рынке стали?\r\r\r";
// Section III also has one text for both routes. It has no leading return and no indent, and two
// returns close the title and every question, unlike section II.
const std::string kSheetIII =
    "Раздел III. Взаимодействие спроса и предложения\r\r"
    "1. Как изменится равновесная цена, если спрос вырастет, а предложение не изменится? Чем это можно объяснить?\r\r"
    "2. Как изменится равновесная цена, если предложение увеличится, а спрос не изменится? Почему?\r\r"
    "3. Как изменится равновесная цена, если спрос уменьшится, а предложение увеличится? Какая ситуация на рынке будет наблюдаться?\r\r"
    "4. Как изменится равновесная цена, если спрос и предложение возрастут одновременно в равной степени?\r\r"
    "5. Как изменится равновесная цена, если спрос и предложение уменьшатся одновременно в равной степени?\r\r"
    "6. Как изменится равновесная цена, если спрос возрастет, а предложение уменьшится одновременно в равной степени?\r\r"
    "7. Известно, что накануне Нового года ажиотажный спрос на шампанское обычно приводит к повышению цены на него. Как могут повести себя производители шампанского в октябре-ноябре?\r\r"
    "8. Почему в разное время года цена на одни и те же товары изменяется?\r\r"
    "9. Предположим, что и апельсины, и мандарины продаются на одном том же национальном рынке. Предположим, что мандариновые рощи повреждены вредителями. Как это отразится на равновесных ценах и равновесных количествах товара: а) мандаринов, б) апельсинов?\r\r"
    "10. Цены на обувь упали. По какой причине это могло произойти?\r\r"
    "11. В приближении выборов мэр города обещает снизить в 2 раза цены на хлеб. Каковы ваши аргументы \"за\" и \"против\" этого обещания?\r\r";
// clang-format on

class TasksSheets : public testing::Test {
  protected:
    // The forms must be created first, because the next lines go through Form1 and Form3. Form3 is
    // shown here so that a run can start directly with a step on the tasks window, without
    // "Задания" before it.
    void SetUp() override {
        CreateQuorvelForms();
        Form1->SetVisible(true);
        Form3->SetVisible(true);
    }
    // Destroying the forms after every test keeps a sheet put in by one case from reaching the
    // next, where an unopened section must still show its title.
    void TearDown() override { Application->DestroyForms(); }

    // One user action on the tasks window, or a main-window command that shows or hides it.
    void Do(const std::string& step) {
        // The trace adds the step's name to any failure raised inside this call, which matters in
        // long runs where the same check is made for many steps.
        SCOPED_TRACE(step);
        // The two main-window commands are handled before the visibility check because they must
        // work while Form3 is hidden; "Задания" is how a run gets back to it. They press buttons
        // of Form1, whereas a step spelled "Button2" or "Button3" is looked up on Form3.
        if (step == "Задания")
            return Form1->Button3->Click();
        if (step == "Модели")
            return Form1->Button2->Click();
        // A fatal assertion leaves only this function, not the test that called it. A run with a
        // misplaced step therefore reports it here, then goes on with its remaining steps and
        // still compares the captions.
        ASSERT_TRUE(Form3->Visible()) << "a click on the hidden tasks window would be ignored";
        // Controls are searched before menu items, so a name found among the controls does not
        // reach the menu lookup below.
        if (TControl* button = Form3->FindControl(step)) {
            ASSERT_TRUE(button->Visible()) << "a click on a hidden button would be ignored";
            return button->Click();
        }
        TMenuItem* item = Form3->FindMenuItem(step);
        // This stops a misspelled step before the null item is used, and the trace shows which
        // name it was.
        ASSERT_NE(item, nullptr) << "unknown step";
        item->Click();
    }
};

TEST_F(TasksSheets, SectionLabelsHoldTheirTitlesUntilShown) {
    EXPECT_EQ(Form3->Label1->Caption(), kTitleI);
    EXPECT_EQ(Form3->Label2->Caption(), kTitleII);
    EXPECT_EQ(Form3->Label3->Caption(), kTitleIII);
}

struct FirstChoice {
    const char* step;
    // A pointer to member is stored because the parameter values are built before SetUp creates
    // the forms, when there is no label to point at yet. The test applies it to the Form3 of its
    // own fixture.
    TLabel* TForm3::*label;
    const std::string* sheet;
};
// GoogleTest finds this overload through the type's namespace and prints the step in its messages;
// without it the parameter would appear as raw bytes.
void PrintTo(const FirstChoice& c, std::ostream* os) {
    *os << c.step;
}

// WithParamInterface adds only the parameter, so the fixture's SetUp, TearDown and Do are reused.
// TestWithParam would bring in a second testing::Test base.
class TasksFirstChoice : public TasksSheets, public testing::WithParamInterface<FirstChoice> {};

TEST_P(TasksFirstChoice, PutsTheSheetInByteForByte) {
    Do(GetParam().step);
    // The outer parentheses are needed because ->* binds more loosely than the call that follows.
    const String& caption = (Form3->*(GetParam().label))->Caption();
    // The expected sheets break lines with '\r' alone. The equality below would also fail on a
    // '\n', but this check names that cause without a search through two long texts.
    EXPECT_EQ(caption.find('\n'), String::npos);
    EXPECT_EQ(caption, *GetParam().sheet);
}

// Each row runs on fresh forms, so its step is the first choice made. Button2 and I1 fill the same
// label with different texts, while the other two pairs share a sheet. The step doubles as the
// test name suffix, which must be unique and made of ASCII letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    EachSectionHandler, TasksFirstChoice,
    testing::Values(FirstChoice{"Button2", &TForm3::Label1, &kSheetIButtonForm},
                    FirstChoice{"I1", &TForm3::Label1, &kSheetIMenuForm},
                    FirstChoice{"Button3", &TForm3::Label2, &kSheetII},
                    FirstChoice{"II1", &TForm3::Label2, &kSheetII},
                    FirstChoice{"Button4", &TForm3::Label3, &kSheetIII},
                    FirstChoice{"III1", &TForm3::Label3, &kSheetIII}),
    [](const testing::TestParamInfo<FirstChoice>& info) { return std::string(info.param.step); });

// A run of actions and what the three section labels hold at its end.
struct Run {
    // Also used as the test name suffix, so it must be unique and hold no spaces or punctuation
    // other than underscores.
    const char* name;
    // Names understood by Do, in order. After a step that hides the tasks window, "Задания" must
    // come before the next step on that window.
    std::vector<std::string> steps;
    // Each expectation points to a title if the run leaves that section unopened, or to the sheet
    // its first choice should have put in.
    const std::string* label1;
    const std::string* label2;
    const std::string* label3;
};
void PrintTo(const Run& r, std::ostream* os) {
    *os << r.name;
}

class TasksBuildOnce : public TasksSheets, public testing::WithParamInterface<Run> {};

TEST_P(TasksBuildOnce, EachSheetIsBuiltOnceForTheWholeRun) {
    for (const std::string& step : GetParam().steps)
        Do(step);
    EXPECT_EQ(Form3->Label1->Caption(), *GetParam().label1);
    EXPECT_EQ(Form3->Label2->Caption(), *GetParam().label2);
    EXPECT_EQ(Form3->Label3->Caption(), *GetParam().label3);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, TasksBuildOnce,
    testing::Values(Run{"SameButtonTwice",
                        {"Button2", "Button1", "Задания", "Button2"},
                        &kSheetIButtonForm,
                        &kTitleII,
                        &kTitleIII},
                    Run{"MenuThenButtonKeepsMenuForm",
                        {"I1", "Button1", "Задания", "Button2"},
                        &kSheetIMenuForm,
                        &kTitleII,
                        &kTitleIII},
                    Run{"ButtonThenMenuKeepsButtonForm",
                        {"Button2", "N1", "I1"},
                        &kSheetIButtonForm,
                        &kTitleII,
                        &kTitleIII},
                    Run{"ButtonAndMenuAlternating",
                        {"Button3", "N1", "II1", "N4", "Задания", "Button3", "Button1", "Задания",
                         "Button4", "N1", "III1", "Button1", "Задания", "Button4"},
                        &kTitleI,
                        &kSheetII,
                        &kSheetIII},
                    Run{"LeavingByButtonKeepsTheSheet",
                        {"Button2", "Button1", "Задания", "I1"},
                        &kSheetIButtonForm,
                        &kTitleII,
                        &kTitleIII},
                    Run{"LeavingByMenuKeepsTheSheet",
                        {"N1", "I1", "N4", "Задания", "Button2"},
                        &kSheetIMenuForm,
                        &kTitleII,
                        &kTitleIII},
                    Run{"HidingByModelsKeepsTheSheet",
                        {"Button4", "Модели", "Задания", "III1"},
                        &kTitleI,
                        &kTitleII,
                        &kSheetIII},
                    Run{"OpeningSectionsMenuBuildsNothing",
                        {"N1", "N4", "Задания", "N1", "Button1", "Задания"},
                        &kTitleI,
                        &kTitleII,
                        &kTitleIII},
                    Run{"OpeningSectionsMenuBeforeTheButtonLeavesButtonForm",
                        {"N1", "N4", "Задания", "Button2"},
                        &kSheetIButtonForm,
                        &kTitleII,
                        &kTitleIII},
                    Run{"EverySectionTwiceEachWay",
                        {"Button2", "Button1", "Задания", "Button3", "Button1", "Задания",
                         "Button4", "N1",      "I1",      "N1",      "II1",     "N1",
                         "III1",    "N4",      "Задания", "Button2", "Button1", "Задания",
                         "Button3", "Button1", "Задания", "Button4"},
                        &kSheetIButtonForm,
                        &kSheetII,
                        &kSheetIII}),
    [](const testing::TestParamInfo<Run>& info) { return std::string(info.param.name); });

}  // namespace
