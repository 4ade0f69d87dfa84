/*
 * Checks the modal message boxes as they stand on the screen, and the line cutting behind long
 * texts. ShowMessage and MessageDlg return only once the box is closed, so a test first arms
 * OnNextBox, whose timer fires while the box is open, inspects it and clicks it away. What the
 * inspection copies into the test's locals is compared after the call returns. Short texts are
 * expected in a QLabel and long ones in a scrolling view, both found under the name MessageText.
 * The last test needs no box and calls the line cutter directly.
 */
#include "platform/dialogs.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <cmath>
#include <functional>

#include "message_boxes.h"
#include "platform/application.h"
#include "platform/qt/messagetext.h"
#include "support/modal.h"

namespace {

// Runs `look` on the next modal box, then closes it with its first button.
void OnNextBox(std::function<void(QWidget*)> look) {
    // On the heap because it must outlive this function, which returns before the box is even
    // opened.
    auto* timer = new QTimer;
    timer->setInterval(10);
    // `look` is captured by value for the same reason. The callbacks passed in may still hold the
    // test's locals by reference, since the test is waiting inside the box call when they run.
    QObject::connect(timer, &QTimer::timeout, [timer, look] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box)
            return;
        // Stopped before `look` runs, so that events handled there or during the click cannot
        // start a second round. The deletion is deferred because this lambda and its captures
        // belong to the timer's connection.
        timer->stop();
        timer->deleteLater();
        look(box);
        // An ASSERT that fails in `look` leaves only `look`, so the click is still reached and the
        // test does not hang in an open box. The box must have at least one push button.
        box->findChildren<QPushButton*>().front()->click();
    });
    timer->start();
}

// The widget's rectangle in the box's coordinates, so that widgets with different parents can be
// compared. `box` must be an ancestor of `w`, as mapTo requires.
QRect RectIn(QWidget* box, QWidget* w) {
    return QRect(w->mapTo(box, QPoint(0, 0)), w->size());
}

TEST_F(MessageBoxes, LineBreaksInTheTextBreakTheLine) {
    QString shown;
    OnNextBox([&](QWidget* box) { shown = box->findChild<QLabel*>("MessageText")->text(); });
    ShowMessage("first line\rsecond line");
    EXPECT_EQ(shown, "first line\nsecond line");
}

TEST_F(MessageBoxes, BoxIsParentlessApplicationModalAndCentredOnTheScreen) {
    // Set inside the callback and checked at the end: without it, a box that never appeared would
    // skip the expectations and the test would pass.
    bool looked = false;
    OnNextBox([&](QWidget* box) {
        looked = true;
        EXPECT_EQ(box->parentWidget(), nullptr);
        EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(box->windowTitle(), "Confirm");
        const Qt::WindowFlags flags = box->windowFlags();
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowContextHelpButtonHint);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QRect frame = box->frameGeometry();
        // The halves are whole-number divisions, so an odd remainder goes to the right: a
        // 301-pixel frame on an 800-pixel screen starts at 499 / 2 = 249. The frame, title bar
        // included, is what is centred.
        EXPECT_EQ(frame.left(), screen.left() + (screen.width() - frame.width()) / 2);
        EXPECT_EQ(frame.top(), screen.top() + (screen.height() - frame.height()) / 2);
    });
    MessageDlg("Вы действительно хотите закончить работу?", mtConfirmation, mbYes | mbNo, 0);
    EXPECT_TRUE(looked);
}

TEST_F(MessageBoxes, AShortBoxIsWideEnoughForItsCaptionAndTheTitleBarsButtons) {
    // The empty-field box, whose text is far narrower than its caption with the title bar's
    // buttons: the window icon, minimise, maximise and close box, each as wide as the font is high.
    for (const char* title : {"Quorvel", "Учебная программа по экономической теории"}) {
        Application->SetTitle(title);
        QSize size;
        OnNextBox([&](QWidget* box) { size = box->size(); });
        ShowMessage("Введите цену!");
        QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
        font.setBold(true);
        const QFontMetrics metrics(font);
        EXPECT_GE(size.width(),
                  metrics.horizontalAdvance(QString::fromUtf8(title)) + 4 * metrics.height())
            << title;
        // No taller for it: one line of text and the button row.
        EXPECT_LT(size.height(), 100) << title;
    }
}

TEST_F(MessageBoxes, IconLeftOfTheTextAndButtonsInOneCentredRowBelow) {
    bool looked = false;
    OnNextBox([&](QWidget* box) {
        looked = true;
        auto* icon = box->findChild<QLabel*>("MessageIcon");
        auto* text = box->findChild<QLabel*>("MessageText");
        ASSERT_TRUE(icon && text);
        const QRect iconRect = RectIn(box, icon);
        const QRect textRect = RectIn(box, text);
        EXPECT_EQ(iconRect.size(), QSize(32, 32));
        EXPECT_FALSE(icon->pixmap().isNull());
        EXPECT_LT(iconRect.right(), textRect.left());

        // findChildren gives the buttons in object-tree order, which need not be their order on
        // the screen, hence the sort by left edge before neighbours are compared.
        std::vector<QRect> buttons;
        for (QPushButton* b : box->findChildren<QPushButton*>())
            buttons.push_back(RectIn(box, b));
        ASSERT_EQ(buttons.size(), 2u);
        std::sort(buttons.begin(), buttons.end(),
                  [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
        EXPECT_EQ(buttons[0].top(), buttons[1].top());
        EXPECT_LT(buttons[0].right(), buttons[1].left());
        EXPECT_GT(buttons[0].top(), std::max(iconRect.bottom(), textRect.bottom()));
        const int leftGap = buttons[0].left();
        // QRect::right() is the last column inside the rectangle, hence the - 1: in a box 300
        // wide, a button whose last column is 209 leaves 300 - 1 - 209 = 90. One pixel of
        // difference is allowed for an odd remainder.
        const int rightGap = box->width() - 1 - buttons[1].right();
        EXPECT_LE(std::abs(leftGap - rightGap), 1) << leftGap << " vs " << rightGap;
    });
    MessageDlg("Вы действительно хотите закончить работу?", mtConfirmation, mbYes | mbNo, 0);
    EXPECT_TRUE(looked);
}

TEST_F(MessageBoxes, LongTextWrapsAtHalfTheScreenWidth) {
    const int half = QGuiApplication::primaryScreen()->geometry().width() / 2;
    String longText;
    for (int i = 0; i < 40; ++i)
        longText += "слово ";
    longText += "конец";
    int width = 0, height = 0, lineHeight = 0, shortWidth = 0;
    OnNextBox([&](QWidget* box) {
        auto* label = box->findChild<QLabel*>("MessageText");
        width = label->width();
        height = label->height();
        lineHeight = label->fontMetrics().height();
    });
    ShowMessage(longText);
    // The upper bound is the wrapping limit; the lower one shows that the text really uses the
    // width instead of wrapping early. At least two line heights prove that it wrapped.
    EXPECT_LE(width, half);
    EXPECT_GT(width, half * 3 / 4);
    EXPECT_GE(height, 2 * lineHeight);

    // A second box with a short text shows that half the screen is a maximum and not a fixed
    // width.
    OnNextBox([&](QWidget* box) { shortWidth = box->findChild<QLabel*>("MessageText")->width(); });
    ShowMessage("коротко");
    EXPECT_LT(shortWidth, half / 2);
}

TEST_F(MessageBoxes, AssistiveTechnologySeesCaptionTextImageAndNamedButtons) {
    bool looked = false;
    OnNextBox([&](QWidget* box) {
        looked = true;
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(box);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->text(QAccessible::Name), "Confirm");
        QAccessibleInterface* text =
            QAccessible::queryAccessibleInterface(box->findChild<QLabel*>("MessageText"));
        EXPECT_EQ(text->text(QAccessible::Name), "Вы действительно хотите закончить работу?");
        QAccessibleInterface* icon =
            QAccessible::queryAccessibleInterface(box->findChild<QLabel*>("MessageIcon"));
        EXPECT_EQ(icon->role(), QAccessible::Graphic);
        // Name and default flag are paired and sorted by name, so the comparison does not depend
        // on the order in which the buttons were made. Yes must be the one that Enter presses.
        std::vector<std::pair<QString, bool>> buttons;
        for (QPushButton* b : box->findChildren<QPushButton*>()) {
            QAccessibleInterface* button = QAccessible::queryAccessibleInterface(b);
            EXPECT_EQ(button->role(), QAccessible::PushButton);
            buttons.emplace_back(button->text(QAccessible::Name), button->state().defaultButton);
        }
        std::sort(buttons.begin(), buttons.end());
        EXPECT_EQ(buttons, (std::vector<std::pair<QString, bool>>{{"No", false}, {"Yes", true}}));
    });
    MessageDlg("Вы действительно хотите закончить работу?", mtConfirmation, mbYes | mbNo, 0);
    EXPECT_TRUE(looked);
}

TEST_F(MessageBoxes, BoxIsGoneOnceAnswered) {
    {
        // The inner block ends the answerer's life before the checks, so nothing of it is left
        // when the widgets are listed.
        BoxAnswerer answer;
        ShowMessage("x");
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // A deferred deletion normally waits for the event loop, and none runs here after the box
    // closes. Sending those events by hand makes a box released with deleteLater disappear before
    // the top-level widgets are searched.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), "MessageBox");
}

// Texts as users typed them into the program's fields, and longer: none may make a box larger
// than the screen, cut its text or push its buttons out of sight.
String Repeated(const String& piece, int times) {
    String s;
    for (int i = 0; i < times; ++i)
        s += piece;
    return s;
}

TEST_F(MessageBoxes, NoTextMakesTheBoxLargerThanTheScreensWorkArea) {
    // `scrolls` tells whether the text is too tall to be shown at once. The 250 x case fits
    // without scrolling, yet is expected in the view and not in a label. The last case is 5 bytes
    // times 2^18, or 1,310,720 bytes.
    const struct {
        const char* what;
        String text;
        bool scrolls;
    } cases[] = {
        {"250 x in an entry", "'" + String(250, 'x') + "' is not a valid floating point value.",
         false},
        {"10,000 a", String(10000, 'a'), true},
        {"10,000 words", Repeated("слово ", 9999) + "конец", true},
        {"a thousand short lines", Repeated("строка\r", 999) + "последняя", true},
        {"1 MB of words", Repeated("word ", 1 << 18), true},
    };
    // The available geometry leaves out what the desktop reserves, such as a task bar, so it can
    // be smaller than the screen used for centring.
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool looked = false;
        QString shown;
        OnNextBox([&](QWidget* box) {
            looked = true;
            const QRect frame = box->frameGeometry();
            EXPECT_TRUE(work.contains(frame)) << "box at " << frame.x() << "," << frame.y()
                                              << " size " << frame.width() << "x" << frame.height();
            auto* view = box->findChild<QWidget*>("MessageText");
            ASSERT_TRUE(view);
            EXPECT_FALSE(qobject_cast<QLabel*>(view));
            EXPECT_TRUE(box->rect().contains(RectIn(box, view)));
            EXPECT_LE(view->width(), work.width() / 2);
            for (QPushButton* b : box->findChildren<QPushButton*>()) {
                EXPECT_TRUE(b->isVisible());
                EXPECT_TRUE(box->rect().contains(RectIn(box, b)));
            }
            // A scroll area owns a bar for each direction even while they are hidden, so the
            // vertical one is picked by orientation. Its range and its visibility must both agree
            // with the case.
            QScrollBar* bar = nullptr;
            for (QScrollBar* b : view->findChildren<QScrollBar*>())
                if (b->orientation() == Qt::Vertical)
                    bar = b;
            ASSERT_TRUE(bar);
            EXPECT_EQ(bar->maximum() > 0, c.scrolls);
            EXPECT_EQ(bar->isVisibleTo(box), c.scrolls);
            // Copied out while the box is open, as the view may be gone once ShowMessage returns.
            shown = qtbackend::MessageTextViewText(view);
            // Read as the text it shows, like the label of a short one.
            QAccessibleInterface* text = QAccessible::queryAccessibleInterface(view);
            ASSERT_TRUE(text);
            EXPECT_EQ(text->role(), QAccessible::StaticText);
            EXPECT_TRUE(text->text(QAccessible::Name) == shown);
        });
        ShowMessage(c.text);
        EXPECT_TRUE(looked);
        // Compared whole, not printed: the texts are long.
        EXPECT_TRUE(shown == QString::fromStdString(c.text).replace(u'\r', u'\n'));
    }
}

TEST_F(MessageBoxes, TheLongTextCanBeSelectedAndCopiedWhole) {
    // One text with both kinds of wrapping: words that break at blanks, then, after a line break,
    // a run of 3000 letters with no blank to break at.
    const String text = Repeated("слово ", 5000) + "\r" + String(3000, 'a');
    QString copied, selected, dragged;
    OnNextBox([&](QWidget* box) {
        auto* view = box->findChild<QWidget*>("MessageText");
        ASSERT_TRUE(view);
        view->setFocus();
        // A drag from the first character down three lines selects from the start.
        auto* area = qobject_cast<QAbstractScrollArea*>(view);
        ASSERT_TRUE(area);
        QWidget* port = area->viewport();
        const int line = view->fontMetrics().height();
        const QPointF from(0, line / 2), to(port->width() - 1, 2 * line + line / 2);
        QMouseEvent press(QEvent::MouseButtonPress, from, port->mapToGlobal(from), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(port, &press);
        // A move event has no button that caused it, but must report the left one as held, or it
        // would not count as a drag.
        QMouseEvent move(QEvent::MouseMove, to, port->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(port, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, to, port->mapToGlobal(to), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(port, &release);
        // Read before the keys below, because Ctrl+A replaces the dragged selection.
        dragged = qtbackend::MessageTextViewText(view, true);
        // Emptied first, so that text left by an earlier copy cannot pass for this one. The keys
        // then go in order: select all, then copy.
        QGuiApplication::clipboard()->clear();
        for (int key : {Qt::Key_A, Qt::Key_C}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
            QApplication::sendEvent(view, &press);
        }
        copied = QGuiApplication::clipboard()->text();
        selected = qtbackend::MessageTextViewText(view, true);
    });
    ShowMessage(text);
    const QString expected = QString::fromStdString(text).replace(u'\r', u'\n');
    // Three whole lines, each the same number of words.
    EXPECT_TRUE(expected.startsWith(dragged));
    const qsizetype words = dragged.count(u' ');
    // Each word with its blank is 6 characters, so this equality holds only if the selection ends
    // after a whole word and its blank. With 10 words to a line, the drag takes 30 blanks and 180
    // characters.
    EXPECT_EQ(dragged.size(), words * 6) << dragged.toStdString();
    EXPECT_GT(words, 3);
    EXPECT_EQ(words % 3, 0) << dragged.toStdString();
    EXPECT_EQ(selected.size(), expected.size());
    EXPECT_TRUE(selected == expected);
    EXPECT_TRUE(copied == expected);
}

TEST_F(MessageBoxes, TheProgramsOwnTextsStayInALabelOfTheirOwnSize) {
    for (const char* text : {"Вы действительно хотите закончить работу?",
                             "'12,5x' is not a valid floating point value.", "x"}) {
        bool looked = false;
        OnNextBox([&](QWidget* box) {
            looked = true;
            auto* label = qobject_cast<QLabel*>(box->findChild<QWidget*>("MessageText"));
            ASSERT_TRUE(label) << text;
            EXPECT_FALSE(label->wordWrap());
            // QWIDGETSIZE_MAX is Qt's default and means no limit: a label for a short text is
            // neither wrapped nor narrowed.
            EXPECT_EQ(label->maximumWidth(), QWIDGETSIZE_MAX);
            EXPECT_EQ(label->text(), text);
        });
        ShowMessage(text);
        EXPECT_TRUE(looked);
    }
}

struct MessageLinesResult {
    QStringList lines;
    bool brokeWord;
};

// Turns the cutter's start and length pairs into the strings they stand for, so that the cases
// below can be written as text. Both count UTF-16 units of `text`.
MessageLinesResult CutLines(const QString& text, const QFont& font, int width) {
    const qtbackend::MessageLines cut = qtbackend::CutMessageLines(text, font, width);
    MessageLinesResult out{{}, cut.brokeWord};
    for (const auto& line : cut.lines)
        out.lines.push_back(text.mid(line.start, line.length));
    return out;
}

// In a fixed-pitch face every character is `unit` wide.
TEST(MessageLines, BreakAtTheLastBlankThatFitsElseInsideTheWord) {
    QFont mono("Liberation Mono");
    mono.setPixelSize(12);
    mono.setKerning(false);
    const qreal unit = QFontMetricsF(mono).horizontalAdvance(u'a');
    // Guards the case table: if the system put a proportional face in place of the one named,
    // widths counted in characters would mean nothing.
    ASSERT_EQ(QFontMetricsF(mono).horizontalAdvance(u'z'), unit);
    // Blanks stay at the end of their line and may hang past the width: "blanks" and its four
    // blanks make 10 characters at width 8. "three four" fits 10 exactly. A word longer than the
    // line starts on a fresh one, so "ab " stands alone before "abcde". A final line break adds an
    // empty last line.
    const struct {
        QString text;
        int width;  // in characters
        // Left empty where the exact cut is not compared; such a case is held only to the general
        // checks in the loop.
        QStringList lines;
        bool brokeWord;
    } cases[] = {
        {"short", 10, {"short"}, false},
        {"one two three four", 10, {"one two ", "three four"}, false},
        {"blanks    hang", 8, {"blanks    ", "hang"}, false},
        {"abcdefghijklmnopqrstuvwxy", 10, {"abcdefghij", "klmnopqrst", "uvwxy"}, true},
        {"ab abcdefghijklm", 5, {"ab ", "abcde", "fghij", "klm"}, true},
        {"first\nsecond line\n", 8, {"first", "second ", "line", ""}, false},
        {"", 8, {""}, false},
        // A character pair from beyond the first plane stays whole.
        {QString("abcd") + QString::fromUcs4(U"\U0001F600") + "ef", 5, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Rounded up, because cutting off the fraction could lose the last character: with a unit
        // of 7.2, eight characters need 57.6 pixels, so 58 are given.
        const MessageLinesResult got = CutLines(c.text, mono, int(std::ceil(c.width * unit)));
        if (!c.lines.isEmpty()) {
            EXPECT_EQ(got.lines, c.lines);
        }
        // A line that starts with a low surrogate would mean that a pair was cut in two.
        for (const QString& line : got.lines)
            EXPECT_FALSE(!line.isEmpty() && line[0].isLowSurrogate()) << line.toStdString();
        // Joined again, the lines must give the text less its line breaks, so no blank or letter
        // is lost or doubled at a cut.
        EXPECT_EQ(got.lines.join(QString()), QString(c.text).remove(u'\n'));
        EXPECT_EQ(got.brokeWord, c.brokeWord);
    }
}

}  // namespace
