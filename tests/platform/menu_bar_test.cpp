/*
 * Drives a form's real menu bar, first by the Alt key and then in a window too narrow for its
 * items, and judges it by pixels: against its own earlier picture, or against icons drawn by
 * Fusion. Both tests build the same form from one table and reach the Qt widgets through the
 * form's window. Pending messages are processed after a show, an Alt press or a resize, so that
 * the pictures and geometry are up to date.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QStyle>
#include <QStyleFactory>
#include <QToolButton>
#include <memory>

#include "platform/application.h"
#include "platform/layout.h"
#include "platform/qt/access.h"

namespace {

// Build fills the four pointers from the table below. A row with a null parent name stands on the
// bar, and the others hang under the row they name: Quit under File, About under Help.
class TMenuForm : public TForm {
  public:
    TMenuForm();
    TMenuItem* File = nullptr;
    TMenuItem* Quit = nullptr;
    TMenuItem* Help = nullptr;
    TMenuItem* About = nullptr;
    void Nothing(TObject*) {}
};

const TFont kFont{"MS Sans Serif", -13, false, clWindowText, DEFAULT_CHARSET};
// clang-format off
const MenuRow<TMenuForm> kMenu[] = {
    {&TMenuForm::File, "File", nullptr, "Файл"},
    {&TMenuForm::Quit, "Quit", "File", "Выход", &TMenuForm::Nothing},
    {&TMenuForm::Help, "Help", nullptr, "Справка"},
    {&TMenuForm::About, "About", "Help", "О программе", &TMenuForm::Nothing},
};
// clang-format on

TMenuForm::TMenuForm() {
    // The empty second argument is the control table: the form has a menu and nothing else.
    Build<TMenuForm>(FormProps{.Caption = "Меню", .Width = 300, .Height = 200, .Font = kFont}, {},
                     kMenu);
}

// An Alt press and release with no other key between them is what moves the keyboard to a menu
// bar. The press carries the Alt modifier and the release no longer does.
void SendAlt(QWidget* to) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QApplication::sendEvent(to, &release);
}

TEST(MenuBar, AltSelectsTheFirstItemAndShowsItSelected) {
    TMenuForm form;
    form.Show();
    QWidget* window = qtbackend::WindowWidget(form);
    // Activation is asked for before the messages are processed, so that a repaint it causes is
    // over when the first picture is taken.
    window->activateWindow();
    Application->ProcessMessages();
    auto* bar = window->findChild<QMenuBar*>();
    ASSERT_TRUE(bar);
    // Two actions, File and Help; Quit and About are inside their menus.
    ASSERT_EQ(bar->actions().size(), 2);
    const QImage before = bar->grab().toImage();
    EXPECT_EQ(bar->activeAction(), nullptr);

    SendAlt(window->focusWidget() ? window->focusWidget() : window);
    Application->ProcessMessages();
    ASSERT_EQ(bar->activeAction(), bar->actions().front());
    const QImage selected = bar->grab().toImage();
    // These rectangles cut each item out of both pictures, so a change can be pinned to one item
    // and not to a repaint of the whole bar.
    const QRect first = bar->actionGeometry(bar->actions().front());
    const QRect second = bar->actionGeometry(bar->actions().back());
    // The first item changed, the second did not.
    EXPECT_NE(selected.copy(first), before.copy(first));
    EXPECT_EQ(selected.copy(second), before.copy(second));

    // A second Alt leaves the bar, and the mark goes with it.
    SendAlt(bar);
    Application->ProcessMessages();
    EXPECT_EQ(bar->activeAction(), nullptr);
    // The whole bar is compared this time, so a trace of the mark anywhere would fail.
    EXPECT_EQ(bar->grab().toImage(), before);
}

// The bar's overflow button, shown when the window is too narrow for the items, draws Fusion's own
// arrow at every size, scale and state, though the arrow is made only when first drawn.
TEST(MenuBar, TheOverflowButtonShowsFusionsArrow) {
    TMenuForm form;
    form.Show();
    QWidget* window = qtbackend::WindowWidget(form);
    auto* bar = window->findChild<QMenuBar*>();
    ASSERT_TRUE(bar);
    // Forty pixels cannot hold both captions, which makes the bar bring out its overflow button.
    window->resize(40, window->height());
    Application->ProcessMessages();
    // Qt's internal object name for that button. Should Qt rename it, the assertion below fails
    // before the pointer is used.
    auto* overflow = bar->findChild<QToolButton*>("qt_menubar_ext_button");
    ASSERT_TRUE(overflow);
    EXPECT_TRUE(overflow->isVisible());
    // A separate Fusion instance, so the expected arrow does not depend on the application's
    // style. The factory hands ownership to the caller.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    const QIcon expected = fusion->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    const QIcon shown = overflow->icon();
    EXPECT_FALSE(shown.isNull());
    EXPECT_EQ(shown.availableSizes(), expected.availableSizes());
    // Four sizes, two scales and three modes make 24 combinations. At scale 2.0 a size of 16 asks
    // for up to 32 device pixels.
    for (const int size : {8, 16, 24, 32})
        for (const qreal scale : {1.0, 2.0})
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
                // Names the combination in a failure message, which would otherwise give just the
                // two images.
                SCOPED_TRACE(testing::Message() << size << " px at " << scale << ", mode " << mode);
                EXPECT_EQ(shown.actualSize(QSize(size, size), mode),
                          expected.actualSize(QSize(size, size), mode));
                EXPECT_EQ(shown.pixmap(QSize(size, size), scale, mode).toImage(),
                          expected.pixmap(QSize(size, size), scale, mode).toImage());
            }
}

}  // namespace
