// The yardstick for the launch measurement: a Qt Widgets application with one empty window of the
// main window's size, built with the same compiler and flags as the program.
#include <QApplication>
#include <QWidget>

#include "reference_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    SizeAsMainWindow(window);
    window.show();
    return app.exec();
}
