/*
 * Answers the modal boxes that a test opens, from a timer that fires in the event loop a box runs
 * while its caller waits. Each tick looks for the active modal widget, waits for it to become the
 * active window, records what it shows, and then plays the steps meant for it. Step lists are used
 * in the order of the boxes. A step that matches no button, or a box that stays open after its
 * steps, fails the test.
 */
#include "support/modal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "platform/dialogs.h"
#include "platform/qt/messagetext.h"

namespace {

// Sorted by position within the box, since findChildren follows the object tree and not the
// screen. mapTo gives buttons with different parents a common origin.
std::vector<QPushButton*> ButtonsLeftToRight(QWidget* box) {
    std::vector<QPushButton*> buttons;
    for (QPushButton* b : box->findChildren<QPushButton*>())
        if (b->isVisible())
            buttons.push_back(b);
    std::sort(buttons.begin(), buttons.end(), [box](QPushButton* a, QPushButton* b) {
        return a->mapTo(box, QPoint(0, 0)).x() < b->mapTo(box, QPoint(0, 0)).x();
    });
    return buttons;
}

// Has to run before the steps, which may close the box. A button without the isCancel property
// reads as false.
SeenBox Read(QWidget* box) {
    SeenBox seen;
    seen.caption = box->windowTitle().toStdString();
    // A label, or the long text's own view.
    if (QWidget* shown = box->findChild<QWidget*>("MessageText")) {
        auto* label = qobject_cast<QLabel*>(shown);
        QString text = label ? label->text() : qtbackend::MessageTextViewText(shown);
        text.replace(u'\n', u'\r');  // the box shows the program's CR line breaks as new lines
        seen.text = text.toStdString();
    }
    seen.icon = box->property("iconKind").toString().toStdString();
    for (QPushButton* b : ButtonsLeftToRight(box)) {
        const std::string caption = WithoutAccessMark(b->text().toStdString());
        seen.buttons.push_back(caption);
        if (b->isDefault())
            seen.defaultButton = caption;
        if (b->property("isCancel").toBool())
            seen.cancelButton = caption;
    }
    return seen;
}

void SendKey(QWidget* box, int key, Qt::KeyboardModifiers mods, const QString& text) {
    QWidget* target = box->focusWidget() ? box->focusWidget() : box;
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &press);
    // The press may have closed the box, and then the release has no place to go.
    if (!box->isVisible())
        return;
    // Looked up again because the press can move the focus, as Tab does; the release belongs to
    // the widget that has it now.
    target = box->focusWidget() ? box->focusWidget() : box;
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(target, &release);
}

// The fixed names come first, so "Close" closes the window even if a button has that caption. What
// matches none of them is taken as a button's caption.
void Step(QWidget* box, const QString& step) {
    if (step == "Escape")
        return SendKey(box, Qt::Key_Escape, Qt::NoModifier, "\x1b");
    if (step == "Enter")
        return SendKey(box, Qt::Key_Return, Qt::NoModifier, "\r");
    if (step == "Tab")
        return SendKey(box, Qt::Key_Tab, Qt::NoModifier, "\t");
    if (step == "F1")
        return SendKey(box, Qt::Key_F1, Qt::NoModifier, QString());
    if (step == "Close") {
        box->close();
        return;
    }
    const bool alt = step.startsWith("Alt+");
    // Four characters of prefix and one letter, as in "Alt+Y" or "Key:Y".
    if ((alt || step.startsWith("Key:")) && step.size() == 5) {
        const QChar letter = step[4];
        // For "y" this is Qt::Key_A + 24, which is Qt::Key_Y. The sum is right only for the
        // letters A to Z.
        return SendKey(box, Qt::Key_A + (letter.toUpper().unicode() - u'A'),
                       alt ? Qt::AltModifier : Qt::NoModifier, QString(letter.toLower()));
    }
    for (QPushButton* b : ButtonsLeftToRight(box)) {
        if (WithoutAccessMark(b->text().toStdString()) == step.toStdString()) {
            b->click();
            return;
        }
    }
    ADD_FAILURE() << "the box \"" << box->windowTitle().toStdString() << "\" has no button \""
                  << step.toStdString() << "\"";
}

}  // namespace

struct BoxAnswerer::Impl {
    explicit Impl(std::vector<SeenBox>& record) : seen(record) {}
    std::vector<QStringList> presses;  // one per box, the last for every further box
    std::vector<SeenBox>& seen;        // the answerer's
    std::size_t answeredCount = 0;
    QTimer timer;
    // A QPointer becomes null when its box is deleted, so a later box at the same address is not
    // taken for the answered one.
    QPointer<QWidget> answered;
    QElapsedTimer sinceAnswered;
    QPointer<QWidget> waiting;  // shown, not yet active
    QElapsedTimer sinceShown;

    void Start(const std::vector<std::string>& pressEach);
    void Poll();
};

void BoxAnswerer::Impl::Start(const std::vector<std::string>& pressEach) {
    // Commas separate the steps for one box: "Tab,Enter" is two steps, not answers to two boxes.
    for (const std::string& press : pressEach)
        presses.push_back(QString::fromStdString(press).split(u','));
    // Poll takes presses.size() - 1 as an index, so the list must not stay empty.
    if (presses.empty())
        presses.push_back({"OK"});
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, [this] { Poll(); });
    timer.start();
}

void BoxAnswerer::Impl::Poll() {
    QWidget* box = QApplication::activeModalWidget();
    if (!box || !box->isVisible())
        return;
    // Keys reach a box once it is the active window, as a user's do; its shortcuts (Alt with
    // a letter) work only then. A box that never becomes active is answered after a second.
    if (box != answered && !box->isActiveWindow()) {
        // The clock starts once per box. Restarted on each tick, it would never reach the second.
        if (box != waiting) {
            waiting = box;
            sinceShown.start();
        }
        if (sinceShown.elapsed() < 1000)
            return;
    }
    if (box == answered) {
        const QStringList& steps = presses[std::min(answeredCount, presses.size()) - 1];
        // A mnemonic presses its button a moment later (the press is animated).
        if (sinceAnswered.elapsed() < 2000)
            return;
        ADD_FAILURE() << "the box \"" << box->windowTitle().toStdString()
                      << "\" stayed open after \"" << steps.join(',').toStdString() << "\"";
        // Closing the box lets the caller's wait end, so the test goes on to report the failure
        // instead of hanging.
        if (auto* dialog = qobject_cast<QDialog*>(box))
            dialog->reject();
        else
            box->hide();
        return;
    }
    seen.push_back(Read(box));
    ++answeredCount;
    // answeredCount is already 1 for the first box. With two lists the third box gets min(3, 2) -
    // 1 = 1, the last list.
    const QStringList& mine = presses[std::min(answeredCount, presses.size()) - 1];
    // From here on, a tick that still finds this box takes the branch above and does not answer it
    // twice.
    answered = box;
    sinceAnswered.start();
    for (const QString& step : mine) {
        // Steps left over after the box has closed are dropped.
        if (!box->isVisible())
            break;
        Step(box, step);
    }
}

BoxAnswerer::BoxAnswerer(std::string press) : impl_(std::make_unique<Impl>(seen_)) {
    impl_->Start({press});
}

BoxAnswerer::BoxAnswerer(std::initializer_list<std::string> pressEach)
    : impl_(std::make_unique<Impl>(seen_)) {
    impl_->Start(pressEach);
}

// Defined here because deleting Impl through the unique_ptr needs its full definition.
BoxAnswerer::~BoxAnswerer() = default;
