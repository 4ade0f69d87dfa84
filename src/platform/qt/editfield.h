// The edit field's widget: a line edit whose undo record and text layout stay small whatever is
// pasted into it.
#pragma once

#include <QLineEdit>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

#include "platform/qt/wholetext.h"

namespace qtbackend {

// QLineEdit lays out its whole text on every change (some forty bytes a character) and records
// every character it inserts or removes for undo. Here a long text is held outside the widget
// and only a window of it around the cursor is laid out; moving near the window's edge moves the
// window. A selection that reaches past the window is held here too, and the commands that act
// on a selection (copy, cut, delete, typing over it) act on all of it.
//
// A change of many characters goes past the undo record (and clears it), and the record is
// started afresh once it has taken in a good many: undo serves ordinary typing.
class BoundedEdit : public QLineEdit {
  public:
    // A change of more characters than this is not recorded.
    static constexpr qsizetype kLargeChange = 4096;
    // Characters the record takes in before it is started afresh.
    static constexpr qsizetype kRecordBudget = 65536;
    // Characters laid out at most (a text this long or shorter is shown whole) ...
    static constexpr qsizetype kWindow = 4096;
    // ... and how near the window's edge the cursor may come before the window moves.
    static constexpr qsizetype kWindowMargin = 512;

    explicit BoundedEdit(QWidget* parent);

    // The whole text, and its length; text() is only the part laid out.
    QString FullText() const;
    qsizetype FullLength() const { return head_.size() + text().size() + tail_.size(); }
    // Whether the whole text is `s` (compared piece by piece, without putting it together).
    bool Holds(QStringView s) const;
    // Puts `s` in the field with the cursor at its end, as setText does, without calling the
    // edited handler.
    void SetFullText(const QString& s);
    // The selection's anchor and the cursor in the whole text (equal: no selection).
    std::pair<qsizetype, qsizetype> FullSelection() const;
    qsizetype FullCursor() const { return FullSelection().second; }
    void SelectFull(qsizetype anchor, qsizetype cursor);
    void SelectAllText() { SelectFull(0, FullLength()); }
    // Called after every change the user makes to the text.
    void SetEditedHandler(std::function<void()> handler) { edited_ = std::move(handler); }
    // Puts `s` in place of characters `from` to `to` of the whole text, past the record, the
    // cursor after it, as a change of the user's.
    void ReplaceUnrecorded(qsizetype from, qsizetype to, const QString& s);
    // Where the character at `pos` of the whole text stands in the widget; empty when it is
    // not laid out.
    QRect CharacterRect(qsizetype pos) const;
    // The position in the whole text nearest to `at` in the widget.
    qsizetype PositionAt(QPoint at) const;

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

  private:
    // Whether the widget shows only a window of the text, the rest held in head_ and tail_.
    bool ShowsPart() const { return !head_.isEmpty() || !tail_.isEmpty(); }
    // Lays out the window of `full` that holds the cursor (and the whole selection if it can).
    void Show(QString full, qsizetype anchor, qsizetype cursor);
    // Shows the selection in the window that runs from `start` to `end` of the whole text.
    void Select(qsizetype start, qsizetype end, qsizetype anchor, qsizetype cursor);
    // Moves the window when the cursor came near its edge or the window grew too long.
    void Follow();
    // Puts `s` in place of the selection, or at the cursor, past the record.
    void ReplaceSelection(const QString& s);
    QString SelectedFullText() const;
    void CopyFull() const;
    // Keys that act on the whole text where it is longer than the window; true: handled.
    bool KeyOnLongText(QKeyEvent* e);
    bool PasteLarge(const QString& s);
    bool RemoveLargeSelection();
    // Runs one of QLineEdit's own edits and counts what it may have recorded.
    void Recorded(const std::function<void()>& edit);
    void Edited() const;

    QString head_, tail_;  // the text before and after the window
    // The selection in the whole text when it reaches past the window; the widget shows its part.
    std::optional<std::pair<qsizetype, qsizetype>> wide_;
    bool quiet_ = false;  // the window itself is being changed, not the text
    qsizetype recorded_ = 0;
    std::function<void()> edited_;
};

// The field's accessible interface, whose text interface holds the whole text (Qt's own would
// hold only the part laid out).
class BoundedEditAccessible : public WholeTextAccessible, public QAccessibleEditableTextInterface {
  public:
    explicit BoundedEditAccessible(BoundedEdit* edit)
        : WholeTextAccessible(edit, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType t) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    using WholeTextAccessible::text;

    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override;

  protected:
    QString WholeText() const override { return Edit()->FullText(); }
    qsizetype Length() const override { return Edit()->FullLength(); }
    std::pair<qsizetype, qsizetype> Selection() const override;
    qsizetype Cursor() const override { return Edit()->FullCursor(); }
    void Select(qsizetype anchor, qsizetype cursor) override { Edit()->SelectFull(anchor, cursor); }
    QRect CharacterRectIn(qsizetype pos) const override { return Edit()->CharacterRect(pos); }
    qsizetype OffsetIn(QPoint at) const override { return Edit()->PositionAt(at); }
    // Qt's own line edit scrolls a substring into view by moving its cursor there.
    void ScrollTo(qsizetype pos) override { Edit()->SelectFull(pos, pos); }
    BoundedEdit* Edit() const { return static_cast<BoundedEdit*>(widget()); }
};

}  // namespace qtbackend
