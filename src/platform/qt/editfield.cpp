/*
 * Keeps a long text in three pieces, head_, the widget's own text and tail_, so that a position in
 * the whole text is a widget position plus head_'s length. Input takes one of two ways. Large
 * changes, and edits of a selection that leaves the window, go through ReplaceUnrecorded, which
 * rebuilds the text, lays the window out again with Show and calls the edited handler itself.
 * Ordinary edits are left to QLineEdit inside Recorded, which counts them against the undo budget
 * and then lets Follow move the window. The accessible interface at the end works on the same
 * whole-text positions.
 */
#include "platform/qt/editfield.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <algorithm>
#include <climits>

#include "platform/qt/wholetext.h"

namespace qtbackend {

namespace {

QString ClipboardText(QClipboard::Mode mode) {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text(mode) : QString();
}

bool IsTyping(const QKeyEvent* e) {
    // Control and Meta rule a key out; Shift and Alt do not. Enter, Tab and Backspace may carry a
    // text too, but a control character is not printable, so they fail the last test.
    return !(e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) && !e->text().isEmpty() &&
           e->text().at(0).isPrint();
}

bool IsDeletion(QKeyEvent* e) {
    return e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete ||
           e == QKeySequence::DeleteStartOfWord || e == QKeySequence::DeleteEndOfWord;
}

// The next word boundary from `at` in `direction` (+1 or -1): blanks, then the word.
qsizetype WordStep(const QString& s, qsizetype at, int direction) {
    auto blank = [&](qsizetype i) { return s.at(i).isSpace(); };
    if (direction < 0) {
        // Backwards from 4 in "ab  cd" this passes the two blanks, then "b" and "a", and ends at
        // 0.
        while (at > 0 && blank(at - 1))
            --at;
        while (at > 0 && !blank(at - 1))
            --at;
    } else {
        // Forwards the order is the other way round, the word and then the blanks: from 0 in "ab
        // cd" it ends at 4, where the next word starts.
        while (at < s.size() && !blank(at))
            ++at;
        while (at < s.size() && blank(at))
            ++at;
    }
    return at;
}

}  // namespace

BoundedEdit::BoundedEdit(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(INT_MAX);  // no length limit
    // textChanged also comes from the setText in Show, which only changes the part laid out;
    // quiet_ keeps that from being reported as an edit.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!quiet_)
            Edited();
    });
}

void BoundedEdit::Edited() const {
    if (edited_)
        edited_();
}

QString BoundedEdit::FullText() const {
    return ShowsPart() ? head_ + text() + tail_ : text();
}

bool BoundedEdit::Holds(QStringView s) const {
    const QString shown = text();
    // The length is compared first: it keeps the first() and sliced() calls that follow within the
    // bounds of `s`.
    return s.size() == FullLength() && s.first(head_.size()) == head_ &&
           s.sliced(head_.size(), shown.size()) == shown &&
           s.sliced(head_.size() + shown.size()) == tail_;
}

// Show keeps quiet_ set while it changes the text, so the handler stays silent. The undo record
// and any selection are lost.
void BoundedEdit::SetFullText(const QString& s) {
    Show(s, s.size(), s.size());
}

std::pair<qsizetype, qsizetype> BoundedEdit::FullSelection() const {
    // While wide_ is set the widget's own selection is only the part cut off at the window's edge,
    // so it must not be asked.
    if (wide_)
        return *wide_;
    const qsizetype offset = head_.size();
    const qsizetype cursor = offset + cursorPosition();
    if (!hasSelectedText())
        return {cursor, cursor};
    const qsizetype start = offset + selectionStart();
    const qsizetype end = offset + selectionEnd();
    // The widget's cursor stands at one end of its selection, and the anchor is the other end.
    return {cursor == start ? end : start, cursor};
}

void BoundedEdit::SelectFull(qsizetype anchor, qsizetype cursor) {
    // Only the cursor decides whether the window moves; the anchor may lie outside it. With 10000
    // characters and a window from 3000 to 7096, a cursor at 3600 leaves it in place, while one at
    // 3400 is just 400 from the edge and has it laid out again.
    const qsizetype n = FullLength(), start = head_.size(), end = n - tail_.size();
    anchor = std::clamp<qsizetype>(anchor, 0, n);
    cursor = std::clamp<qsizetype>(cursor, 0, n);
    // The window stays where it holds the cursor away from its edges (the text's ends aside):
    // laying it out again would also clear the undo record.
    const bool holds = cursor >= start && cursor <= end &&
                       (start == 0 || cursor - start >= kWindowMargin) &&
                       (end == n || end - cursor >= kWindowMargin);
    if (!holds) {
        Show(FullText(), anchor, cursor);
        return;
    }
    Select(start, end, anchor, cursor);
}

// The cursor must lie between `start` and `end`; both callers see to that. An anchor outside goes
// to wide_ and is cut to the edge for display. In a window from 3000 to 7096, anchor 0 and cursor
// 5000 make the widget select its first 2000 characters, while wide_ keeps (0, 5000).
void BoundedEdit::Select(qsizetype start, qsizetype end, qsizetype anchor, qsizetype cursor) {
    if (anchor < start || anchor > end)
        wide_ = std::make_pair(anchor, cursor);
    else
        wide_.reset();
    const int localAnchor = int(std::clamp(anchor, start, end) - start);
    const int localCursor = int(cursor - start);
    quiet_ = true;
    if (localAnchor == localCursor)
        setCursorPosition(localCursor);
    else
        setSelection(localAnchor, localCursor - localAnchor);
    // A negative length puts the widget's cursor at the left end, so the direction of the
    // selection survives.
    quiet_ = false;
}

void BoundedEdit::Show(QString full, qsizetype anchor, qsizetype cursor) {
    const qsizetype n = full.size();
    anchor = std::clamp<qsizetype>(anchor, 0, n);
    cursor = std::clamp<qsizetype>(cursor, 0, n);
    qsizetype start = 0, end = n;
    if (n > kWindow) {
        // A selection of up to 3072 characters (4096 less two margins) is centred whole. With
        // 10000 characters and the cursor alone at 5000 the window runs from 2952 to 7048. With
        // all of them selected up to the end, the centre is the cursor and the clamp gives 5904 to
        // 10000.
        const qsizetype lo = std::min(anchor, cursor), hi = std::max(anchor, cursor);
        // The selection's middle, while the whole of it fits with room to move; else the cursor.
        const qsizetype centre = hi - lo <= kWindow - 2 * kWindowMargin ? (lo + hi) / 2 : cursor;
        start = std::clamp<qsizetype>(centre - kWindow / 2, 0, n - kWindow);
        end = start + kWindow;
    }
    quiet_ = true;
    if (start == 0 && end == n) {
        head_.clear();
        tail_.clear();
        setText(full);
    } else {
        // Both outer pieces are set before setText, so that FullText is already whole again when
        // textChanged goes out.
        head_ = full.first(start);
        tail_ = full.sliced(end);
        setText(full.sliced(start, end - start));
    }
    quiet_ = false;
    full.clear();
    Select(start, end, anchor, cursor);
    recorded_ = 0;  // setText cleared the record
}

void BoundedEdit::Follow() {
    // The widget's cursor and selection stand for only part of a wide selection, so the window is
    // left alone until that is gone.
    if (wide_)
        return;
    const qsizetype shown = text().size(), cursor = cursorPosition();
    // Moving the window clears the undo record, so there is slack before it happens. A text typed
    // from nothing stays whole up to 8192 characters, and only the next one cuts it to a window of
    // 4096. A part becomes the whole again once the full length is down to 4096. Being near an
    // edge counts only if text is hidden beyond it.
    const bool move = ShowsPart() ? FullLength() <= kWindow || shown > kWindow + kLargeChange ||
                                        (cursor < kWindowMargin && !head_.isEmpty()) ||
                                        (shown - cursor < kWindowMargin && !tail_.isEmpty())
                                  : shown > kWindow + kLargeChange;
    if (move) {
        const auto [anchor, at] = FullSelection();
        Show(FullText(), anchor, at);
    }
}

QString BoundedEdit::SelectedFullText() const {
    const auto [anchor, cursor] = FullSelection();
    const qsizetype lo = std::min(anchor, cursor), hi = std::max(anchor, cursor);
    const QString full = FullText();
    return full.sliced(lo, hi - lo);
}

void BoundedEdit::CopyFull() const {
    // With any echo mode but Normal nothing reaches the clipboard, so a hidden text cannot be
    // copied out.
    if (QClipboard* clipboard = QGuiApplication::clipboard(); clipboard && echoMode() == Normal)
        clipboard->setText(SelectedFullText());
}

// Needs 0 <= from <= to <= FullLength(); equal positions insert. Read-only is not checked here, so
// callers must do it first.
void BoundedEdit::ReplaceUnrecorded(qsizetype from, qsizetype to, const QString& s) {
    // Built afresh: replacing in place would keep the memory of a long text that went.
    QString full = FullText();
    QString changed = full.first(from) + s + full.sliced(to);
    full.clear();
    Show(std::move(changed), from + s.size(), from + s.size());
    // Show was silent, so the change is reported by hand, once.
    Edited();
}

QRect BoundedEdit::CharacterRect(qsizetype pos) const {
    const qsizetype at = pos - head_.size();
    const QString shown = text();
    if (at < 0 || at >= shown.size())
        return {};
    // The line edit scrolls its text: the cursor's place gives the offset.
    const QFontMetrics metrics(font());
    // With the cursor at x 50 and 80 pixels of text before it, the text starts at -30; a character
    // with 40 pixels before it then stands at 10.
    const int scrolled =
        cursorRect().center().x() - metrics.horizontalAdvance(shown.first(cursorPosition()));
    const int x = scrolled + metrics.horizontalAdvance(shown.first(at));
    const int w = metrics.horizontalAdvance(shown.sliced(at, 1));
    return QRect(x, cursorRect().top(), std::max(w, 1), cursorRect().height());
}

qsizetype BoundedEdit::PositionAt(QPoint at) const {
    // cursorPositionAt is not const, though it changes nothing.
    return head_.size() + const_cast<BoundedEdit*>(this)->cursorPositionAt(at);
}

void BoundedEdit::ReplaceSelection(const QString& s) {
    const auto [anchor, cursor] = FullSelection();
    ReplaceUnrecorded(std::min(anchor, cursor), std::max(anchor, cursor), s);
}

bool BoundedEdit::PasteLarge(const QString& s) {
    // False leaves the paste to the caller's ordinary way. What goes and what comes are added up:
    // 2000 characters over a selection of 3000 make 5000, more than 4096. A wide selection is
    // taken here whatever the size, since QLineEdit would replace only its visible part.
    if (isReadOnly() || (!wide_ && selectedText().size() + s.size() <= kLargeChange))
        return false;
    ReplaceSelection(s);
    return true;
}

bool BoundedEdit::RemoveLargeSelection() {
    if (isReadOnly() || (!wide_ && selectedText().size() <= kLargeChange))
        return false;
    ReplaceSelection(QString());
    return true;
}

void BoundedEdit::Recorded(const std::function<void()>& edit) {
    // Length and selection have to be read before the edit runs, as they cannot be recovered
    // afterwards.
    const qsizetype before = text().size();
    const qsizetype selected = selectedText().size();
    const auto shownSelection = [this] {
        return std::make_pair(selectionStart(), cursorPosition());
    };
    const auto selectionBefore = shownSelection();
    edit();
    // Ten selected characters replaced by three leave the text seven shorter and count as 10 + 3 =
    // 13; a single typed character counts as 1. Moving the cursor off a selection is counted too,
    // so the sum may run high, which merely clears the record sooner.
    const qsizetype after = text().size();
    // Whatever the widget did of its own to the part it shows ends a selection past the window.
    if (wide_ && (after != before || shownSelection() != selectionBefore))
        wide_.reset();
    // A replaced selection is recorded character by character, then what came in its place.
    recorded_ += selected ? selected + std::max<qsizetype>(0, after - before + selected)
                          : std::abs(after - before);
    if (recorded_ > kRecordBudget) {
        const auto [anchor, cursor] = FullSelection();
        Show(FullText(), anchor, cursor);  // the same text, the record cleared
    }
    Follow();
}

// Called only while part of the text is hidden or a selection is wide. The keys down to the wide_
// test need handling even without a selection, because QLineEdit would take the window's ends for
// the text's ends. False hands the key on to keyPressEvent's other branches.
bool BoundedEdit::KeyOnLongText(QKeyEvent* e) {
    const qsizetype n = FullLength();
    const auto [anchor, cursor] = FullSelection();
    const qsizetype lo = std::min(anchor, cursor), hi = std::max(anchor, cursor);
    // The keys that reach either end of the text or select all of it.
    if (e == QKeySequence::SelectAll) {
        SelectFull(0, n);
        return true;
    }
    if (e == QKeySequence::MoveToStartOfLine || e == QKeySequence::MoveToStartOfDocument ||
        e == QKeySequence::MoveToStartOfBlock) {
        SelectFull(0, 0);
        return true;
    }
    if (e == QKeySequence::MoveToEndOfLine || e == QKeySequence::MoveToEndOfDocument ||
        e == QKeySequence::MoveToEndOfBlock) {
        SelectFull(n, n);
        return true;
    }
    if (e == QKeySequence::SelectStartOfLine || e == QKeySequence::SelectStartOfDocument ||
        e == QKeySequence::SelectStartOfBlock) {
        // The anchor stays and only the cursor goes to the end of the text, so an existing
        // selection is extended or turned round.
        SelectFull(anchor, 0);
        return true;
    }
    if (e == QKeySequence::SelectEndOfLine || e == QKeySequence::SelectEndOfDocument ||
        e == QKeySequence::SelectEndOfBlock) {
        SelectFull(anchor, n);
        return true;
    }
    // Like QLineEdit, these two put what they remove on the clipboard.
    if (!isReadOnly() &&
        (e == QKeySequence::DeleteEndOfLine || e == QKeySequence::DeleteCompleteLine)) {
        // What is to go is selected first, since CopyFull and ReplaceSelection both work on the
        // current selection.
        SelectFull(e == QKeySequence::DeleteEndOfLine ? cursor : 0, n);
        CopyFull();
        ReplaceSelection(QString());
        return true;
    }
    if (!wide_)
        return false;  // the rest acts inside the window
    if (e == QKeySequence::Copy) {
        CopyFull();
        return true;
    }
    if (!isReadOnly()) {
        if (e == QKeySequence::Cut) {
            CopyFull();
            ReplaceSelection(QString());
            return true;
        }
        if (e == QKeySequence::Paste) {
            ReplaceSelection(ClipboardText(QClipboard::Clipboard));
            return true;
        }
        if (IsDeletion(e) || IsTyping(e)) {
            // A deletion key removes just the selection, even one that would otherwise take a
            // whole word.
            ReplaceSelection(IsTyping(e) ? e->text() : QString());
            return true;
        }
    }
    if (e == QKeySequence::MoveToPreviousChar || e == QKeySequence::MoveToPreviousWord) {
        // An arrow without Shift drops the selection and leaves the cursor at its near end,
        // without a further step.
        SelectFull(lo, lo);
        return true;
    }
    if (e == QKeySequence::MoveToNextChar || e == QKeySequence::MoveToNextWord) {
        SelectFull(hi, hi);
        return true;
    }
    if (e == QKeySequence::SelectPreviousChar || e == QKeySequence::SelectNextChar) {
        // Stepping past either end of the text is harmless, because SelectFull clamps the
        // position.
        SelectFull(anchor, cursor + (e == QKeySequence::SelectNextChar ? 1 : -1));
        return true;
    }
    if (e == QKeySequence::SelectPreviousWord || e == QKeySequence::SelectNextWord) {
        SelectFull(anchor,
                   WordStep(FullText(), cursor, e == QKeySequence::SelectNextWord ? 1 : -1));
        return true;
    }
    return false;
}

void BoundedEdit::keyPressEvent(QKeyEvent* e) {
    // The whole-text keys come first, then changes too large to record, and only what is left
    // reaches QLineEdit. The large cases are tested again below because a text of up to 8192
    // characters can be shown whole and so skip this call.
    if ((ShowsPart() || wide_) && KeyOnLongText(e))
        return;
    if (!isReadOnly()) {
        if (e == QKeySequence::Paste && PasteLarge(ClipboardText(QClipboard::Clipboard)))
            return;
        if (e == QKeySequence::Cut && selectedText().size() > kLargeChange) {
            // The copy has to come before the removal, which takes the selection away.
            CopyFull();
            RemoveLargeSelection();
            return;
        }
        if (selectedText().size() > kLargeChange &&
            (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete || IsTyping(e))) {
            ReplaceSelection(IsTyping(e) ? e->text() : QString());
            return;
        }
    }
    Recorded([&] { QLineEdit::keyPressEvent(e); });
}

void BoundedEdit::inputMethodEvent(QInputMethodEvent* e) {
    // An event that only updates the composition has no commit string and goes to QLineEdit.
    if (!e->commitString().isEmpty() && PasteLarge(e->commitString())) {
        e->accept();
        return;
    }
    Recorded([&] { QLineEdit::inputMethodEvent(e); });
}

// A click puts the cursor in the window: a selection past it goes. The right button keeps it
// for the context menu's commands.
void BoundedEdit::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::RightButton)
        wide_.reset();
    QLineEdit::mousePressEvent(e);
}

void BoundedEdit::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::RightButton)
        wide_.reset();
    QLineEdit::mouseDoubleClickEvent(e);
}

void BoundedEdit::mouseReleaseEvent(QMouseEvent* e) {
    // The middle button pastes the X selection at the cursor.
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (e->button() == Qt::MiddleButton && clipboard && clipboard->supportsSelection() &&
        !isReadOnly()) {
        const QString s = clipboard->text(QClipboard::Selection);
        if (s.size() > kLargeChange) {
            // Without this the pasted text would replace the selection instead of going in at the
            // cursor.
            deselect();
            ReplaceSelection(s);
            return;
        }
    }
    Recorded([&] { QLineEdit::mouseReleaseEvent(e); });
}

void BoundedEdit::dropEvent(QDropEvent* e) {
    const QString s = e->mimeData() ? e->mimeData()->text() : QString();
    if (!isReadOnly() && s.size() > kLargeChange) {
        // Both forms of selection are dropped and the cursor is put at the drop point, so that
        // ReplaceSelection removes nothing and inserts there.
        wide_.reset();
        deselect();
        setCursorPosition(cursorPositionAt(e->position().toPoint()));
        ReplaceSelection(s);
        // Reported as a copy, so that the source of the drag does not delete its text as it would
        // after a move.
        e->setDropAction(Qt::CopyAction);
        e->accept();
        return;
    }
    Recorded([&] { QLineEdit::dropEvent(e); });
}

void BoundedEdit::contextMenuEvent(QContextMenuEvent* e) {
    QMenu* menu = createStandardContextMenu();
    // popup() returns at once, so the menu outlives this call and has to delete itself.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu's editing commands take the same ways as the keys. Qt 6.4 names none of its actions:
    // they are known by their texts (the shortcut follows a tab), in the language shown.
    for (QAction* action : menu->actions()) {
        const QString command = action->text().section(QLatin1Char('\t'), 0, 0);
        std::function<void()> run;
        if (command == QLineEdit::tr("&Paste")) {
            run = [this] {
                if (!PasteLarge(ClipboardText(QClipboard::Clipboard)))
                    Recorded([this] { paste(); });
            };
        } else if (command == QLineEdit::tr("Cu&t")) {
            run = [this] {
                // The size test alone would miss a wide selection whose visible part is small.
                if (wide_ || selectedText().size() > kLargeChange) {
                    CopyFull();
                    RemoveLargeSelection();
                } else {
                    Recorded([this] { cut(); });
                }
            };
        } else if (command == QLineEdit::tr("&Copy")) {
            run = [this] { CopyFull(); };
        } else if (command == QLineEdit::tr("Delete")) {
            run = [this] {
                if (!RemoveLargeSelection())
                    Recorded([this] { del(); });
            };
        } else if (command == QLineEdit::tr("Select All")) {
            run = [this] { SelectAllText(); };
        } else if (command == QLineEdit::tr("&Undo") || command == QLineEdit::tr("&Redo")) {
            const bool undoing = command == QLineEdit::tr("&Undo");
            // Undo and redo change the text as well, so they run inside Recorded to be counted and
            // to have the window follow the cursor.
            run = [this, undoing] { Recorded([this, undoing] { undoing ? undo() : redo(); }); };
        } else {
            continue;
        }
        // QLineEdit's own slot has to go first, or the command would run twice. Actions not
        // recognised above keep theirs.
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        connect(action, &QAction::triggered, this, run);
    }
    menu->popup(e->globalPos());
}

void* BoundedEditAccessible::interface_cast(QAccessible::InterfaceType t) {
    // The cast picks the right base before the pointer becomes a void*; a plain `this` would point
    // at another part of the object.
    if (t == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return WholeTextAccessible::interface_cast(t);
}

QAccessible::State BoundedEditAccessible::state() const {
    QAccessible::State s = WholeTextAccessible::state();
    s.readOnly = Edit()->isReadOnly();
    s.editable = !s.readOnly;
    return s;
}

QString BoundedEditAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value)
        return Edit()->FullText();
    return WholeTextAccessible::text(t);
}

void BoundedEditAccessible::replaceText(int start, int end, const QString& text) {
    // deleteText and insertText come through here as well, so this one check covers all three.
    if (Edit()->isReadOnly())
        return;
    const qsizetype from = Clamped(start);
    // An end before the start is raised to the start, so such a call inserts and removes nothing.
    Edit()->ReplaceUnrecorded(from, std::max(from, Clamped(end)), text);
}

std::pair<qsizetype, qsizetype> BoundedEditAccessible::Selection() const {
    const auto [anchor, cursor] = Edit()->FullSelection();
    // Given in ascending order, unlike FullSelection, which puts the anchor first even when it is
    // the higher one.
    return {std::min(anchor, cursor), std::max(anchor, cursor)};
}

}  // namespace qtbackend
