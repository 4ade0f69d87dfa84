// Message boxes on QDialog rather than QMessageBox, whose button order and default button follow
// the desktop theme; ours keep the order the core gives everywhere.
#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/qt/formwindow.h"
#include "platform/qt/messagetext.h"
#include "platform/qt/qtbackend.h"
#include "platform/qt/qtglue.h"

namespace qtbackend {

namespace {

// Room left for the window manager's frame around a box before it is known.
constexpr QSize kFrameAllowance(16, 48);
// Longer texts go to the long text's view: a label lays out its whole text at once.
constexpr qsizetype kLabelLimit = 4000;
// What a title bar holds beside the caption: the close box, and the window icon, minimise and
// maximise buttons that openbox draws whatever the hints ask; each about as wide as the bar is
// high. The margins: the label's padding each side and the buttons' spacing.
constexpr int kTitleButtons = 4;
constexpr int kTitleMargins = 24;

// The box's least width, so that the window manager's title bar shows the whole caption. The
// desktop's title font, bold as the window managers draw it.
int CaptionRoom(const QString& caption) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int button = metrics.height() + 4;
    return metrics.horizontalAdvance(caption) + kTitleButtons * button + kTitleMargins;
}

QFont MessageFont() {
    QFont font("Liberation Sans");
    font.setPixelSize(12);
    return font;
}

class MessageBoxDialog : public QDialog {
  public:
    explicit MessageBoxDialog(const backend::BoxSpec& spec);

  protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void AddText(QHBoxLayout* top, const QString& text, int width, int roomHeight);
    void Centre();
    QWidget* view_ = nullptr;
    QSize centredFrame_;
    QPushButton* cancel_ = nullptr;
    std::vector<std::pair<QChar, QPushButton*>> accessKeys_;
};

MessageBoxDialog::MessageBoxDialog(const backend::BoxSpec& spec)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    const QString caption = ToQString(spec.caption);
    const QString text = ToQString(spec.text);
    setObjectName("MessageBox");
    setWindowTitle(caption);
    setAccessibleName(caption);
    setWindowModality(Qt::ApplicationModal);
    setFont(MessageFont());

    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect screenRect = screen ? screen->geometry() : QRect(0, 0, 640, 480);
    const QRect work = screen ? screen->availableGeometry() : screenRect;
    const int wrapWidth = spec.wrapWidth;

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 12, 12, 12);
    outer->setSpacing(14);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    outer->addLayout(top);

    QStyle::StandardPixmap pixmap = QStyle::SP_CustomBase;
    switch (spec.icon) {
        case backend::BoxIcon::Warning:
            pixmap = QStyle::SP_MessageBoxWarning;
            break;
        case backend::BoxIcon::Stop:
            pixmap = QStyle::SP_MessageBoxCritical;
            break;
        case backend::BoxIcon::Information:
            pixmap = QStyle::SP_MessageBoxInformation;
            break;
        case backend::BoxIcon::Question:
            pixmap = QStyle::SP_MessageBoxQuestion;
            break;
        case backend::BoxIcon::None:
            break;
    }
    const QString kind = ToQString(String(backend::IconName(spec.icon)));
    setProperty("iconKind", kind);
    if (pixmap != QStyle::SP_CustomBase) {
        auto* icon = new QLabel(this);
        icon->setObjectName("MessageIcon");
        icon->setAccessibleName(kind);
        icon->setFixedSize(32, 32);
        icon->setPixmap(
            style()->standardIcon(pixmap, nullptr, this).pixmap(QSize(32, 32), devicePixelRatio()));
        top->addWidget(icon, 0, Qt::AlignTop);
    }

    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addStretch(1);
    outer->addLayout(row);

    QPushButton* first = nullptr;
    for (int i = 0; i < int(spec.buttons.size()); ++i) {
        const backend::BoxButton& b = spec.buttons[std::size_t(i)];
        const QString buttonCaption = ToQString(b.caption);
        auto* button = new QPushButton(buttonCaption, this);
        button->setAccessibleName(ToQString(WithoutAccessMark(b.caption)));
        button->setMinimumSize(spec.buttonWidth, spec.buttonHeight);
        button->setAutoDefault(true);
        const int result = b.result;
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        if (i == spec.defaultButton) {
            first = button;
            button->setDefault(true);
        }
        if (i == spec.cancelButton) {
            cancel_ = button;
            button->setProperty("isCancel", true);
        }
        if (const QString letter = ToQString(AccessLetter(b.caption)); !letter.isEmpty())
            accessKeys_.emplace_back(letter.toUpper().at(0), button);
        row->addWidget(button);
    }
    row->addStretch(1);
    // The title bar shows the whole caption as far as the work area allows; the buttons stay
    // centred in the wider box.
    const QMargins outerMargins = outer->contentsMargins();
    const int captionRoom = std::min(CaptionRoom(caption), work.width() - kFrameAllowance.width());
    outer->addStrut(std::max(0, captionRoom - outerMargins.left() - outerMargins.right()));

    // The room the screen's work area leaves the text, the window manager's frame allowed for.
    const QMargins margins = outer->contentsMargins();
    const int iconRoom = pixmap != QStyle::SP_CustomBase ? 32 + top->spacing() : 0;
    const int roomWidth =
        work.width() - kFrameAllowance.width() - margins.left() - margins.right() - iconRoom;
    const int roomHeight = work.height() - kFrameAllowance.height() - margins.top() -
                           margins.bottom() - outer->spacing() - row->sizeHint().height();
    AddText(top, text, std::min(wrapWidth, roomWidth), roomHeight);
    if (first)
        first->setFocus(Qt::OtherFocusReason);

    setScreen(screen);
    outer->activate();
    adjustSize();
    Centre();
}

// A label as long as its text fits the screen and Qt can wrap it; else the long text's own view,
// which breaks words wider than a line and scrolls.
void MessageBoxDialog::AddText(QHBoxLayout* top, const QString& text, int width, int roomHeight) {
    const int lineHeight = QFontMetrics(font()).height();
    MessageLines lines;
    bool longText = text.size() > kLabelLimit;
    if (!longText) {
        lines = CutMessageLines(text, font(), width);
        // A line to spare: Qt's wrap may come out a line longer than this one.
        longText = lines.brokeWord || qsizetype(lines.lines.size() + 1) * lineHeight > roomHeight;
    }
    if (!longText) {
        auto* label = new QLabel(text, this);
        label->setObjectName("MessageText");
        label->setTextFormat(Qt::PlainText);
        label->setAccessibleName(text);
        const QFontMetrics metrics(font());
        if (metrics.boundingRect(QRect(0, 0, 100000, 100000), 0, text).width() > width) {
            label->setWordWrap(true);
            label->setFixedWidth(
                metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text).width());
        }
        top->addWidget(label, 1, Qt::AlignVCenter);
        return;
    }
    const int shownLines = std::max(1, roomHeight / lineHeight);
    lines = CutMessageLines(text, font(), width);
    const bool scrolls = qsizetype(lines.lines.size()) > shownLines;
    // With a scroll bar, a gap between it and the text.
    const int bar =
        scrolls ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 4 : 0;
    if (scrolls)
        lines = CutMessageLines(text, font(), width - bar);
    const int height = std::min<qsizetype>(qsizetype(lines.lines.size()), shownLines) * lineHeight;
    const int widest = lines.widest;
    view_ = CreateMessageTextView(text, font(), std::move(lines), this);
    view_->setObjectName("MessageText");
    view_->setAccessibleName(text);
    // A pixel to spare for the last glyph's overhang.
    view_->setFixedSize(std::min(widest + 1, width - bar) + bar, height);
    top->addWidget(view_, 1, Qt::AlignVCenter);
}

void MessageBoxDialog::Centre() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect s = screen->geometry();
    const QRect work = screen->availableGeometry();
    QSize outer = frameGeometry().size();
    // A frame taller than allowed for: the long text gives up the difference.
    if (view_ && outer.height() > work.height()) {
        const int lineHeight = QFontMetrics(font()).height();
        const int over = outer.height() - work.height();
        const int lines = std::max(1, (view_->height() - over) / lineHeight);
        view_->setFixedHeight(lines * lineHeight);
        layout()->activate();
        adjustSize();
        outer = frameGeometry().size();
    }
    centredFrame_ = outer;
    const TPoint at = backend::PlaceBox({outer.width(), outer.height()}, ToTRect(s), ToTRect(work));
    move(at.X, at.Y);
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

namespace {

// The box belongs to the active form's window: the window manager or compositor then keeps it
// above that window, and a click there cannot bury the modal box (Wayland has no other way).
// It stays a window of its own and is still placed by the core.
void OwnByActiveForm(QWidget& box) {
    TForm* active = Application ? Application->ActiveForm() : nullptr;
    QWidget* owner = active ? WindowOf(*active).window : nullptr;
    if (!owner || !owner->isVisible())
        return;
    owner->winId();
    box.winId();
    if (QWindow* handle = box.windowHandle())
        handle->setTransientParent(owner->windowHandle());
}

}  // namespace

int RunMessageBox(const backend::BoxSpec& spec) {
    MessageBoxDialog box(spec);
    OwnByActiveForm(box);
    KeepStateNormal(&box);
    // The close box and Alt+F4 reject.
    const int result = box.exec();
    return result == QDialog::Rejected ? spec.cancelResult : result;
}

}  // namespace qtbackend
