// The yardstick for the launch measurement: a Qt Widgets application with one empty window of the
// main window's size, built with the same compiler and flags as the program.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    // The size Qt gives the main window of the program (client area plus its menu bar).
    window.resize(788, 577);
    window.show();
    return app.exec();
}
