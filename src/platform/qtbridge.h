// Conversions between the layer's values and Qt's, for the layer's own sources only.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include "graphics.h"

inline QString ToQString(const String& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}
inline String FromQString(const QString& s) {
    return s.toStdString();
}

QRgb ToRgb(TColor c);
inline QColor ToQColor(TColor c) {
    return QColor::fromRgb(ToRgb(c));
}
TColor FromRgb(QRgb rgb);

// The face standing in for each classic face name, sized in pixels (Height < 0: character height
// without internal leading; > 0: cell height), bold as asked. Drawn without anti-aliasing, as the
// classic desktop did.
QFont ToQFont(const TFont& font);

// A caption as shown: "&Yes" reads "Yes"; "&&" stands for one ampersand.
QString WithoutAccessMark(const QString& caption);
