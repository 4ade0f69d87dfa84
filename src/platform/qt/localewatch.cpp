// Keeps the decimal separator of the number conversions in step with the user's locale.
#include <QCoreApplication>
#include <QEvent>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>

#include "platform/numbers.h"
#include "platform/qt/qtbackend.h"

namespace qtbackend {

namespace {

// The number grammar works on single bytes; a separator outside ASCII falls back to '.'.
void ReadUserSeparator() {
    const QString point = QLocale().decimalPoint();
    const bool ascii = point.size() == 1 && point.at(0).unicode() < 0x80;
    SetDecimalSeparator(ascii ? static_cast<char>(point.at(0).unicode()) : '.');
}

class LocaleWatcher : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only the application-wide announcement; widgets get their own when their locale is set.
        if (event->type() == QEvent::LocaleChange && watched == QCoreApplication::instance())
            ReadUserSeparator();
        return false;
    }
};

// Owned by the application object, so a later application gets a watcher of its own.
QPointer<LocaleWatcher> watcher;

}  // namespace

void WatchUserLocale() {
    ReadUserSeparator();
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || watcher)
        return;
    watcher = new LocaleWatcher(app);
    app->installEventFilter(watcher);
}

}  // namespace qtbackend
