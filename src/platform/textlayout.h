// How a label lays out its caption: CR breaks lines, long lines wrap at blanks.
#pragma once

#include <QFontMetrics>
#include <QString>
#include <QStringList>

namespace textlayout {
// The lines a label shows for `text`, top to bottom. With wordWrap off only CRs break lines.
QStringList Lines(const QString& text, const QFontMetrics& metrics, int width, bool wordWrap);
}  // namespace textlayout
