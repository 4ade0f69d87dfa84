// How a label lays out its caption: CR breaks lines, long lines wrap at blanks.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QStringList>

namespace textlayout {
// The lines a label shows for `text`, top to bottom. With wordWrap off only CRs break lines.
QStringList Lines(const QString& text, const QFontMetrics& metrics, int width, bool wordWrap);

// Draws Lines(text, ..., box.width(), wordWrap) from the box's top-left corner, one line every
// font height, cut off at the box's edges. The background is the caller's.
void PaintText(QPainter& painter, const QRect& box, const QString& text, const QFont& font,
               const QColor& color, bool wordWrap);

// Draws lines already laid out (by Lines) the way PaintText does.
void PaintLines(QPainter& painter, const QRect& box, const QStringList& lines, const QFont& font,
                const QColor& color);
}  // namespace textlayout
