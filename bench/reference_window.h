// The launch measurement's yardsticks, shared by the programs that show them (bare_window,
// text_window) and by launch_phases, which times their steps.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>

// The size Qt gives the main window of the program (client area plus its menu bar).
inline void SizeAsMainWindow(QWidget& window) {
    window.resize(788, 577);
}

// One label and one button with Russian text: what makes a program pay for the font database
// and the shaping of Cyrillic text.
inline void AddText(QWidget& window) {
    auto* label = new QLabel(QStringLiteral("Спрос и предложение: модели и задания"), &window);
    label->move(24, 24);
    auto* button = new QPushButton(QStringLiteral("Выход"), &window);
    button->move(24, 64);
}
