/*
 * Checks that number conversion takes its decimal separator from Qt's default locale at two
 * moments: when watching starts and when the application object receives a LocaleChange event. The
 * tests switch the default locale, announce it, and read the separator back directly or through
 * the conversions. The separator outlives a test, so the fixture restores both it and the locale.
 */
#include "platform/qt/qtbackend.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>

#include "platform/numbers.h"

namespace {

class LocaleWatch : public testing::Test {
  protected:
    // A default-constructed QLocale is a copy of the current default.
    void SetUp() override { saved_ = QLocale(); }
    void TearDown() override {
        // The locale goes back first and is announced second; the other way round the watcher
        // would read the test's locale again.
        QLocale::setDefault(saved_);
        Announce();
    }
    // sendEvent delivers before it returns, so the event can live on the stack.
    static void Announce() {
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    }

  private:
    QLocale saved_;
};

TEST_F(LocaleWatch, ReadsTheSeparatorAtStartAndOnEveryAnnouncedChange) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    qtbackend::WatchUserLocale();
    EXPECT_EQ(DecimalSeparator(), ',');
    EXPECT_EQ(StrToFloat("12,5"), 12.5);
    EXPECT_THROW(StrToFloat("12.5"), EConvertError);
    EXPECT_EQ(FloatToStr(12.5), "12,5");

    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Setting the default sends no event by itself, so the German comma is still in force.
    EXPECT_EQ(DecimalSeparator(), ',') << "read again before any announcement";
    Announce();
    EXPECT_EQ(DecimalSeparator(), '.');
    EXPECT_EQ(StrToFloat("12.5"), 12.5);
    EXPECT_THROW(StrToFloat("12,5"), EConvertError);

    // Posted, as the system delivers it.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // The queue takes ownership of a posted event, hence the heap, and delivers it in
    // processEvents.
    QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::LocaleChange));
    QCoreApplication::processEvents();
    EXPECT_EQ(DecimalSeparator(), ',');
}

TEST_F(LocaleWatch, FallsBackToAFullStopForASeparatorOutsideAscii) {
    qtbackend::WatchUserLocale();
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Announce();
    // A comma is in force first, so the full stop below has to come from the fallback and not from
    // a leftover value.
    ASSERT_EQ(DecimalSeparator(), ',');
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));  // U+066B
    Announce();
    EXPECT_EQ(DecimalSeparator(), '.');
    EXPECT_EQ(StrToFloat("2.5"), 2.5);
}

TEST_F(LocaleWatch, InstallsOneWatcherHoweverOftenCalled) {
    qtbackend::WatchUserLocale();
    // Counted after the first call, so it makes no difference whether an earlier test had already
    // started the watcher.
    const auto children = QCoreApplication::instance()->children().size();
    qtbackend::WatchUserLocale();
    qtbackend::WatchUserLocale();
    EXPECT_EQ(QCoreApplication::instance()->children().size(), children);

    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    Announce();
    EXPECT_EQ(DecimalSeparator(), ',');
}

}  // namespace
