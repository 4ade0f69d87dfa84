// The models window as built: every control's class, parent, place, look and state at creation,
// the menu, and the start screen.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/Unit2.h"
#include "app/UnitQuorvel.h"
#include "platform/application.h"
#include "platform/canvas.h"

namespace {

// Holds the models window against a table of expected values straight after creation, before
// anything shows it. SetUp only builds the forms; a test about what appears on screen shows Form2
// itself. kLayout drives the main checks: each row gives one control's properties, and the order
// of the rows is itself the expected creation order, from which ExpectedChildren picks each
// parent's list. ClassOf, Describe and NamesOf turn controls, fonts and lists into strings, so
// that a mismatch prints readably. The remaining tests cover the window, field bindings, label
// sizing, the menu and what the start screen shows.
class ModelsLayout : public ::testing::Test {
  protected:
    void SetUp() override { CreateQuorvelForms(); }
    void TearDown() override { Application->DestroyForms(); }
};

constexpr TColor kWindowColour = 13627343;
// Buttons, edit fields and the image have no colour of their own to check.
constexpr TColor kNoColour = 0xFFFFFFFE;

// Rows of the table point at these constants, so one object serves many controls and must exist as
// long as the table. A negative height follows the Windows convention: the height of the
// characters without internal leading.
const TFont kPlain11{"MS Sans Serif", -11, false, clWindowText, DEFAULT_CHARSET};
const TFont kPlain12{"MS Sans Serif", -12, false, clWindowText, DEFAULT_CHARSET};
const TFont kPlain13{"MS Sans Serif", -13, false, clWindowText, DEFAULT_CHARSET};
const TFont kBold13{"MS Sans Serif", -13, true, clWindowText, DEFAULT_CHARSET};
const TFont kRed13{"MS Sans Serif", -13, false, clRed, DEFAULT_CHARSET};
const TFont kBlue13{"MS Sans Serif", -13, false, clBlue, DEFAULT_CHARSET};
const TFont kArialBold13{"Arial", -13, true, clWindowText, RUSSIAN_CHARSET};

// The font each control writes in, its own or the one it inherits.
struct Expected {
    // Looked up with FindControl and shown in the failure trace. Moving a row changes the expected
    // creation order.
    const char* name;
    // Compared with ClassOf, because a name does not settle the class: Label2 is a TPanel.
    const char* cls;
    const char* parent;  // "" for the window
    int left, top;       // relative to the parent
    int width, height;
    // The parent's place plus the control's own: Panel9 at 80, 24 in GroupBox1 at 24, 56 stands at
    // 104, 80. Nothing is added for the box's frame.
    int onWindowLeft, onWindowTop;  // client coordinates of the window
    const char* caption;
    const TFont* font;  // nullptr: not checked (the image)
    // clParent is compared as stored, so a control must report clParent itself and not the colour
    // it resolves to.
    TColor color;       // clParent: the parent's
    // The control's own flag. Panel7 is true here although GroupBox1, which holds it, is hidden.
    bool visible;
    // Counted separately within each parent and independent of list order: GroupBox3 comes before
    // Button1 in the window's list but has 13 against Button1's 0, and GroupBox1's parts start at
    // 0 again.
    int tabOrder;  // -1: takes no focus
};

// clang-format off
const Expected kLayout[] = {
    // The window's own list.
    {"Label1", "TLabel", "", 192, 80, 439, 16, 192, 80,
     "Выберите в Меню из \"Примеры моделей\" название нужной модели", &kPlain13, clParent, true, -1},
    {"Label3", "TLabel", "", 24, 16, 81, 17, 24, 16, " Начало >", &kArialBold13, clWhite, false, -1},
    {"Image1", "TImage", "", 384, 136, 345, 273, 384, 136, "", nullptr, kNoColour, true, -1},
    {"GroupBox3", "TGroupBox", "", 24, 360, 289, 129, 24, 360, "", &kBold13, clParent, false, 13},
    {"GroupBox2", "TGroupBox", "", 24, 208, 289, 129, 24, 208, "", &kBold13, kWindowColour, false, 12},
    {"GroupBox1", "TGroupBox", "", 24, 56, 761, 113, 24, 56, "", &kBold13, clParent, false, 11},
    {"Button1", "TButton", "", 584, 504, 163, 25, 584, 504, "Выход", &kPlain13, kNoColour, true, 0},
    {"Button2", "TButton", "", 352, 504, 193, 25, 352, 504, "Сброс", &kPlain13, kNoColour, false, 1},
    {"Button3", "TButton", "", 48, 128, 89, 25, 48, 128, "составляет", &kPlain13, kNoColour, false, 2},
    {"Button4", "TButton", "", 360, 16, 305, 25, 360, 16, "Спрос при сложившемся уровне цен", &kPlain13, kNoColour, false, 3},
    {"Edit1", "TEdit", "", 224, 88, 41, 21, 224, 88, "", &kPlain11, kNoColour, false, 4},
    {"Button5", "TButton", "", 296, 80, 217, 25, 296, 80, "Величина спроса увеличилась", &kPlain13, kNoColour, false, 5},
    // Latin capital B first, then Cyrillic.
    {"Button6", "TButton", "", 296, 120, 217, 25, 296, 120, "B\u0435личина спроса уменьшилась", &kPlain13, kNoColour, false, 6},
    {"Button7", "TButton", "", 96, 240, 145, 25, 96, 240, "Спрос вырос", &kRed13, kNoColour, false, 7},
    {"Button8", "TButton", "", 96, 280, 145, 25, 96, 280, "Спрос понизился", &kBlue13, kNoColour, false, 8},
    {"Button9", "TButton", "", 80, 392, 185, 25, 80, 392, "Эластичный спрос", &kPlain13, kNoColour, false, 9},
    {"Button10", "TButton", "", 80, 432, 185, 25, 80, 432, "Неэластичный спрос", &kPlain13, kNoColour, false, 10},
    {"Button11", "TButton", "", 144, 16, 121, 25, 144, 16, "Сетка", &kPlain13, kNoColour, false, 14},
    {"Label2", "TPanel", "", 432, 192, 273, 25, 432, 192, "", &kPlain13, kWindowColour, false, 15},
    {"Button13", "TButton", "", 376, 24, 305, 25, 376, 24, "Предложение при сложившемся уровне цен", &kPlain13, kNoColour, false, 16},
    {"Button14", "TButton", "", 88, 400, 193, 25, 88, 400, "Предложение выросло", &kPlain13, kNoColour, false, 17},
    {"Button15", "TButton", "", 88, 440, 193, 25, 88, 440, "Предложение уменьшилось", &kPlain13, kNoColour, false, 18},
    {"Button16", "TButton", "", 112, 248, 201, 25, 112, 248, "Эластичное предложение", &kPlain13, kNoColour, false, 19},
    {"Button17", "TButton", "", 112, 288, 201, 25, 112, 288, "Неэластичное предложение", &kPlain13, kNoColour, false, 20},
    {"Button18", "TButton", "", 272, 88, 257, 25, 272, 88, "Величина предложения увеличилась", &kPlain13, kNoColour, false, 21},
    {"Button19", "TButton", "", 272, 128, 257, 25, 272, 128, "Величина предложения уменьшилась", &kPlain13, kNoColour, false, 22},
    {"Button20", "TButton", "", 64, 136, 89, 25, 64, 136, "составляет", &kPlain13, kNoColour, false, 23},
    {"Button22", "TButton", "", 168, 24, 113, 25, 168, 24, "Сетка", &kPlain13, kNoColour, false, 24},
    {"Button23", "TButton", "", 160, 16, 113, 25, 160, 16, "Сетка", &kPlain13, kNoColour, false, 25},
    {"Button24", "TButton", "", 320, 16, 177, 25, 320, 16, "График спроса", &kPlain13, kNoColour, false, 26},
    {"Button25", "TButton", "", 552, 16, 185, 25, 552, 16, "График предложения", &kPlain13, kNoColour, false, 27},
    // GroupBox1's list.
    {"Panel9", "TPanel", "GroupBox1", 80, 24, 609, 33, 104, 80, "", &kPlain13, kWindowColour, false, 7},
    {"Panel10", "TPanel", "GroupBox1", 80, 72, 617, 33, 104, 128, "", &kPlain13, kWindowColour, false, 8},
    {"Panel1", "TPanel", "GroupBox1", 8, 32, 185, 25, 32, 88, "", &kPlain12, kWindowColour, false, 0},
    {"Panel2", "TPanel", "GroupBox1", 152, 72, 89, 25, 176, 128, "", &kBold13, kWindowColour, false, 1},
    {"Panel7", "TPanel", "GroupBox1", 512, 32, 185, 25, 536, 88, "", &kPlain12, kWindowColour, true, 2},
    {"Panel8", "TPanel", "GroupBox1", 656, 72, 89, 25, 680, 128, "", &kPlain13, kWindowColour, true, 3},
    {"Button12", "TButton", "GroupBox1", 520, 72, 89, 25, 544, 128, "составляет", &kPlain13, kNoColour, true, 4},
    {"Edit2", "TEdit", "GroupBox1", 704, 32, 49, 24, 728, 88, "", &kBold13, kNoColour, true, 5},
    {"Button21", "TButton", "GroupBox1", 544, 80, 81, 25, 568, 136, "составляет", &kPlain13, kNoColour, false, 6},
    // The colour keys.
    {"Panel3", "TPanel", "GroupBox2", 24, 40, 17, 17, 48, 248, "", &kBold13, clRed, true, 0},
    {"Panel4", "TPanel", "GroupBox2", 24, 80, 17, 17, 48, 288, "", &kBold13, clBlue, true, 1},
    {"Panel5", "TPanel", "GroupBox3", 16, 40, 17, 17, 40, 400, "", &kBold13, clGreen, true, 0},
    {"Panel6", "TPanel", "GroupBox3", 16, 80, 17, 17, 40, 440, "", &kBold13, 16512, true, 1},
};
// clang-format on

std::string ClassOf(TControl* c) {
    // Tests the types in turn and answers with the first that fits, so a class derived from one of
    // these reports its base. A control of no listed class, or null, ends in "?", which no row
    // expects.
    if (dynamic_cast<TButton*>(c))
        return "TButton";
    if (dynamic_cast<TLabel*>(c))
        return "TLabel";
    if (dynamic_cast<TPanel*>(c))
        return "TPanel";
    if (dynamic_cast<TGroupBox*>(c))
        return "TGroupBox";
    if (dynamic_cast<TEdit*>(c))
        return "TEdit";
    if (dynamic_cast<TImage*>(c))
        return "TImage";
    return "?";
}

// Joins name, height, weight, colour and charset into one string, so a single comparison covers
// the whole of what the table sets for a font. kBold13 begins "MS Sans Serif -13 bold".
std::string Describe(const TFont& f) {
    return f.Name + " " + std::to_string(f.Height) + (f.Bold ? " bold" : " plain") + " colour " +
           std::to_string(f.Color) + " charset " + std::to_string(int(f.Charset));
}

std::vector<std::string> NamesOf(const std::vector<TControl*>& list) {
    std::vector<std::string> names;
    for (TControl* c : list)
        names.push_back(c->Name());
    return names;
}

// Takes the rows whose parent has this name, in table order; an empty name gives the window's own
// controls. "GroupBox2" gives Panel3, Panel4.
std::vector<std::string> ExpectedChildren(const std::string& parent) {
    std::vector<std::string> names;
    for (const Expected& e : kLayout)
        if (parent == e.parent)
            names.push_back(e.name);
    return names;
}

TEST_F(ModelsLayout, WindowHasItsCaptionSizeColourFontAndNoHelp) {
    EXPECT_EQ(Form2->Caption(), "Модели");
    EXPECT_EQ(Form2->Width(), 814);
    EXPECT_EQ(Form2->Height(), 602);
    EXPECT_EQ(Form2->Position(), poScreenCenter);
    EXPECT_EQ(Form2->BorderWidth(), 0);
    EXPECT_EQ(Form2->Color(), kWindowColour);
    EXPECT_EQ(Describe(Form2->Font()), Describe(kPlain11));
    EXPECT_EQ(Form2->HelpContext(), 0);
    EXPECT_EQ(Form2->HelpFile(), "");
    EXPECT_FALSE(Form2->Visible());
    // The surface draws with the window's colour and font from the start.
    EXPECT_EQ(Form2->Canvas()->Brush.Color, kWindowColour);
    EXPECT_EQ(Form2->Canvas()->Brush.Style, bsSolid);
    EXPECT_EQ(Describe(Form2->Canvas()->Font), Describe(kPlain11));
}

TEST_F(ModelsLayout, EveryControlStandsAsLaidOut) {
    for (const Expected& e : kLayout) {
        SCOPED_TRACE(e.name);
        TControl* c = Form2->FindControl(e.name);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(ClassOf(c), e.cls);
        EXPECT_EQ(c->Parent() ? c->Parent()->Name() : std::string(), e.parent);
        EXPECT_EQ(c->Left(), e.left);
        EXPECT_EQ(c->Top(), e.top);
        if (std::string(e.name) != "Label1") {  // sizes itself to its text, below
            EXPECT_EQ(c->Width(), e.width);
            EXPECT_EQ(c->Height(), e.height);
        }
        EXPECT_EQ(c->ClientRect().Left, e.onWindowLeft);
        EXPECT_EQ(c->ClientRect().Top, e.onWindowTop);
        EXPECT_EQ(c->Caption(), e.caption);
        if (e.font) {
            EXPECT_EQ(Describe(c->Font()), Describe(*e.font));
        }
        if (e.color != kNoColour) {
            EXPECT_EQ(c->Color(), e.color);
        }
        EXPECT_EQ(c->Visible(), e.visible);
        EXPECT_TRUE(c->Enabled());
        // Only windowed controls have a tab order; for the others the -1 in the table is never
        // compared.
        if (auto* w = dynamic_cast<TWinControl*>(c)) {
            EXPECT_EQ(w->TabOrder(), e.tabOrder);
        }
        EXPECT_EQ(c->Cursor(), crDefault);
    }
}

TEST_F(ModelsLayout, ControlsAreCreatedInTheirParentsListOrder) {
    std::vector<std::string> all;
    for (const Expected& e : kLayout)
        all.push_back(e.name);
    // The window's own list comes first, then the children of GroupBox1, GroupBox2 and GroupBox3
    // in that order, although the boxes themselves stand in the window's list as 3, 2, 1.
    EXPECT_EQ(NamesOf(Form2->AllControls()), all);
    EXPECT_EQ(NamesOf(Form2->Controls()), ExpectedChildren(""));
    EXPECT_EQ(NamesOf(Form2->GroupBox1->Controls()), ExpectedChildren("GroupBox1"));
    EXPECT_EQ(NamesOf(Form2->GroupBox2->Controls()), ExpectedChildren("GroupBox2"));
    EXPECT_EQ(NamesOf(Form2->GroupBox3->Controls()), ExpectedChildren("GroupBox3"));
}

TEST_F(ModelsLayout, FieldsAreBoundToTheirControls) {
    // Identity is compared, not content: a field left unset or pointing at another control of the
    // same look would fail.
    EXPECT_EQ(Form2->Label2, Form2->FindControl("Label2"));
    EXPECT_EQ(Form2->Button12, Form2->FindControl("Button12"));
    EXPECT_EQ(Form2->Edit2, Form2->FindControl("Edit2"));
    EXPECT_EQ(Form2->Panel6, Form2->FindControl("Panel6"));
    EXPECT_EQ(Form2->Image1, Form2->FindControl("Image1"));
    EXPECT_EQ(Form2->MainMenu1, Form2->Menu());
    EXPECT_EQ(Form2->N5, Form2->FindMenuItem("N5"));
    EXPECT_EQ(Form2->FindControl("Button21"), Form2->Button21);
}

TEST_F(ModelsLayout, LabelsSizeAndWrapAsTheirKindAndTheImageStretchesThePhotograph) {
    EXPECT_TRUE(Form2->Label1->AutoSize());
    EXPECT_FALSE(Form2->Label1->WordWrap());
    // Sized to its one-line text in its own font.
    TCanvas* canvas = Form2->Canvas();
    // The canvas font is shared state that the window draws with, so it is put back after
    // measuring. The swap matters: the canvas starts with the window's font of height -11, while
    // Label1 writes at -13, so its text has to be measured in its own.
    const TFont saved = canvas->Font;
    canvas->Font = Form2->Label1->Font();
    EXPECT_EQ(Form2->Label1->Width(), canvas->TextWidth(Form2->Label1->Caption()));
    EXPECT_EQ(Form2->Label1->Height(), canvas->TextHeight(Form2->Label1->Caption()));
    canvas->Font = saved;

    // Label3 keeps the fixed 81 by 17 of the table and wraps inside it, the opposite of Label1 on
    // both settings.
    EXPECT_FALSE(Form2->Label3->AutoSize());
    EXPECT_TRUE(Form2->Label3->WordWrap());

    EXPECT_TRUE(Form2->Image1->Stretch());
    // The ":/" prefix is Qt's form for the path of a compiled-in resource.
    EXPECT_EQ(Form2->Image1->Picture(), ":/resources/photo.bmp");
}

TEST_F(ModelsLayout, MenuHasTheLessonsAndLeaving) {
    const auto& bar = Form2->MainMenu1->Items();
    ASSERT_EQ(bar.size(), 2u);
    EXPECT_EQ(bar[0], Form2->N1);
    EXPECT_EQ(bar[1], Form2->N5);
    EXPECT_EQ(Form2->N1->Caption(), "Примеры моделей");
    // N1 only opens its submenu, so it has no handler; N5 is the reverse, with a handler and no
    // items.
    EXPECT_FALSE(Form2->N1->OnClick);
    EXPECT_EQ(Form2->N5->Caption(), "Выход");
    EXPECT_TRUE(Form2->N5->Items().empty());
    EXPECT_TRUE(Form2->N5->OnClick);

    const auto& lessons = Form2->N1->Items();
    ASSERT_EQ(lessons.size(), 3u);
    EXPECT_EQ(lessons[0], Form2->I1);
    EXPECT_EQ(lessons[1], Form2->N21);
    EXPECT_EQ(lessons[2], Form2->N31);
    // The numeral of the first lesson is the Latin capital I.
    EXPECT_EQ(Form2->I1->Caption(), "I. Спрос");
    EXPECT_EQ(Form2->I1->Caption()[0], 'I');
    EXPECT_EQ(Form2->N21->Caption(), "2. Предложение");
    EXPECT_EQ(Form2->N31->Caption(), "3. Равновесие спроса и предложения");
    for (TMenuItem* item : lessons) {
        SCOPED_TRACE(item->Name());
        EXPECT_EQ(item->ParentItem(), Form2->N1);
        EXPECT_TRUE(item->OnClick);
        EXPECT_TRUE(item->Items().empty());
        EXPECT_EQ(item->HelpContext(), 0);
    }
}

TEST_F(ModelsLayout, ButtonCaptionsUseTheLatinLettersWhereTheyStand) {
    // "B" of Button6 is Latin, the rest of its caption Cyrillic.
    const String& b6 = Form2->Button6->Caption();
    EXPECT_EQ(b6[0], 'B');
    // The Latin B takes one byte, so the Cyrillic rest starts at index 1. With a Cyrillic first
    // letter, two bytes long in UTF-8, substr(1) would start in the middle of it.
    EXPECT_EQ(b6.substr(1), "еличина спроса уменьшилась");
    EXPECT_EQ(Form2->Button5->Caption(), "Величина спроса увеличилась");
    // Button5 begins with the Cyrillic letter that looks the same, so the two captions must not be
    // made alike.
    EXPECT_NE(Form2->Button5->Caption()[0], 'B');
}

TEST_F(ModelsLayout, StartScreenShowsOnlyThePhotographThePromptAndExit) {
    Form2->SetVisible(true);
    const std::set<std::string> showing{"Image1", "Label1", "Button1"};
    for (TControl* c : Form2->AllControls()) {
        SCOPED_TRACE(c->Name());
        // Checked for equality both ways: a control outside the set must not show either. Showing
        // differs from Visible, since Panel3 to Panel8 have Visible set yet stay off the screen
        // inside their hidden group boxes.
        EXPECT_EQ(c->Showing(), showing.count(c->Name()) == 1);
    }
}

TEST_F(ModelsLayout, CalculatorPartsAreVisibleInsideTheHiddenGroupBox) {
    Form2->SetVisible(true);
    for (TControl* c :
         {static_cast<TControl*>(Form2->Panel7), static_cast<TControl*>(Form2->Panel8),
          static_cast<TControl*>(Form2->Button12), static_cast<TControl*>(Form2->Edit2)}) {
        SCOPED_TRACE(c->Name());
        EXPECT_EQ(c->Parent(), Form2->GroupBox1);
        EXPECT_TRUE(c->Visible());
        EXPECT_FALSE(c->Showing());
    }
    // They show as soon as their group box does.
    Form2->GroupBox1->SetVisible(true);
    EXPECT_TRUE(Form2->Panel7->Showing());
    EXPECT_TRUE(Form2->Panel8->Showing());
    EXPECT_TRUE(Form2->Button12->Showing());
    EXPECT_TRUE(Form2->Edit2->Showing());
    // Panel1 lies in the same box, but its own flag is off, so showing the box does not bring it
    // up.
    EXPECT_FALSE(Form2->Panel1->Showing());
}

}  // namespace
