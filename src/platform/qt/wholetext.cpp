/*
 * Answers assistive technology's questions about a text from what a subclass reports through
 * Selection(), WholeText() and the other virtuals. Rectangles go from Area()'s coordinates to the
 * screen's, points the other way.
 */
#include "platform/qt/wholetext.h"

#include <QWidget>
#include <algorithm>

namespace qtbackend {

void* WholeTextAccessible::interface_cast(QAccessible::InterfaceType t) {
    // Cast before it becomes a void*: the text interface is a second base, at another address than
    // the object's start.
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

QAccessible::State WholeTextAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.selectableText = true;
    return s;
}

void WholeTextAccessible::selection(int index, int* start, int* end) const {
    const auto [from, to] = Selection();
    *start = *end = 0;
    if (index == 0 && from != to) {
        *start = int(from);
        *end = int(to);
    }
}

int WholeTextAccessible::selectionCount() const {
    const auto [from, to] = Selection();
    return from != to ? 1 : 0;
}

QString WholeTextAccessible::text(int start, int end) const {
    const qsizetype from = Clamped(start);
    // A negative end means the text's end; an end before the start gives an empty string: (5, 2)
    // in ten characters takes 0 from 5.
    const qsizetype to = end < 0 ? Length() : std::max(from, Clamped(end));
    return WholeText().sliced(from, to - from);
}

QRect WholeTextAccessible::characterRect(int offset) const {
    const QRect r = CharacterRectIn(offset);
    return r.isNull() ? r : QRect(Area()->mapToGlobal(r.topLeft()), r.size());
}

int WholeTextAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint at = Area()->mapFromGlobal(point);
    return Area()->rect().contains(at) ? int(OffsetIn(at)) : -1;
}

// One run without attributes spans the whole text, whatever the offset.
QString WholeTextAccessible::attributes(int, int* start, int* end) const {
    *start = 0;
    *end = characterCount();
    return {};
}

}  // namespace qtbackend
