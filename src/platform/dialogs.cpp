// Message boxes built on QDialog rather than QMessageBox, whose button order and default button
// follow the desktop theme; ours keep Yes, No, OK, Cancel from left to right everywhere.
#include "platform/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <cstdio>
#include <vector>

#include "platform/application.h"
#include "platform/qtbridge.h"

namespace {

struct ButtonKind {
    TMsgDlgBtn flag;
    const char* caption;
    int result;
};
// Left to right, whatever order the desktop theme prefers.
constexpr ButtonKind kButtons[] = {{mbYes, "&Yes", mrYes},
                                   {mbNo, "&No", mrNo},
                                   {mbOK, "OK", mrOK},
                                   {mbCancel, "Cancel", mrCancel}};

QChar AccessLetter(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (caption[i + 1] != u'&')
                return caption[i + 1].toUpper();
            ++i;
        }
    }
    return {};
}

QFont MessageFont() {
    QFont font("Liberation Sans");
    font.setPixelSize(12);
    return font;
}

class MessageBoxDialog : public QDialog {
  public:
    MessageBoxDialog(const QString& caption, const QString& text, TMsgDlgType type,
                     TMsgDlgButtons buttons);

  protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void Centre();
    QSize centredFrame_;
    QPushButton* cancel_ = nullptr;
    std::vector<std::pair<QChar, QPushButton*>> accessKeys_;
};

MessageBoxDialog::MessageBoxDialog(const QString& caption, const QString& text, TMsgDlgType type,
                                   TMsgDlgButtons buttons)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName("MessageBox");
    setWindowTitle(caption);
    setAccessibleName(caption);
    setWindowModality(Qt::ApplicationModal);
    setFont(MessageFont());

    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect screenRect = screen ? screen->geometry() : QRect(0, 0, 640, 480);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 12, 12, 12);
    outer->setSpacing(14);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    outer->addLayout(top);

    QStyle::StandardPixmap pixmap = QStyle::SP_CustomBase;
    const char* kind = "";
    switch (type) {
        case mtWarning:
            pixmap = QStyle::SP_MessageBoxWarning;
            kind = "warning";
            break;
        case mtError:
            pixmap = QStyle::SP_MessageBoxCritical;
            kind = "stop";
            break;
        case mtInformation:
            pixmap = QStyle::SP_MessageBoxInformation;
            kind = "information";
            break;
        case mtConfirmation:
            pixmap = QStyle::SP_MessageBoxQuestion;
            kind = "question";
            break;
        case mtCustom:
            break;
    }
    setProperty("iconKind", QString::fromLatin1(kind));
    if (pixmap != QStyle::SP_CustomBase) {
        auto* icon = new QLabel(this);
        icon->setObjectName("MessageIcon");
        icon->setAccessibleName(QString::fromLatin1(kind));
        icon->setFixedSize(32, 32);
        icon->setPixmap(
            style()->standardIcon(pixmap, nullptr, this).pixmap(QSize(32, 32), devicePixelRatio()));
        top->addWidget(icon, 0, Qt::AlignTop);
    }

    auto* label = new QLabel(text, this);
    label->setObjectName("MessageText");
    label->setTextFormat(Qt::PlainText);
    label->setAccessibleName(text);
    // Longer lines wrap at half the screen width.
    const int wrapWidth = screenRect.width() / 2;
    const QFontMetrics metrics(font());
    if (metrics.boundingRect(QRect(0, 0, 100000, 100000), 0, text).width() > wrapWidth) {
        label->setWordWrap(true);
        label->setFixedWidth(
            metrics.boundingRect(QRect(0, 0, wrapWidth, 100000), Qt::TextWordWrap, text).width());
    }
    top->addWidget(label, 1, Qt::AlignVCenter);

    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addStretch(1);
    outer->addLayout(row);

    if ((buttons & (mbYes | mbNo | mbOK | mbCancel)) == 0)
        buttons = mbOK;
    const int cancelFlag = (buttons & mbCancel) ? mbCancel
                           : (buttons & mbNo)   ? mbNo
                           : (buttons & mbOK)   ? mbOK
                                                : 0;
    QPushButton* first = nullptr;
    for (const ButtonKind& b : kButtons) {
        if (!(buttons & b.flag))
            continue;
        const QString caption = QString::fromLatin1(b.caption);
        auto* button = new QPushButton(caption, this);
        button->setAccessibleName(WithoutAccessMark(caption));
        button->setMinimumSize(75, 23);
        button->setAutoDefault(true);
        const int result = b.result;
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        if (!first) {
            first = button;
            button->setDefault(true);
        }
        if (b.flag == cancelFlag) {
            cancel_ = button;
            button->setProperty("isCancel", true);
        }
        if (const QChar letter = AccessLetter(caption); !letter.isNull())
            accessKeys_.emplace_back(letter, button);
        row->addWidget(button);
    }
    row->addStretch(1);
    first->setFocus(Qt::OtherFocusReason);

    setScreen(screen);
    outer->activate();
    adjustSize();
    Centre();
}

void MessageBoxDialog::Centre() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect s = screen->geometry();
    const QSize outer = frameGeometry().size();
    centredFrame_ = outer;
    move(s.x() + (s.width() - outer.width()) / 2, s.y() + (s.height() - outer.height()) / 2);
}

void MessageBoxDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Centre();
}

bool MessageBoxDialog::event(QEvent* e) {
    // The window manager's frame arrives after the showing; centre again when its size changes
    // (a user's drag keeps the size, so it is left alone).
    if ((e->type() == QEvent::Move || e->type() == QEvent::Resize) && isVisible() &&
        frameGeometry().size() != centredFrame_)
        Centre();
    // A box has no help: F1 stops here.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1) {
        e->accept();
        return true;
    }
    return QDialog::event(e);
}

void MessageBoxDialog::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        if (cancel_)
            cancel_->click();
        else
            reject();
        return;
    }
    // With Alt the button's own mnemonic answers; the letter alone does too, as on the classic
    // desktop.
    if ((e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && e->text().size() == 1) {
        const QChar letter = e->text()[0].toUpper();
        for (const auto& [key, button] : accessKeys_) {
            if (key == letter) {
                button->click();
                return;
            }
        }
    }
    QDialog::keyPressEvent(e);
}

}  // namespace

int ShowBox(const String& caption, const String& text, TMsgDlgType type, TMsgDlgButtons buttons) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return mrCancel;
    }
    QString shown = ToQString(text);
    shown.replace(u'\r', u'\n');
    MessageBoxDialog box(ToQString(caption), shown, type, buttons);
    // The close box and Alt+F4 reject: cancel.
    const int result = box.exec();
    return result == QDialog::Rejected ? mrCancel : result;
}

void ShowMessage(const String& text) {
    ShowBox(Application->Title(), text, mtCustom, mbOK);
}

int MessageDlg(const String& text, TMsgDlgType type, TMsgDlgButtons buttons, int) {
    const char* caption = "";
    switch (type) {
        case mtWarning:
            caption = "Warning";
            break;
        case mtError:
            caption = "Error";
            break;
        case mtInformation:
            caption = "Information";
            break;
        case mtConfirmation:
            caption = "Confirm";
            break;
        case mtCustom:
            break;
    }
    return ShowBox(caption, text, type, buttons);
}

void ShowErrorBox(const String& message) {
    ShowBox(Application->Title(), ErrorBoxText(message), mtError, mbOK);
}

String ErrorBoxText(const String& message) {
    // A last byte above 0x7F belongs to a multi-byte character, whose code is above '.' too.
    if (message.empty() || static_cast<unsigned char>(message.back()) <= '.')
        return message;
    return message + '.';
}
