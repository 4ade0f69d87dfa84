// A box's text too long for a label: cut into lines here, in one pass over the text, and painted
// a screenful at a time. Qt's own word wrap lays out the whole text at once, which takes seconds
// for a long entry, and never breaks a word that is wider than the line.
#include "platform/qt/messagetext.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/qt/wholetext.h"

namespace qtbackend {

namespace {

// Cuts a text into line records of start and length, and shows, scrolls, selects and copies it by
// those records without building a layout of the whole. CutMessageLines makes the records,
// MessageTextView paints the ones in view, and MessageTextAccessible reads the view for assistive
// technology. Cutting, painting and hit-testing all rest on sums of single-character advances, so
// they must share one font with kerning off, which this function gives. Positions are UTF-16
// offsets into the text. The functions at the end let other code use the view as a plain QWidget.
QFont MessageTextFont(QFont font) {
    font.setKerning(false);
    return font;
}

// The characters a line may break after. A no-break space is not among them, so it holds its
// neighbours together.
bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// Advances of single characters, without kerning, so that a line's width is their sum.
class Advances {
  public:
    // One slot for each UTF-16 unit, 65536 floats or 256 KiB, with -1 for a width not measured
    // yet. Build one per text or view, not one per line.
    explicit Advances(const QFont& font) : metrics_(font), bmp_(0x10000, -1.0f) {}

    // The width of the character at i and how many UTF-16 units it takes.
    qreal At(const QString& text, qsizetype i, int* units) const {
        const QChar c = text[i];
        // A surrogate pair is measured as one character and sets `units` to 2, so callers that
        // step by `units` never land inside it. A lone surrogate falls through and counts as one
        // unit.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            *units = 2;
            const char32_t code = QChar::surrogateToUcs4(c, text[i + 1]);
            auto it = wide_.find(code);
            if (it == wide_.end())
                it = wide_.insert(code, metrics_.horizontalAdvance(text.mid(i, 2)));
            return *it;
        }
        *units = 1;
        float& known = bmp_[c.unicode()];
        if (known < 0)
            known = float(metrics_.horizontalAdvance(c));
        // Returns the stored float even on the first call, so a character has the same width when
        // it is cut, painted and hit.
        return known;
    }

  private:
    QFontMetricsF metrics_;
    mutable std::vector<float> bmp_;
    mutable QHash<char32_t, qreal> wide_;
};

// Works in two modes. As a message it keeps the lines it was given, whatever its width; with the
// field look it cuts its own lines again when the width changes. The selection runs between
// anchor_, where it began, and cursor_, where it ends now, in either order; equal values mean
// nothing is selected.
class MessageTextView : public QAbstractScrollArea {
  public:
    // The lines must have been cut from this same text and font, since their offsets index text_
    // directly.
    MessageTextView(const QString& text, const QFont& font, MessageLines lines, QWidget* parent)
        : QAbstractScrollArea(parent), text_(text), lines_(std::move(lines)), advances_(font) {
        setFont(font);
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::StrongFocus);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        viewport()->setBackgroundRole(QPalette::Window);
        viewport()->setCursor(Qt::IBeamCursor);
        lineHeight_ = QFontMetrics(font).height();
    }

    // Framed on the base colour with a margin, and cut again to every new width: a text field's
    // look, for a text that is read rather than a box's message.
    void SetFieldLook() {
        field_ = true;
        margin_ = kFieldMargin;
        setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        viewport()->setBackgroundRole(QPalette::Base);
    }
    void SetText(const QString& text) {
        text_ = text;
        anchor_ = cursor_ = 0;
        // Recut never works with a width below 1, so -1 makes the next one cut even at an
        // unchanged width. Without it the old text's lines would be laid over the new text.
        cutWidth_ = -1;
        // A hidden view is cut when it is shown, at its width then.
        if (isVisible() || !field_)
            Recut();
        verticalScrollBar()->setValue(0);
        viewport()->update();
    }
    const MessageLines& Lines() const { return lines_; }
    qsizetype Cursor() const { return cursor_; }
    // Lower offset first: a drag backwards from 9 to 4 gives {4, 9}.
    std::pair<qsizetype, qsizetype> Selection() const {
        return {std::min(anchor_, cursor_), std::max(anchor_, cursor_)};
    }
    void Select(qsizetype anchor, qsizetype cursor) {
        anchor_ = std::clamp<qsizetype>(anchor, 0, text_.size());
        cursor_ = std::clamp<qsizetype>(cursor, 0, text_.size());
        viewport()->update();
    }
    // The rectangle of the character at `pos` in the viewport's coordinates.
    QRect CharacterRect(qsizetype pos) const {
        const qsizetype n = LineOf(pos);
        if (n < 0)
            return {};
        const MessageLines::Line& line = lines_.lines[std::size_t(n)];
        int units = 1;
        // The end of the text is a valid position with no character in it, so its width is 0 and
        // text_ is not read there.
        const qreal w = pos < text_.size() ? advances_.At(text_, pos, &units) : 0;
        return QRectF(margin_ + XOf(line, pos), YOf(n), w, lineHeight_).toAlignedRect();
    }
    // The position in the text under `at`, in the viewport's coordinates.
    qsizetype OffsetAt(QPoint at) const { return PositionAt(at); }
    void ScrollTo(qsizetype pos) {
        const qsizetype n = LineOf(pos);
        if (n < 0)
            return;
        QScrollBar* bar = verticalScrollBar();
        const int top = int(n) * lineHeight_;
        if (top < bar->value() || top + lineHeight_ > bar->value() + viewport()->height())
            bar->setValue(top);
    }

    const QString& Text() const { return text_; }
    bool FieldLook() const { return field_; }
    QString Selected() const {
        const qsizetype from = std::min(anchor_, cursor_), to = std::max(anchor_, cursor_);
        return text_.mid(from, to - from);
    }
    void SelectAll() {
        anchor_ = 0;
        cursor_ = text_.size();
        viewport()->update();
    }
    void Copy() const {
        // With nothing selected the clipboard keeps what it holds.
        if (anchor_ != cursor_)
            QGuiApplication::clipboard()->setText(Selected());
    }

  protected:
    void resizeEvent(QResizeEvent* e) override {
        QAbstractScrollArea::resizeEvent(e);
        // The range set here can show or hide the scroll bar, which changes the viewport's width
        // and brings another resize; the lines are then cut to the width that is left.
        Recut();
    }
    void scrollContentsBy(int, int) override { viewport()->update(); }

    void paintEvent(QPaintEvent*) override {
        QPainter p(viewport());
        const QPalette& pal = palette();
        const int top = verticalScrollBar()->value();
        const int ascent = QFontMetrics(font()).ascent();
        const QColor ink = pal.color(field_ ? QPalette::Text : QPalette::WindowText);
        const qsizetype selFrom = std::min(anchor_, cursor_), selTo = std::max(anchor_, cursor_);
        const qsizetype first = std::max(0, top - margin_) / lineHeight_;
        // With no lines this is -1 and the loop does not run.
        const qsizetype last = std::min<qsizetype>(qsizetype(lines_.lines.size()) - 1,
                                                   (top + viewport()->height()) / lineHeight_);
        for (qsizetype n = first; n <= last; ++n) {
            const MessageLines::Line& line = lines_.lines[std::size_t(n)];
            const int y = YOf(n);
            const QString shown = text_.mid(line.start, line.length);
            p.setPen(ink);
            p.drawText(QPointF(margin_, y + ascent), shown);
            // The part of the selection on this line: a selection of 5 to 12 on a line of 8 to 20
            // gives 8 to 12.
            const qsizetype a = std::max<qsizetype>(selFrom, line.start);
            const qsizetype b = std::min<qsizetype>(selTo, line.start + line.length);
            if (a >= b)
                continue;
            const qreal x0 = margin_ + XOf(line, a), x1 = margin_ + XOf(line, b);
            // At least one pixel wide, so that a selected character without an advance still
            // shows.
            const QRectF band(x0, y, std::max<qreal>(x1 - x0, 1), lineHeight_);
            p.fillRect(band, pal.color(QPalette::Highlight));
            p.save();
            p.setClipRect(band);
            p.setPen(pal.color(QPalette::HighlightedText));
            // The whole line is drawn again under the clip, not just the selected part, so the
            // glyphs stay exactly where the first drawing put them.
            p.drawText(QPointF(margin_, y + ascent), shown);
            p.restore();
        }
    }

    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton)
            return QAbstractScrollArea::mousePressEvent(e);
        cursor_ = PositionAt(e->position().toPoint());
        // With Shift the anchor stays, and the press extends the selection to the new position.
        if (!(e->modifiers() & Qt::ShiftModifier))
            anchor_ = cursor_;
        viewport()->update();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!(e->buttons() & Qt::LeftButton))
            return;
        const QPoint at = e->position().toPoint();
        // Dragging past the top or bottom scrolls the text along.
        if (at.y() < 0)
            verticalScrollBar()->setValue(verticalScrollBar()->value() - lineHeight_);
        else if (at.y() >= viewport()->height())
            verticalScrollBar()->setValue(verticalScrollBar()->value() + lineHeight_);
        // Taken after the scrolling above, so the selection reaches the line that has just come
        // under the pointer.
        cursor_ = PositionAt(at);
        viewport()->update();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        // Fills the selection clipboard that a middle click pastes from, on platforms that have
        // one, such as X11.
        if (e->button() == Qt::LeftButton && anchor_ != cursor_ && clipboard->supportsSelection())
            clipboard->setText(Selected(), QClipboard::Selection);
    }

    void keyPressEvent(QKeyEvent* e) override {
        if (e == QKeySequence::Copy) {
            Copy();
            return;
        }
        if (e == QKeySequence::SelectAll) {
            SelectAll();
            return;
        }
        QScrollBar* bar = verticalScrollBar();
        // Home and End go to the ends of the text with or without Ctrl; with other modifiers they
        // are left to the base class.
        if (e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::ControlModifier) {
            if (e->key() == Qt::Key_Home) {
                bar->setValue(bar->minimum());
                return;
            }
            if (e->key() == Qt::Key_End) {
                bar->setValue(bar->maximum());
                return;
            }
        }
        // Scrolling keys stay here; Enter, Escape and the buttons' letters go on to the box.
        QAbstractScrollArea::keyPressEvent(e);
    }

    void contextMenuEvent(QContextMenuEvent* e) override {
        // Qt's own texts for these two, in the user's language.
        QMenu menu(this);
        QAction* copy = menu.addAction(QCoreApplication::translate("QWidgetTextControl", "&Copy"),
                                       this, [this] { Copy(); });
        copy->setEnabled(anchor_ != cursor_);
        menu.addAction(QCoreApplication::translate("QWidgetTextControl", "Select All"), this,
                       [this] { SelectAll(); });
        menu.exec(e->globalPos());
    }

  private:
    static constexpr int kFieldMargin = 4;  // a plain text field's own

    // The lines for the viewport's width where they follow it, and the scroll bar's range.
    void Recut() {
        if (field_) {
            const int width = std::max(1, viewport()->width() - 2 * margin_);
            // A change of height alone skips the cutting and only renews the scroll range.
            if (width != cutWidth_) {
                cutWidth_ = width;
                lines_ = CutMessageLines(text_, font(), width);
            }
        }
        const int total = int(lines_.lines.size()) * lineHeight_ + 2 * margin_;
        QScrollBar* bar = verticalScrollBar();
        // 100 lines of 16 pixels with margins of 4 make 1608; in a 400-pixel viewport the bar ends
        // at 1208, which leaves the lower margin in view. A text that fits gives 0.
        bar->setRange(0, std::max(0, total - viewport()->height()));
        bar->setPageStep(viewport()->height());
        bar->setSingleStep(lineHeight_);
    }
    int YOf(qsizetype line) const {
        return margin_ + int(line) * lineHeight_ - verticalScrollBar()->value();
    }
    // The line that holds `pos`, its end included; -1 when there are none.
    qsizetype LineOf(qsizetype pos) const {
        const auto& lines = lines_.lines;
        if (lines.empty())
            return -1;
        const auto after =
            std::upper_bound(lines.begin(), lines.end(), pos,
                             [](qsizetype p, const MessageLines::Line& l) { return p < l.start; });
        return std::max<qsizetype>(0, qsizetype(after - lines.begin()) - 1);
    }

    // `pos` must lie on `line`. The sum starts at the line's beginning each time, so the cost
    // grows with the line's length and not the text's.
    qreal XOf(const MessageLines::Line& line, qsizetype pos) const {
        qreal x = 0;
        int units = 1;
        for (qsizetype i = line.start; i < pos; i += units)
            x += advances_.At(text_, i, &units);
        return x;
    }

    qsizetype PositionAt(QPoint at) const {
        if (lines_.lines.empty())
            return 0;
        const int y = at.y() - margin_ + verticalScrollBar()->value();
        if (y < 0)
            return 0;
        const qsizetype n =
            std::clamp<qsizetype>(y / lineHeight_, 0, qsizetype(lines_.lines.size()) - 1);
        const MessageLines::Line& line = lines_.lines[std::size_t(n)];
        qreal x = 0;
        int units = 1;
        for (qsizetype i = line.start; i < line.start + line.length; i += units) {
            const qreal w = advances_.At(text_, i, &units);
            // The nearer edge of a character wins. With characters 10 wide, x = 14 gives the
            // position before the second one and x = 16 the one after it.
            if (at.x() - margin_ < x + w / 2)
                return i;
            x += w;
        }
        return line.start + line.length;
    }

    QString text_;
    MessageLines lines_;
    Advances advances_;
    int lineHeight_ = 1;
    qsizetype anchor_ = 0, cursor_ = 0;
    bool field_ = false;
    int margin_ = 0;
    int cutWidth_ = -1;
};

// What assistive technology reads of the view: its whole text, whatever part is on screen.
class MessageTextAccessible : public WholeTextAccessible {
  public:
    // The role is fixed here, so SetFieldLook must have run before the interface is made.
    explicit MessageTextAccessible(MessageTextView* view)
        : WholeTextAccessible(
              view, view->FieldLook() ? QAccessible::EditableText : QAccessible::StaticText) {}

    QAccessible::State state() const override {
        QAccessible::State s = WholeTextAccessible::state();
        // Offsets the editable role of the field look: the text can be selected but not changed.
        s.readOnly = true;
        s.multiLine = true;
        return s;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value && View()->FieldLook())
            return View()->Text();
        return WholeTextAccessible::text(t);
    }
    using WholeTextAccessible::text;

  protected:
    QString WholeText() const override { return View()->Text(); }
    std::pair<qsizetype, qsizetype> Selection() const override { return View()->Selection(); }
    qsizetype Cursor() const override { return View()->Cursor(); }
    void Select(qsizetype anchor, qsizetype cursor) override { View()->Select(anchor, cursor); }
    QWidget* Area() const override { return View()->viewport(); }
    QRect CharacterRectIn(qsizetype pos) const override { return View()->CharacterRect(pos); }
    qsizetype OffsetIn(QPoint at) const override { return View()->OffsetAt(at); }
    void ScrollTo(qsizetype pos) override { View()->ScrollTo(pos); }

  private:
    // The cast holds because MessageTextViewAccessible makes this interface for a MessageTextView
    // alone.
    MessageTextView* View() const { return static_cast<MessageTextView*>(widget()); }
};

}  // namespace

MessageLines CutMessageLines(const QString& text, const QFont& font, int width) {
    const Advances advances(MessageTextFont(font));
    MessageLines out;
    // A line a paragraph at least: no regrowing through a text of many short lines.
    out.lines.reserve(std::size_t(text.count(u'\n')) + 1);
    const qsizetype size = text.size();
    qsizetype pos = 0;
    while (true) {
        const qsizetype found = text.indexOf(u'\n', pos);
        const qsizetype end = found < 0 ? size : found;
        // One paragraph, cut greedily at the last blank that fits, else anywhere; blanks at a
        // line's end hang and take no room.
        qsizetype start = pos;
        // Runs at least once, so an empty paragraph still gives a line of length 0: an empty text
        // has one line, and "a\n" has two.
        do {
            qreal x = 0, inked = 0, inkedAtBlank = 0;
            qsizetype afterBlank = -1, i = start;
            int units = 1;
            while (i < end) {
                const qreal w = advances.At(text, i, &units);
                const bool blank = IsBlank(text[i]);
                // A blank never ends a line, a combining mark stays with its base, and `i > start`
                // lets every line take at least one character, without which a very narrow width
                // would loop forever.
                if (!blank && x + w > width && i > start && !text[i].isMark())
                    break;
                x += w;
                if (blank) {
                    afterBlank = i + units;
                    // The width up to the last character that is not blank, so a run of blanks
                    // before the break adds nothing.
                    inkedAtBlank = inked;
                } else {
                    inked = x;
                }
                i += units;
            }
            qsizetype next = i;
            qreal lineWidth = inked;
            if (i < end) {
                // With characters 10 wide and a width of 50, "aaa bbb" overflows at offset 5; the
                // break goes back to offset 4, after the blank, and the line counts as 30 wide.
                if (afterBlank > start) {
                    next = afterBlank;
                    lineWidth = inkedAtBlank;
                } else {
                    // No blank on this line, so the word itself is cut at i; the flag tells the
                    // caller that this width split a word.
                    out.brokeWord = true;
                }
            }
            // The length takes in the hanging blanks, so a paragraph's lines join without gaps;
            // the newline belongs to no line.
            out.lines.push_back({qint32(start), qint32(next - start)});
            out.widest = std::max(out.widest, int(std::ceil(lineWidth)));
            start = next;
        } while (start < end);
        if (end >= size)
            break;
        pos = end + 1;
    }
    return out;
}

QWidget* CreateMessageTextView(const QString& text, const QFont& font, MessageLines lines,
                               QWidget* parent) {
    return new MessageTextView(text, MessageTextFont(font), std::move(lines), parent);
}

QWidget* CreateHelpTextView(const QString& text, const QFont& font, QWidget* parent) {
    // Starts empty and takes the field look before the text, because SetText and Recut choose what
    // to do by field_.
    auto* view = new MessageTextView(QString(), MessageTextFont(font), {}, parent);
    view->SetFieldLook();
    view->SetText(text);
    return view;
}

void SetMessageTextViewText(QWidget* view, const QString& text) {
    // Any other widget, or null, is left alone.
    if (auto* v = dynamic_cast<MessageTextView*>(view))
        v->SetText(text);
}

bool IsMessageTextView(const QObject* object) {
    return dynamic_cast<const MessageTextView*>(object) != nullptr;
}

QAccessibleInterface* MessageTextViewAccessible(QObject* object) {
    auto* view = dynamic_cast<MessageTextView*>(object);
    return view ? new MessageTextAccessible(view) : nullptr;
}

std::size_t MessageTextViewLineCount(const QWidget* view) {
    const auto* v = dynamic_cast<const MessageTextView*>(view);
    // Gives 0 for other widgets, and for a help view whose text has not been cut yet.
    return v ? v->Lines().lines.size() : 0;
}

QString MessageTextViewText(const QWidget* view, bool selectedOnly) {
    const auto* v = dynamic_cast<const MessageTextView*>(view);
    if (!v)
        return {};
    return selectedOnly ? v->Selected() : v->Text();
}

}  // namespace qtbackend
