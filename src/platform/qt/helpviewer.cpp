// Our small help viewer: a window of its own with the topic's title, its text and a close button.
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "platform/forms.h"
#include "platform/help.h"
#include "platform/input.h"
#include "platform/qt/formwindow.h"
#include "platform/qt/messagetext.h"
#include "platform/qt/qtbackend.h"
#include "platform/qt/qtglue.h"

namespace qtbackend {

namespace {

class HelpViewer : public QWidget {
  public:
    // A dialog to the window system, not a plain window: only then does it say which window it
    // belongs to (X11 has no owner for a plain window). Like every window of ours, it asks for a
    // close box alone.
    HelpViewer()
        : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowCloseButtonHint) {
        setObjectName("HelpViewer");
        setAttribute(Qt::WA_DeleteOnClose);
        KeepStateNormal(this);
        auto* layout = new QVBoxLayout(this);
        title_ = new QLabel(this);
        title_->setObjectName("HelpTitle");
        title_->setTextFormat(Qt::PlainText);
        QFont bold = title_->font();
        bold.setBold(true);
        bold.setPointSizeF(bold.pointSizeF() * 1.25);
        title_->setFont(bold);
        layout->addWidget(title_);
        // Only the lines on screen are laid out: a topic of many short lines opens at once.
        text_ = CreateHelpTextView(QString(), font(), this);
        text_->setObjectName("HelpText");
        text_->setAccessibleName(QString::fromUtf8(kHelpCaption));
        layout->addWidget(text_, 1);
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        auto* close = new QPushButton(QString::fromUtf8(kHelpCloseCaption), this);
        close->setObjectName("HelpClose");
        connect(close, &QPushButton::clicked, this, &QWidget::close);
        row->addWidget(close);
        layout->addLayout(row);
        resize(520, 400);
    }

    void ShowTopic(const HelpTopic& topic) {
        const QString title = ToQString(topic.title);
        setWindowTitle(ToQString(HelpViewerCaption(topic)));
        setAccessibleName(windowTitle());
        title_->setText(title);
        title_->setVisible(!title.isEmpty());
        SetMessageTextViewText(text_, ToQString(topic.text));
    }

  protected:
    void closeEvent(QCloseEvent* e) override {
        QWidget::closeEvent(e);
        input::HelpClosed();
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
            close();
            return;
        }
        QWidget::keyPressEvent(e);
    }

  private:
    QLabel* title_ = nullptr;
    QWidget* text_ = nullptr;
};

QPointer<HelpViewer> viewer;

// The viewer has no parent widget, so nothing else would delete it before the application goes.
void DeleteViewer() {
    delete viewer.data();
}

HelpViewer& Viewer() {
    if (!viewer) {
        static bool cleanupAdded = false;
        if (!cleanupAdded) {
            qAddPostRoutine(DeleteViewer);
            cleanupAdded = true;
        }
        viewer = new HelpViewer;
    }
    return *viewer;
}

// Centred over its owner window, inside the work area of the owner's screen. Not shown yet, the
// viewer has no frame: it is placed by its own area, with a frame like its owner's.
void PlaceOver(QWidget& viewer, const QWidget& owner) {
    const QRect over = owner.frameGeometry();
    const QPoint inFrame = owner.geometry().topLeft() - over.topLeft();
    const QSize size = viewer.size() + over.size() - owner.geometry().size();
    QPoint at = over.center() - QPoint(size.width() / 2, size.height() / 2);
    if (const QScreen* screen = owner.screen()) {
        const QRect area = screen->availableGeometry();
        at.setX(std::clamp(at.x(), area.left(),
                           std::max(area.left(), area.right() + 1 - size.width())));
        at.setY(std::clamp(at.y(), area.top(),
                           std::max(area.top(), area.bottom() + 1 - size.height())));
    }
    viewer.setGeometry(QRect(at + inFrame, viewer.size()));
}

}  // namespace

void ShowHelpViewer(TForm* owner, const HelpTopic& topic) {
    HelpViewer& shown = Viewer();
    shown.ShowTopic(topic);
    QWidget* ownerWindow = owner ? WindowOf(*owner).window : nullptr;
    shown.winId();  // the native window, so that it can be made the owner's
    if (QWindow* handle = shown.windowHandle())
        handle->setTransientParent(ownerWindow ? ownerWindow->windowHandle() : nullptr);
    // Opened over its owner; once open, it stays where the user has put it.
    if (ownerWindow && !shown.isVisible())
        PlaceOver(shown, *ownerWindow);
    shown.show();
    shown.raise();
    shown.activateWindow();
}

}  // namespace qtbackend
