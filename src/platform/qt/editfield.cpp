#include "platform/qt/editfield.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <algorithm>
#include <climits>

namespace qtbackend {

namespace {

QString ClipboardText(QClipboard::Mode mode) {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text(mode) : QString();
}

bool IsTyping(const QKeyEvent* e) {
    return !(e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) && !e->text().isEmpty() &&
           e->text().at(0).isPrint();
}

}  // namespace

BoundedUndoEdit::BoundedUndoEdit(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(INT_MAX);  // no length limit
}

void BoundedUndoEdit::ReplaceUnrecorded(const QString& s) {
    const qsizetype start = hasSelectedText() ? selectionStart() : cursorPosition();
    const qsizetype removed = hasSelectedText() ? selectedText().size() : 0;
    // Built afresh: replacing in place would keep the memory of a long text that went.
    const QString old = text();
    setText(old.left(start) + s + old.mid(start + removed));  // clears the record
    setCursorPosition(int(start + s.size()));
    recorded_ = 0;
}

bool BoundedUndoEdit::PasteLarge(const QString& s) {
    if (isReadOnly() || selectedText().size() + s.size() <= kLargeChange)
        return false;
    ReplaceUnrecorded(s);
    return true;
}

bool BoundedUndoEdit::RemoveLargeSelection() {
    if (isReadOnly() || selectedText().size() <= kLargeChange)
        return false;
    ReplaceUnrecorded(QString());
    return true;
}

void BoundedUndoEdit::Recorded(const std::function<void()>& edit) {
    const qsizetype before = text().size();
    const qsizetype selected = selectedText().size();
    edit();
    const qsizetype after = text().size();
    // A replaced selection is recorded character by character, then what came in its place.
    recorded_ += selected ? selected + std::max<qsizetype>(0, after - before + selected)
                          : std::abs(after - before);
    if (recorded_ <= kRecordBudget)
        return;
    const int start = selectionStart(), length = int(selectedText().size());
    const int cursor = cursorPosition();
    setText(text());  // the same text, the record cleared
    if (start >= 0)
        setSelection(cursor == start ? start + length : start, cursor == start ? -length : length);
    else
        setCursorPosition(cursor);
    recorded_ = 0;
}

void BoundedUndoEdit::DeleteOnTwin(QKeyEvent* e) {
    QLineEdit twin;
    twin.setMaxLength(INT_MAX);
    twin.setText(text());
    if (hasSelectedText())
        twin.setSelection(selectionStart(), int(selectedText().size()));
    else
        twin.setCursorPosition(cursorPosition());
    QKeyEvent copy(e->type(), e->key(), e->modifiers(), e->text(), e->isAutoRepeat());
    QCoreApplication::sendEvent(&twin, &copy);
    if (twin.text() != text()) {
        setText(twin.text());
        setCursorPosition(twin.cursorPosition());
        recorded_ = 0;
    }
}

void BoundedUndoEdit::keyPressEvent(QKeyEvent* e) {
    if (!isReadOnly()) {
        if (e == QKeySequence::Paste && PasteLarge(ClipboardText(QClipboard::Clipboard)))
            return;
        if (e == QKeySequence::Cut && selectedText().size() > kLargeChange) {
            copy();
            RemoveLargeSelection();
            return;
        }
        if (selectedText().size() > kLargeChange &&
            (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete || IsTyping(e))) {
            ReplaceUnrecorded(IsTyping(e) ? e->text() : QString());
            return;
        }
        if (text().size() > kLargeChange &&
            (e == QKeySequence::DeleteStartOfWord || e == QKeySequence::DeleteEndOfWord ||
             e == QKeySequence::DeleteEndOfLine || e == QKeySequence::DeleteCompleteLine)) {
            DeleteOnTwin(e);
            return;
        }
    }
    Recorded([&] { QLineEdit::keyPressEvent(e); });
}

void BoundedUndoEdit::inputMethodEvent(QInputMethodEvent* e) {
    if (!e->commitString().isEmpty() && PasteLarge(e->commitString())) {
        e->accept();
        return;
    }
    Recorded([&] { QLineEdit::inputMethodEvent(e); });
}

void BoundedUndoEdit::mouseReleaseEvent(QMouseEvent* e) {
    // The middle button pastes the X selection at the cursor.
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (e->button() == Qt::MiddleButton && clipboard && clipboard->supportsSelection() &&
        !isReadOnly()) {
        const QString s = clipboard->text(QClipboard::Selection);
        if (s.size() > kLargeChange) {
            deselect();
            ReplaceUnrecorded(s);
            return;
        }
    }
    Recorded([&] { QLineEdit::mouseReleaseEvent(e); });
}

void BoundedUndoEdit::dropEvent(QDropEvent* e) {
    const QString s = e->mimeData() ? e->mimeData()->text() : QString();
    if (!isReadOnly() && s.size() > kLargeChange) {
        deselect();
        setCursorPosition(cursorPositionAt(e->position().toPoint()));
        ReplaceUnrecorded(s);
        e->setDropAction(Qt::CopyAction);
        e->accept();
        return;
    }
    Recorded([&] { QLineEdit::dropEvent(e); });
}

void BoundedUndoEdit::contextMenuEvent(QContextMenuEvent* e) {
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu's editing commands take the same ways as the keys.
    for (QAction* action : menu->actions()) {
        std::function<void()> command;
        if (action->objectName() == QLatin1String("edit-paste")) {
            command = [this] {
                if (!PasteLarge(ClipboardText(QClipboard::Clipboard)))
                    Recorded([this] { paste(); });
            };
        } else if (action->objectName() == QLatin1String("edit-cut")) {
            command = [this] {
                if (selectedText().size() > kLargeChange) {
                    copy();
                    RemoveLargeSelection();
                } else {
                    Recorded([this] { cut(); });
                }
            };
        } else if (action->objectName() == QLatin1String("edit-delete")) {
            command = [this] {
                if (!RemoveLargeSelection())
                    Recorded([this] { del(); });
            };
        } else {
            continue;
        }
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        connect(action, &QAction::triggered, this, command);
    }
    menu->popup(e->globalPos());
}

}  // namespace qtbackend
