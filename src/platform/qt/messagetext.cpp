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

namespace qtbackend {

namespace {

QFont MessageTextFont(QFont font) {
    font.setKerning(false);
    return font;
}

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// Advances of single characters, without kerning, so that a line's width is their sum.
class Advances {
  public:
    explicit Advances(const QFont& font) : metrics_(font), bmp_(0x10000, -1.0f) {}

    // The width of the character at i and how many UTF-16 units it takes.
    qreal At(const QString& text, qsizetype i, int* units) const {
        const QChar c = text[i];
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
        return known;
    }

  private:
    QFontMetricsF metrics_;
    mutable std::vector<float> bmp_;
    mutable QHash<char32_t, qreal> wide_;
};

class MessageTextView : public QAbstractScrollArea {
  public:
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

    const QString& Text() const { return text_; }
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
        if (anchor_ != cursor_)
            QGuiApplication::clipboard()->setText(Selected());
    }

  protected:
    void resizeEvent(QResizeEvent* e) override {
        QAbstractScrollArea::resizeEvent(e);
        const int total = int(lines_.lines.size()) * lineHeight_;
        QScrollBar* bar = verticalScrollBar();
        bar->setRange(0, std::max(0, total - viewport()->height()));
        bar->setPageStep(viewport()->height());
        bar->setSingleStep(lineHeight_);
    }
    void scrollContentsBy(int, int) override { viewport()->update(); }

    void paintEvent(QPaintEvent*) override {
        QPainter p(viewport());
        const QPalette& pal = palette();
        const int top = verticalScrollBar()->value();
        const int ascent = QFontMetrics(font()).ascent();
        const qsizetype selFrom = std::min(anchor_, cursor_), selTo = std::max(anchor_, cursor_);
        const qsizetype first = top / lineHeight_;
        const qsizetype last = std::min<qsizetype>(qsizetype(lines_.lines.size()) - 1,
                                                   (top + viewport()->height()) / lineHeight_);
        for (qsizetype n = first; n <= last; ++n) {
            const MessageLines::Line& line = lines_.lines[std::size_t(n)];
            const int y = int(n) * lineHeight_ - top;
            const QString shown = text_.mid(line.start, line.length);
            p.setPen(pal.color(QPalette::WindowText));
            p.drawText(QPointF(0, y + ascent), shown);
            const qsizetype a = std::max(selFrom, line.start);
            const qsizetype b = std::min(selTo, line.start + line.length);
            if (a >= b)
                continue;
            const qreal x0 = XOf(line, a), x1 = XOf(line, b);
            const QRectF band(x0, y, std::max<qreal>(x1 - x0, 1), lineHeight_);
            p.fillRect(band, pal.color(QPalette::Highlight));
            p.save();
            p.setClipRect(band);
            p.setPen(pal.color(QPalette::HighlightedText));
            p.drawText(QPointF(0, y + ascent), shown);
            p.restore();
        }
    }

    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton)
            return QAbstractScrollArea::mousePressEvent(e);
        cursor_ = PositionAt(e->position().toPoint());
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
        cursor_ = PositionAt(at);
        viewport()->update();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        QClipboard* clipboard = QGuiApplication::clipboard();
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
        const qsizetype n =
            std::clamp<qsizetype>((at.y() + verticalScrollBar()->value()) / lineHeight_, 0,
                                  qsizetype(lines_.lines.size()) - 1);
        if (at.y() + verticalScrollBar()->value() < 0)
            return 0;
        const MessageLines::Line& line = lines_.lines[std::size_t(n)];
        qreal x = 0;
        int units = 1;
        for (qsizetype i = line.start; i < line.start + line.length; i += units) {
            const qreal w = advances_.At(text_, i, &units);
            if (at.x() < x + w / 2)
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
};

}  // namespace

MessageLines CutMessageLines(const QString& text, const QFont& font, int width) {
    const Advances advances(MessageTextFont(font));
    MessageLines out;
    const qsizetype size = text.size();
    qsizetype pos = 0;
    while (true) {
        const qsizetype found = text.indexOf(u'\n', pos);
        const qsizetype end = found < 0 ? size : found;
        // One paragraph, cut greedily at the last blank that fits, else anywhere; blanks at a
        // line's end hang and take no room.
        qsizetype start = pos;
        do {
            qreal x = 0, inked = 0, inkedAtBlank = 0;
            qsizetype afterBlank = -1, i = start;
            int units = 1;
            while (i < end) {
                const qreal w = advances.At(text, i, &units);
                const bool blank = IsBlank(text[i]);
                if (!blank && x + w > width && i > start && !text[i].isMark())
                    break;
                x += w;
                if (blank) {
                    afterBlank = i + units;
                    inkedAtBlank = inked;
                } else {
                    inked = x;
                }
                i += units;
            }
            qsizetype next = i;
            qreal lineWidth = inked;
            if (i < end) {
                if (afterBlank > start) {
                    next = afterBlank;
                    lineWidth = inkedAtBlank;
                } else {
                    out.brokeWord = true;
                }
            }
            out.lines.push_back({start, next - start});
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

bool IsMessageTextView(const QObject* object) {
    return dynamic_cast<const MessageTextView*>(object) != nullptr;
}

QString MessageTextViewText(const QWidget* view, bool selectedOnly) {
    const auto* v = dynamic_cast<const MessageTextView*>(view);
    if (!v)
        return {};
    return selectedOnly ? v->Selected() : v->Text();
}

}  // namespace qtbackend
