// The models window as a window: where it first shows, and closing it by its close box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <map>
#include <string>

#include "app/Unit2.h"
#include "app/UnitQuorvel.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "support/surface.h"

namespace {

constexpr TColor kWindowColour = 13627343;

class ModelsWindow : public ::testing::Test {
  protected:
    void SetUp() override { CreateQuorvelForms(); }
    void TearDown() override { Application->DestroyForms(); }
};

// The window system's top-level window titled "Модели".
QWidget* ModelsTopLevel() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QString::fromUtf8("Модели"))
            return w;
    return nullptr;
}

// What the window manager's close request does.
void PressCloseBox() {
    QWidget* w = ModelsTopLevel();
    ASSERT_NE(w, nullptr);
    w->close();
    Application->ProcessMessages();
}

struct State {
    bool visible, enabled;
    std::string caption;
    bool operator==(const State&) const = default;
};

std::map<std::string, State> Snapshot() {
    std::map<std::string, State> s;
    for (TControl* c : Form2->AllControls())
        s[c->Name()] = {c->Visible(), c->Enabled(), c->Caption()};
    return s;
}

TEST_F(ModelsWindow, FirstShowingIsCentredOnTheScreenAndLaterOnesStayPut) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    Form2->SetVisible(true);
    EXPECT_EQ(Form2->Left(), std::max(0, (screen.width() - 814) / 2));
    EXPECT_EQ(Form2->Top(), std::max(0, (screen.height() - 602) / 2));

    // Moved by the user, hidden and shown again: where the user left it.
    QWidget* w = ModelsTopLevel();
    ASSERT_NE(w, nullptr);
    w->move(w->pos() + QPoint(37, 23));
    Application->ProcessMessages();
    const int left = Form2->Left(), top = Form2->Top();
    Form2->Button1->Click();
    ASSERT_FALSE(Form2->Visible());
    Form2->SetVisible(true);
    EXPECT_EQ(Form2->Left(), left);
    EXPECT_EQ(Form2->Top(), top);
}

TEST_F(ModelsWindow, CloseBoxHidesTheWindowWithEveryControlsStateKept) {
    Form2->SetVisible(true);
    Form2->I1->Click();
    Form2->Edit1->SetEnabled(true);
    Form2->Edit1->SetText("12");
    Form2->Panel2->SetCaption("86");
    Form2->Label2->SetCaption(" График спроса");
    Form2->Button4->SetEnabled(true);
    Form2->Canvas()->Pen.Color = clRed;
    Form2->Canvas()->MoveTo(100, 300);
    Form2->Canvas()->LineTo(700, 300);
    const auto before = Snapshot();

    PressCloseBox();
    EXPECT_FALSE(Form2->Visible());
    EXPECT_TRUE(Snapshot() == before);

    // Back as it was, on a cleared chart with the start hint.
    Form2->SetVisible(true);
    EXPECT_TRUE(Snapshot() == before);
    EXPECT_EQ(CountPixels(*Form2, TRect{100, 290, 700, 310}, clRed), 0);
    EXPECT_EQ(SurfacePixel(*Form2, 400, 300), kWindowColour);
    EXPECT_EQ(SurfacePixel(*Form2, 24, 16), clWhite);
}

}  // namespace
