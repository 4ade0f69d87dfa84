// How the desktop knows the program: the desktop file name Qt gives a Wayland compositor as the
// windows' app id must be the installed desktop entry's, whose icon and name docks then show.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <filesystem>
#include <fstream>
#include <string>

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

}  // namespace
