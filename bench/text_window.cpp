// The second yardstick for the launch measurement: the smallest Qt Widgets program that shows
// text, one label and one button with Russian text in a window of the main window's size, built
// with the same compiler and flags as the program. Unlike the bare window it pays for the font
// database and the shaping of Cyrillic text, as any program that shows text does.
#include <QApplication>
#include <QWidget>

#include "reference_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    SizeAsMainWindow(window);
    AddText(window);
    window.show();
    return app.exec();
}
