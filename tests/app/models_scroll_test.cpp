// The models window made smaller than its controls: scroll bars that reach them.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <algorithm>

#include "app/Unit2.h"
#include "app/UnitQuorvel.h"
#include "platform/application.h"
#include "platform/qt/access.h"
#include "support/surface.h"

namespace {

class ModelsScroll : public ::testing::Test {
  protected:
    void SetUp() override {
        CreateQuorvelForms();
        Form2->SetVisible(true);
        Application->ProcessMessages();
    }
    void TearDown() override { Application->DestroyForms(); }

    // The largest right and bottom edges of the window's visible direct children.
    static QSize Extent() {
        int w = 0, h = 0;
        for (TControl* c : Form2->Controls()) {
            if (!c->Visible())
                continue;
            w = std::max(w, c->Left() + c->Width());
            h = std::max(h, c->Top() + c->Height());
        }
        return {w, h};
    }
    static void Resize(int w, int h) {
        qtbackend::WindowOf(*Form2).window->resize(w, h);
        Application->ProcessMessages();
    }
};

TEST_F(ModelsScroll, NoBarsAtTheDesignSize) {
    EXPECT_FALSE(qtbackend::WindowOf(*Form2).hbar->isVisible());
    EXPECT_FALSE(qtbackend::WindowOf(*Form2).vbar->isVisible());
}

TEST_F(ModelsScroll, BarsReachTheEdgeOfTheVisibleControlsOnEachScreen) {
    for (TMenuItem* lesson : {Form2->I1, Form2->N21, Form2->N31, Form2->N5}) {
        SCOPED_TRACE(lesson->Caption());
        Form2->SetVisible(true);
        qtbackend::WindowOf(*Form2).window->resize(806, 577);
        Application->ProcessMessages();
        lesson->Click();
        Form2->SetVisible(true);
        Resize(500, 300);
        const QSize extent = Extent();
        qtbackend::QtWindow& p = qtbackend::WindowOf(*Form2);
        ASSERT_TRUE(p.hbar->isVisible());
        ASSERT_TRUE(p.vbar->isVisible());
        EXPECT_EQ(p.hbar->maximum() + Form2->ClientWidth(), extent.width());
        EXPECT_EQ(p.vbar->maximum() + Form2->ClientHeight(), extent.height());
    }
}

TEST_F(ModelsScroll, ScrollingMovesControlsAndChartTogetherAndDrawingStaysInClientCoordinates) {
    Form2->I1->Click();
    Form2->Button11->Click();  // the grid: the price axis at x = 360
    Resize(500, 300);
    qtbackend::QtWindow& p = qtbackend::WindowOf(*Form2);
    ASSERT_TRUE(p.hbar->isVisible());
    EXPECT_EQ(SurfacePixel(*Form2, 360, 250), clBlack);
    p.hbar->setValue(100);
    p.vbar->setValue(50);
    Application->ProcessMessages();
    EXPECT_EQ(qtbackend::WidgetOf(*Form2->Button1)->pos(), QPoint(584 - 100, 504 - 50));
    EXPECT_EQ(SurfacePixel(*Form2, 260, 200), clBlack);  // the axis, moved with the window
    // A new drawing goes to the client coordinates of the visible area: the axis column there
    // holds at most a dotted line's crossing before, the whole axis after.
    // Below the price caption, inside the client that the 17-pixel bars leave.
    const TRect column = Rect(360, 243, 361, 263);
    EXPECT_LT(CountPixels(*Form2, column, clBlack), 5);
    Form2->Button11->Click();
    EXPECT_EQ(CountPixels(*Form2, column, clBlack), 20);
}

}  // namespace
