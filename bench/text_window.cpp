// The second yardstick for the launch measurement: the smallest Qt Widgets program that shows
// text, one label and one button with Russian text in a window of the main window's size, built
// with the same compiler and flags as the program. Unlike the bare window it pays for the font
// database and the shaping of Cyrillic text, as any program that shows text does.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    // The size Qt gives the main window of the program (client area plus its menu bar).
    window.resize(788, 577);
    QLabel label(QStringLiteral("Спрос и предложение: модели и задания"), &window);
    label.move(24, 24);
    QPushButton button(QStringLiteral("Выход"), &window);
    button.move(24, 64);
    window.show();
    return app.exec();
}
