// The models window's drawing and calculating handlers: the grid, the demand and supply lessons,
// the curve shifts and the equilibrium lesson.
#include "app/Unit2.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"

namespace {

constexpr TColor kWindowColour = 13627343;
constexpr TColor kBrown = 16512;

// The black base point and four coloured dots 10 pieces apart along the lesson's line. Leaves
// the brush in the window colour, which the clearing fill and the grid's text boxes rely on.
void DrawMovementDots(TForm2& form, TColor colour, int dx, int dy) {
    TCanvas& canvas = *form.Canvas();
    canvas.Pen.Style = psSolid;
    canvas.Pen.Color = clBlack;
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = clBlack;
    canvas.Ellipse(557, 340, 563, 346);
    for (int k = 1; k <= 4; ++k) {
        canvas.Pen.Style = psSolid;
        canvas.Pen.Color = colour;
        canvas.Brush.Style = bsSolid;
        canvas.Brush.Color = colour;
        canvas.Ellipse(557 + k * dx, 340 + k * dy, 563 + k * dx, 346 + k * dy);
    }
    canvas.Brush.Color = kWindowColour;
    canvas.Pen.Color = clBlack;
}

// A conversion or overflow error escapes to the application's error box, leaving the result
// panel as it was.
void Calculate(const TEdit& field, TPanel& result, const char* emptyMessage,
               double (*rule)(double)) {
    const String& text = field.Text();
    if (text.empty()) {
        ShowMessage(emptyMessage);
        return;
    }
    const double input = StrToFloat(text);
    result.SetCaption(FloatToStr(rule(input)));
}

// The overflow check comes before the clamp: an infinite quantity must not read as 0.
double QuantityDemanded(double price) {
    double quantity = CheckedResult(110 - 2 * price);
    if (quantity < 0)
        quantity = 0;
    return quantity;
}
double DemandPrice(double quantity) {
    return CheckedResult(-0.5 * quantity + 55);
}

double QuantitySupplied(double price) {
    double quantity = CheckedResult(2 * price - 10);
    if (quantity < 0)
        quantity = 0;
    return quantity;
}
double SupplyPrice(double quantity) {
    return CheckedResult(0.5 * quantity + 5);
}

// One curve shift. The outcome texts are chosen by the Enabled flags of the other pair.
struct ShiftMember {
    TButton* TForm2::*button;
    TButton* TForm2::*twin;
    TButton* TForm2::*otherFirst;
    TButton* TForm2::*otherSecond;
    TColor colour;
    TPoint from, to;
    const char* refusal;
    const char* firstDisabledSecondEnabled;
    const char* firstEnabledSecondDisabled;
    const char* bothEnabled;
};

const char* const kAskSupplyShift = "Выберите ПРЕДЛОЖЕНИЕ ВЫРОСЛО или ПРЕДЛОЖЕНИЕ УМЕНЬШИЛОСЬ!";
const char* const kAskDemandShift = "Выберите СПРОС ВЫРОС или СПРОС ПОНИЗИЛСЯ!";

const ShiftMember kDemandUp{
    &TForm2::Button7,
    &TForm2::Button8,
    &TForm2::Button14,
    &TForm2::Button15,
    clRed,
    {475, 260},
    {817, 430},
    kAskSupplyShift,
    "Равновесная цена не изменилась, кол-во товара увеличилось (до 70 шт.)",
    "Равновесная цена увеличилась (до 40 руб.), кол-во товара не изменилось",
    "Равновесная цена увеличилась (до 35 руб.), кол-во товара увеличилось (до 60 шт.)",
};
const ShiftMember kDemandDown{
    &TForm2::Button8,
    &TForm2::Button7,
    &TForm2::Button14,
    &TForm2::Button15,
    clBlue,
    {315, 260},
    {657, 430},
    kAskSupplyShift,
    "Равновесная цена уменьшилась (до 20 руб.), кол-во товара не изменилось.",
    "Равновесная цена не изменилась, кол-во товара уменьшилось до 30 шт.",
    "Равновесная цена уменьшилась (до 25 руб.), кол-во товара уменьшилось (до 40 шт.)",
};
const ShiftMember kSupplyUp{
    &TForm2::Button14,
    &TForm2::Button15,
    &TForm2::Button7,
    &TForm2::Button8,
    clGreen,
    {475, 422},
    {817, 252},
    kAskDemandShift,
    "Равновесная цена не изменилась, кол-во товара увеличилось (до 70 шт.)",
    "Равновесная цена уменьшилась (до 20 руб.), кол-во товара не изменилось.",
    "Равновесная цена уменьшилась (до 25 руб.), кол-во товара увеличилось (до 60 шт.)",
};
const ShiftMember kSupplyDown{
    &TForm2::Button15,
    &TForm2::Button14,
    &TForm2::Button7,
    &TForm2::Button8,
    kBrown,
    {315, 422},
    {657, 252},
    kAskDemandShift,
    "Равновесная цена увеличилась (до 40 руб.), кол-во товара не изменилось",
    "Равновесная цена не изменилась, кол-во товара уменьшилось до 30 шт.)",
    "Равновесная цена увеличилась (до 35 руб.), кол-во товара уменьшилось (до 40 шт.)",
};

// In the equilibrium lesson (its grid button visible) each curve may shift once; elsewhere
// every shift is drawn.
void Shift(TForm2& form, const ShiftMember& m) {
    if (!(form.*m.twin)->Enabled() && form.Button23->Visible()) {
        ShowMessage(m.refusal);
        return;
    }
    const bool firstEnabled = (form.*m.otherFirst)->Enabled();
    const bool secondEnabled = (form.*m.otherSecond)->Enabled();
    if (!firstEnabled && secondEnabled) {
        form.Panel10->SetCaption(m.firstDisabledSecondEnabled);
    } else if (firstEnabled && !secondEnabled) {
        form.Panel10->SetCaption(m.firstEnabledSecondDisabled);
    } else if (firstEnabled && secondEnabled) {
        form.Panel10->SetCaption(m.bothEnabled);
    }
    TCanvas& canvas = *form.Canvas();
    canvas.Pen.Style = psDot;
    canvas.Pen.Color = m.colour;
    canvas.MoveTo(m.from.X, m.from.Y);
    canvas.LineTo(m.to.X, m.to.Y);
    (form.*m.button)->SetEnabled(false);
}

}  // namespace

// ---- The grid

void TForm2::DrawGrid(const String& quantityCaption, int captionX) {
    TCanvas& canvas = *Canvas();
    canvas.Pen.Color = clBlack;
    canvas.Pen.Style = psSolid;
    canvas.MoveTo(360, 460);
    canvas.LineTo(360, 234);
    canvas.MoveTo(360, 460);
    canvas.LineTo(755, 460);

    double value = 10;
    for (int x = 400; x <= 755; x += 40) {
        canvas.MoveTo(x, 457);
        canvas.LineTo(x, 463);
        canvas.TextOut(x - 8, 465, FloatToStr(value));
        canvas.Pen.Style = psDot;
        canvas.MoveTo(x, 457);
        canvas.LineTo(x, 234);
        canvas.Pen.Style = psSolid;
        value += 10;
    }

    value = 10;
    for (int y = 420; y >= 234; y -= 40) {
        canvas.MoveTo(357, y);
        canvas.LineTo(363, y);
        canvas.TextOut(340, y, FloatToStr(value));
        canvas.Pen.Style = psDot;
        canvas.MoveTo(363, y);
        canvas.LineTo(755, y);
        canvas.Pen.Style = psSolid;
        value += 10;
    }

    canvas.TextOut(320, 230, "Цена(P),руб.");
    canvas.TextOut(captionX, 478, quantityCaption);
}

void TForm2::Button11Click(TObject*) {
    Label3->SetVisible(false);
    EnableAll({Button4, Button9, Button10});
    DrawGrid("Спрос(Q),шт.", 690);
}

void TForm2::Button22Click(TObject*) {
    Label3->SetVisible(false);
    EnableAll({Button13, Button16, Button17});
    DrawGrid("Предложение(Q),шт.", 690);
}

void TForm2::Button23Click(TObject*) {
    Label3->SetVisible(false);
    Button24->SetEnabled(true);
    DrawGrid("Кол-во товара(Q),шт.", 670);
}

// ---- Demand lesson

void TForm2::Button4Click(TObject*) {
    Label2->SetVisible(true);
    Label2->SetCaption("График спроса");
    EnableAll({Button3, Button5, Button6, Button7, Button8, Button12, Edit1, Edit2});
    Button10->SetEnabled(false);
    Button9->SetEnabled(false);
    Canvas()->Pen.Style = psSolid;
    Canvas()->Pen.Color = clBlack;
    Canvas()->MoveTo(395, 260);
    Canvas()->LineTo(737, 430);
}

void TForm2::Button9Click(TObject*) {
    Label2->SetVisible(true);
    Label2->SetCaption("Эластичность спроса");
    Button4->SetEnabled(false);
    Canvas()->Pen.Style = psSolid;
    Canvas()->Pen.Color = clGreen;
    Canvas()->MoveTo(395, 363);
    Canvas()->LineTo(750, 433);
    Canvas()->Pen.Color = clBlack;
}

void TForm2::Button10Click(TObject*) {
    Label2->SetVisible(true);
    Label2->SetCaption("           Эластичность спроса");
    Button4->SetEnabled(false);
    Canvas()->Pen.Style = psSolid;
    Canvas()->Pen.Color = kBrown;
    Canvas()->MoveTo(395, 260);
    Canvas()->LineTo(487, 433);
}

void TForm2::Button5Click(TObject*) {
    DrawMovementDots(*this, clRed, 40, 20);
}
void TForm2::Button6Click(TObject*) {
    DrawMovementDots(*this, clBlue, -40, -20);
}

void TForm2::Button3Click(TObject*) {
    Calculate(*Edit1, *Panel2, "     Введите цену!     ", QuantityDemanded);
}

void TForm2::Button12Click(TObject*) {
    Calculate(*Edit2, *Panel8, "  Введите величину спроса!     ", DemandPrice);
}

// ---- Supply lesson

void TForm2::Button13Click(TObject*) {
    Label2->SetVisible(true);
    Label2->SetCaption("График предложения");
    EnableAll({Button14, Button15, Button18, Button19, Button20, Button21, Edit1, Edit2});
    Button16->SetEnabled(false);
    Button17->SetEnabled(false);
    Canvas()->Pen.Style = psSolid;
    Canvas()->Pen.Color = clBlack;
    Canvas()->MoveTo(395, 422);
    Canvas()->LineTo(737, 252);
}

void TForm2::Button16Click(TObject*) {
    Label2->SetVisible(true);
    Label2->SetCaption("Эластичность предложения");
    Button13->SetEnabled(false);
    Button16->SetEnabled(false);
    Canvas()->Pen.Style = psSolid;
    Canvas()->Pen.Color = clRed;
    Canvas()->MoveTo(395, 433);
    Canvas()->LineTo(750, 363);
    Canvas()->Pen.Color = clBlack;
}

void TForm2::Button17Click(TObject*) {
    Label2->SetVisible(true);
    Label2->SetCaption("           Эластичность предложения");
    Button17->SetEnabled(false);
    Button13->SetEnabled(false);
    Canvas()->Pen.Style = psSolid;
    Canvas()->Pen.Color = clBlue;
    Canvas()->MoveTo(395, 433);
    Canvas()->LineTo(487, 260);
}

void TForm2::Button18Click(TObject*) {
    DrawMovementDots(*this, clRed, 40, -20);
}
void TForm2::Button19Click(TObject*) {
    DrawMovementDots(*this, clBlue, -40, 20);
}

void TForm2::Button20Click(TObject*) {
    Calculate(*Edit1, *Panel2, "     Введите цену!     ", QuantitySupplied);
}

void TForm2::Button21Click(TObject*) {
    Calculate(*Edit2, *Panel8, "  Введите величину предложения!     ", SupplyPrice);
}

// ---- Curve shifts

void TForm2::Button7Click(TObject*) {
    Shift(*this, kDemandUp);
}
void TForm2::Button8Click(TObject*) {
    Shift(*this, kDemandDown);
}
void TForm2::Button14Click(TObject*) {
    Shift(*this, kSupplyUp);
}
void TForm2::Button15Click(TObject*) {
    Shift(*this, kSupplyDown);
}

// ---- Equilibrium lesson

void TForm2::Button24Click(TObject*) {
    Label2->SetVisible(true);
    Label2->SetCaption("Равновесие спроса и предложения");
    Button25->SetEnabled(true);
    Canvas()->Pen.Style = psSolid;
    Canvas()->Pen.Color = clBlack;
    Canvas()->MoveTo(395, 260);
    Canvas()->LineTo(737, 430);
    Canvas()->TextOut(370, 250, "Спрос");
    if (Button14->Enabled()) {
        Panel9->SetCaption("Равновесная цена составляет 30 руб., равновеснок кол-во товара 50 шт.");
    }
}

void TForm2::Button25Click(TObject*) {
    Label2->SetVisible(true);
    Label2->SetCaption("Равновесие спроса и предложения");
    EnableAll({Button7, Button8, Button14, Button15});
    Canvas()->Pen.Style = psSolid;
    Canvas()->Pen.Color = clBlack;
    Canvas()->MoveTo(395, 422);
    Canvas()->LineTo(737, 252);
    Canvas()->TextOut(690, 250, "Предложение");
    Panel9->SetCaption("Равновесная цена составляет 30 руб., равновесное кол-во товара 50 шт.");
}
