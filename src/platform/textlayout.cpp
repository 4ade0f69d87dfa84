#include "platform/textlayout.h"

namespace textlayout {
namespace {

constexpr QChar kLineBreak(13);
constexpr QChar kBlank(' ');

// Index after the character at `i`, keeping surrogate pairs together.
qsizetype NextChar(const QString& s, qsizetype i) {
    if (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
        return i + 2;
    return i + 1;
}

// Wraps one CR-free piece of text. Blanks that start the piece are kept (they indent); the
// blanks where a line wraps belong to neither line; blanks that end the piece stay on its last
// line. A word that does not fit moves to the next line. A word wider than the whole width gets
// lines of its own, broken between characters: each takes as many as fit, at least one, and
// the rest continues on the next line like any text.
void Wrap(const QString& piece, const QFontMetrics& metrics, int width, QStringList& lines) {
    const qsizetype n = piece.size();
    auto fits = [&](qsizetype from, qsizetype to) {
        return metrics.horizontalAdvance(piece.mid(from, to - from)) <= width;
    };

    qsizetype lineStart = 0;
    for (;;) {
        // Most pieces and every last line fit whole: one measurement instead of one per word.
        if (fits(lineStart, n)) {
            lines.append(piece.mid(lineStart));
            return;
        }
        qsizetype lineEnd = lineStart;  // end of the last word that fits
        qsizetype next = lineStart;     // where the following word search starts
        for (;;) {
            qsizetype wordStart = next;
            while (wordStart < n && piece.at(wordStart) == kBlank)
                ++wordStart;
            if (wordStart == n) {
                lines.append(piece.mid(lineStart));
                return;
            }
            qsizetype wordEnd = wordStart;
            while (wordEnd < n && piece.at(wordEnd) != kBlank)
                ++wordEnd;

            if (fits(lineStart, wordEnd)) {
                lineEnd = next = wordEnd;
                continue;
            }
            if (wordStart > lineStart) {
                // Wrap at the blanks before the word; a line holding only an indent is empty.
                lines.append(piece.mid(lineStart, lineEnd - lineStart));
                lineStart = wordStart;
                break;
            }
            // The word alone is wider than the line.
            qsizetype cut = NextChar(piece, wordStart);
            for (qsizetype more; cut < wordEnd; cut = more) {
                more = NextChar(piece, cut);
                if (!fits(wordStart, more))
                    break;
            }
            if (cut == wordEnd) {
                // A single character wider than the line still takes the line.
                lineEnd = next = wordEnd;
                continue;
            }
            lines.append(piece.mid(wordStart, cut - wordStart));
            lineStart = cut;
            break;
        }
    }
}

}  // namespace

QStringList Lines(const QString& text, const QFontMetrics& metrics, int width, bool wordWrap) {
    // n CRs make n + 1 lines, so a run of n leaves n - 1 empty lines between texts.
    const QStringList pieces = text.split(kLineBreak);
    if (!wordWrap)
        return pieces;
    QStringList lines;
    for (const QString& piece : pieces)
        Wrap(piece, metrics, width, lines);
    return lines;
}

void PaintText(QPainter& painter, const QRect& box, const QString& text, const QFont& font,
               const QColor& color, bool wordWrap) {
    if (box.isEmpty())
        return;
    const QFontMetrics metrics(font, painter.device());
    PaintLines(painter, box, Lines(text, metrics, box.width(), wordWrap), font, color);
}

void PaintLines(QPainter& painter, const QRect& box, const QStringList& lines, const QFont& font,
                const QColor& color) {
    if (box.isEmpty())
        return;
    const QFontMetrics metrics(font, painter.device());
    const int step = metrics.height();

    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.setFont(font);
    painter.setPen(color);
    int top = box.top();
    for (const QString& line : lines) {
        if (top > box.bottom())
            break;
        if (!line.isEmpty())
            painter.drawText(box.left(), top + metrics.ascent(), line);
        top += step;
    }
    painter.restore();
}

}  // namespace textlayout
