// The edit field's widget: a line edit whose undo record stays small whatever is pasted into it.
#pragma once

#include <QLineEdit>
#include <QString>
#include <functional>

namespace qtbackend {

// QLineEdit records every character it inserts or removes for undo and keeps that memory while
// it lives. Here a change of many characters goes past the record (and clears it), and the
// record is started afresh once it has taken in a good many: undo serves ordinary typing.
class BoundedUndoEdit : public QLineEdit {
  public:
    // A change of more characters than this is not recorded.
    static constexpr qsizetype kLargeChange = 4096;
    // Characters the record takes in before it is started afresh.
    static constexpr qsizetype kRecordBudget = 65536;

    explicit BoundedUndoEdit(QWidget* parent);

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

  private:
    // Puts `s` in place of the selection, or at the cursor, past the record.
    void ReplaceUnrecorded(const QString& s);
    bool PasteLarge(const QString& s);
    bool RemoveLargeSelection();
    // Runs one of QLineEdit's own edits and counts what it may have recorded.
    void Recorded(const std::function<void()>& edit);
    // A word or line deletion in a long text, done on a throwaway field whose record goes with it.
    void DeleteOnTwin(QKeyEvent* e);

    qsizetype recorded_ = 0;
};

}  // namespace qtbackend
