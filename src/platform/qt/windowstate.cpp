// Our windows have no minimised, maximised or full-screen state. A window manager that offers
// those whatever the hints say (openbox does) gets the window back in its normal state at once:
// a minimised modal box would leave the program looking frozen, and the forms' layouts are fixed.
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "platform/qt/qtbackend.h"

namespace qtbackend {

namespace {

constexpr Qt::WindowStates kNotNormal =
    Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

class NormalStateKeeper : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowStateChange) {
            auto* window = static_cast<QWidget*>(watched);
            if (window->windowState() & kNotNormal) {
                // Not from inside the state change the window manager is still reporting.
                QTimer::singleShot(0, window, [window = QPointer<QWidget>(window)] {
                    if (window && window->isVisible() && (window->windowState() & kNotNormal))
                        window->setWindowState(window->windowState() & ~kNotNormal);
                });
            }
        }
        return false;
    }
};

}  // namespace

void KeepStateNormal(QWidget* window) {
    window->installEventFilter(new NormalStateKeeper(window));
}

}  // namespace qtbackend
