// Conversions between the core's values and Qt's, for the Qt backend's own sources.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include "platform/graphics.h"
#include "platform/pixelview.h"

inline QString ToQString(const String& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}
inline String FromQString(const QString& s) {
    return s.toStdString();
}
inline QColor ToQColor(TColor c) {
    return QColor::fromRgb(ToPixel(c));
}

// The face standing in for each classic face name on the native controls (buttons, edit
// fields), sized in pixels and drawn without anti-aliasing, as the classic desktop did.
QFont ToQFont(const TFont& font);

// A QImage over the core's pixels, no copy; valid while the view is.
inline QImage ImageOver(const PixelView& v) {
    return QImage(reinterpret_cast<const uchar*>(v.bits), v.width, v.height,
                  qsizetype(v.stride) * 4, QImage::Format_RGB32);
}

inline TRect ToTRect(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}
