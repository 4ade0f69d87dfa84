// Run under a Russian locale and under two others (tests/CMakeLists.txt): Qt's own texts that a
// user can reach come in Russian whatever the locale, the program's own texts stay as they are.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/qt/messagetext.h"

namespace {

QStringList MenuTexts(QMenu* menu) {
    QStringList texts;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            continue;
        // Without the access mark and the shortcut Qt adds after a tab.
        texts.push_back(a->text().section(u'\t', 0, 0).remove(u'&'));
    }
    return texts;
}

// The texts of the context menu that a right click at `at` on `target` opens.
QStringList ContextMenuTexts(QWidget* target, QPoint at) {
    QStringList texts;
    QTimer::singleShot(50, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        texts = MenuTexts(menu);
        menu->close();
    });
    QContextMenuEvent open(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &open);
    return texts;
}

// The locale is the user's, whatever it is; only Qt's texts are Russian.
TEST(RussianTexts, TheProgramRunsInTheUsersLocale) {
    const char* expected = std::getenv("QUORVEL_TEST_LOCALE");
    ASSERT_TRUE(expected) << "QUORVEL_TEST_LOCALE names the locale this run is under";
    EXPECT_EQ(QLocale().name().toStdString(), expected);
}

TEST(RussianTexts, NumbersKeepTheUsersDecimalSeparator) {
    const char* separator = std::getenv("QUORVEL_TEST_SEPARATOR");
    ASSERT_TRUE(separator) << "QUORVEL_TEST_SEPARATOR names the locale's decimal separator";
    EXPECT_EQ(FloatToStr(12.5), std::string("12") + separator + "5");
}

TEST(RussianTexts, TheEditFieldsContextMenuIsInRussian) {
    QLineEdit edit("текст");
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    EXPECT_EQ(MenuTexts(menu.get()).join(" | ").toStdString(),
              "Отменить действие | Повторить действие | Вырезать | Копировать | Вставить | "
              "Удалить | Выделить всё");
}

TEST(RussianTexts, TheHelpTextsContextMenuIsInRussian) {
    const std::unique_ptr<QWidget> text(
        qtbackend::CreateHelpTextView("текст", QApplication::font(), nullptr));
    text->resize(200, 100);
    text->show();
    const QStringList texts = ContextMenuTexts(
        qobject_cast<QAbstractScrollArea*>(text.get())->viewport(), QPoint(10, 10));
    EXPECT_EQ(texts.join(" | ").toStdString(), "Копировать | Выделить всё");
}

TEST(RussianTexts, TheScrollBarsMenuIsInRussian) {
    // The windows' scroll bars are Qt's own, and so is the menu they open.
    QScrollBar bar(Qt::Vertical);
    bar.resize(16, 200);
    bar.show();
    const QStringList texts = ContextMenuTexts(&bar, QPoint(8, 100));
    EXPECT_EQ(texts.join(" | ").toStdString(),
              "Прокрутить сюда | Вверх | Вниз | На страницу вверх | На страницу вниз | "
              "Прокрутить вверх | Прокрутить вниз");
}

TEST(RussianTexts, TheLongMessageTextsMenuUsesQtsOwnTranslatedTexts) {
    EXPECT_EQ(QCoreApplication::translate("QWidgetTextControl", "&Copy").remove(u'&'),
              "Копировать");
    EXPECT_EQ(QCoreApplication::translate("QWidgetTextControl", "Select All"), "Выделить всё");
}

TEST(RussianTexts, TheBoxesKeepTheProgramsOwnButtons) {
    QStringList buttons;
    QTimer::singleShot(50, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_TRUE(box);
        for (QPushButton* b : box->findChildren<QPushButton*>())
            buttons.push_back(b->text().remove(u'&'));
        box->findChildren<QPushButton*>().back()->click();
    });
    MessageDlg("Вы действительно хотите закончить работу?", mtConfirmation, mbYes | mbNo, 0);
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"No", "Yes"}));
}

// A right-to-left locale (ar_EG among the runs) must not mirror the program: its layout reads left
// to right and the confirmation's buttons stand Yes, No.
TEST(RussianTexts, TheLayoutReadsLeftToRightAndTheBoxesButtonsStandYesNo) {
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    std::vector<std::pair<int, QString>> placed;
    QTimer::singleShot(50, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_TRUE(box);
        for (QPushButton* b : box->findChildren<QPushButton*>())
            placed.emplace_back(b->mapTo(box, QPoint(0, 0)).x(), b->text().remove(u'&'));
        box->findChildren<QPushButton*>().back()->click();
    });
    MessageDlg("Вы действительно хотите закончить работу?", mtConfirmation, mbYes | mbNo, 0);
    std::sort(placed.begin(), placed.end());
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].second, "Yes");
    EXPECT_EQ(placed[1].second, "No");
}

}  // namespace
