/*
 * Builds the tasks window from constant tables and shows one of three question sheets at a time. A
 * click handler passes a Section to ShowSection, which hides the three section buttons and the
 * other two labels, shows the section's label and, the first time, replaces its title with the
 * text JoinSheet makes from a Sheet. The label captions carry the state between clicks, so each
 * label gets its questions once. LeaveWindow undoes the hiding before it closes, so the next
 * opening starts from the section buttons again.
 */
#include "app/Unit3.h"

#include <span>

#include "platform/layout.h"

TForm3* Form3 = nullptr;

namespace {

// Each title serves as a button's caption, as the label's first caption and as the text
// ShowSection compares with. Giving a label other wording in kControls would make that comparison
// fail, and its questions would never be put in.
const char kTitleI[] = "Раздел I. Изменение и измерение спроса";
const char kTitleII[] = "Раздел II. Изменение и измерение предложения";
const char kTitleIII[] = "Раздел III. Взаимодействие спроса и предложения";

// The control rows hold this font's address, so it has to be a named object that outlives them.
const TFont kPlain13{"MS Sans Serif", -13, false, clWindowText, DEFAULT_CHARSET};

const FormProps kProps{
    .Name = "Form3",
    .Caption = "Задания",
    .Left = 201,
    .Top = 100,
    .Width = 816,
    .Height = 618,
    .Position = poDesigned,
    .BorderWidth = 0,
    .Color = 10789467,
    .Font = {"MS Sans Serif", -11, false, clWindowText, DEFAULT_CHARSET},
    .HelpContext = 0,
    .HelpFile = "",
};

// clang-format off
// Creation order is painting order: a visible section label covers the prompt and the photograph.
const ControlRow<TForm3> kControls[] = {
    {.field = &TForm3::Label4, .name = "Label4", .left = 144, .top = 48, .width = 471,
     .height = 16, .caption = "Выберите в Меню или с помощью кнопок название требуемого раздела",
     .font = &kPlain13, .visible = true, .autoSize = true},
    {.field = &TForm3::Image1, .name = "Image1", .left = 24, .top = 136, .width = 401,
     .height = 281, .visible = true, .picture = ":/resources/photo.bmp", .decorative = true},
    {.field = &TForm3::Label1, .name = "Label1", .left = 8, .top = 8, .width = 793, .height = 513,
     .caption = kTitleI, .font = &kPlain13, .visible = false, .autoSize = false, .wordWrap = true},
    {.field = &TForm3::Label2, .name = "Label2", .left = 8, .top = 8, .width = 793, .height = 521,
     .caption = kTitleII, .font = &kPlain13, .visible = false, .autoSize = false,
     .wordWrap = true},
    {.field = &TForm3::Label3, .name = "Label3", .left = 8, .top = 8, .width = 793, .height = 521,
     .caption = kTitleIII, .font = &kPlain13, .visible = false, .autoSize = false,
     .wordWrap = true},
    {.field = &TForm3::Button4, .name = "Button4", .left = 448, .top = 304, .width = 345,
     .height = 41, .caption = kTitleIII, .font = &kPlain13, .visible = true, .tabOrder = 3,
     .onClick = &TForm3::Button4Click},
    {.field = &TForm3::Button3, .name = "Button3", .left = 448, .top = 224, .width = 345,
     .height = 41, .caption = kTitleII, .font = &kPlain13, .visible = true, .tabOrder = 2,
     .onClick = &TForm3::Button3Click},
    {.field = &TForm3::Button2, .name = "Button2", .left = 448, .top = 144, .width = 345,
     .height = 41, .caption = kTitleI, .font = &kPlain13, .visible = true, .tabOrder = 1,
     .onClick = &TForm3::Button2Click},
    {.field = &TForm3::Button1, .name = "Button1", .left = 576, .top = 480, .width = 75,
     .height = 33, .caption = "Выход", .font = &kPlain13, .visible = true, .tabOrder = 0,
     .onClick = &TForm3::Button1Click},
};
// clang-format on

// The items keep their own spellings; only the section labels' captions are ever compared.
const MenuRow<TForm3> kMenu[] = {
    {&TForm3::N1, "N1", nullptr, "Разделы", &TForm3::N1Click},
    {&TForm3::I1, "I1", "N1", "Раздел I. Измение и измерение спроса", &TForm3::I1Click},
    {&TForm3::II1, "II1", "N1", "Раздел II. Изменение и измерение предложения", &TForm3::II1Click},
    {&TForm3::III1, "III1", "N1", "Раздел III. Взаимодеймтвие  спроса  и  предложения",
     &TForm3::III1Click},
    {&TForm3::N4, "N4", nullptr, "Выход", &TForm3::N4Click},
};

// A sheet is its rows joined in order, each followed by its count of CRs.
struct SheetRow {
    const char* text;  // kCurrentCaption: the label's caption as it stands, its section title
    // One CR starts the next row on a new line and each further one adds an empty line, so 2
    // separates questions by one blank line and 3 by two.
    int crsAfter;
};
// Null marks the row whose text is known only at run time, which lets the tables stay constexpr.
// It stands first in each sheet, so the section title heads the questions.
constexpr const char* kCurrentCaption = nullptr;

// Only a view: the rows stay in the constant arrays below, and copying a Sheet copies no text.
struct Sheet {
    // CRs put before the first row. Section II has 1, which moves its title one line down; the
    // others have 0.
    int leadingCrs;
    std::span<const SheetRow> rows;
};

// clang-format off
constexpr SheetRow kSheetIButtonRows[] = {
    {kCurrentCaption, 2},
    {"1. Как изменяется величина спроса при понижении цены? Чем это можно объяснить?", 2},
    {"2. Как изменяется величина спроса при повышении цена? Чем это можно объяснить", 2},
    {"3. В чем различия между изменениями спроса и величины спроса?", 2},
    {"4. В результате рекламной кампании население стало предпочитать кока-колу квасу. Что произойдет с кривой спроса на квас?", 2},
    {"5. Что произойдет с кривой спроса на популярную марку газированного напитка, если средствами массовой информации будет распространяться информация об ухудшении зрения в результате его применения?", 2},
    {"6. Как изменится положение спроса на популярную марку жевательной резинки, если средствами массовой информации будут распространяться сведения об улучшении состояния зубов в результате ее использования?", 2},
    {"7. Возможна ли ситуация, при которой при росте цен на товар, спрос на него увеличивается? Свой ответ подтвердите примерами.", 2},
    {"8. При одинаковом повышении цен на зубную пасту \"Мечта\" и ковры, спрос на кокай из этих товаров изменится сильнее? Почему?", 2},
    {"9. Предприятие, выпускающее рабочие тетради по экономике, добилось дотаций из государственного бюджета, что позволило снизить цены с 26 до 23 рублей. В результате спрос вырос с 300 до 360 штук.  Определите эластичность спроса по цене.", 2},
    {"10. Цены на авиабилеты в мае выросли с 300 до 350 рублей, а спрос на них упал на 550 билетов при объеме продаж в апреле 1000 штук.Определите эластичность спроса.", 2},
};

// Question 6 reads "положение кривой спроса" and the last sentence of question 10 has a line of
// its own; every other row is the button form's.
constexpr SheetRow kSheetIMenuRows[] = {
    kSheetIButtonRows[0],
    kSheetIButtonRows[1],
    kSheetIButtonRows[2],
    kSheetIButtonRows[3],
    kSheetIButtonRows[4],
    kSheetIButtonRows[5],
    {"6. Как изменится положение кривой спроса на популярную марку жевательной резинки, если средствами массовой информации будут распространяться сведения об улучшении состояния зубов в результате ее использования?", 2},
    kSheetIButtonRows[7],
    kSheetIButtonRows[8],
    kSheetIButtonRows[9],
    {"10. Цены на авиабилеты в мае выросли с 300 до 350 рублей, а спрос на них упал на 550 билетов при объеме продаж в апреле 1000 штук.", 1},
    {"Определите эластичность спроса.", 2},
};

// This sheet is spaced wider than the others, and question 6 is followed by 4 CRs where the other
// rows have 3. With the leading one that makes 1 + 8 * 3 + 4 = 29 CRs in the joined text.
constexpr SheetRow kSheetIIRows[] = {
    {kCurrentCaption, 3},
    {"      1.Как изменится величина предложения при увеличении цены товара? Как это можно обяъснить?", 3},
    {"      2.Как изменится величина предложения при снижении цены товара? Как это можно обяъснить?", 3},
    {"      3. В чем различия между изменениями предложения и величины предложения?", 3},
    {"      4. Что произойдет с кривой предложения пшеницы при увеличении цен на минеральные удобрения?", 3},
    {"      5. Если кроссовки станут носить не только как спортивную, но и как повседневную обувь, как вероятнее всего отреагируют на это производители кроссовок? ", 3},
    {"      6. Что произойдет с кривой предложения пшеницы при получении государственных дотаций?", 4},
    {"      7. Как изменится  предложение автомобилей при повышении цены на бензин?", 3},
    {"      8. Предположим, что в производстве стали внедрена новая технология, обеспечивающая экономию затрат. Что случится с предложением на рынке стали?", 3},
};

// Twelve rows with 2 CRs each, so the joined text ends in a blank line's worth of CRs like the
// other sheets.
constexpr SheetRow kSheetIIIRows[] = {
    {kCurrentCaption, 2},
    {"1. Как изменится равновесная цена, если спрос вырастет, а предложение не изменится? Чем это можно объяснить?", 2},
    {"2. Как изменится равновесная цена, если предложение увеличится, а спрос не изменится? Почему?", 2},
    {"3. Как изменится равновесная цена, если спрос уменьшится, а предложение увеличится? Какая ситуация на рынке будет наблюдаться?", 2},
    {"4. Как изменится равновесная цена, если спрос и предложение возрастут одновременно в равной степени?", 2},
    {"5. Как изменится равновесная цена, если спрос и предложение уменьшатся одновременно в равной степени?", 2},
    {"6. Как изменится равновесная цена, если спрос возрастет, а предложение уменьшится одновременно в равной степени?", 2},
    {"7. Известно, что накануне Нового года ажиотажный спрос на шампанское обычно приводит к повышению цены на него. Как могут повести себя производители шампанского в октябре-ноябре?", 2},
    {"8. Почему в разное время года цена на одни и те же товары изменяется?", 2},
    {"9. Предположим, что и апельсины, и мандарины продаются на одном том же национальном рынке. Предположим, что мандариновые рощи повреждены вредителями. Как это отразится на равновесных ценах и равновесных количествах товара: а) мандаринов, б) апельсинов?", 2},
    {"10. Цены на обувь упали. По какой причине это могло произойти?", 2},
    {"11. В приближении выборов мэр города обещает снизить в 2 раза цены на хлеб. Каковы ваши аргументы \"за\" и \"против\" этого обещания?", 2},
};
// clang-format on

constexpr Sheet kSheetIButton{0, kSheetIButtonRows};
// Question 10 takes two rows here, so this sheet has 12 rows and 11 * 2 + 1 = 23 CRs, against 11
// rows and 22 CRs in the button's sheet.
constexpr Sheet kSheetIMenu{0, kSheetIMenuRows};
constexpr Sheet kSheetII{1, kSheetIIRows};
constexpr Sheet kSheetIII{0, kSheetIIIRows};

// Builds the whole text in one String, so the label's caption is set once and not row by row. For
// section II the result begins with one CR, the title, three CRs and then question 1.
String JoinSheet(const Sheet& sheet, const String& caption) {
    String text(sheet.leadingCrs, '\r');
    for (const SheetRow& row : sheet.rows) {
        // A null text takes the caption passed in. This test must come before any use of the
        // pointer as a string.
        text += row.text ? row.text : caption;
        text.append(row.crsAfter, '\r');
    }
    return text;
}

// A section as its handlers show it: what they hide, show, compare and put in. Section I's
// button and menu item put in different sheets; II's and III's two handlers share theirs.
struct Section {
    // Pointers to members, not to labels: the constants exist before any form does, and
    // ShowSection applies them to the form it is given. Both labels of the other sections must be
    // listed, because all three labels start at the same corner and would overlap if two were
    // visible.
    TLabel* TForm3::*hides[2];
    TLabel* TForm3::*shows;
    // Has to equal the caption the shown label was created with, or the sheet is never joined.
    const char* title;
    const Sheet* sheet;
};

// Differs from kSectionIMenu only in the sheet. Both fill Label1, so after Button2 has put in its
// text, I1 finds a caption that no longer equals the title and shows the button's wording again.
const Section kSectionIButton{
    {&TForm3::Label2, &TForm3::Label3}, &TForm3::Label1, kTitleI, &kSheetIButton};
const Section kSectionIMenu{
    {&TForm3::Label2, &TForm3::Label3}, &TForm3::Label1, kTitleI, &kSheetIMenu};
// Used by both Button3Click and II1Click, so the order of clicks makes no difference to the text
// here; the same holds for kSectionIII.
const Section kSectionII{{&TForm3::Label1, &TForm3::Label3}, &TForm3::Label2, kTitleII, &kSheetII};
const Section kSectionIII{
    {&TForm3::Label1, &TForm3::Label2}, &TForm3::Label3, kTitleIII, &kSheetIII};

// The caption is the only record of a built sheet: while it still equals the title, nothing has
// been put in, so the first of a section's handlers decides the sheet for the whole run.
void ShowSection(TForm3& form, const Section& section) {
    // The section buttons lie inside the area the labels take up (448 to 793 across, within 8 to
    // 801), so they have to go before a sheet can be read. Button1 is left visible as the way out.
    form.Button2->SetVisible(false);
    form.Button3->SetVisible(false);
    form.Button4->SetVisible(false);
    for (TLabel* TForm3::*other : section.hides)
        (form.*other)->SetVisible(false);
    // The section's member pointer is resolved against this form, which must already have its
    // controls.
    TLabel* label = form.*(section.shows);
    label->SetVisible(true);
    // True only until the first sheet is in. A joined text holds the title plus CRs and questions,
    // so it can't equal the bare title, and later calls merely make the label visible again.
    if (label->Caption() == section.title) {
        // The old caption is passed in as the heading, so it must be read before SetCaption
        // replaces it.
        label->SetCaption(JoinSheet(*section.sheet, label->Caption()));
    }
}

}  // namespace

TForm3::TForm3() {
    // The rows name the members to fill, so the handlers can use the controls once this has run.
    Build<TForm3>(kProps, kControls, kMenu);
    // No table row covers MainMenu1, so it is set by hand, after Build has been given the menu
    // rows.
    MainMenu1 = Menu();
}

void TForm3::Button1Click(TObject*) {
    LeaveWindow();
}
void TForm3::N4Click(TObject*) {
    LeaveWindow();
}

// Runs as the "Разделы" drop-down opens, before any choice, and builds nothing.
void TForm3::N1Click(TObject*) {
    // Shows whatever the label holds at the time: the bare title of section I, or its full sheet
    // if one was put in earlier.
    Label1->SetVisible(true);
    HideAll({Label2, Label3});
    // These stay hidden if the drop-down closes without a choice; LeaveWindow is what shows them
    // again.
    HideAll({Button2, Button3, Button4});
}

void TForm3::Button2Click(TObject*) {
    ShowSection(*this, kSectionIButton);
}
// Goes through the same steps as Button2Click but offers the menu's own sheet, which is used only
// if Label1 still holds its title.
void TForm3::I1Click(TObject*) {
    ShowSection(*this, kSectionIMenu);
}
void TForm3::Button3Click(TObject*) {
    ShowSection(*this, kSectionII);
}
void TForm3::Button4Click(TObject*) {
    ShowSection(*this, kSectionIII);
}
void TForm3::II1Click(TObject*) {
    ShowSection(*this, kSectionII);
}
void TForm3::III1Click(TObject*) {
    ShowSection(*this, kSectionIII);
}

// Not the main form, so closing only hides it; the built sheets stay in their labels.
void TForm3::LeaveWindow() {
    // The form object outlives the closing, and so does the visibility of its controls. Without
    // this reset the window would open next time on the last sheet, with no section buttons.
    HideAll({Label1, Label2, Label3});
    ShowAll({Button2, Button3, Button4});
    Close();
}
