// The forms layer's rules as Qt shows them: the widgets, the keyboard, assistive technology,
// scroll bars. What the core decides on its own is in forms_core_test.cpp.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>
#include <functional>

#include "platform/application.h"
#include "platform/layout.h"
#include "platform/qt/access.h"
#include "platform/qt/editfield.h"
#include "support/keys.h"
#include "support/surface.h"
#include "test_form.h"

namespace {

TEST_F(FormsTest, ControlsStandAtTheirLayoutRectangles) {
    EXPECT_EQ(qtbackend::WidgetOf(*form->Button1)->geometry(), QRect(230, 200, 100, 25));
    // Children of a group box are placed relative to it.
    EXPECT_EQ(qtbackend::WidgetOf(*form->Inner)->geometry(), QRect(8, 20, 80, 25));
    EXPECT_EQ(form->Inner->ClientRect(), (TRect{18, 120, 98, 145}));
    EXPECT_EQ(form->Inner->Parent(), form->GroupBox1);
}

TEST_F(FormsTest, HiddenOrDisabledControlsTakeNoClicks) {
    form->Button1->Click();
    EXPECT_EQ(form->clicks, 1);
    form->Button1->SetEnabled(false);
    form->Button1->Click();
    static_cast<QPushButton*>(qtbackend::WidgetOf(*form->Button1))->click();
    EXPECT_EQ(form->clicks, 1);
    form->Button1->SetEnabled(true);
    form->Button1->SetVisible(false);
    form->Button1->Click();
    EXPECT_EQ(form->clicks, 1);
    form->Button1->SetVisible(true);
    static_cast<QPushButton*>(qtbackend::WidgetOf(*form->Button1))->click();
    EXPECT_EQ(form->clicks, 2);
}

TEST_F(FormsTest, NoButtonIsADefaultButtonYetEnterPressesTheFocusedOne) {
    auto* button = static_cast<QPushButton*>(qtbackend::WidgetOf(*form->Button1));
    EXPECT_FALSE(button->isDefault());
    EXPECT_FALSE(button->autoDefault());
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(button, &press);
    }
    EXPECT_EQ(form->clicks, 2);
}

TEST_F(FormsTest, AssistiveTechnologySeesRolesAndCaptions) {
    form->GroupBox1->SetCaption("Рамка");
    form->Panel1->SetCaption("85");
    struct Row {
        TControl* control;
        QAccessible::Role role;
        const char* name;
    };
    const Row rows[] = {
        {form->GroupBox1, QAccessible::Grouping, "Рамка"},
        {form->Panel1, QAccessible::StaticText, "85"},
        {form->Button1, QAccessible::Button, "Нажать"},
        {form->Label1, QAccessible::StaticText, "Надпись"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.control->Name());
        QAccessibleInterface* a =
            QAccessible::queryAccessibleInterface(qtbackend::WidgetOf(*r.control));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), r.role);
        EXPECT_EQ(a->text(QAccessible::Name).toStdString(), r.name);
    }
}

TEST_F(FormsTest, AFocusedButtonThatDisablesItselfDoesNotHandTheFocusOn) {
    QWidget* b1 = qtbackend::WidgetOf(*form->Button1);
    qtbackend::WindowOf(*form).window->activateWindow();
    b1->setFocus();
    Application->ProcessMessages();
    ASSERT_TRUE(b1->hasFocus());
    form->action = [&] { form->Button1->SetEnabled(false); };
    form->Button1->Click();
    EXPECT_NE(QApplication::focusWidget(), qtbackend::WidgetOf(*form->Edit1));
    EXPECT_FALSE(b1->hasFocus());
    // Tab goes on from the disabled button's place: to Edit1, next in tab order.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(qtbackend::WindowOf(*form).window, &tab);
    EXPECT_EQ(QApplication::focusWidget(), qtbackend::WidgetOf(*form->Edit1));
}

TEST_F(FormsTest, AnEditFieldHasNoLengthLimitAndReportsWhatIsTyped) {
    auto* line = static_cast<qtbackend::BoundedEdit*>(qtbackend::WidgetOf(*form->Edit1));
    const String longText(40000, '7');
    form->Edit1->SetText(longText);
    EXPECT_EQ(line->FullText().size(), 40000);
    EXPECT_LE(line->text().size(), qtbackend::BoundedEdit::kWindow) << "characters laid out";
    // A text that differs from the shown one only far from the cursor still replaces it.
    String changed = longText;
    changed[0] = '8';
    form->Edit1->SetText(changed);
    EXPECT_EQ(line->FullText().front(), '8');
    // Typed over the whole text, selected with Ctrl+A.
    PressKey(line, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : QStringLiteral("12,5"))
        PressKey(line, c.unicode(), Qt::NoModifier, c);
    EXPECT_EQ(form->Edit1->Text(), "12,5");
}

TEST_F(FormsTest, TabOrderEntersAGroupBoxAtItsPlace) {
    form->GroupBox1->SetVisible(true);
    QWidget* b1 = qtbackend::WidgetOf(*form->Button1);
    QWidget* e1 = qtbackend::WidgetOf(*form->Edit1);
    QWidget* inner = qtbackend::WidgetOf(*form->Inner);
    QWidget* b2 = qtbackend::WidgetOf(*form->Button2);
    EXPECT_EQ(b1->nextInFocusChain(), e1);
    EXPECT_EQ(e1->nextInFocusChain(), inner);
    EXPECT_EQ(inner->nextInFocusChain(), b2);
}

TEST_F(FormsTest, AnotherWindowPassingOverLosesNothing) {
    InHandler([&] { DrawCross(150, 60); });
    QWidget other;
    other.setGeometry(qtbackend::WindowOf(*form).window->geometry());
    other.show();
    other.raise();
    Application->ProcessMessages();
    other.hide();
    Application->ProcessMessages();
    EXPECT_EQ(SurfacePixel(*form, 150, 60), clRed);
}

TEST_F(FormsTest, ScrollBarsAppearWhenTheClientIsSmallerThanTheVisibleChildren) {
    qtbackend::QtWindow& p = qtbackend::WindowOf(*form);
    EXPECT_FALSE(p.hbar->isVisible());
    EXPECT_FALSE(p.vbar->isVisible());
    // Image1 reaches x = 360, Button1 y = 225; make the client narrower and lower than that.
    p.window->resize(300, p.window->height() - 100);
    Application->ProcessMessages();
    ASSERT_TRUE(p.hbar->isVisible());
    ASSERT_TRUE(p.vbar->isVisible());
    EXPECT_EQ(p.hbar->maximum(), 360 - form->ClientWidth());
    EXPECT_EQ(p.vbar->maximum(), 225 - form->ClientHeight());
    // Scrolling moves controls and the picture together; drawing stays in client coordinates.
    InHandler([&] { DrawCross(150, 60); });
    p.hbar->setValue(20);
    Application->ProcessMessages();
    EXPECT_EQ(qtbackend::WidgetOf(*form->Button1)->pos(), QPoint(210, 200));
    EXPECT_EQ(SurfacePixel(*form, 130, 60), clRed);
    InHandler([&] { DrawCross(150, 60); });
    EXPECT_EQ(SurfacePixel(*form, 150, 60), clRed);
    // Hidden controls do not count.
    form->Image1->SetVisible(false);
    Application->ProcessMessages();
    EXPECT_EQ(p.hbar->maximum(), 330 - form->ClientWidth());
}

// A form that is never drawn on keeps no surface: its client shows the form's colour and painted
// controls made for each paint, the very pixels the surface shows once a drawing makes it, scrolled
// or not. The labels stand across the rows the paint is made in, 32 at a time.
class TLabelsForm : public TForm {
  public:
    TLabelsForm();
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
};

// clang-format off
const ControlRow<TLabelsForm> kLabels[] = {
    {.field = &TLabelsForm::Label1, .name = "Label1", .left = 10, .top = 20, .width = 120,
     .height = 40, .caption = "Первая надпись", .font = &kFont, .color = clWhite},
    {.field = &TLabelsForm::Label2, .name = "Label2", .left = 150, .top = 90, .width = 200,
     .height = 100, .caption = "Вторая надпись", .font = &kBold, .wordWrap = true},
};
// clang-format on

TLabelsForm::TLabelsForm() {
    Build<TLabelsForm>(
        FormProps{
            .Caption = "Надписи", .Width = 414, .Height = 302, .Color = kFormColor, .Font = kFont},
        kLabels, {});
}

TEST(UnmadeSurface, ShowsWhatTheMadeSurfaceShows) {
    for (const int scroll : {0, 25}) {
        SCOPED_TRACE(testing::Message() << "scrolled by " << scroll);
        TLabelsForm form;
        form.Show();
        Application->ProcessMessages();
        qtbackend::QtWindow& p = qtbackend::WindowOf(form);
        if (scroll) {
            p.window->resize(200, 120);
            Application->ProcessMessages();
            p.hbar->setValue(scroll);
            p.vbar->setValue(scroll);
            Application->ProcessMessages();
        }
        ASSERT_FALSE(FormSeam::SurfaceMade(form));
        const QImage unmade = p.client->grab().toImage();
        // Label1's white box, where the scroll has moved it, and the form's colour beside it.
        EXPECT_EQ(unmade.pixel(40 - scroll, 55 - scroll), qRgb(255, 255, 255));
        EXPECT_EQ(unmade.pixel(140 - scroll, 55 - scroll),
                  QColor::fromRgb(ToPixel(kFormColor)).rgb());
        FormSeam::Surface(form);
        ASSERT_TRUE(FormSeam::SurfaceMade(form));
        EXPECT_EQ(p.client->grab().toImage(), unmade);
    }
}

// A form's window and widgets come into being at its first showing; what was set or drawn before
// is what that showing shows.
TEST(HiddenForm, HasNoWindowUntilShownAndShowsWhatWasSetAndDrawnMeanwhile) {
    TTestForm* form = nullptr;
    Application->CreateForm(form);
    EXPECT_FALSE(FormSeam::Realized(*form));
    ChangeWhileHidden(*form);

    form->SetVisible(true);
    Application->ProcessMessages();
    ASSERT_TRUE(FormSeam::Realized(*form));
    EXPECT_EQ(static_cast<QPushButton*>(qtbackend::WidgetOf(*form->Button2))->text(), "Позже");
    EXPECT_EQ(static_cast<QLineEdit*>(qtbackend::WidgetOf(*form->Edit1))->text(), "12,5");
    EXPECT_FALSE(qtbackend::WidgetOf(*form->Button1)->isEnabled());
    EXPECT_TRUE(qtbackend::WidgetOf(*form->Inner)->isVisible());
    EXPECT_EQ(qtbackend::WidgetOf(*form->Label1)->accessibleName(), "Скрыто");
    ExpectPaintedWhole(*form);
    Application->DestroyForms();
}

}  // namespace
