// A message box's text when it is too long for a label (messagetext.cpp).
#pragma once

#include <QFont>
#include <QString>
#include <QWidget>
#include <vector>

namespace qtbackend {

struct MessageLines {
    struct Line {
        qsizetype start, length;  // in the text, the line's end blanks included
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
bool IsMessageTextView(const QObject* object);
// The view's whole text, or what is selected in it.
QString MessageTextViewText(const QWidget* view, bool selectedOnly = false);

}  // namespace qtbackend
