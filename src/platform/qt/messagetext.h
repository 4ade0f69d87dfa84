// A message box's text when it is too long for a label, and the help viewer's topic
// (messagetext.cpp).
#pragma once

#include <QFont>
#include <QString>
#include <QWidget>
#include <cstddef>
#include <vector>

class QAccessibleInterface;

namespace qtbackend {

struct MessageLines {
    struct Line {
        // In the text, the line's end blanks included; 32 bits, as a text of many short lines
        // has a line for every few characters.
        qint32 start, length;
    };
    std::vector<Line> lines;
    int widest = 0;          // pixels, end blanks left out
    bool brokeWord = false;  // a word wider than the line was broken inside
};

// The text's lines at most `width` pixels wide, in the view's font.
MessageLines CutMessageLines(const QString& text, const QFont& font, int width);

// A read-only, selectable, scrolling view of the text in those lines.
QWidget* CreateMessageTextView(const QString& text, const QFont& font, MessageLines lines,
                               QWidget* parent);
// The same view framed on the base colour like a text field, its lines cut again to its width
// whenever that changes; only the lines on screen are laid out.
QWidget* CreateHelpTextView(const QString& text, const QFont& font, QWidget* parent);
void SetMessageTextViewText(QWidget* view, const QString& text);
bool IsMessageTextView(const QObject* object);
// The view's accessible interface, text interface included; nullptr for any other object.
QAccessibleInterface* MessageTextViewAccessible(QObject* object);
// How many lines the view's text is cut into now.
std::size_t MessageTextViewLineCount(const QWidget* view);
// The view's whole text, or what is selected in it.
QString MessageTextViewText(const QWidget* view, bool selectedOnly = false);

}  // namespace qtbackend
