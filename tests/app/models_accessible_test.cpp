// The models window's widgets as assistive technology reads them on the desktop: the chart as one
// graphic described by the core, the fields named by their caption panels with the typed text as
// their value, the answers as texts, and the photograph left out. (The events a screen reader
// hears need a live bridge: the AT-SPI test checks them.)
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLineEdit>
#include <QWidget>
#include <algorithm>
#include <tuple>
#include <vector>

#include "app/Unit2.h"
#include "app/Unit3.h"
#include "app/UnitQuorvel.h"
#include "platform/application.h"
#include "platform/input.h"
#include "platform/qt/access.h"

namespace {

// Checks the models window through Qt's accessibility interfaces, as a screen reader on the
// desktop would read it. Each test starts with the windows created, Form2 shown and pending
// messages handled; some then call DemandLineDrawn to reach a lesson with a drawn line. Of and
// Chart turn a control or the drawing surface into its QAccessibleInterface, and the tests compare
// roles, names, values, relations and tree order read from it. Walk collects a window's tree for
// the ordering test. The forms are shared globals, so TearDown destroys them before the next test
// builds its own.
class ModelsAccessible : public ::testing::Test {
  protected:
    void SetUp() override {
        CreateQuorvelForms();
        Form2->SetVisible(true);
        Application->ProcessMessages();
    }
    void TearDown() override { Application->DestroyForms(); }
    // The demand lesson up to its line: the calculators are usable.
    static void DemandLineDrawn() {
        Form2->I1->Click();
        // The grid comes before the line: choosing the lesson leaves Button4 disabled and Button11
        // as it was.
        Form2->Button11->Click();
        Form2->Button4->Click();
    }
    static QAccessibleInterface* Of(TControl* c) {
        return QAccessible::queryAccessibleInterface(qtbackend::WidgetOf(*c));
    }
    static QAccessibleInterface* Chart() {
        // Only direct children of the client are searched, so a widget of the same name deeper
        // down is not taken. Without a match the result is null, which the chart test asserts
        // against first.
        QWidget* chart = qtbackend::WindowOf(*Form2).client->findChild<QWidget*>(
            "Surface", Qt::FindDirectChildrenOnly);
        return chart ? QAccessible::queryAccessibleInterface(chart) : nullptr;
    }
};

TEST_F(ModelsAccessible, TheChartIsOneGraphicWhoseDescriptionFollowsTheLesson) {
    QAccessibleInterface* chart = Chart();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->role(), QAccessible::Graphic);
    EXPECT_EQ(chart->text(QAccessible::Name), "График");
    EXPECT_EQ(chart->text(QAccessible::Description), "");
    EXPECT_FALSE(chart->state().focusable);
    EXPECT_EQ(chart->rect().size(), qtbackend::WindowOf(*Form2).client->size());

    DemandLineDrawn();
    const QString drawn = chart->text(QAccessible::Description);
    EXPECT_TRUE(drawn.startsWith("Сетка: по горизонтали Спрос(Q),шт.")) << drawn.toStdString();
    EXPECT_TRUE(
        drawn.endsWith("\nСпрос: чёрная линия от 50 руб. и 8.75 шт. до 7.5 руб. и 94.25 шт."))
        << drawn.toStdString();
    Form2->Button7->Click();
    EXPECT_TRUE(chart->text(QAccessible::Description).contains("Спрос вырос, сдвинутый спрос"));
    Form2->Button2->Click();
    EXPECT_EQ(chart->text(QAccessible::Description), "");
}

TEST_F(ModelsAccessible, FieldsAreNamedByTheirCaptionPanelsAndValuedByTheirText) {
    TForm2& f = *Form2;
    DemandLineDrawn();
    QAccessibleInterface* field = Of(f.Edit1);
    QAccessibleInterface* label = Of(f.Panel1);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->role(), QAccessible::EditableText);
    EXPECT_EQ(field->text(QAccessible::Name), "Величина спроса при цене");
    input::TextEdited(*f.Edit1, "30");
    // QLineEdit::setText does not emit textEdited, so the edit is reported through input and the
    // widget's own text is set separately.
    qobject_cast<QLineEdit*>(qtbackend::WidgetOf(*f.Edit1))->setText("30");
    EXPECT_EQ(field->text(QAccessible::Name), "Величина спроса при цене") << "not the typed number";
    EXPECT_EQ(field->text(QAccessible::Value), "30");
    ASSERT_NE(field->textInterface(), nullptr);
    EXPECT_EQ(field->textInterface()->text(0, -1), "30");

    const auto labels = field->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0].first, label);
    const auto labelled = label->relations(QAccessible::Labelled);
    ASSERT_EQ(labelled.size(), 1);
    EXPECT_EQ(labelled[0].first, field);
    // value(0) on an empty list yields a pair with a null interface, so a missing relation fails
    // the comparison instead of reading out of range.
    EXPECT_EQ(Of(f.Edit2)->relations(QAccessible::Label).value(0).first, Of(f.Panel7));

    // The supply lesson renames the caption panel, and the field with it.
    f.N21->Click();
    // The interface obtained during the demand lesson is read again, so a name fixed at that time
    // would fail here.
    EXPECT_EQ(field->text(QAccessible::Name), "Величина предложения при цене");
}

TEST_F(ModelsAccessible, AnAnswerReadsAsTheTextItShows) {
    TForm2& f = *Form2;
    DemandLineDrawn();
    input::TextEdited(*f.Edit1, "10");
    f.Button3->Click();
    QAccessibleInterface* answer = Of(f.Panel2);
    EXPECT_EQ(answer->role(), QAccessible::StaticText);
    // 90 fits quantity = 110 - 2 x price, with the price of 10 typed above.
    EXPECT_EQ(answer->text(QAccessible::Name), "90");
    ASSERT_NE(answer->textInterface(), nullptr);
    EXPECT_EQ(answer->textInterface()->text(0, answer->textInterface()->characterCount()), "90");
}

TEST_F(ModelsAccessible, ThePhotographIsOutOfTheTree) {
    for (TForm* form : {static_cast<TForm*>(Form2), static_cast<TForm*>(Form3)}) {
        form->SetVisible(true);
        Application->ProcessMessages();
        QAccessibleInterface* client =
            QAccessible::queryAccessibleInterface(qtbackend::WindowOf(*form).client);
        ASSERT_NE(client, nullptr);
        QAccessibleInterface* photo = Of(form->FindControl("Image1"));
        bool labelSeen = false;
        for (int i = 0; i < client->childCount(); ++i) {
            QAccessibleInterface* child = client->child(i);
            ASSERT_NE(child, nullptr);
            EXPECT_NE(child, photo) << FormSeam::Props(*form).Name;
            // The index must lead back to the same place, so leaving the photograph out may not
            // leave a gap or shift in the numbering.
            EXPECT_EQ(client->indexOfChild(child), i);
            labelSeen = labelSeen || child == Of(form->FindControl("Label1"));
        }
        EXPECT_TRUE(labelSeen) << "the painted label stays";
        EXPECT_EQ(client->indexOfChild(photo), -1);
    }
}

// Every accessible under `node`, depth first; fails where a child does not name `node` as its
// parent or its index, which would send a client walking the tree in circles.
void Walk(QAccessibleInterface* node, std::vector<QAccessibleInterface*>& out) {
    // ASSERT_NE returns only from the current call and needs a void function, hence the result
    // through out; a null child ends its own level while the callers carry on with their next
    // child.
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->parent(), node) << child->text(QAccessible::Name).toStdString();
        EXPECT_EQ(node->indexOfChild(child), i) << child->text(QAccessible::Name).toStdString();
        // Added before its own children are walked, so a container precedes what it holds; the
        // starting node is not in the list.
        out.push_back(child);
        Walk(child, out);
    }
}

TEST_F(ModelsAccessible, TheTreeReadsEachAnswerAfterItsFieldAndButtonBothWaysAlike) {
    TForm2& f = *Form2;
    DemandLineDrawn();
    for (TForm* form :
         {static_cast<TForm*>(Form1), static_cast<TForm*>(Form2), static_cast<TForm*>(Form3)}) {
        form->SetVisible(true);
        Application->ProcessMessages();
        std::vector<QAccessibleInterface*> read;
        Walk(QAccessible::queryAccessibleInterface(qtbackend::WindowWidget(*form)), read);
        if (form != Form2)
            continue;
        const auto at = [&read](TControl* c) {
            return std::find(read.begin(), read.end(), Of(c)) - read.begin();
        };
        for (auto [field, button, answer] :
             {std::tuple<TControl*, TControl*, TControl*>{f.Edit1, f.Button3, f.Panel2},
              {f.Edit2, f.Button12, f.Panel8}}) {
            EXPECT_LT(at(field), at(button)) << button->Name();
            EXPECT_LT(at(button), at(answer)) << answer->Name();
            // Completes the presence check: an absent control gets the position read.size(), so a
            // found answer together with the two strict comparisons above proves that all three
            // are in the tree.
            EXPECT_LT(at(answer), std::ssize(read));
        }
        // In the layout the field's parent is the window, not the box. It spans 224 to 265 across
        // and 88 to 109 down, inside the box's 24 to 785 and 56 to 169, and is read as the box's
        // child.
        EXPECT_EQ(Of(f.Edit1)->parent(), Of(f.GroupBox1)) << "read on the box it lies on";
    }
    // Read elsewhere, the controls keep what they are.
    QAccessibleInterface* button = Of(f.Button3);
    EXPECT_EQ(button->role(), QAccessible::Button);
    EXPECT_EQ(button->text(QAccessible::Name), "составляет");
    ASSERT_NE(button->actionInterface(), nullptr);
    EXPECT_EQ(button->actionInterface()->actionNames().value(0),
              QAccessibleActionInterface::pressAction());
    EXPECT_EQ(Of(f.Label2)->role(), QAccessible::StaticText);
}

}  // namespace
