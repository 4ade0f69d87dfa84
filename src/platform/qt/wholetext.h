// The accessible text interface of a widget that lays out only part of its text, given whole.
#pragma once

#include <QAccessibleWidget>
#include <QRect>
#include <QString>
#include <algorithm>
#include <utility>

namespace qtbackend {

// Assistive technology reads a text through this interface in ranges of its own choosing; Qt's
// own interfaces give what the widget has laid out. A widget that holds its text elsewhere says
// here what the whole text is, where its selection and cursor stand and where a character is.
class WholeTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    WholeTextAccessible(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role) {}

    void* interface_cast(QAccessible::InterfaceType t) override;
    QAccessible::State state() const override;

    void selection(int index, int* start, int* end) const override;
    int selectionCount() const override;
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { Select(Cursor(), Cursor()); }
    void setSelection(int, int start, int end) override { Select(Clamped(start), Clamped(end)); }
    int cursorPosition() const override { return int(Cursor()); }
    void setCursorPosition(int position) override { Select(Clamped(position), Clamped(position)); }
    QString text(int start, int end) const override;
    using QAccessibleWidget::text;
    int characterCount() const override { return int(Length()); }
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int start, int) override { ScrollTo(Clamped(start)); }
    QString attributes(int offset, int* start, int* end) const override;

  protected:
    virtual QString WholeText() const = 0;
    virtual qsizetype Length() const { return WholeText().size(); }
    // The selection, its start first; empty: both at the cursor.
    virtual std::pair<qsizetype, qsizetype> Selection() const = 0;
    virtual qsizetype Cursor() const = 0;
    virtual void Select(qsizetype anchor, qsizetype cursor) = 0;
    // The widget the next two count in, and a character's rectangle there (empty: not laid out).
    virtual QWidget* Area() const { return widget(); }
    virtual QRect CharacterRectIn(qsizetype pos) const = 0;
    virtual qsizetype OffsetIn(QPoint at) const = 0;
    virtual void ScrollTo(qsizetype pos) = 0;

    qsizetype Clamped(int pos) const { return std::clamp<qsizetype>(pos, 0, Length()); }
};

}  // namespace qtbackend
