// How the desktop knows the program: the desktop file name Qt gives a Wayland compositor as the
// windows' app id must be the installed desktop entry's, whose icon and name docks then show.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/qt/icons.h"

namespace {

TEST(DesktopIdentity, TheAppIdIsTheDesktopEntrysName) {
    const std::string id = QGuiApplication::desktopFileName().toStdString();
    EXPECT_EQ(id, "org.quorvel.quorvel");
    const std::filesystem::path entry =
        std::filesystem::path(QUORVEL_SOURCE_DIR) / "packaging" / (id + ".desktop");
    std::ifstream in(entry);
    ASSERT_TRUE(in) << entry << " is missing";
    std::string line;
    bool icon = false;
    while (std::getline(in, line))
        icon = icon || line == "Icon=" + id;
    EXPECT_TRUE(icon) << "the entry's icon is not named " << id;
}

// The windows' icon, made from the compiled-in pixels when asked, gives what an icon holding a
// pixmap of each size gives, at those sizes and others, at every scale and in every mode.
TEST(DesktopIdentity, TheWindowIconIsTheCompiledInPixelsAtEverySize) {
    constexpr QImage::Format kForX = QImage::Format_ARGB32;
    const QIcon icon = QGuiApplication::windowIcon();
    const QList<QSize> sizes = icon.availableSizes();
    ASSERT_FALSE(sizes.empty());
    QIcon ofPixmaps;
    for (const QSize& size : sizes) {
        const int n = size.width();
        const auto bytes = IconResource(":/" + std::to_string(n) + ".argb");
        ASSERT_EQ(bytes.size(), std::size_t(n) * n * 4) << n;
        ofPixmaps.addPixmap(
            QPixmap::fromImage(QImage(bytes.data(), n, n, n * 4, QImage::Format_ARGB32)));
    }
    EXPECT_EQ(sizes, ofPixmaps.availableSizes());
    QList<QSize> asked = sizes;
    asked << QSize(20, 20) << QSize(40, 40) << QSize(256, 256) << QSize(32, 16);
    for (const QSize& size : asked)
        for (const qreal scale : {1.0, 2.0})
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Selected}) {
                SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << " at "
                                                << scale << ", mode " << mode);
                EXPECT_EQ(icon.actualSize(size, mode), ofPixmaps.actualSize(size, mode));
                // in X's format, which the sizes compiled in come in and the others do not
                EXPECT_EQ(icon.pixmap(size, scale, mode).toImage().convertToFormat(kForX),
                          ofPixmaps.pixmap(size, scale, mode).toImage().convertToFormat(kForX));
            }
}

}  // namespace
