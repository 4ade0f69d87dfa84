// The models window's drawing and calculating handlers: the grid, the demand and supply lessons,
// the curve shifts and the equilibrium lesson.
#include <algorithm>

#include "app/Unit2.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/surface.h"

namespace {

// Draws the lessons at fixed pixel points and words their descriptions from those same points, so
// picture and text change together. The grid handlers open a lesson, the curve handlers draw its
// lines through DrawLine and unlock the dots, calculators and shifts. The calculators use demand Q
// = 110 - 2P and supply Q = 2P - 10, which meet at 30 руб. and 50 шт., the base point of the
// chart. The shift texts are fixed strings that match these rules, so a change to a rule, a line
// or the scale has to be carried through to the others.
constexpr TColor kWindowColour = 13627343;
constexpr TColor kBrown = 16512;

// The grid: its origin, where its axes end, and one division of 40 pixels for 10 units (руб.
// up, шт. to the right). What is drawn on it is told in these units.
constexpr TPoint kOrigin{360, 460};
constexpr int kAxisRight = 755, kAxisTop = 234;
constexpr int kDivision = 40;
constexpr double kDivisionValue = 10;

// The double factor comes before the division, so fractions survive: x = 395 gives 35 * 10 / 40 =
// 8.75, and x = 560 gives 50.
double QuantityAt(int x) {
    return (x - kOrigin.X) * kDivisionValue / kDivision;
}
// Pixels count downwards while prices rise, hence the reversed subtraction: y = 340 gives (460 -
// 340) * 10 / 40 = 30.
double PriceAt(int y) {
    return (kOrigin.Y - y) * kDivisionValue / kDivision;
}
// "30 руб. и 50 шт.": its full stop ends a note too.
String PointText(TPoint p) {
    return FloatToStr(PriceAt(p.Y)) + " руб. и " + FloatToStr(QuantityAt(p.X)) + " шт.";
}

// The colours as a line ("красная") and as dots ("красные") are named.
struct ColourName {
    TColor colour;
    const char* line;
    const char* dots;
};
// The first entry doubles as the fallback of NameOf, so its place matters.
constexpr ColourName kColourNames[] = {
    {clBlack, "чёрная", "чёрные"},        {clRed, "красная", "красные"},
    {clBlue, "синяя", "синие"},           {clGreen, "зелёная", "зелёные"},
    {kBrown, "коричневая", "коричневые"},
};
const ColourName& NameOf(TColor colour) {
    for (const ColourName& n : kColourNames)
        if (n.colour == colour)
            return n;
    // A colour missing from the table is told as black, so a new line or dot colour needs its own
    // entry.
    return kColourNames[0];
}

// One line of a lesson, as it is drawn and as it is told: its role in the lesson's words.
struct ChartLine {
    const char* role;
    TColor colour;
    TPenStyle style;
    TPoint from, to;
};

// Runs from 8.75 шт. at 50 руб. to 94.25 шт. at 7.5 руб., close to Q = 110 - 2P.
constexpr ChartLine kDemand{"Спрос", clBlack, psSolid, {395, 260}, {737, 430}};
// The flat line: the price falls by 17.5 руб. while the quantity grows by 88.75 шт. The steep line
// below falls by 43.25 руб. over only 23 шт.
constexpr ChartLine kElasticDemand{"Эластичный спрос", clGreen, psSolid, {395, 363}, {750, 433}};
constexpr ChartLine kInelasticDemand{"Неэластичный спрос", kBrown, psSolid, {395, 260}, {487, 433}};
// Supply lines start at their lower left end, so from.Y is greater than to.Y.
constexpr ChartLine kSupply{"Предложение", clBlack, psSolid, {395, 422}, {737, 252}};
constexpr ChartLine kElasticSupply{
    "Эластичное предложение", clRed, psSolid, {395, 433}, {750, 363}};
constexpr ChartLine kInelasticSupply{
    "Неэластичное предложение", clBlue, psSolid, {395, 433}, {487, 260}};

// Sorts the ends, since a rising line has its larger Y first. Right and bottom lie one pixel past
// the line, so the end points fall inside: kDemand gives 395, 260, 738, 431.
TRect BoxOf(const ChartLine& line) {
    return {std::min(line.from.X, line.to.X), std::min(line.from.Y, line.to.Y),
            std::max(line.from.X, line.to.X) + 1, std::max(line.from.Y, line.to.Y) + 1};
}

// Only psDot adds a word for the style; any other style is told as a plain line.
String LineText(const ChartLine& line) {
    return String(line.role) + ": " + NameOf(line.colour).line +
           (line.style == psDot ? " пунктирная" : "") + " линия от " + PointText(line.from) +
           " до " + PointText(line.to);
}

// The pen keeps this line's style and colour afterwards, so later drawing must set what it needs,
// as DrawGrid and DrawDot do.
void DrawLine(TCanvas& canvas, const ChartLine& line) {
    canvas.Pen.Style = line.style;
    canvas.Pen.Color = line.colour;
    canvas.MoveTo(line.from.X, line.from.Y);
    canvas.LineTo(line.to.X, line.to.Y);
    canvas.Describe(BoxOf(line), LineText(line));
}

// The dots: 6 by 6 pixels, each hanging below its point, centred across it. The black one
// marks the base point, where demand meets supply.
constexpr int kDot = 6;
// Reads as 50 шт. at 30 руб. on the grid, the point where the demand and supply rules agree.
constexpr TPoint kBasePoint{560, 340};
TRect DotAt(TPoint p) {
    return {p.X - kDot / 2, p.Y, p.X + kDot / 2, p.Y + kDot};
}

// Four dots 10 pieces apart along a lesson's line, from the base point on.
struct Movement {
    const char* role;  // the button's caption, all in Cyrillic
    TColor colour;
    // Pixel steps from one dot to the next. 40 across is 10 шт. and 20 down is 5 руб.; a positive
    // dy lowers the price.
    int dx, dy;
};
// Follows the demand rule: the dots go from 60 шт. at 25 руб. to 90 шт. at 10 руб., and 110 - 2 *
// 10 is 90.
constexpr Movement kDemandRise{"Величина спроса увеличилась", clRed, 40, 20};
constexpr Movement kDemandFall{"Величина спроса уменьшилась", clBlue, -40, -20};
constexpr Movement kSupplyRise{"Величина предложения увеличилась", clRed, 40, -20};
// Follows the supply rule downwards: the last dot is 10 шт. at 10 руб., and 2 * 10 - 10 is 10.
constexpr Movement kSupplyFall{"Величина предложения уменьшилась", clBlue, -40, 20};

void DrawDot(TCanvas& canvas, TColor colour, TPoint at) {
    canvas.Pen.Style = psSolid;
    // The pen draws the rim and the brush the inside, so both take the colour to give a plain dot.
    canvas.Pen.Color = colour;
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = colour;
    const TRect r = DotAt(at);
    canvas.Ellipse(r.Left, r.Top, r.Right, r.Bottom);
}

// The black base point and the movement's four dots. Leaves the brush in the window colour,
// which the clearing fill and the grid's text boxes rely on.
void DrawMovementDots(TForm2& form, const Movement& m) {
    TCanvas& canvas = *form.Canvas();
    DrawDot(canvas, clBlack, kBasePoint);
    canvas.Describe(DotAt(kBasePoint), "Исходная точка: " + PointText(kBasePoint));
    String told = String(m.role) + ": " + NameOf(m.colour).dots + " точки";
    // The described area starts with the base dot and grows with each new one. For kDemandRise it
    // ends as 557, 340, 723, 426.
    TRect box = DotAt(kBasePoint);
    for (int k = 1; k <= 4; ++k) {
        const TPoint at{kBasePoint.X + k * m.dx, kBasePoint.Y + k * m.dy};
        DrawDot(canvas, m.colour, at);
        const TRect r = DotAt(at);
        box = {std::min(box.Left, r.Left), std::min(box.Top, r.Top), std::max(box.Right, r.Right),
               std::max(box.Bottom, r.Bottom)};
        told += (k == 1 ? " " : ", ") + PointText(at);
    }
    canvas.Describe(box, told);
    canvas.Brush.Color = kWindowColour;
    canvas.Pen.Color = clBlack;
}

// A conversion or overflow error escapes to the application's error box, leaving the result
// panel as it was.
void Calculate(const TEdit& field, TPanel& result, const char* emptyMessage,
               double (*rule)(double)) {
    const String& text = field.Text();
    // Only a text of no length gets the prompt; anything else goes to StrToFloat.
    if (text.empty()) {
        ShowMessage(emptyMessage);
        return;
    }
    const double input = StrToFloat(text);
    // The caption is set last, once both the conversion and the rule have succeeded.
    result.SetCaption(FloatToStr(rule(input)));
}

// The overflow check comes before the clamp: an infinite quantity must not read as 0.
double QuantityDemanded(double price) {
    // A price of 30 gives 50; 60 gives -10, which becomes 0. For 1e308 the doubling overflows to
    // minus infinity, which the clamp alone would turn into 0.
    double quantity = CheckedResult(110 - 2 * price);
    if (quantity < 0)
        quantity = 0;
    return quantity;
}
double DemandPrice(double quantity) {
    // The demand rule solved for price: P = 55 - Q / 2, so 50 gives 30.
    return CheckedResult(-0.5 * quantity + 55);
}

double QuantitySupplied(double price) {
    // A price of 30 gives 50. Supply begins above 5 руб.: a price of 4 gives -2, which becomes 0.
    double quantity = CheckedResult(2 * price - 10);
    if (quantity < 0)
        quantity = 0;
    return quantity;
}
double SupplyPrice(double quantity) {
    // The supply rule solved for price, so 50 gives 30 again.
    return CheckedResult(0.5 * quantity + 5);
}

// One curve shift. The outcome texts are chosen by the Enabled flags of the other pair.
struct ShiftMember {
    // Member pointers let these constants name buttons before any form exists; Shift applies them
    // to the form it is given. This is the button pressed, disabled once its line is drawn.
    TButton* TForm2::*button;
    // The opposite shift of the same curve.
    TButton* TForm2::*twin;
    // The other curve's growth button; otherSecond is its decline button. A disabled one means
    // that shift has been made, so swapping the two would swap the outcome texts.
    TButton* TForm2::*otherFirst;
    TButton* TForm2::*otherSecond;
    ChartLine line;
    const char* refusal;
    const char* firstDisabledSecondEnabled;
    const char* firstEnabledSecondDisabled;
    const char* bothEnabled;
};

const char* const kAskSupplyShift = "Выберите ПРЕДЛОЖЕНИЕ ВЫРОСЛО или ПРЕДЛОЖЕНИЕ УМЕНЬШИЛОСЬ!";
const char* const kAskDemandShift = "Выберите СПРОС ВЫРОС или СПРОС ПОНИЗИЛСЯ!";

// The line moves 80 pixels right, 20 шт. at every price, so Q = 130 - 2P. Against 2P - 10 that
// gives 35 руб. and 60 шт.; with supply grown to 2P + 10 it gives 30 and 70; with supply reduced
// to 2P - 30, 40 and 50.
const ShiftMember kDemandUp{
    &TForm2::Button7,
    &TForm2::Button8,
    &TForm2::Button14,
    &TForm2::Button15,
    {"Спрос вырос, сдвинутый спрос", clRed, psDot, {475, 260}, {817, 430}},
    kAskSupplyShift,
    "Равновесная цена не изменилась, кол-во товара увеличилось (до 70 шт.)",
    "Равновесная цена увеличилась (до 40 руб.), кол-во товара не изменилось",
    "Равновесная цена увеличилась (до 35 руб.), кол-во товара увеличилось (до 60 шт.)",
};
// Moves 20 шт. left, to Q = 90 - 2P. Unshifted supply then gives 25 руб. and 40 шт., grown supply
// 20 and 50, reduced supply 30 and 30.
const ShiftMember kDemandDown{
    &TForm2::Button8,
    &TForm2::Button7,
    &TForm2::Button14,
    &TForm2::Button15,
    {"Спрос понизился, сдвинутый спрос", clBlue, psDot, {315, 260}, {657, 430}},
    kAskSupplyShift,
    "Равновесная цена уменьшилась (до 20 руб.), кол-во товара не изменилось.",
    "Равновесная цена не изменилась, кол-во товара уменьшилось до 30 шт.",
    "Равновесная цена уменьшилась (до 25 руб.), кол-во товара уменьшилось (до 40 шт.)",
};
// Supply becomes Q = 2P + 10. It meets unshifted demand at 25 руб. and 60 шт., grown demand at 30
// and 70, reduced demand at 20 and 50.
const ShiftMember kSupplyUp{
    &TForm2::Button14,
    &TForm2::Button15,
    &TForm2::Button7,
    &TForm2::Button8,
    {"Предложение выросло, сдвинутое предложение", clGreen, psDot, {475, 422}, {817, 252}},
    kAskDemandShift,
    "Равновесная цена не изменилась, кол-во товара увеличилось (до 70 шт.)",
    "Равновесная цена уменьшилась (до 20 руб.), кол-во товара не изменилось.",
    "Равновесная цена уменьшилась (до 25 руб.), кол-во товара увеличилось (до 60 шт.)",
};
// Supply becomes Q = 2P - 30. It meets unshifted demand at 35 руб. and 40 шт., grown demand at 40
// and 50, reduced demand at 30 and 30.
const ShiftMember kSupplyDown{
    &TForm2::Button15,
    &TForm2::Button14,
    &TForm2::Button7,
    &TForm2::Button8,
    {"Предложение уменьшилось, сдвинутое предложение", kBrown, psDot, {315, 422}, {657, 252}},
    kAskDemandShift,
    "Равновесная цена увеличилась (до 40 руб.), кол-во товара не изменилось",
    "Равновесная цена не изменилась, кол-во товара уменьшилось до 30 шт.)",
    "Равновесная цена увеличилась (до 35 руб.), кол-во товара уменьшилось (до 40 шт.)",
};

// In the equilibrium lesson (its grid button visible) each curve may shift once; elsewhere
// every shift is drawn.
void Shift(TForm2& form, const ShiftMember& m) {
    // A disabled twin means this curve has already moved the other way. The return comes before
    // any change, so the chart, caption and buttons stay as they were.
    if (!(form.*m.twin)->Enabled() && form.Button23->Visible()) {
        ShowMessage(m.refusal);
        return;
    }
    const bool firstEnabled = (form.*m.otherFirst)->Enabled();
    const bool secondEnabled = (form.*m.otherSecond)->Enabled();
    // With both of the other curve's buttons disabled no branch applies and Panel10 keeps its
    // caption, but the line is still drawn.
    if (!firstEnabled && secondEnabled) {
        form.Panel10->SetCaption(m.firstDisabledSecondEnabled);
    } else if (firstEnabled && !secondEnabled) {
        form.Panel10->SetCaption(m.firstEnabledSecondDisabled);
    } else if (firstEnabled && secondEnabled) {
        form.Panel10->SetCaption(m.bothEnabled);
    }
    DrawLine(*form.Canvas(), m.line);
    (form.*m.button)->SetEnabled(false);
}

}  // namespace

// ---- The grid

void TForm2::DrawGrid(const String& quantityCaption, int captionX) {
    TCanvas& canvas = *Canvas();
    // Earlier lines may have left the pen coloured or dotted, so both settings are made anew.
    canvas.Pen.Color = clBlack;
    canvas.Pen.Style = psSolid;
    canvas.MoveTo(kOrigin.X, kOrigin.Y);
    canvas.LineTo(kOrigin.X, kAxisTop);
    canvas.MoveTo(kOrigin.X, kOrigin.Y);
    canvas.LineTo(kAxisRight, kOrigin.Y);

    double value = kDivisionValue;
    // Marks x = 400 to 720, labelled 10 to 90; the next step, 760, would pass the axis end at 755.
    for (int x = kOrigin.X + kDivision; x <= kAxisRight; x += kDivision) {
        canvas.MoveTo(x, kOrigin.Y - 3);
        canvas.LineTo(x, kOrigin.Y + 3);
        canvas.TextOut(x - 8, kOrigin.Y + 5, FloatToStr(value));
        canvas.Pen.Style = psDot;
        canvas.MoveTo(x, kOrigin.Y - 3);
        canvas.LineTo(x, kAxisTop);
        // Back to solid, or the next tick would be dotted.
        canvas.Pen.Style = psSolid;
        value += kDivisionValue;
    }
    // value is already one division past the last label: 100 - 10 = 90.
    const double lastQuantity = value - kDivisionValue;

    value = kDivisionValue;
    // Runs upwards from y = 420 to 260, labelled 10 to 50; 220 would lie above the axis end.
    for (int y = kOrigin.Y - kDivision; y >= kAxisTop; y -= kDivision) {
        canvas.MoveTo(kOrigin.X - 3, y);
        canvas.LineTo(kOrigin.X + 3, y);
        canvas.TextOut(kOrigin.X - 20, y, FloatToStr(value));
        canvas.Pen.Style = psDot;
        canvas.MoveTo(kOrigin.X + 3, y);
        canvas.LineTo(kAxisRight, y);
        canvas.Pen.Style = psSolid;
        value += kDivisionValue;
    }
    const double lastPrice = value - kDivisionValue;

    const String priceCaption = "Цена(P),руб.";
    canvas.TextOut(320, 230, priceCaption);
    // Must stay the last text drawn: the box below takes its right edge from the pen position this
    // leaves, in case the caption runs past the axis.
    canvas.TextOut(captionX, 478, quantityCaption);
    const TRect box{320, 230, std::max(kAxisRight + 1, canvas.PenPos.X),
                    478 + canvas.TextHeight(quantityCaption)};
    canvas.Describe(box, "Сетка: по горизонтали " + quantityCaption + " от 0 до " +
                             FloatToStr(lastQuantity) + ", по вертикали " + priceCaption +
                             " от 0 до " + FloatToStr(lastPrice) + ", пунктир через каждые " +
                             FloatToStr(kDivisionValue) + ".");
}

// Opens the demand lesson by offering its three curves. Pressing it again also brings back the
// curve buttons that the handlers below disable.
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

// Enables only the demand step. Button24Click then enables Button25, and Button25Click the four
// shifts, so the curves come before their shifts.
void TForm2::Button23Click(TObject*) {
    Label3->SetVisible(false);
    Button24->SetEnabled(true);
    DrawGrid("Кол-во товара(Q),шт.", 670);
}

// ---- Demand lesson

void TForm2::Button4Click(TObject*) {
    Label2->SetVisible(true);
    Label2->SetCaption("График спроса");
    // The dots, calculators and shifts all refer to this line, so they become usable only with it.
    EnableAll({Button3, Button5, Button6, Button7, Button8, Button12, Edit1, Edit2});
    // The plain curve excludes the two elasticity curves, and each of those excludes the plain
    // one.
    Button10->SetEnabled(false);
    Button9->SetEnabled(false);
    DrawLine(*Canvas(), kDemand);
}

void TForm2::Button9Click(TObject*) {
    Label2->SetVisible(true);
    Label2->SetCaption("Эластичность спроса");
    Button4->SetEnabled(false);
    DrawLine(*Canvas(), kElasticDemand);
    // DrawLine left the pen green.
    Canvas()->Pen.Color = clBlack;
}

void TForm2::Button10Click(TObject*) {
    Label2->SetVisible(true);
    Label2->SetCaption("           Эластичность спроса");
    // Button9 stays as it is, so the flat and the steep line can be shown together for comparison.
    Button4->SetEnabled(false);
    DrawLine(*Canvas(), kInelasticDemand);
}

void TForm2::Button5Click(TObject*) {
    DrawMovementDots(*this, kDemandRise);
}
void TForm2::Button6Click(TObject*) {
    DrawMovementDots(*this, kDemandFall);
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
    // Edit1 and Edit2 are the fields the demand lesson uses too; only the buttons decide which
    // rule is applied.
    EnableAll({Button14, Button15, Button18, Button19, Button20, Button21, Edit1, Edit2});
    Button16->SetEnabled(false);
    Button17->SetEnabled(false);
    DrawLine(*Canvas(), kSupply);
}

void TForm2::Button16Click(TObject*) {
    Label2->SetVisible(true);
    Label2->SetCaption("Эластичность предложения");
    // Rules out the plain supply curve, while the inelastic one can still be added.
    Button13->SetEnabled(false);
    Button16->SetEnabled(false);
    DrawLine(*Canvas(), kElasticSupply);
    Canvas()->Pen.Color = clBlack;
}

void TForm2::Button17Click(TObject*) {
    Label2->SetVisible(true);
    Label2->SetCaption("           Эластичность предложения");
    Button17->SetEnabled(false);
    Button13->SetEnabled(false);
    DrawLine(*Canvas(), kInelasticSupply);
}

void TForm2::Button18Click(TObject*) {
    DrawMovementDots(*this, kSupplyRise);
}
void TForm2::Button19Click(TObject*) {
    DrawMovementDots(*this, kSupplyFall);
}

void TForm2::Button20Click(TObject*) {
    // Reads and writes the same controls as Button3Click, with the supply rule in place of the
    // demand rule.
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
    // Supply can be drawn only after demand.
    Button25->SetEnabled(true);
    DrawLine(*Canvas(), kDemand);
    Canvas()->TextOut(370, 250, "Спрос");
    // Button25Click enables Button14 once supply is drawn too; until then there is no crossing to
    // report and Panel9 is left alone.
    if (Button14->Enabled()) {
        Panel9->SetCaption("Равновесная цена составляет 30 руб., равновеснок кол-во товара 50 шт.");
    }
}

void TForm2::Button25Click(TObject*) {
    Label2->SetVisible(true);
    Label2->SetCaption("Равновесие спроса и предложения");
    // From here each shift disables its own button, and Shift reads those flags to choose the
    // outcome text.
    EnableAll({Button7, Button8, Button14, Button15});
    DrawLine(*Canvas(), kSupply);
    Canvas()->TextOut(690, 250, "Предложение");
    // Both lines are drawn now: they meet at the base point.
    Canvas()->Describe(Intersection(BoxOf(kDemand), BoxOf(kSupply)),
                       "Равновесие: спрос и предложение пересекаются при " + PointText(kBasePoint));
    Panel9->SetCaption("Равновесная цена составляет 30 руб., равновесное кол-во товара 50 шт.");
}
